// setup on Windows: the script runs once inside the platform's main window,
// which paints SETUPNAME on its backdrop.
#include "installlog.h"
#include "startup.h"
#include "../platform/system.h"
#include "../platform/ui.h"
#include "../platform/ui_win32.h"
#include "../script/runstate.h"
#include "../script/store.h"
#include "../system/installstate.h"
#include <cstdio>
#include <string>
#include <vexa_version.h>

namespace {
const char kWindowsLines[] =
    "  SETUP_SEARCH_ROOTS=DIR;DIR...  the folders that ApplyOnFiles searches, instead\n"
    "                       of the fixed drives\n";

// The usage and the version go to standard output when it leads somewhere
// (a file, a pipe, the console setup was started from); otherwise they are
// shown in a box.
void showText(const std::string& text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    bool hasOutput = out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN;
    if (!hasOutput && AttachConsole(ATTACH_PARENT_PROCESS) && std::freopen("CONOUT$", "w", stdout)) hasOutput = true;
    if (hasOutput) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    } else {
        MessageBoxA(nullptr, text.c_str(), "Setup", MB_OK);
    }
}

const char* setupName() { return GetVariable("SETUPNAME"); }

// The script runs once, inside the main window's first message; the runner
// keeps pumping.
int runScript() {
    if (runSetupScript() == 0) {
        platBroadcastSettingChange();
        platEndWindowServices();
        finishSetupScript();
    }
    int status = finalExitCode();
    closeInstallLog(status);
    return status;
}

// The main window was destroyed while the script ran.
int windowClosed() {
    endRun(nullptr, EndClearMark);
    closeInstallLog(finalExitCode());
    return finalExitCode();
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    appInstance = instance;
    if (isHelpRequest(commandLine)) {
        showText(setupUsage(kWindowsLines));
        return 0;
    }
    if (isVersionRequest(commandLine)) {
        showText(std::string("setup ") + VEXA_VERSION + "\n");
        return 0;
    }
    resetRunState();
    const char* logPath = platEnv("SETUP_LOG");
    if (logPath && *logPath) openInstallLog(logPath, nullptr);
    setupStartUp(commandLine);

    PlatMainWindowHooks hooks = {"Setup", setupName, runScript, windowClosed, runState.silentMode != 0};
    return platRunMainWindow(hooks);
}
