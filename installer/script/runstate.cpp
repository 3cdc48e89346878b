// The run's flags, and the one way to end a section or the run.
#include "runstate.h"
#include "reporting.h"
#include "../base/report.h"
#include "../platform/system.h"
#include "../platform/ui.h"
#include "../system/installstate.h"

RunState runState;

void resetRunState() {
    // Assigning a value-initialised RunState zeroes every mode, flag, pointer and counter,
    // stepBudget included, so the run has no step limit until one is set.
    runState = RunState();
    installScriptReporting();
}

void setFailure() {
    runState.failure = 1;
    runState.failedDuringRun = 1;
}

void noteFailure() { runState.failedDuringRun = 1; }

void postQuitRequest(int code) {
    // The first request wins: a later call cannot change the pending code.
    if (runState.quitPending) return;
    runState.quitPending = 1;
    runState.quitCode = code;
}

int finalExitCode() {
    // A pending quit with code 0 falls through, so quit code 3 gives 3, while code 0 with a
    // failure gives 1.
    if (runState.quitPending && runState.quitCode != 0) return runState.quitCode;
    return runState.failedDuringRun ? 1 : 0;
}

void endRun(PlatWindow progress, unsigned steps, int quitCode) {
    if (steps & EndMarkFailure) setFailure();
    // The mark is cleared only when the failure flag is 0, so a failed run keeps it.
    if ((steps & EndClearMark) && runState.failure == 0 && ClearFailureMark() != 0) {
        reportDiagnostic("the registry mark of an install in progress cannot be removed");
        noteFailure();
    }
    if ((steps & EndRestartNow) && runState.rebootRequested) platRequestRestart();
    if (steps & EndCloseProgress) platProgressClose(progress);
    // EndStopAll also sets stopSection, so the section running now ends too.
    if (steps & (EndStopSection | EndStopAll)) runState.stopSection = 1;
    if (steps & EndStopAll) runState.stopAll = 1;
    if (quitCode != 0) postQuitRequest(quitCode);
}
