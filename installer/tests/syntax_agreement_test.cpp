// setup and setupcheck read a script by one syntax: the same lines are run by
// setup on the recording platform and checked by setupcheck, and what setup
// did must be what setupcheck said it would do.
#include "check/check.h"
#include "frame/startup.h"
#include "platform/recording/recording.h"
#include "script/runstate.h"
#include "script/store.h"
#include <gtest/gtest.h>
#include <string>

namespace {

struct Outcome {
    int exitStatus;
    bool wroteMark;
};

Outcome runSetup(const std::string& script) {
    recording::reset();
    resetRunState();
    clearVariableStore();
    recording::addFile("C:\\setup\\setup.ini", script);
    int status = runSetupScript();
    if (status == 0) finishSetupScript();
    Outcome outcome{finalExitCode(), recording::exists("C:\\setup\\mark.txt")};
    if (runState.scriptFile) platFileClose(runState.scriptFile);
    runState.scriptFile = nullptr;
    return outcome;
}

CheckReport runCheck(const std::string& script) {
    recording::reset();
    recording::addFile("C:\\setup\\setup.ini", script);
    return checkSetupScripts();
}

bool saysWith(const CheckReport& report, const std::string& text) {
    for (const CheckMessage& m : report.messages)
        if (m.error && m.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// A header that setup finds is one that setupcheck finds, however it is
// written; one that setup misses is one that setupcheck says is missing.
TEST(ScriptSyntax, SetupAndSetupcheckFindTheSameSectionHeaders) {
    const char* headers[] = {"[Target]", "  [Target]", "\t[target]", "[TARGET] a comment", "[Target",
                             "[ Target]", "x[Target]", "; [Target]", "[Target]]", "[Tar]get]"};
    for (const char* header : headers) {
        std::string script = std::string("[Setup]\ngoto \"Target\"\n[Other]\n") + header +
                             "\nAppendFile \"ran\" \"C:\\setup\\mark.txt\"\n";
        Outcome setup = runSetup(script);
        CheckReport check = runCheck(script);
        bool checkFindsIt = !saysWith(check, "names the section \"Target\"");
        EXPECT_EQ(setup.wroteMark, checkFindsIt) << "header: " << header;
    }
}

// Whether a line stops the skip of a false If is the same to both: a line
// that stops it closes the If for setupcheck, and one that does not leaves
// setup without an Endif (a failed run) and setupcheck with an error.
TEST(ScriptSyntax, SetupAndSetupcheckStopTheSkipOfIfAtTheSameLines) {
    const char* lines[] = {"Endif", "  endif", "ENDIF ; the end", "\tEndif\t", "Endif;", "Endiff",
                           "; Endif", "End if", "[Endif]"};
    for (const char* line : lines) {
        std::string script = std::string("[Setup]\nExist \"C:\\nothing.txt\"\nIf\n  AppendFile \"x\" \"C:\\y.txt\"\n") +
                             line + "\nAppendFile \"ran\" \"C:\\setup\\mark.txt\"\n";
        Outcome setup = runSetup(script);
        CheckReport check = runCheck(script);
        bool checkClosesIt = !saysWith(check, "If without Endif");
        bool setupStopped = setup.exitStatus == 0;
        EXPECT_EQ(setupStopped, checkClosesIt) << "line: " << line;
    }
}
