// Variables, texts, comparisons, message boxes, small file tests and the run modes.
#include "handlers.h"
#include "messages.h"
#include "parse.h"
#include "reporting.h"
#include "runstate.h"
#include "store.h"
#include "../base/report.h"
#include "../base/text.h"
#include "../config/tokens.h"
#include "../platform/files.h"
#include "../platform/system.h"
#include "../platform/ui.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {
// Stores a value the script made; a value past the limit is refused (the
// variable keeps its old value) and the run ends as failed.
void storeValue(const char* command, const char* name, const char* value) {
    int stored = SetVariable(name, value);
    if (stored == kValueTooLong) {
        reportDiagnostic("%s: the value of %s would be longer than %d characters; the variable keeps its value",
                         command, name, static_cast<int>(kVariableValueLimit));
        noteFailure();
    } else if (stored < 0) {
        reportDiagnostic("cannot store variable %s (store full)", name);
    }
}

// Writes a variable named by a token, refusing an empty name.
void setNamed(const char* command, const char* name, const char* value) {
    // An empty name or a missing value is only reported: nothing is stored and no failure is
    // noted.
    if (!*name) {
        reportDiagnostic("%s: no variable named", command);
        return;
    }
    if (!value) {
        reportDiagnostic("set: no value for %s (undefined variable or missing argument)", name);
        return;
    }
    storeValue(command, name, value);
}

// The condition of a comparison; 0 when a value is missing.
void compareValues(CommandCall& c, bool (*holds)(const char*, const char*)) {
    // A missing value gives 0 whatever the test, so Strcmp of two undefined variables does not
    // hold.
    runState.condition = (c.value[0] && c.value[1] && holds(c.value[0], c.value[1])) ? 1 : 0;
}

// In silent mode the condition is left as it was. MsgBoxOK stores the pressed button itself; the
// others store 1 when the pressed button is the one passed, so Yes in MsgBoxYESNO gives 1 and No
// gives 0.
void messageBox(CommandCall& c, int type, int yes) {
    if (runState.silentMode) return;
    int button = ShowMessageBox(type, c.value[1], c.value[0], nullptr, 0);
    runState.condition = yes ? (button == yes ? 1 : 0) : button;
}
}  // namespace

void doSet(CommandCall& c) {
    // The name is the first token as written and the value is the second argument. A change to
    // SETUPNAME, which the main window is shown with, redraws that window except in mini mode.
    setNamed("set", c.token[0], c.value[1]);
    if (std::strcmp(c.token[0], "SETUPNAME") == 0 && !runState.miniMode) platInvalidateMainWindow();
}

void doGet(CommandCall&) {}

void doStrcat(CommandCall& c) {
    // An undefined part joins as empty: "ab" and an undefined variable give "ab".
    std::string joined = std::string(c.value[0] ? c.value[0] : "") + (c.value[1] ? c.value[1] : "");
    setNamed("Strcat", c.token[0], joined.c_str());
}

void doStrcmp(CommandCall& c) {
    compareValues(c, [](const char* a, const char* b) { return std::strcmp(a, b) == 0; });
}
void doStricmp(CommandCall& c) {
    compareValues(c, [](const char* a, const char* b) { return textEqualNoCase(a, b); });
}
void doIsGreater(CommandCall& c) {
    // Byte-wise, not numeric: "10" is lower than "9".
    compareValues(c, [](const char* a, const char* b) { return std::strcmp(a, b) > 0; });
}
void doIsLower(CommandCall& c) {
    compareValues(c, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
}

void doMkStr(CommandCall& c) {
    // QTSTR is emptied first, so an undefined argument or a refused overlong value leaves it
    // empty.
    SetVariable("QTSTR", "");
    if (c.value[0]) storeValue("MkStr", "QTSTR", (std::string("\"") + c.value[0] + "\"").c_str());
}

void doClr(CommandCall& c) { ClearVariable(c.token[0]); }

void doMsgBoxOK(CommandCall& c) { messageBox(c, BoxOK, 0); }
void doMsgBoxOKCancel(CommandCall& c) { messageBox(c, BoxOKCancel, ButtonOK); }
void doMsgBoxYESNO(CommandCall& c) { messageBox(c, BoxYesNo, ButtonYes); }

void doExist(CommandCall& c) { runState.condition = c.value[0] ? platPathMatches(c.value[0]) : 0; }

void doFindInFile(CommandCall& c) {
    const char* text = c.value[0];
    // The condition is cleared first, so a missing text or file, or a file that cannot be opened,
    // gives 0.
    runState.condition = 0;
    PlatFile* f = (text && c.value[1]) ? platFileOpen(c.value[1], "rb") : nullptr;
    if (!f) return;
    size_t n = std::strlen(text);
    char line[kLineBytes];
    while (platFileReadPiece(f, line, kLineBytes) > 0) {
        const char* p = line;
        while (*p && isScriptBlank(*p)) p++;
        // A case-insensitive prefix after leading blanks: the text key holds on a line "  KEY=1".
        if (textPrefixNoCase(p, text, n)) {
            runState.condition = 1;
            break;
        }
        platPumpMessages(1);
    }
    platFileClose(f);
}

void doGetVersion(CommandCall& c) {
    const char* file = c.value[0];
    const char* key = c.value[1];
    // MAJMIN keeps 0000-0000 when the file cannot be opened or no line matches.
    SetVariable("MAJMIN", "0000-0000");
    PlatFile* f = (file && key) ? platFileOpen(file, "rb") : nullptr;
    if (!f) return;
    char line[kLineBytes];
    char* tokens[kConfigTokens];
    int count = 0;
    bool found = false;
    while (platFileReadPiece(f, line, kLineBytes) > 0) {
        bool overflow = false;
        count = SplitConfigTokens(line, tokens, kConfigTokens, &overflow);
        // A match needs the key and at least two more tokens; the loop breaks at once because the
        // tokens point into line, which the next read would overwrite.
        if (count > 2 && textEqualNoCase(tokens[0], key)) {
            found = true;
            break;
        }
    }
    platFileClose(f);
    if (!found) return;
    size_t n = std::strlen(tokens[count - 1]);
    if (n && tokens[count - 1][n - 1] == '\n') tokens[count - 1][n - 1] = 0;
    // at most 25 parts of 4 characters (127 characters with the dashes)
    std::string result;
    // Each token after the key becomes four characters, cut or padded with leading zeros: "Version
    // 1 25 12345" gives 0001-0025-1234.
    for (int i = 1; i < count && i <= 25; i++) {
        std::string part(tokens[i], std::min<size_t>(std::strlen(tokens[i]), 4));
        if (part.size() < 4) part.insert(0, 4 - part.size(), '0');
        if (i > 1) result += '-';
        result += part;
    }
    if (count - 1 > 25) reportDiagnostic("GetVersion: only the first 25 parts of %s are used", key);
    SetVariable("MAJMIN", result.c_str());
}

void doAppendFile(CommandCall& c) {
    const char* text = c.value[0];
    const char* file = c.value[1];
    if (!text || !file) {
        runState.condition = 0;
        reportDiagnostic("AppendFile: %s", !file ? "no file given" : "no text given");
        return;
    }
    // Opened for appending; the text gets a line break after it, and the condition becomes 1 after
    // the write.
    PlatFile* f = platFileOpen(file, "a+");
    if (!f) {
        runState.condition = 0;
        return;
    }
    platFilePuts(f, text);
    platFilePuts(f, "\n");
    platFileClose(f);
    runState.condition = 1;
}

void doGetTempFileName(CommandCall& c) {
    const char* name = c.token[0];
    const char* dir = GetVariable("DSTDIR");
    // Nothing is set when no variable is named or DSTDIR is undefined; otherwise the variable
    // receives the path of a file created in DSTDIR.
    if (!*name || !dir) {
        reportDiagnostic("GetTempFileName: %s", !*name ? "no variable named" : "DSTDIR is not set");
        return;
    }
    char path[1100];
    if (platCreateTempFile(dir, "temp", path, sizeof path) != 0) {
        reportDiagnostic("GetTempFileName: cannot create a file in %s", dir);
        return;
    }
    SetVariable(name, path);
}

void doCD(CommandCall& c) {
    // the argument as written: a bare word is not looked up
    const char* dir = c.token[0];
    if (!*dir || platSetCurrentDir(dir) != 0) reportDiagnostic("CD: cannot change to \"%s\"", dir);
}

void doIsMini(CommandCall&) { runState.condition = runState.miniMode ? 1 : 0; }
void doIsSilent(CommandCall&) { runState.condition = runState.silentMode ? 1 : 0; }
// Always holds.
void doIsSpace(CommandCall&) { runState.condition = 1; }

void doSetText(CommandCall& c) {
    if (!c.value[0]) return;
    // a text from a variable is converted in place, as every stored progress text is
    char* stored = c.bare[0] ? GetVariable(c.token[0]) : nullptr;
    if (stored) {
        SetProgressText(c.progress, stored, nullptr, 0);
    } else {
        std::string text = c.value[0];
        SetProgressText(c.progress, &text[0], nullptr, 0);
    }
}
