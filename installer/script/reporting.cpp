/*
 * Routes the report layer's output for a script run: installScriptReporting hands setReportSink a
 * table of five handlers. Diagnostics get a "setup: " prefix and the script name when one is set,
 * and are copied to the log. Boxes, progress lines and error boxes take their title and text from
 * the variable store by key. Their path arguments first pass through ShownArgs, which keeps the
 * converted copies alive for the length of the call. A box marked UnlessSilent shows nothing in
 * silent mode and returns 0.
 */
#include "reporting.h"
#include "messages.h"
#include "runstate.h"
#include "store.h"
#include "../base/format.h"
#include "../base/log.h"
#include "../base/report.h"
#include "../platform/files.h"
#include "../platform/ui.h"
#include <string>
#include <vector>

void SetProgressText(PlatWindow window, char* text, const char* const* args, int argCount) {
    if (!text) return;  // the message key has no text
    convertLineBreaks(text);
    char shown[kFormatBytes];
    formatText(shown, sizeof shown, text, args, argCount);
    // The text reaches the window only outside silent mode; the pump that follows lets the window
    // repaint.
    platProgressSetText(window, shown, !runState.silentMode);
    platPumpMessages(1);
}

namespace {
// The arguments the services give to their boxes and progress lines are
// paths and names: each is shown as the host names it (scripts compose
// Windows paths; on Linux the person reads the Linux path).
struct ShownArgs {
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
    ShownArgs(const char* const* args, int argCount) {
        for (int i = 0; i < argCount; i++) texts.push_back(args[i] ? platShownPath(args[i]) : std::string());
        // All texts are pushed before any pointer is taken, because a push_back that grows texts
        // can move its strings and leave earlier c_str pointers dangling. A null argument stays
        // null rather than pointing at an empty string.
        for (int i = 0; i < argCount; i++) pointers.push_back(args[i] ? texts[static_cast<size_t>(i)].c_str() : nullptr);
    }
    // With no arguments the handlers receive nullptr, not an empty array.
    const char* const* data() const { return pointers.empty() ? nullptr : pointers.data(); }
};

void diagnostic(const char* text) {
    std::string line = "setup: ";
    if (runState.scriptName) line += std::string(runState.scriptName) + ": ";
    platDiagnostic((line + text).c_str());
    logLine("said on standard error: %s", text);
}

int box(BoxWhen when, int type, const char* titleKey, const char* textKey, const char* const* args, int argCount) {
    // In silent mode 0 is returned as the box's answer.
    if (when == UnlessSilent && runState.silentMode) return 0;
    ShownArgs shown(args, argCount);
    return ShowMessageBox(type, GetVariable(titleKey), GetVariable(textKey), shown.data(), argCount);
}

int fixedBox(BoxWhen when, int type, const char* titleKey, const char* text) {
    if (when == UnlessSilent && runState.silentMode) return 0;
    return showFixedMessageBox(type, GetVariable(titleKey), text);
}

void progress(PlatWindow window, const char* textKey, const char* const* args, int argCount) {
    ShownArgs shown(args, argCount);
    SetProgressText(window, GetVariable(textKey), shown.data(), argCount);
}

int errorBox(const char* textKey, const char* const* args, int argCount) {
    ShownArgs shown(args, argCount);
    return ShowErrorBox(GetVariable(textKey), shown.data(), argCount);
}

const ReportSink scriptSink = {diagnostic, box, fixedBox, progress, errorBox};
}  // namespace

void installScriptReporting() { setReportSink(&scriptSink); }
