// Shortcuts and program groups, programs, libraries, fonts and the network
// probes: arguments into service calls, results into the run's flags.
#include "handlers.h"
#include "records.h"
#include "runstate.h"
#include "store.h"
#include "../base/report.h"
#include "../system/network.h"
#include "../system/programs.h"
#include "../system/shortcuts.h"
#include <string>

namespace {
// A shortcut to baseVariable\A titled B; LINKARG serves one attempted shortcut.
void makeLink(CommandCall& c, LinkFolder folder, const char* baseVariable) {
    LinkRequest request;
    request.folder = folder;
    request.baseDir = GetVariable(baseVariable);
    request.file = c.value[0];
    request.title = c.value[1];
    request.workDir = GetVariable("DSTDIR");
    request.arguments = GetVariable("LINKARG");
    request.group = folder == LinkInProgramGroup ? GetVariable("PROGRAMGROUP") : nullptr;
    LinkAttempt attempt = CreateLink(c.progress, request);
    if (attempt != LinkNotAttempted) SetVariable("LINKARG", "");
    // a title or group leading elsewhere is refused work, and a menu that
    // could not follow its group is a change lost
    if (attempt == LinkRefused || attempt == LinkMadeMenuBehind) noteFailure();
}
}  // namespace

// A group or title that would lead out of its folder is refused; the run
// then ends as failed, the script being told nothing, as for other refused work.
void doMkPgmGroup(CommandCall& c) {
    if (MkPgmGroup(c.progress, c.value[0]) != 0) noteFailure();
}
void doMkLink(CommandCall& c) { makeLink(c, LinkInProgramGroup, "DSTDIR"); }
void doCreateSourceLink(CommandCall& c) { makeLink(c, LinkInProgramGroup, "SRCDIR"); }
void doCreateDesktopLink(CommandCall& c) { makeLink(c, LinkOnDesktop, "DSTDIR"); }
void doCreateStartLink(CommandCall& c) { makeLink(c, LinkAtStartup, "DSTDIR"); }
namespace {
// An uninstall removes the shortcuts its product's installs made, whatever
// language made their titles, and nothing else.
void destroyLink(CommandCall& c, LinkFolder folder) {
    if (!runState.uninstallMode) {
        if (DestroyLink(folder, c.value[0]) != 0) noteFailure();
        return;
    }
    InstallRecord record;
    if (uninstallRecord(folder == LinkOnDesktop ? "DestroyDesktopLink" : "DestroyStartLink",
                        c.value[0], record) &&
        DestroyLink(folder, c.value[0], &record) != 0)
        noteFailure();
}
}  // namespace

void doDestroyDesktopLink(CommandCall& c) { destroyLink(c, LinkOnDesktop); }
void doDestroyStartLink(CommandCall& c) { destroyLink(c, LinkAtStartup); }

// In an uninstall the group loses only what its product's installs made.
void doDelPgmGroup(CommandCall& c) {
    if (!runState.uninstallMode) {
        if (DelPgmGroup(c.value[0]) != 0) noteFailure();
        return;
    }
    InstallRecord record;
    if (!uninstallRecord("DelPgmGroup", c.value[0], record)) return;
    int kept = 0;
    std::string path;
    if (DelPgmGroup(c.value[0], &record, &kept, &path) != 0) noteFailure();
    sayKept(path.c_str(), kept);
}

void doGetPgmGroup(CommandCall& c) {
    if (!*c.token[0]) {
        reportDiagnostic("GetPgmGroup: no variable named; nothing set");
        return;
    }
    std::string path;
    if (GetPgmGroup(path) == 0) SetVariable(c.token[0], path.c_str());
}

void doRegister(CommandCall& c) {
    if (RegisterLibrary(c.progress, GetVariable("DSTDIR"), c.value[0]) != SelfRegistered) setFailure();
}

void doUnregister(CommandCall& c) {
    if (UnregisterLibrary(c.value[0], c.value[1]) != SelfRegistered) setFailure();
}

void doCheckForDLL(CommandCall& c) { runState.condition = CheckForDLL(c.value[0]); }
void doRegisterFont(CommandCall& c) { RegisterFont(c.value[0]); }
void doUnregisterFont(CommandCall& c) { UnregisterFont(c.value[0]); }
void doRun(CommandCall& c) { RunProgram(c.value[0], c.value[1], GetVariable("DSTDIR")); }
void doRunWait(CommandCall& c) { runState.condition = RunWait(c.value[0], c.value[1]); }
void doDetectTCPIP(CommandCall&) { runState.condition = DetectTCPIP(); }
void doIsVexaRunning(CommandCall&) { runState.condition = IsVexaRunning(); }
