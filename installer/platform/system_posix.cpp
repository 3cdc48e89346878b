// The process and the machine on Linux: program path, working directory,
// environment, the user's language from the locale, system directories, and
// a restart that is never done, only announced at the end of the run.
#include "system.h"
#include "hostpath_posix.h"
#include "terminal_posix.h"
#include "../base/text.h"
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
// Set by platRequestRestart and read through restartWasRequested. Nothing here restarts the
// machine.
bool restartRequested = false;

void copyOutText(char* out, int size, const std::string& s) {
    // A zero or negative size writes nothing, leaving out untouched.
    if (size <= 0) return;
    copyText(out, static_cast<size_t>(size), s.c_str());
}
}  // namespace

int platProgramPath(char* out, int size) {
    // One byte is kept back for the terminator. A link that fills the buffer is taken as cut short
    // and gives -1.
    ssize_t n = readlink("/proc/self/exe", out, static_cast<size_t>(size - 1));
    if (n <= 0 || n >= size - 1) return -1;
    out[n] = 0;
    return 0;
}

int platSetCurrentDir(const char* dir) {
    std::string p = hostPath(dir);
    return chdir(p.c_str()) == 0 ? 0 : -1;
}

int platGetCurrentDir(char* out, int size) {
    return getcwd(out, static_cast<size_t>(size)) ? 0 : -1;
}

const char* platEnv(const char* name) { return std::getenv(name); }

void platSystemDir(char* out, int size) { copyOutText(out, size, "/usr/lib"); }
void platWindowsDir(char* out, int size) { copyOutText(out, size, "/usr"); }

void platTempDir(char* out, int size) {
    const char* t = std::getenv("TMPDIR");
    std::string dir = (t && *t) ? t : "/tmp";
    // Both TMPDIR=/var/tmp and the /tmp default end up with one trailing slash.
    if (dir.back() != '/') dir += '/';  // as Windows gives it, with the final separator
    copyOutText(out, size, dir);
}

unsigned platUserLanguage() {
    // The first variable that is set and not empty wins, in the order the C library uses for
    // messages.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string locale;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.compare(0, 2, "C.") == 0)
        return 0x0409;  // English
    // Both the language and the country are read here. For "de_DE.UTF-8", the cut falls at '_', so
    // lang is "de" and country is "DE".
    size_t cut = locale.find_first_of("_.@");
    std::string lang = locale.substr(0, cut);
    std::string country;
    if (cut != std::string::npos && locale[cut] == '_') country = locale.substr(cut + 1, 2);
    struct LangId {
        const char* iso;
        unsigned id;
    };
    static const LangId ids[] = {
        {"ar", 1}, {"bg", 2}, {"ca", 3}, {"zh", 4}, {"cs", 5}, {"da", 6}, {"de", 7}, {"el", 8},
        {"en", 9}, {"es", 10}, {"fi", 11}, {"fr", 12}, {"he", 13}, {"hu", 14}, {"is", 15},
        {"it", 16}, {"ja", 17}, {"ko", 18}, {"nl", 19}, {"nb", 20}, {"nn", 20}, {"no", 20},
        {"pl", 21}, {"pt", 22}, {"rm", 23}, {"ro", 24}, {"ru", 25}, {"hr", 26}, {"sr", 26},
        {"bs", 26}, {"sk", 27}, {"sq", 28}, {"sv", 29}, {"th", 30}, {"tr", 31}, {"ur", 32},
        {"id", 33}, {"uk", 34}, {"be", 35}, {"sl", 36}, {"et", 37}, {"lv", 38}, {"lt", 39},
        {"tg", 40}, {"fa", 41}, {"vi", 42}, {"hy", 43}, {"az", 44}, {"eu", 45}, {"mk", 47},
        {"af", 54}, {"ka", 55}, {"fo", 56}, {"hi", 57}, {"mt", 58}, {"ms", 62}, {"kk", 63},
        {"ky", 64}, {"sw", 65}, {"uz", 67}, {"tt", 68}, {"bn", 69}, {"pa", 70}, {"gu", 71},
        {"or", 72}, {"ta", 73}, {"te", 74}, {"kn", 75}, {"ml", 76}, {"as", 77}, {"mr", 78},
        {"sa", 79}, {"kok", 87}, {"mni", 88}, {"sd", 89}, {"ks", 96}, {"ne", 97},
    };
    unsigned primary = 0;  // neutral when the language is unknown
    // The loop does not stop early. An unknown code like "xx" leaves primary at 0.
    for (const LangId& l : ids)
        if (lang == l.iso) primary = l.id;
    unsigned sub = 1;  // the default sublanguage
    if (primary == 4) {
        if (country == "TW") sub = 1;        // traditional
        else if (country == "HK") sub = 3;
        else if (country == "SG") sub = 4;
        else if (country == "MO") sub = 5;
        else sub = 2;                        // simplified (zh_CN, or no country)
    }
    // The sublanguage goes above the low 10 bits. For "de_DE", that is (1 << 10) | 7 = 0x407,
    // while "zh_CN" gives (2 << 10) | 4 = 0x804.
    return (sub << 10) | primary;
}

// Reports success with nothing adjusted, since a restart is only ever noted.
int platEnableShutdownPrivilege() { return 1; }

void platRequestRestart() { restartRequested = true; }

bool restartWasRequested() { return restartRequested; }
