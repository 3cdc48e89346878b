// Script files: sections, line pieces and the parsing of one command line.
#pragma once
#include "../platform/files.h"
#include <string>
#include <string_view>

const int kLineBytes = 1024;  // one line piece holds at most 1023 characters

// Seeks to the start and reads until the header named name (ignoring case);
// the file is then positioned on the line after it. Returns 1 found, 0 not.
int FindSection(const char* name, PlatFile* file);

// The number, from 1, of the line that starts at position in the file (a
// line read in pieces keeps one number); the file's position is left as it
// was. For the install log and messages: it reads the file from its start.
int lineNumberAt(PlatFile* file, long position);

// Reads the next line of the section into buf (kLineBytes). Returns 1 when the
// section has ended (end of file, or a line that endsSection).
int ReadScriptLine(char* buf, PlatFile* file);

// The syntax of a line piece, the one rule setup runs by and setupcheck
// checks by:
// - a header is a line whose first non-blank character is "["; its name runs
//   from there to the first "]" or the line's end; FindSection finds a
//   header indented or not;
// - only a header in column one ends the section being read;
// - a blank line, or one whose first non-blank character is ";", runs nothing;
// - the first word (up to a blank) is the command word, and the word the
//   skips of If and Else compare, ignoring case, with no count of nesting.
// Each rule reads a piece as a view too (setupcheck keeps a file's pieces in
// one text): the view holds the piece up to its end, without the terminator.
bool scriptHeaderName(std::string_view line, std::string_view* name);
bool scriptHeaderName(const char* line, std::string* name);
inline bool endsSection(std::string_view line) { return !line.empty() && line[0] == '['; }
inline bool endsSection(const char* line) { return line[0] == '['; }
bool isScriptComment(std::string_view line);
inline bool isScriptComment(const char* line) { return isScriptComment(std::string_view(line)); }
std::string_view scriptFirstWord(std::string_view line);
inline std::string scriptFirstWord(const char* line) { return std::string(scriptFirstWord(std::string_view(line))); }
// 0 when the line's first word is word1, 1 when it is word2 (may be null),
// -1 otherwise.
int blockStopWord(std::string_view line, const char* word1, const char* word2);
inline int blockStopWord(const char* line, const char* word1, const char* word2) {
    return blockStopWord(std::string_view(line), word1, word2);
}
// Whether the first piece of a script file holds a carriage return that ends
// no line (old Mac line ends): read up to line feeds, such a file is one long
// line and runs nothing. The file is left at its start.
bool hasBareCarriageReturns(PlatFile* file);
// A line of a file that starts with the UTF-8 byte-order mark, converted in
// place (within kLineBytes) as platTextFromUtf8 says; a byte-order mark at
// its start goes.
void convertUtf8Line(char* line);

struct ParsedLine {
    int code;               // command code, or -1 for a comment or an unknown word
    bool unknown;           // the first word is no command
    const char* word;       // the line from its start to the end of the command word
    const char* value[2];   // argument values, nullptr for none
    const char* token[2];   // arguments as written ("" when missing)
    bool bare[2];           // written as a bare word
};

// Parses line in place (words are terminated inside it).
void parseScriptLine(char* line, ParsedLine* out);
