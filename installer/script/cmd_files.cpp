// File operations and the runtime's configuration files: arguments into
// service calls, results into the run's flags.
#include "handlers.h"
#include "messages.h"
#include "runner.h"
#include "records.h"
#include "runstate.h"
#include "store.h"
#include "../base/report.h"
#include "../config/config.h"
#include "../fileops/fileops.h"
#include "../platform/files.h"

namespace {
// A failed copy or move ends the run as failed; Yes to its question asks for
// a restart at the end. A tree copy that could not read a folder goes on,
// and the run still ends as failed.
void afterTransfer(PlatWindow progress, TransferResult result) {
    if (result == TransferFailedRestart) runState.rebootRequested = 1;
    if (result == TransferFailed || result == TransferFailedRestart) endRun(progress, EndMarkFailure | EndStopAll);
    if (result == TransferPartial) noteFailure();
}

// Each form reads only the directories its paths are made from (the command
// table lists them).
void transfer(CommandCall& c, PathForm form, bool move) {
    const char* srcdir = (form == FormPlain || form == FormS) ? GetVariable("SRCDIR") : nullptr;
    const char* dstdir = (form == FormPlain || form == FormD) ? GetVariable("DSTDIR") : nullptr;
    afterTransfer(c.progress, copyOrMove(c.progress, form, move, srcdir, dstdir, c.value[0], c.value[1]));
}
}  // namespace

void doMkDir(CommandCall& c) {
    const char* dir = c.value[0] ? c.value[0] : "";
    if (onlySeparators(dir)) {
        // "\" alone is the root of the drive, and "\name" a folder at that root,
        // which a script never means by an undefined or empty folder (nor by "\")
        if (*dir)
            reportDiagnostic("MkDir: the folder \"%s\" names the root of the drive; nothing made", dir);
        else if (c.value[1] && *c.value[1])
            reportDiagnostic("MkDir: no folder given to make %s in; nothing made", c.value[1]);
        else
            reportDiagnostic("MkDir: no directory given; nothing made");
        setFailure();
        return;
    }
    char path[kPathBytes];
    int composed = c.value[1] ? composePath(path, ReportWithBox, "%s\\%s", dir, c.value[1])
                              : composePath(path, ReportWithBox, "%s\\", dir);
    if (composed == 0) {
        reportProgress(c.progress, "CREATING_DIR_MSG", path);
        if (platCreateDir(path) >= 0) return;  // created, or there already
        const char* args[1] = {path};
        reportBox(UnlessSilent, BoxOK, "ERROR_COPY_TTL", "ERROR_CRDIR_MSG", args, 1);
    }
    // a missing parent or drive (or a path too long): the install cannot go on
    reportDiagnostic("MkDir: cannot create %s", composed == 0 ? platShownPath(path).c_str() : "the directory");
    endRun(c.progress, EndCloseProgress | EndMarkFailure | EndStopAll, 1);
}

void doCopyA(CommandCall& c) { transfer(c, FormA, false); }
void doCopy(CommandCall& c) { transfer(c, FormPlain, false); }
void doCopyS(CommandCall& c) { transfer(c, FormS, false); }
void doCopyD(CommandCall& c) { transfer(c, FormD, false); }
void doMoveA(CommandCall& c) { transfer(c, FormA, true); }
void doMove(CommandCall& c) { transfer(c, FormPlain, true); }
void doMoveS(CommandCall& c) { transfer(c, FormS, true); }
void doMoveD(CommandCall& c) { transfer(c, FormD, true); }

void doCopyDir2Dest(CommandCall& c) {
    if (!c.value[0]) {
        reportDiagnostic("CopyDir2Dest: no directory given; nothing copied");
        return;
    }
    if (namesNoEntry(c.value[0])) {
        // "", "\" or "." would copy the whole of SRCDIR into DSTDIR itself
        reportDiagnostic("CopyDir2Dest: \"%s\" names no folder below SRCDIR; nothing copied", c.value[0]);
        noteFailure();
        return;
    }
    afterTransfer(c.progress, CopyTree(c.progress, GetVariable("DSTDIR"), GetVariable("SRCDIR"), c.value[0]));
}

void doApplyOnFiles(CommandCall& c) {
    const char* section = c.value[1];
    DriveSearch search;
    search.owner = c.progress;
    search.showWaitWindow = !runState.miniMode && !runState.silentMode;
    search.updateMainWindow = !runState.silentMode;
    search.onMatch = [section](const char* directory, PlatWindow wait) {
        SetVariable("DSTDIR", directory);
        RunSection(wait, section);
        return !runState.stopAll;
    };
    if (!runState.stopAll) SearchDrives(search, c.value[0]);
    runState.condition = 0;
}

void doDelete(CommandCall& c) {
    if (deleteOneFile(c.value[0], c.value[1]) != 0) noteFailure();
}
// Tree deletions report nothing to the script; what they leave behind still
// makes the run end as failed.
// In an uninstall they remove only what the product's installs made and is
// still as they made it (its install record), and say what stays.
void doDeltree(CommandCall& c) {
    if (runState.uninstallMode) {
        InstallRecord record;
        if (!uninstallRecord("Deltree", c.value[0], record)) return;
        int kept = 0;
        if (DeleteRecordedTree(c.value[0], c.value[1], record, &kept) != 0) noteFailure();
        std::string folder = c.value[0] ? c.value[0] : "";
        if (c.value[1] && *c.value[1]) folder += std::string("\\") + c.value[1];
        sayKept(folder.c_str(), kept);
        return;
    }
    if (DeleteTree(c.value[0], c.value[1]) != 0) noteFailure();
}
void doDeleteAllFiles(CommandCall& c) {
    if (runState.uninstallMode) {
        InstallRecord record;
        if (!uninstallRecord("DeleteAllFiles", c.value[0], record)) return;
        int kept = 0;
        if (DeleteRecordedFilesIn(c.value[0], record, &kept) != 0) noteFailure();
        sayKept(c.value[0] ? c.value[0] : "", kept);
        return;
    }
    if (DeleteFilesIn(c.value[0], nullptr) != 0) noteFailure();
}

void doAddPartition(CommandCall& c) {
    if (AddPartition(GetVariable("DSTDIR"), c.value[0]) != 0) noteFailure();
}

void doImportOldVexa(CommandCall& c) {
    ImportResult result = ImportOldVexa(GetVariable("SRCDIR"), GetVariable("DSTDIR"), c.value[0], c.value[1]);
    afterTransfer(c.progress, result.copy);
    if (result.failed) setFailure();
    if (result.unwritten) noteFailure();
}

void doIsVexaUpdated(CommandCall& c) {
    runState.condition = IsVexaUpdated(GetVariable("DSTDIR"), runState.failure != 0, c.value[0]);
}
