/*
 * Builds the texts of a freedesktop desktop entry. quoteExecArgument quotes one Exec argument only
 * when it needs quoting, and escapeDesktopValue escapes any string value. An Exec argument is
 * quoted first and then escaped as a value.
 */
#include "desktopentry_posix.h"
#include <cstring>

std::string quoteExecArgument(const std::string& argument) {
    static const char reserved[] = " \t\n\"'\\><~|&;$*?#`()";
    bool needsQuotes = argument.empty();
    for (char c : argument)
        if (std::strchr(reserved, c) && c) needsQuotes = true;
    std::string out;
    if (needsQuotes) out += '"';
    for (char c : argument) {
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    if (needsQuotes) out += '"';
    return out;
}

std::string escapeDesktopValue(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}
