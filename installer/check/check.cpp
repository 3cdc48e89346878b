// The script checker. Files are read in the pieces setup reads (1023
// characters), lines are parsed by setup's own parser, and If, Else and Endif
// are followed by setup's skip rules (the first Else or Endif line, no nesting
// count, past section headers), so that each message says what setup will do.
#include "checker.h"
#include "../base/format.h"
#include "../base/language.h"
#include "../base/text.h"
#include "../platform/files.h"
#include "../script/commands.h"
#include "../script/parse.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace scriptcheck {

// plural(1, "error", "errors") gives "1 error"; 3 gives "3 errors".
std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Appends each piece's text to text and records its offset, starting line, length and whether it
// continues the previous line. Returns false only when the file cannot be opened; an empty file
// gives no pieces.
bool readPieces(const std::string& name, std::string& text, std::vector<Piece>& pieces) {
    PlatFile* f = platFileOpen(name.c_str(), "rb");
    if (!f) return false;
    char buffer[kLineBytes];
    int line = 1;
    bool tail = false;
    int n;
    while ((n = platFileReadPiece(f, buffer, kLineBytes)) > 0) {
        // the piece's text ends at a null byte, as setup's line does
        size_t length = std::strlen(buffer);
        pieces.push_back({text.size(), line, static_cast<uint16_t>(length), tail});
        text.append(buffer, length);
        // A piece carries the number of the line it starts on; the count moves on only after a
        // piece that ends in a line feed, so the pieces of a long line share one number.
        bool ended = buffer[n - 1] == '\n';
        if (ended) line++;
        // a full piece without its line feed: the line goes on in the next piece
        tail = !ended && n == kLineBytes - 1;
    }
    platFileClose(f);
    // These vectors last for the whole check, so spare capacity is given back.
    text.shrink_to_fit();
    pieces.shrink_to_fit();
    return true;
}

// Builds per-line information: the Else/Endif skip tables, section membership, and each line's
// command code and token places. Runs after readPieces, and again when discover turns a data file
// into a script.
void describeLines(ScriptFile& file) {
    file.lines.assign(file.pieces.size(), LineInfo());
    file.sections.clear();
    file.firstCD = kNone;
    // One entry past the last piece, so the backward pass can read entry i+1; kNoLine there means
    // no later line.
    file.nextElseOrEndif.assign(file.pieces.size() + 1, kNoLine);
    file.nextEndif.assign(file.pieces.size() + 1, kNoLine);
    // Going backwards, each entry holds the first line at or after i that stops a skip; as the two
    // assignments read it, blockStopWord gives 1 for Endif, 0 for Else and below 0 for neither, so
    // skipTarget needs one lookup.
    for (size_t i = file.pieces.size(); i-- > 0;) {
        int stop = blockStopWord(file.piece(i), "Else", "Endif");
        uint32_t here = static_cast<uint32_t>(i);
        file.nextEndif[i] = stop == 1 ? here : file.nextEndif[i + 1];
        file.nextElseOrEndif[i] = stop >= 0 ? here : file.nextElseOrEndif[i + 1];
    }
    // The header whose section runs the current line; kNone before the first header.
    size_t section = kNone;
    for (size_t i = 0; i < file.pieces.size(); i++) {
        std::string_view text = file.piece(i);
        LineInfo& info = file.lines[i];
        std::string_view name;
        if (scriptHeaderName(text, &name)) {
            info.header = true;
            info.columnOne = endsSection(text);
            file.sections.push_back(i);
            // a header in column one ends the section above; an indented one
            // starts a section only where none runs
            if (info.columnOne || section == kNone) {
                // Such a header gets no runs or sectionLine; an indented header inside a running
                // section falls through and is parsed as a line of that section.
                section = i;
                continue;
            }
        }
        // Lines before the first header never run.
        info.runs = section != kNone;
        info.sectionLine = section == kNone ? kNoLine : static_cast<uint32_t>(section);
        if (isScriptComment(text)) {
            info.comment = true;
            continue;
        }
        // parsed in a copy, which the parser cuts into words: a token lies at
        // the same place in the piece
        char copy[kLineBytes];
        // Pieces hold at most kLineBytes-1 characters, so the copy and its terminator fit.
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = 0;
        ParsedLine parsed;
        parseScriptLine(copy, &parsed);
        info.code = static_cast<int16_t>(parsed.code);
        info.unknown = parsed.unknown;
        if (parsed.code == CmdCD && file.firstCD == kNone) file.firstCD = i;
        for (int a = 0; a < 2; a++) {
            const char* token = parsed.token[a];
            // A token that does not lie inside this piece's copy is recorded at position 0 with
            // length 0.
            bool inPiece = token && token >= copy && token < copy + text.size();
            info.tokenAt[a] = static_cast<uint16_t>(inPiece ? token - copy : 0);
            info.tokenLength[a] = static_cast<uint16_t>(inPiece ? std::strlen(token) : 0);
            info.bare[a] = parsed.bare[a];
            // A quoted argument counts as given even when empty; a bare one only when it has text.
            info.given[a] = !parsed.bare[a] || info.tokenLength[a] > 0;
        }
    }
    file.lines.shrink_to_fit();
    // Stable, so headers with names equal ignoring case keep file order, and findSection's
    // lower_bound finds the first of them, as setup does.
    std::stable_sort(file.sections.begin(), file.sections.end(), [&file](size_t a, size_t b) {
        return compareNoCase(file.headerName(a), file.headerName(b)) < 0;
    });
    file.sections.shrink_to_fit();
}

// Where the section that starts after header ends: the next header in column one.
size_t sectionEnd(const ScriptFile& file, size_t header) {
    // Without a later header in column one, the section runs to the end of the file.
    for (size_t i = header + 1; i < file.lines.size(); i++)
        if (file.lines[i].columnOne) return i;
    return file.lines.size();
}

// The header of the section name, as setup finds it: the first header line of
// that name, ignoring case, indented or not.
size_t findSection(const ScriptFile& file, std::string_view name) {
    // A binary search, which needs sections sorted by describeLines.
    auto it = std::lower_bound(file.sections.begin(), file.sections.end(), name,
                               [&file](size_t header, std::string_view n) { return compareNoCase(file.headerName(header), n) < 0; });
    return it != file.sections.end() && textEqualNoCase(file.headerName(*it), name) ? *it : kNone;
}

// A relative path that setup opens from its working directory (the folder
// checked); absolute ones name places on the machine it installs on.
bool isRelativePath(const std::string& path) {
    // A path starting with a slash or backslash, or with a drive such as "C:", is absolute; an
    // empty path counts as not relative.
    if (path.empty() || path[0] == '\\' || path[0] == '/') return false;
    return !(path.size() >= 2 && path[1] == ':');
}

// Whether the folder of a relative file name exists here. A file named in a
// folder the medium does not have is taken to be made by the install (a
// copy, a tree copy) and is not looked for.
bool folderExists(const std::string& name) {
    // A name without a folder lies in the current folder, which exists.
    size_t cut = name.find_last_of("\\/");
    if (cut == std::string::npos) return true;
    PlatDirList* list = platOpenDir(name.substr(0, cut).c_str());
    if (list) platCloseDir(list);
    return list != nullptr;
}

// Lower case, forward slashes, and leading "./" removed: ".\Data\A.txt" becomes "./data/a.txt",
// then "data/a.txt", the same key as "data/a.txt".
std::string sameFileKey(const std::string& name) {
    std::string key = lowerAsciiText(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    while (key.compare(0, 2, "./") == 0) key.erase(0, 2);
    return key;
}

// Edit distance of two words ignoring case, for "did you mean".
size_t distanceNoCase(const std::string& a, const std::string& b) {
    // One row of the table: row[j] holds the distance from a's first i characters to b's first j,
    // and diagonal keeps the previous row's row[j-1]; "Inclde" to "Include" gives 1.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); j++) row[j] = j;
    for (size_t i = 1; i <= a.size(); i++) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); j++) {
            size_t above = row[j];
            size_t cost = lowerAscii(a[i - 1]) == lowerAscii(b[j - 1]) ? 0 : 1;
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row[b.size()];
}


// Compares by sameFileKey, so the same file named with other case or slashes is found; a linear
// search.
size_t Checker::fileNamed(const std::string& name) const {
    for (size_t i = 0; i < files.size(); i++)
        if (sameFileKey(files[i].name) == sameFileKey(name)) return i;
    return kNone;
}

// Returns kNone when the file cannot be read, leaving files unchanged; data files get no line
// descriptions, since their lines are never parsed as script.
size_t Checker::addFile(const std::string& name, FileRole role) {
    ScriptFile file;
    file.name = name;
    file.role = role;
    if (!readPieces(name, file.text, file.pieces)) return kNone;
    file.read = true;
    if (role != RoleData) describeLines(file);
    // push_back may move every ScriptFile, so references into files taken before this call do not
    // stay valid across it.
    files.push_back(std::move(file));
    return files.size() - 1;
}

// Every setup.<Language>.txt beside setup.ini, by name.
void Checker::findLanguageFiles() {
    // Only the current folder is searched, where setup.ini is read from.
    PlatDirList* list = platOpenDir(".");
    if (!list) return;
    std::vector<std::string> names;
    PlatDirEntry entry;
    while (platReadDir(list, &entry)) {
        if (entry.isDir) continue;
        std::string name = entry.name;
        // More than the ten characters of "setup." and ".txt" leaves at least one character of
        // language: "setup.French.txt" gives "French".
        if (name.size() <= 10 || !textEqualNoCase(name.substr(0, 6), "setup.") ||
            !textEqualNoCase(name.substr(name.size() - 4), ".txt"))
            continue;
        names.push_back(name);
    }
    platCloseDir(list);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return compareNoCase(a.c_str(), b.c_str()) < 0;
    });
    for (const std::string& name : names) {
        std::string language = name.substr(6, name.size() - 10);
        const char* chosen = languageChosenFor(language.c_str());
        // names compare ignoring case: setup opens setup.French.txt as setup.french.txt
        if (!chosen || !textEqualNoCase(language, chosen)) {
            // A file setup never chooses is still read, as data, so the message can name it.
            size_t stray = addFile(name, RoleData);
            if (stray == kNone) continue;
            std::string why = !chosen ? "no language is named \"" + language + "\""
                                      : "its language code is that of " + std::string(chosen) + ", which comes first";
            report(stray, 0, false, "setup never chooses this file: " + why);
            continue;
        }
        // languages keeps the order the names were sorted in.
        size_t index = addFile(name, RoleLanguage);
        if (index != kNone) languages.push_back(index);
    }
}

// The files an Include line runs a section of: the one it names, or every
// language file for the word languagefile.
std::vector<size_t> Checker::includedFiles(size_t file, size_t piece) const {
    const LineInfo& info = files[file].lines[piece];
    std::string_view token = files[file].token(piece, 0);
    // A bare first argument is a variable to setup; only languagefile is recognised, and any other
    // bare word gives no files.
    if (info.bare[0]) return textEqualNoCase(token, "languagefile") ? languages : std::vector<size_t>{};
    size_t index = fileNamed(std::string(token));
    return index == kNone ? std::vector<size_t>{} : std::vector<size_t>{index};
}

// Reads the files that the lines of file include or parse.
void Checker::discover(size_t file) {
    // Reads by index because run's loop over files reaches the files addFile appends here, so
    // includes of included files are found in turn.
    for (size_t i = 0; i < files[file].lines.size(); i++) {
        // A copy, because addFile below may move files and with it this line's information.
        const LineInfo info = files[file].lines[i];
        if (!info.runs || (info.code != CmdInclude && info.code != CmdParseFile) || info.bare[0]) continue;
        const std::string name(files[file].token(i, 0));
        // Absolute paths name places on the machine installed on, so they are not opened here.
        if (!isRelativePath(name)) continue;
        size_t known = fileNamed(name);
        if (known == kNone) {
            addFile(name, info.code == CmdInclude ? RoleScript : RoleData);
        } else if (info.code == CmdInclude && files[known].role == RoleData) {
            files[known].role = RoleScript;  // a file read as data, or a stray language file, runs as a script
            describeLines(files[known]);
        }
    }
}

void Checker::collectDefinitions() {
    // counted first, so that a script of a million definitions holds their list once
    size_t count = 0, runs = 0;
    for (const ScriptFile& file : files)
        for (const LineInfo& info : file.lines) {
            // Lines that do not run, or whose code is negative, are skipped.
            if (!info.runs || info.code < 0) continue;
            const CommandRow* row = commandRow(info.code);
            // A definition is a running line whose first argument is a variable and is given.
            if (row->args[0] == ArgVariable && info.given[0]) count++;
            if (row->traits & TraitRunsSection) runs++;
        }
    definitions.reserve(count);
    definitionOrder.reserve(count);
    sectionRuns.reserve(runs);
    for (size_t f = 0; f < files.size(); f++) {
        const ScriptFile& file = files[f];
        for (size_t i = 0; i < file.lines.size(); i++) {
            const LineInfo& info = file.lines[i];
            if (!info.runs || info.code < 0) continue;
            const CommandRow* row = commandRow(info.code);
            if (row->traits & TraitRunsSection) sectionRuns.push_back({static_cast<uint32_t>(f), static_cast<uint32_t>(i)});
            if (row->args[0] == ArgVariable && info.given[0]) {
                // literal: a Set with a quoted value, whose text checkConversions can read as a
                // format.
                bool literal = info.code == CmdSet && info.given[1] && !info.bare[1];
                definitionOrder.push_back(definitions.size());
                definitions.push_back({static_cast<uint32_t>(f), static_cast<uint32_t>(i), literal});
            }
            // sets is a list ending in a null; the names go in lower case into commandsWrite and
            // setByCommands, except that SRCDIR written by GetSystemVars goes only into
            // commandsWrite.
            for (const char* const* v = row->sets; *v; v++) {
                commandsWrite.insert(lowerAsciiText(*v));
                if (info.code != CmdGetSystemVars || !textEqualNoCase(*v, "SRCDIR")) setByCommands.insert(lowerAsciiText(*v));
            }
            // A file AppendFile writes under a quoted name counts as existing when later lines
            // name it.
            if (info.code == CmdAppendFile && info.given[1] && !info.bare[1]) appended.insert(sameFileKey(std::string(file.token(i, 1))));
        }
    }
    // definitionOrder lists indexes of definitions by name ignoring case, stable so equal names
    // keep script order; definitionsNamed searches it.
    std::stable_sort(definitionOrder.begin(), definitionOrder.end(), [this](size_t a, size_t b) {
        return compareNoCase(nameOf(definitions[a]), nameOf(definitions[b])) < 0;
    });
}

// ---- lines

// A file whose lines end with a carriage return alone is one long line to
// setup, which reads lines up to a line feed.
void Checker::checkLineEnds(size_t f) {
    const ScriptFile& file = files[f];
    for (size_t i = 0; i < file.pieces.size(); i++) {
        const Piece& piece = file.pieces[i];
        std::string_view text = file.piece(i);
        // Each carriage return followed by a line feed is passed over; a carriage return that is a
        // piece's last character is not reported, and the file is reported only once.
        size_t cr = text.find('\r');
        while (cr != std::string_view::npos && cr + 1 < text.size() && text[cr + 1] == '\n') cr = text.find('\r', cr + 1);
        if (cr == std::string_view::npos || cr + 1 >= text.size()) continue;
        report(f, piece.line, true,
               "this line holds carriage returns that end no line (old Mac line ends): setup reads lines up to a "
               "line feed, so it takes them as one line and runs nothing of it; save the file with Windows or Unix "
               "line ends");
        return;
    }
}

void Checker::checkPieces(size_t f) {
    checkLineEnds(f);
    const ScriptFile& file = files[f];
    for (size_t i = 0; i < file.pieces.size(); i++) {
        const Piece& piece = file.pieces[i];
        // Only the first continuation piece of a long line is reported, and not when it holds only
        // the line feed left over.
        if (piece.tail && !(i > 0 && file.pieces[i - 1].tail) && file.piece(i) != "\n")
            error(f, i,
                  "line longer than 1023 characters: setup reads it in pieces, and takes the text from column 1024 "
                  "on as a line of its own");
    }
    if (file.role == RoleData) return;
    bool headerSeen = false;
    for (size_t i = 0; i < file.lines.size(); i++) {
        const LineInfo& info = file.lines[i];
        if (info.header) {
            // The file's first header is never called indented: it starts a section wherever it
            // stands.
            if (headerSeen && !info.columnOne) {
                std::string above(file.headerName(info.section()));
                error(f, i,
                      "indented section header \"[" + std::string(file.headerName(i)) + "]\" does not end section \"" + above +
                          "\": setup runs it as a line (an unknown command word) and the lines below it as part of \"" +
                          above + "\"");
            }
            // findSection gives the first header of that name, so any other header of the same
            // name is a repeat.
            size_t first = findSection(file, file.headerName(i));
            if (first != i)
                warning(f, i,
                        "section \"" + std::string(file.headerName(i)) + "\" comes again: setup finds only the first, at line " +
                            std::to_string(lineOf(f, first)));
            headerSeen = true;
            continue;
        }
        if (!info.runs) {
            if (!info.comment) warning(f, i, "this line comes before the first section header, so setup never runs it");
            continue;
        }
        // Continuation pieces and comments are not checked as commands.
        if (file.pieces[i].tail || info.comment) continue;
        checkLine(f, i);
    }
}

void Checker::checkLine(size_t f, size_t i) {
    const LineInfo& info = files[f].lines[i];
    // An unknown word gets a hint: "#" or "//" points to the comment sign; otherwise a command
    // word at edit distance 2 or less is offered.
    if (info.unknown) {
        std::string word(files[f].firstWord(i));
        std::string text = "unknown command word \"" + word + "\"";
        if (word[0] == '#' || word.compare(0, 2, "//") == 0) {
            text += "; a comment line starts with \";\"";
        } else if (word.size() >= 3) {
            const CommandRow* best = nullptr;
            // Starting at 3 keeps distances 0 to 2, and the strict comparison keeps the first
            // closest word in the table; words under three characters get no suggestion.
            size_t bestDistance = 3;
            for (int r = 0; r < commandCount; r++) {
                size_t d = distanceNoCase(word, commandTable[r].word);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = &commandTable[r];
                }
            }
            if (best) text += std::string("; did you mean \"") + best->word + "\"?";
        }
        error(f, i, text);
        return;
    }
    checkArguments(f, i, *commandRow(info.code));
    checkMedium(f, i);
}

void Checker::checkArguments(size_t f, size_t i, const CommandRow& row) {
    const LineInfo& info = files[f].lines[i];
    // after a CD, relative names are taken from a folder this check does not follow
    bool afterCD = files[f].firstCD < i;
    int given = (info.given[0] ? 1 : 0) + (info.given[1] ? 1 : 0);
    if (given < row.leastArgs) {
        // optional: the command takes a second argument it does not need, so the message says "at
        // least", as in "needs at least 1 argument, none given".
        bool optional = row.leastArgs < 2 && row.args[1] != ArgUnused;
        error(f, i,
              std::string(row.word) + " needs " + (optional ? "at least " : "") +
                  plural(row.leastArgs, "argument", "arguments") + ", " + (given ? std::to_string(given) : "none") +
                  " given");
    }
    for (int a = 0; a < 2; a++) {
        ArgKind kind = row.args[a];
        // Variables and plain words are not checked, nor arguments the line leaves out.
        if (kind == ArgUnused || kind == ArgVariable || kind == ArgWord || !info.given[a]) continue;
        const std::string token(files[f].token(i, a));
        // A bare word passes a variable's value, so only whether anything sets that variable is
        // checked.
        if (info.bare[a]) {
            if (!written(token))
                warning(f, i,
                        "the bare word " + token +
                            " names a variable that is never set, so it passes no value; quote it to pass the text");
            continue;
        }
        if (kind == ArgMessage) checkText(f, i, "the message \"" + token + "\"", token, 0);
        if (kind == ArgScript) {
            // A script file that was not read and that no AppendFile writes is missing; after the
            // file's first CD, relative names are not checked.
            if (isRelativePath(token) && !afterCD && fileNamed(token) == kNone && !appended.count(sameFileKey(token)))
                error(f, i, std::string(row.word) + " names the file \"" + token + "\", which does not exist");
        }
        // ShowFile is not checked, and a file in a folder the medium lacks is taken to be made by
        // the install; a missing file is an error only for ParseFile.
        if (kind == ArgFile && info.code != CmdShowFile && isRelativePath(token) && !afterCD && !platFileReadable(token.c_str()) &&
            !appended.count(sameFileKey(token)) && folderExists(token)) {
            std::string text = std::string(row.word) + " names the file \"" + token + "\", which does not exist";
            if (info.code == CmdParseFile) error(f, i, text);
            else warning(f, i, text);
        }
        if (kind == ArgSection) {
            // Include looks up the section in each included file (every language file for
            // languagefile); other commands look in their own file.
            std::vector<size_t> targets = info.code == CmdInclude ? includedFiles(f, i) : std::vector<size_t>{f};
            for (size_t t : targets) {
                size_t header = findSection(files[t], token);
                if (info.code == CmdInclude) {
                    // Marks the file as included and records the section as loaded, for checkKeys
                    // and the language checks; a missing section marks the file but loads nothing.
                    files[t].included = true;
                    if (header != kNone) files[t].loadedSections.insert(lowerAsciiText(token));
                }
                if (header == kNone)
                    error(f, i,
                          std::string(row.word) + " names the section \"" + token + "\", which " + files[t].name +
                              " does not have");
            }
        }
    }
    // Include languagefile also needs setup.English.txt, which setup takes for languages without a
    // file.
    if (info.code == CmdInclude && info.bare[0] && textEqualNoCase(files[f].token(i, 0), "languagefile")) {
        if (languages.empty())
            error(f, i, "Include languagefile: there is no setup.<Language>.txt beside setup.ini");
        else if (fileNamed("setup.English.txt") == kNone)
            error(f, i,
                  "Include languagefile: setup.English.txt, which setup takes for every language without a file of "
                  "its own, does not exist");
    }
}

// ---- sections, and If, Else and Endif as setup skips them

void Checker::checkSections(size_t f) {
    const ScriptFile& file = files[f];
    for (size_t i = 0; i < file.lines.size(); i++) {
        // a header that starts a section: in column one, or the first of the file
        if (!file.lines[i].header || file.lines[i].section() != kNone) continue;
        checkBlocks(f, i);
        checkSilentBoxes(f, i);
    }
}

// Whether stopping at stop instead of target runs the same: only Endif lines
// (and comments) lie between two Endif lines.
bool Checker::sameEffect(size_t f, size_t stop, size_t target) const {
    // For example, an If stopping at an inner Endif on one line when its own Endif is the next
    // line runs the same: nothing but Endifs or comments lie between.
    const ScriptFile& file = files[f];
    if (!textEqualNoCase(file.firstWord(stop), "Endif") || !textEqualNoCase(file.firstWord(target), "Endif"))
        return false;
    for (size_t i = stop + 1; i < target; i++)
        if (!file.lines[i].comment && !textEqualNoCase(file.firstWord(i), "Endif")) return false;
    return true;
}

// The first line after from whose first word is Else or Endif (If) or Endif (Else).
size_t skipTarget(const ScriptFile& file, size_t from, bool fromIf) {
    // Looks from the line after from in the tables describeLines built; kNoLine becomes kNone.
    uint32_t stop = fromIf ? file.nextElseOrEndif[from + 1] : file.nextEndif[from + 1];
    return stop == kNoLine ? kNone : stop;
}

void Checker::checkSkip(size_t f, size_t from, size_t end, size_t target, bool fromIf,
                        const std::map<size_t, size_t>& owner) {
    const ScriptFile& file = files[f];
    size_t stop = skipTarget(file, from, fromIf);
    if (stop == target || stop == kNone) return;  // as meant, or the If without Endif said already
    std::string skip = fromIf ? "when its condition is 0, setup skips from this If" : "setup skips from this Else";
    std::string_view word = file.firstWord(stop);
    std::string what = textEqualNoCase(word, "Else") ? "Else" : "Endif";
    // A stop past the section's end means setup skips across the next header, since its skip does
    // not look at headers.
    if (stop >= end) {
        warning(f, from,
                skip + " past the section header at line " + std::to_string(lineOf(f, end)) + " to the " + what +
                    " at line " + std::to_string(lineOf(f, stop)) + ", and goes on there");
        return;
    }
    // Stopping early at an Endif followed only by Endifs up to the target runs the same, so it is
    // not reported.
    if (target != kNone && stop < target && sameEffect(f, stop, target)) return;
    std::string text = skip + " only to the " + what + " at line " + std::to_string(lineOf(f, stop));
    auto o = owner.find(stop);
    // Names the If the stop line was paired with, when there is one.
    if (o != owner.end()) text += ", which belongs to the If at line " + std::to_string(lineOf(f, o->second));
    warning(f, from, text + ": If blocks do not nest");
}

// Pairs If, Else and Endif by nesting, as a reader would, then checks each skip against where
// setup's own rules stop; open is the stack of unfinished blocks and owner maps each paired Else
// or Endif to its If.
void Checker::checkBlocks(size_t f, size_t header) {
    const ScriptFile& file = files[f];
    size_t end = sectionEnd(file, header);
    const std::string name(file.headerName(header));
    struct Block {
        size_t ifLine, elseLine, endifLine;
    };
    std::vector<Block> open, blocks;
    std::map<size_t, size_t> owner;  // an Else or Endif line, and its If line
    // Only this section: from the line after header to the next header in column one.
    for (size_t i = header + 1; i < end; i++) {
        std::string_view w = file.firstWord(i);
        if (file.lines[i].comment) continue;
        if (textEqualNoCase(w, "If")) {
            open.push_back({i, kNone, kNone});
        } else if (textEqualNoCase(w, "Else")) {
            if (open.empty()) {
                error(f, i, "Else without If in section \"" + name + "\"");
            } else if (open.back().elseLine != kNone) {
                error(f, i,
                      "Else after the Else at line " + std::to_string(lineOf(f, open.back().elseLine)) +
                          ": the lines after it never run");
            } else {
                // Only a block's first Else is paired; a second one is reported and left without
                // owner.
                open.back().elseLine = i;
                owner[i] = open.back().ifLine;
            }
        } else if (textEqualNoCase(w, "Endif")) {
            if (open.empty()) {
                error(f, i, "Endif without If in section \"" + name + "\"");
            } else {
                open.back().endifLine = i;
                owner[i] = open.back().ifLine;
                blocks.push_back(open.back());
                open.pop_back();
            }
        }
    }
    // Blocks still open at the section's end are reported and checked too, with kNone for their
    // missing lines.
    for (const Block& b : open) {
        std::string text = "If without Endif before the end of section \"" + name + "\"";
        bool withElse = b.elseLine != kNone;
        // kNone here means setup finds no stop line in the rest of the file at all.
        if (skipTarget(file, withElse ? b.elseLine : b.ifLine, !withElse) == kNone)
            text += std::string(withElse ? ": after the lines for true, setup finds no Endif"
                                         : ": when its condition is 0, setup finds no Else or Endif") +
                    " before the end of the file, reports ERROR_SYNTAX and ends the section as failed";
        error(f, b.ifLine, text);
        blocks.push_back(b);
    }
    // By If line, so the warnings come out in line order.
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.ifLine < b.ifLine; });
    for (const Block& b : blocks) {
        // An If skips to its Else when it has one, otherwise to its Endif; an Else skips to its
        // Endif.
        checkSkip(f, b.ifLine, end, b.elseLine != kNone ? b.elseLine : b.endifLine, true, owner);
        if (b.elseLine != kNone) checkSkip(f, b.elseLine, end, b.endifLine, false, owner);
    }
}

// ---- message keys

IndexRange Checker::definitionsNamed(std::string_view name) const {
    // below and above order entries of definitionOrder against the name, the same order
    // collectDefinitions sorted it in.
    auto below = [this](size_t d, std::string_view n) { return compareNoCase(nameOf(definitions[d]), n) < 0; };
    auto above = [this](std::string_view n, size_t d) { return compareNoCase(n, nameOf(definitions[d])) < 0; };
    auto first = std::lower_bound(definitionOrder.begin(), definitionOrder.end(), name, below);
    auto last = std::upper_bound(first, definitionOrder.end(), name, above);
    const size_t* base = definitionOrder.data();
    // Pointers into definitionOrder, valid only while that vector is unchanged.
    return {base + (first - definitionOrder.begin()), base + (last - definitionOrder.begin())};
}

bool Checker::definedInScript(std::string_view name) const {
    for (size_t d : definitionsNamed(name))
        if (files[definitions[d].file].role == RoleScript) return true;
    return false;
}

// Defined by a section of the language file that some Include runs.
bool Checker::isDefinedIn(size_t language, std::string_view name) const {
    const ScriptFile& file = files[language];
    for (size_t index : definitionsNamed(name)) {
        const Definition& d = definitions[index];
        if (d.file != language) continue;
        size_t section = file.lines[d.piece].section();
        // Only a definition in a section that an Include loads counts; loadedSections holds
        // lower-cased names.
        if (section != kNone && file.loadedSections.count(lowerAsciiText(std::string(file.headerName(section))))) return true;
    }
    return false;
}

// Three checks: language files no Include loads, keys the commands need but a loaded language file
// lacks, and texts one loaded language defines but another does not.
void Checker::checkKeys() {
    // a language file whose included section is missing is said so once, not key by key
    std::vector<size_t> loaded;
    for (size_t l : languages) {
        if (!files[l].included) report(l, 0, false, "setup never loads this file: no Include names languagefile or this file");
        else if (!files[l].loadedSections.empty()) loaded.push_back(l);
    }
    if (loaded.empty()) return;
    // the keys the commands of the script show, at their first use
    struct Use {
        std::string key;
        size_t file, piece;
        const char* command;
    };
    // needed keeps each key's first use; order keeps the order of first use, so the messages
    // follow the script.
    std::map<std::string, Use> needed;  // by lower-case key
    std::vector<std::string> order;
    for (size_t f = 0; f < files.size(); f++) {
        if (files[f].role == RoleData) continue;
        for (size_t i = 0; i < files[f].lines.size(); i++) {
            const LineInfo& info = files[f].lines[i];
            if (!info.runs || info.code < 0) continue;
            const CommandRow* row = commandRow(info.code);
            for (const MessageKey* k = row->keys; k->name; k++) {
                // Only keys marked KeyNeeded; the list ends at a null name.
                if (k->use != KeyNeeded || needed.count(lowerAsciiText(k->name))) continue;
                needed[lowerAsciiText(k->name)] = {k->name, f, i, row->word};
                order.push_back(lowerAsciiText(k->name));
            }
        }
    }
    // one message per line and language file, naming every key missing there
    for (size_t l : loaded) {
        std::map<std::pair<size_t, size_t>, std::vector<std::string>> missing;
        std::vector<std::pair<size_t, size_t>> lines;
        for (const std::string& key : order) {
            const Use& use = needed[key];
            // A key the script defines itself does not depend on the language file.
            if (definedInScript(use.key) || isDefinedIn(l, use.key)) continue;
            std::pair<size_t, size_t> at(use.file, use.piece);
            if (!missing.count(at)) lines.push_back(at);
            missing[at].push_back(use.key);
        }
        for (const auto& at : lines) {
            const std::vector<std::string>& keys = missing[at];
            std::string names;
            for (size_t k = 0; k < keys.size(); k++)
                names += (k == 0 ? "" : k + 1 == keys.size() ? " and " : ", ") + keys[k];
            // The command named is that of the first key's first use at this line.
            error(at.first, at.second,
                  names + ", which " + needed[lowerAsciiText(keys[0])].command + " shows, " +
                      (keys.size() == 1 ? "is" : "are") + " not defined in " + files[l].name);
        }
    }
    // every text of one language in the others
    std::set<std::string> seen;
    for (size_t l : loaded) {
        for (const Definition& d : definitions) {
            if (d.file != l) continue;
            std::string name(nameOf(d));
            // seen makes each name checked once, by the first loaded language that defines it in a
            // loaded section.
            if (!isDefinedIn(l, name) || !seen.insert(lowerAsciiText(name)).second) continue;
            // Keys the script defines or the commands need were handled above.
            if (definedInScript(name) || needed.count(lowerAsciiText(name))) continue;
            for (size_t other : loaded)
                if (other != l && !isDefinedIn(other, name))
                    error(d.file, d.piece, name + " is defined here but not in " + files[other].name);
        }
    }
}

// args is how many texts setup fills into the format. The first conversion setup cannot fill ends
// the check; otherwise more conversions than args is an error: two with args 1 gives "has 2
// conversions, but setup fills only 1".
void Checker::checkText(size_t f, size_t piece, const std::string& subject, const std::string& text, int args) {
    std::vector<TextConversion> found = textConversions(text.c_str());
    for (const TextConversion& c : found) {
        if (c.fillable) continue;
        error(f, piece,
              subject + " has the conversion \"" + c.written + "\", which setup shows as written: it fills only %s" +
                  (args ? "" : " (write %% for a percent sign)"));
        return;
    }
    int count = static_cast<int>(found.size());
    if (count <= args) return;
    if (args == 0)
        error(f, piece, subject + " has the conversion \"" + found[0].written +
                            "\", but setup gives it no text to fill (write %% for a percent sign)");
    else
        error(f, piece,
              subject + " has " + plural(count, "conversion", "conversions") + ", but setup fills only " +
                  std::to_string(args));
}

// Texts that are used as formats: message keys by what they are given, and
// variables shown as messages, which are given nothing.
void Checker::checkConversions() {
    // expected maps each lower-cased name to how many texts it is given; kShownAsWritten imposes
    // nothing.
    std::map<std::string, int> expected;
    auto expect = [&expected](const std::string& name, int args) {
        if (args == kShownAsWritten) return;
        std::string key = lowerAsciiText(name);
        auto it = expected.find(key);
        // The smallest count wins: a text given 1 by one command and 0 by another is checked with
        // 0.
        if (it == expected.end() || args < it->second) expected[key] = args;
    };
    for (const MessageKey* k = runnerKeys; k->name; k++) expect(k->name, k->args);
    for (int r = 0; r < commandCount; r++)
        for (const MessageKey* k = commandTable[r].keys; k->name; k++) expect(k->name, k->args);
    for (const ScriptFile& file : files)
        for (size_t i = 0; i < file.lines.size(); i++) {
            const LineInfo& info = file.lines[i];
            // A bare message argument shows a variable's text as a message with nothing filled in.
            if (info.runs && info.code >= 0)
                for (int a = 0; a < 2; a++)
                    if (commandRow(info.code)->args[a] == ArgMessage && info.given[a] && info.bare[a])
                        expect(std::string(file.token(i, a)), 0);
        }
    for (const Definition& d : definitions) {
        // Only quoted Set values are checked, since other values are not known here.
        if (!d.literal) continue;
        std::string name(nameOf(d));
        auto it = expected.find(lowerAsciiText(name));
        if (it != expected.end()) checkText(d.file, d.piece, "the text of " + name, std::string(textOf(d)), it->second);
    }
}

// The setup-type list shows SETUPTYPE0, SETUPTYPE1... in order.
void Checker::checkSetupTypes() {
    std::vector<size_t> sets;  // the language files, or the script alone without them
    for (size_t l : languages)
        if (!files[l].loadedSections.empty()) sets.push_back(l);
    // kNone means checking the script's definitions alone.
    if (sets.empty()) sets.push_back(kNone);
    for (size_t language : sets) {
        const Definition* defined[10] = {};
        for (const Definition& d : definitions) {
            // Script definitions always count; a language file's count only in its own pass and
            // only in a loaded section.
            bool counts = files[d.file].role == RoleScript || (language != kNone && d.file == language &&
                                                              isDefinedIn(language, nameOf(d)));
            std::string_view name = nameOf(d);
            // Only names of exactly ten characters: SETUPTYPE and one character, which must be a
            // digit.
            if (!counts || name.size() != 10 || !textEqualNoCase(name.substr(0, 9), "SETUPTYPE")) continue;
            char digit = name[9];
            // The first definition of each number is kept.
            if (digit >= '0' && digit <= '9' && !defined[digit - '0']) defined[digit - '0'] = &d;
        }
        for (int n = 1; n < 10; n++) {
            // For each defined number whose predecessor is missing, missing is the lowest
            // undefined number: with 0, 1 and 3 defined, SETUPTYPE3 reports SETUPTYPE2.
            if (!defined[n] || defined[n - 1]) continue;
            int missing = 0;
            while (defined[missing]) missing++;
            warning(defined[n]->file, defined[n]->piece,
                    std::string(nameOf(*defined[n])) + " is defined but SETUPTYPE" + std::to_string(missing) +
                        " is not: the setup types must be numbered from SETUPTYPE0 without a gap");
        }
    }
}

void Checker::run() {
    // The order of steps matters: all files are discovered before definitions are collected, and
    // the line checks read definitions, appended and commandsWrite from every file.
    size_t script = addFile("setup.ini", RoleScript);
    if (script == kNone) {
        // An empty entry gives the message a file 0 to name; read stays false, so it is not
        // counted as checked.
        files.push_back(ScriptFile());
        files.back().name = "setup.ini";
        report(0, 0, true, "there is no setup.ini here, or it cannot be read");
    } else {
        findLanguageFiles();
        // files grows as discover adds included files, and the loop reaches the new ones.
        for (size_t f = 0; f < files.size(); f++)
            if (files[f].role == RoleScript || files[f].role == RoleLanguage) discover(f);
        collectDefinitions();
        collectMediumTests();
        if (findSection(files[script], "Setup") == kNone)
            report(script, 0, true, "there is no section \"Setup\", which setup runs");
        for (size_t f = 0; f < files.size(); f++) {
            checkPieces(f);
            if (files[f].role != RoleData) checkSections(f);
        }
        checkLoops();
        checkKeys();
        checkConversions();
        checkSetupTypes();
    }
    // setup.ini first, then the files it includes as found, the language
    // files, and the files it parses
    std::vector<size_t> rank(files.size());
    size_t next = 0;
    // Ranks files by role, keeping the order of discovery within a role.
    for (FileRole role : {RoleScript, RoleLanguage, RoleData})
        for (size_t f = 0; f < files.size(); f++)
            if (files[f].role == role) rank[f] = next++;
    // By file rank, then line, then the order the messages were made.
    std::sort(messages.begin(), messages.end(), [&rank](const Message& a, const Message& b) {
        if (a.file != b.file) return rank[a.file] < rank[b.file];
        if (a.line != b.line) return a.line < b.line;
        return a.order < b.order;
    });
    // a message said again at its line shows once, where it was first said
    std::set<std::pair<bool, std::string_view>> atLine;
    // A message of the same kind and text as one already at the same file and line is marked
    // repeat; result and write leave it out.
    for (size_t m = 0; m < messages.size(); m++) {
        if (m == 0 || messages[m].file != messages[m - 1].file || messages[m].line != messages[m - 1].line)
            atLine.clear();
        messages[m].repeat = !atLine.insert({messages[m].error, textOf(messages[m])}).second;
    }
}

namespace {

std::string messageLine(const std::string& prefix, const std::string& file, int line, bool error, std::string_view text) {
    std::string out = prefix + file;
    if (line > 0) out += ":" + std::to_string(line);
    out += std::string(": ") + (error ? "error: " : "warning: ");
    out += text;
    return out + "\n";
}

std::string summaryLine(const CheckReport& report) {
    return "setupcheck: " + plural(report.files, "file", "files") + " checked, " +
           plural(report.errors, "error", "errors") + ", " + plural(report.warnings, "warning", "warnings") + "\n";
}

}  // namespace

// Counts the files read and the messages not marked repeat, the same way write counts them.
CheckReport Checker::result() const {
    CheckReport result;
    for (const ScriptFile& file : files)
        if (file.read) result.files++;
    for (const Message& m : messages) {
        if (m.repeat) continue;
        result.messages.push_back({files[m.file].name, m.line, m.error, std::string(textOf(m))});
        (m.error ? result.errors : result.warnings)++;
    }
    return result;
}

// Returns the number of errors written.
int Checker::write(const std::string& prefix, FILE* out) const {
    CheckReport counts;
    for (const ScriptFile& file : files)
        if (file.read) counts.files++;
    for (const Message& m : messages) {
        if (m.repeat) continue;
        std::fputs(messageLine(prefix, files[m.file].name, m.line, m.error, textOf(m)).c_str(), out);
        (m.error ? counts.errors : counts.warnings)++;
    }
    std::fputs(summaryLine(counts).c_str(), out);
    return counts.errors;
}

}  // namespace scriptcheck

// Each call checks the files of the current folder afresh.
CheckReport checkSetupScripts() {
    scriptcheck::Checker checker;
    checker.run();
    return checker.result();
}

int writeSetupCheck(const std::string& prefix, FILE* out) {
    scriptcheck::Checker checker;
    checker.run();
    return checker.write(prefix, out);
}

// Formats a report the same way write prints it, summary line last.
std::string formatCheckReport(const CheckReport& report, const std::string& prefix) {
    std::string out;
    for (const CheckMessage& m : report.messages) out += scriptcheck::messageLine(prefix, m.file, m.line, m.error, m.text);
    return out + scriptcheck::summaryLine(report);
}
