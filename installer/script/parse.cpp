// The script format: sections, line pieces, command words and arguments.
#include "parse.h"
#include "commands.h"
#include "runstate.h"
#include "store.h"
#include "../base/text.h"
#include <cstring>

// Blanks before '[' are allowed, and the name runs to ']', a line break or the end. So "  [Main] ;
// x" gives Main, an unclosed "[Main" still gives Main, and "[]" gives an empty name with true.
bool scriptHeaderName(std::string_view line, std::string_view* name) {
    size_t p = 0;
    while (p < line.size() && isScriptBlank(line[p])) p++;
    if (p >= line.size() || line[p] != '[') return false;
    p++;
    size_t end = p;
    while (end < line.size() && line[end] != ']' && line[end] != '\n') end++;
    *name = line.substr(p, end - p);
    return true;
}

bool scriptHeaderName(const char* line, std::string* name) {
    std::string_view view;
    if (!scriptHeaderName(std::string_view(line), &view)) return false;
    name->assign(view);
    return true;
}

// A line that is empty or all blanks counts as a comment, as does one whose first non-blank
// character is ';'.
bool isScriptComment(std::string_view line) {
    size_t p = 0;
    while (p < line.size() && isScriptBlank(line[p])) p++;
    return p >= line.size() || line[p] == ';';
}

std::string_view scriptFirstWord(std::string_view line) {
    size_t p = 0;
    while (p < line.size() && isScriptBlank(line[p])) p++;
    size_t start = p;
    while (p < line.size() && !isScriptBlank(line[p])) p++;
    return line.substr(start, p - start);
}

// Gives 0 for word1, 1 for word2 and -1 otherwise; with "Else" and "Endif", the line "  endif"
// gives 1. word2 may be nullptr.
int blockStopWord(std::string_view line, const char* word1, const char* word2) {
    std::string_view word = scriptFirstWord(line);
    if (textEqualNoCase(word, word1)) return 0;
    if (word2 && textEqualNoCase(word, word2)) return 1;
    return -1;
}

// A leading three-byte BOM is dropped before conversion, and the result is cut to kLineBytes.
void convertUtf8Line(char* line) {
    std::string text = startsWithUtf8Bom(line) ? line + 3 : line;
    copyText(line, kLineBytes, platTextFromUtf8(text).c_str());
}

int FindSection(const char* name, PlatFile* file) {
    if (!name || !file) return 0;
    // Each search starts from the top of the file. On success the file is left just after the
    // header, so the next read gives the section's first line.
    platFileSeek(file, 0, SEEK_SET);
    // a header of a UTF-8 file is compared as the names its lines give
    bool utf8 = file == runState.scriptFile && runState.scriptUtf8;
    char line[kLineBytes];
    while (platFileReadPiece(file, line, kLineBytes) > 0) {
        if (utf8) convertUtf8Line(line);
        std::string header;
        if (scriptHeaderName(line, &header) && textEqualNoCase(header.c_str(), name)) return 1;
    }
    return 0;
}

// Only the first piece read is checked, and the file is rewound afterwards; a '\r' that is the
// piece's last byte is not judged.
bool hasBareCarriageReturns(PlatFile* file) {
    if (!file) return false;
    platFileSeek(file, 0, SEEK_SET);
    char piece[kLineBytes];
    int n = platFileReadPiece(file, piece, kLineBytes);
    platFileSeek(file, 0, SEEK_SET);
    for (int i = 0; i + 1 < n; i++)
        if (piece[i] == '\r' && piece[i + 1] != '\n') return true;
    return false;
}

// Counts the pieces that end in '\n' at or before position, then restores the old position. A
// position at the start of the third line gives 3, and a piece cut short by kLineBytes does not
// count as a line.
int lineNumberAt(PlatFile* file, long position) {
    if (!file) return 0;
    long saved = platFileTell(file);
    platFileSeek(file, 0, SEEK_SET);
    int number = 1;
    char piece[kLineBytes];
    while (platFileTell(file) < position) {
        int n = platFileReadPiece(file, piece, kLineBytes);
        if (n <= 0) break;
        if (piece[n - 1] == '\n' && platFileTell(file) <= position) number++;
    }
    platFileSeek(file, saved, SEEK_SET);
    return number;
}

// 1 means stop (end of file, nothing read, or a line that ends the section); 0 means buf holds a
// line of the section.
int ReadScriptLine(char* buf, PlatFile* file) {
    if (platFileAtEnd(file)) return 1;
    if (platFileReadPiece(file, buf, kLineBytes) == 0) return 1;  // nothing left
    return endsSection(buf) ? 1 : 0;
}

// Parses one argument starting at *pp; leaves *pp after it.
static void parseArgument(char** pp, ParsedLine* out, int slot) {
    char* p = *pp;
    while (*p && isScriptBlank(*p)) p++;
    if (*p == '"') {
        // quoted: a literal up to the next quote or the end of the line
        char* start = ++p;
        while (*p && *p != '"') p++;
        // The closing quote becomes the terminator; with no closing quote the value runs to the
        // end of the line.
        if (*p == '"') *p++ = 0;
        out->value[slot] = start;
        out->token[slot] = start;
        out->bare[slot] = false;
    } else {
        // bare word: names a variable
        char* start = p;
        while (*p && !isScriptBlank(*p)) p++;
        if (*p) *p++ = 0;
        out->token[slot] = start;
        // An empty bare word gives a nullptr value, with bare still true.
        out->value[slot] = *start ? GetVariable(start) : nullptr;
        out->bare[slot] = true;
    }
    *pp = p;
}

void parseScriptLine(char* line, ParsedLine* out) {
    out->code = -1;
    out->unknown = false;
    out->word = line;
    out->value[0] = out->value[1] = nullptr;
    out->token[0] = out->token[1] = "";
    out->bare[0] = out->bare[1] = true;
    // Comment lines leave code at -1 and unknown false, which tells them apart from unknown words.
    if (isScriptComment(line)) return;
    char* p = line;
    while (*p && isScriptBlank(*p)) p++;
    char* wordStart = p;
    while (*p && !isScriptBlank(*p)) p++;
    // The blank after the word is overwritten to end the word. When the word ends the line, saved
    // is 0 and p stays on the terminator, so both arguments come out empty.
    char saved = *p;
    *p = 0;
    int code = findCommand(wordStart);
    if (code < 0) {
        out->unknown = true;  // the word stays terminated for the error text
        return;
    }
    out->code = code;
    if (saved) p++;
    parseArgument(&p, out, 0);
    parseArgument(&p, out, 1);
}
