// Control flow: If/Else/Endif, goto, Return, quit, quiterr, Include, ParseFile.
#include "handlers.h"
#include "messages.h"
#include "parse.h"
#include "runner.h"
#include "runstate.h"
#include "store.h"
#include "../base/report.h"
#include "../base/text.h"
#include <cstring>

namespace {
// Skips lines of the current script file up to a line whose first word is one
// of the two words. Returns the index of the word found, or -1 at the end of the file.
int SkipBlock(const char* word1, const char* word2) {
    if (!runState.scriptFile) return -1;  // a command run outside any script: nothing to skip
    char line[kLineBytes];
    // Reads from the running script's own file, so each skipped line, the stop line included, is
    // consumed from it.
    while (platFileReadPiece(runState.scriptFile, line, kLineBytes) > 0) {
        int found = blockStopWord(line, word1, word2);
        if (found >= 0) return found;
    }
    return -1;
}

// Called when a skip reaches the end of the file: the syntax box names the missing word, the
// condition is cleared and only the current section ends, marked failed.
void blockSyntaxError(const char* missing) {
    const char* args[1] = {missing};
    ShowErrorBox(GetVariable("ERROR_SYNTAX"), args, 1);
    reportDiagnostic("If or Else without its %s", missing);
    runState.condition = 0;
    endRun(nullptr, EndMarkFailure | EndStopSection);
}

// Both quit forms close the progress window, ask for an immediate restart and stop the whole run;
// only quiterr marks a failure. The box takes its title from the second argument and its text from
// the first, and is skipped in silent mode.
void quitRun(CommandCall& c, bool error) {
    if (!runState.silentMode) ShowMessageBox(BoxOK, c.value[1], c.value[0], nullptr, 0);
    endRun(c.progress, (error ? EndMarkFailure : 0u) | EndRestartNow | EndCloseProgress | EndStopAll);
}
}  // namespace

// A true condition runs the block as it stands. A false one skips: for If / A / Else / B / Endif,
// A is skipped, the Else line is consumed by the skip and B runs with condition 1; with no Else
// the skip ends at Endif and leaves condition 2.
void doIf(CommandCall&) {
    if (runState.condition) return;
    int found = SkipBlock("Else", "Endif");
    if (found == 0) runState.condition = 1;
    else if (found == 1) runState.condition = 2;
    else blockSyntaxError("else/endif");
}

// Reached when the If block ran, since a false If consumes its Else while skipping; the Else block
// is then skipped up to Endif.
void doElse(CommandCall&) {
    if (SkipBlock("Endif", nullptr) == 0) runState.condition = 1;
    else blockSyntaxError("endif");
}

void doEndif(CommandCall&) {}

void doGoto(CommandCall& c) { RunSection(c.progress, c.value[0]); }

void doReturn(CommandCall&) {
    runState.condition = 0;
    runState.stopSection = 1;
}

void doQuit(CommandCall& c) { quitRun(c, false); }
void doQuiterr(CommandCall& c) { quitRun(c, true); }

void doInclude(CommandCall& c) {
    const char* file = c.value[0];
    PlatFile* f = file ? platFileOpen(file, "rb") : nullptr;
    // A missing file is no failure of the run: the condition is cleared and a diagnostic says why.
    if (!f) {
        runState.condition = 0;
        reportDiagnostic("Include: cannot open %s%s%s", file ? file : "(none)", file ? ": " : "",
                         file ? platFailureText() : "");
        return;
    }
    if (hasBareCarriageReturns(f)) {
        platFileClose(f);
        runState.condition = 0;
        reportDiagnostic("Include: %s: its lines end with a carriage return alone (old Mac line ends); nothing of it "
                         "is run: save it with Windows or Unix line ends", file);
        noteFailure();
        return;
    }
    // The including script's file, name and encoding are swapped out for the section and put back
    // after it, so nested includes each restore their own caller.
    PlatFile* savedFile = runState.scriptFile;
    const char* savedName = runState.scriptName;
    int32_t savedUtf8 = runState.scriptUtf8;
    runState.scriptFile = f;
    runState.scriptName = file;
    runState.scriptUtf8 = platFileHasUtf8Bom(f);
    RunSection(c.progress, c.value[1]);
    platFileClose(f);
    runState.scriptFile = savedFile;
    runState.scriptName = savedName;
    runState.scriptUtf8 = savedUtf8;
}

void doParseFile(CommandCall& c) {
    const char* file = c.value[0];
    PlatFile* f = file ? platFileOpen(file, "rb") : nullptr;
    if (!f) {
        reportDiagnostic("ParseFile: cannot open %s%s%s", file ? file : "(none)", file ? ": " : "",
                         file ? platFailureText() : "");
        return;
    }
    char line[kLineBytes];
    // The stop flag is checked before each line, so a quit inside the section ends the loop.
    while (!runState.stopAll && platFileReadPiece(f, line, kLineBytes) > 0) {
        size_t n = std::strlen(line);
        if (n && line[n - 1] == '\n') line[n - 1] = 0;
        const char* stripped = line;
        while (*stripped && isScriptBlank(*stripped)) stripped++;
        SetVariable("TempLine", line);
        SetVariable("TempStripped", stripped);
        RunSection(nullptr, c.value[1]);
    }
    platFileClose(f);
}
