// setup on Linux: the script runs in the platform's main window (the GTK front
// end's, or none: message boxes and progress on the terminal).
#include "installlog.h"
#include "startup.h"
#include "../platform/hostpath_posix.h"
#include "../platform/system.h"
#include "../platform/ui.h"
#include "../script/runstate.h"
#include "../script/store.h"
#include <cstdio>
#include <string>
#include <vexa_version.h>

namespace {
const char kLinuxLines[] =
    "  SETUP_SEARCH_ROOTS=DIR:DIR...  the folders that ApplyOnFiles searches, instead\n"
    "                       of the mount points of the local disks\n"
    "  SETUP_UI=gtk|terminal|none  who answers the questions: windows (setup-gtk.so),\n"
    "                       the terminal, or nobody; unset: windows when there is\n"
    "                       a display and the module, else the terminal\n"
    "  SETUP_REGISTRY=FILE  the registry, a .reg file (default\n"
    "                       $XDG_DATA_HOME/vexa/registry.reg)\n"
    "  XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_DESKTOP_DIR\n"
    "                       where the menus and program groups, the autostart\n"
    "                       entries, the desktop and the fonts are\n"
    "  LC_ALL, LC_MESSAGES, LANG\n"
    "                       the user's language: the script's language file, and the\n"
    "                       words of the terminal's questions\n"
    "  TMPDIR               the temporary folder (WINDOWSTEMP)\n";

const char* setupName() { return GetVariable("SETUPNAME"); }

bool scriptRan = false;

int runScript() {
    scriptRan = true;
    if (runSetupScript() == 0) {
        platBroadcastSettingChange();
        platEndWindowServices();
        finishSetupScript();
    }
    platFinishRun();
    int status = finalExitCode();
    closeInstallLog(status);
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; i++) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    if (isHelpRequest(commandLine.c_str())) {
        std::fputs(setupUsage(kLinuxLines).c_str(), stdout);
        return 0;
    }
    if (isVersionRequest(commandLine.c_str())) {
        std::printf("setup %s\n", VEXA_VERSION);
        return 0;
    }
    resetRunState();
    const char* logPath = platEnv("SETUP_LOG");
    if (logPath && *logPath) openInstallLog(logPath, toUtf8);
    setupStartUp(commandLine.c_str());
    PlatMainWindowHooks hooks = {"Setup", setupName, runScript, nullptr, run.silentMode != 0};
    int status = platRunMainWindow(hooks);
    if (!scriptRan) {
        // nobody to show the run to, as was asked for: nothing was done
        closeInstallLog(1);
        return 1;
    }
    return status;
}
