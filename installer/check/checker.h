// The script checker's own parts: the files as setup reads them, what each
// line is to setup, and the checker that holds them while it checks. Shared
// by the files of check/, never seen outside it.
#pragma once
#include "check.h"
#include "../base/text.h"
#include "../script/commands.h"
#include "../script/parse.h"
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace scriptcheck {

const size_t kNone = static_cast<size_t>(-1);
const uint32_t kNoLine = static_cast<uint32_t>(-1);  // kNone in a list of line numbers


// A piece's text lies in its file's text, which holds every piece in order:
// a large script costs its own size and a few words a piece.
struct Piece {
    size_t offset;    // where its text starts in the file's text
    int line;         // the line of the file it comes from
    uint16_t length;  // at most 1023 characters, with the line feed that ends the line
    bool tail;        // a later piece of a longer line: setup takes it as a line of its own
};

// A line of one of the checked files.
struct LineRef {
    uint32_t file;
    uint32_t line;
};

// What one piece is to setup.
// Kept for every piece of a script: small, a script of short lines has millions.
struct LineInfo {
    uint32_t sectionLine = kNoLine;  // the header of the section it runs in
    int16_t code = -1;               // the command, -1 for none
    bool header = false;             // its first non-blank character is "[" (ScriptFile::headerName)
    bool columnOne = false;          // "[" in column one: it ends the section above
    bool comment = false;            // blank, or ";" first
    bool runs = false;               // inside a section (after a header)
    bool unknown = false;
    // the arguments as written: where they lie in the piece (ScriptFile::token)
    uint16_t tokenAt[2] = {0, 0};
    uint16_t tokenLength[2] = {0, 0};
    bool bare[2] = {true, true};
    bool given[2] = {false, false};

    size_t section() const { return sectionLine == kNoLine ? kNone : sectionLine; }
};

enum FileRole { RoleScript, RoleLanguage, RoleData };

struct ScriptFile {
    std::string name;
    FileRole role = RoleScript;
    std::string text;  // every piece, in order
    std::vector<Piece> pieces;
    std::vector<LineInfo> lines;
    std::set<std::string> loadedSections;  // lower-case names some Include runs (language files)
    bool included = false;                 // some Include loads it (language files)
    bool read = false;                     // its text could be read
    size_t firstCD = kNone;                // its first CD line
    // the first line at or after each line whose first word is Else or Endif,
    // and Endif: where the skips of If and Else stop
    std::vector<uint32_t> nextElseOrEndif, nextEndif;
    // the header lines by name ignoring case, then in file order: the first
    // of a name is the one setup finds
    std::vector<size_t> sections;

    std::string_view piece(size_t i) const {
        return std::string_view(text).substr(pieces[i].offset, pieces[i].length);
    }
    std::string_view token(size_t i, int a) const {
        return piece(i).substr(lines[i].tokenAt[a], lines[i].tokenLength[a]);
    }
    // What the skip of If and Else compares.
    std::string_view firstWord(size_t i) const { return scriptFirstWord(piece(i)); }
    // The name a header line gives its section.
    std::string_view headerName(size_t i) const {
        std::string_view name;
        scriptHeaderName(piece(i), &name);
        return name;
    }
};

// Indexes into a sorted index list: the entries of one name.
struct IndexRange {
    const size_t* first;
    const size_t* last;
    const size_t* begin() const { return first; }
    const size_t* end() const { return last; }
    bool empty() const { return first == last; }
    size_t operator[](size_t n) const { return first[n]; }
};

// A variable written by a line: set, Strcat, GetPgmGroup, GetTempFileName.
// Its name is the line's first token, its text (when literal) the second.
struct Definition {
    uint32_t file;
    uint32_t piece;
    bool literal;  // set with a quoted text
};

std::string plural(int n, const char* one, const char* many);
// The header of the section name, as setup finds it: the first header line of
// that name, ignoring case, indented or not.
size_t findSection(const ScriptFile& file, std::string_view name);
// Where the section that starts after header ends: the next header in column one.
size_t sectionEnd(const ScriptFile& file, size_t header);
// A relative path that setup opens from its working directory (the folder
// checked); absolute ones name places on the machine it installs on.
bool isRelativePath(const std::string& path);
// A file name as a key: lower case, slashes, no leading "./".
std::string sameFileKey(const std::string& name);

class Checker {
  public:
    // Checks the files; the messages are then in the order shown, repeats marked.
    void run();
    CheckReport result() const;
    // Writes the report as formatCheckReport formats it, message by message;
    // returns the number of errors.
    int write(const std::string& prefix, FILE* out) const;

  private:
    std::vector<ScriptFile> files;
    std::vector<size_t> languages;  // indexes of the language files, by name
    std::vector<Definition> definitions;
    std::vector<size_t> definitionOrder;
    std::vector<LineRef> sectionRuns;       // the lines that run a section: goto, Include, ParseFile, ApplyOnFiles    // the definitions by name ignoring case, then in order
    std::set<std::string> commandsWrite;    // lower-case names of variables some command writes itself
    std::set<std::string> appended;         // files the script writes with AppendFile
    std::set<std::string> setByCommands;    // lower-case names of variables a command sets besides set and Strcat
    std::set<std::string> testedByExist;    // files some Exist line tests (keys of sameFileKey)
    // A message's text lies in messageText: a script with an error on each of
    // a million lines holds a few words a message and the texts once.
    struct Message {
        uint32_t file;
        int line;
        uint32_t order;
        uint32_t textLength;
        size_t textAt;
        bool error;
        bool repeat;  // said before at its line: shown once (a key missing for two languages...)
    };
    std::vector<Message> messages;
    std::string messageText;  // the texts of the messages; a text said again right away is kept once
    std::string_view textOf(const Message& m) const { return std::string_view(messageText).substr(m.textAt, m.textLength); }
    void report(size_t file, int line, bool error, const std::string& text) {
        size_t at = messageText.size();
        if (!messages.empty() && textOf(messages.back()) == text) at = messages.back().textAt;
        else messageText += text;
        messages.push_back({static_cast<uint32_t>(file), line, static_cast<uint32_t>(messages.size()),
                            static_cast<uint32_t>(text.size()), at, error, false});
    }
    void error(size_t file, size_t piece, const std::string& text) {
        report(file, files[file].pieces[piece].line, true, text);
    }
    void warning(size_t file, size_t piece, const std::string& text) {
        report(file, files[file].pieces[piece].line, false, text);
    }
    int lineOf(size_t file, size_t piece) const { return files[file].pieces[piece].line; }

    size_t addFile(const std::string& name, FileRole role);
    size_t fileNamed(const std::string& name) const;
    void findLanguageFiles();
    void discover(size_t file);
    std::vector<size_t> includedFiles(size_t file, size_t piece) const;
    void collectDefinitions();

    // The text argument a of a line has wherever it runs: quoted, or a
    // variable that the script sets to one quoted text and nothing else sets.
    bool literalValue(size_t file, size_t piece, int a, std::string* value) const;
    bool oneLiteralDefinition(std::string_view name, std::string* value) const;
    std::string sourceFolder() const;
    void collectMediumTests();
    void checkMedium(size_t file, size_t piece);

    void checkPieces(size_t file);
    void checkLine(size_t file, size_t piece);
    void checkArguments(size_t file, size_t piece, const CommandRow& row);
    void checkSections(size_t file);
    void checkBlocks(size_t file, size_t header);
    void checkSkip(size_t file, size_t from, size_t sectionEnd, size_t target, bool fromIf,
                   const std::map<size_t, size_t>& owner);
    bool sameEffect(size_t file, size_t stop, size_t target) const;
    void checkSilentBoxes(size_t file, size_t header);
    bool silentTestedAt(size_t file, size_t header, size_t piece) const;
    bool reachedOnlyAfterSilentTest(size_t file, size_t header);
    std::map<std::string, std::vector<LineRef>> runsOfSection;  // lower-case section name: the lines that run it
    bool runsIndexed = false;
    void checkLoops();
    void checkLineEnds(size_t file);
    void checkKeys();
    void checkConversions();
    void checkSetupTypes();
    void checkText(size_t file, size_t piece, const std::string& subject, const std::string& text, int args);
    bool isDefinedIn(size_t language, std::string_view name) const;
    bool definedInScript(std::string_view name) const;
    IndexRange definitionsNamed(std::string_view name) const;
    std::string_view nameOf(const Definition& d) const { return files[d.file].token(d.piece, 0); }
    std::string_view textOf(const Definition& d) const {
        return d.literal ? files[d.file].token(d.piece, 1) : std::string_view();
    }
    // Whether some line or command writes the variable name.
    bool written(std::string_view name) const {
        return commandsWrite.count(lowerAsciiText(std::string(name))) || !definitionsNamed(name).empty();
    }
};

}  // namespace scriptcheck
