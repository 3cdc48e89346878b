#include "shortcuts.h"
#include "../base/report.h"
#include "../fileops/fileops.h"
#include "../platform/files.h"
#include "../platform/shell.h"
#include <cstring>

namespace {
const char* commandOf(LinkFolder folder) {
    switch (folder) {
    case LinkInProgramGroup: return "MkLink";
    case LinkOnDesktop: return "CreateDesktopLink";
    case LinkAtStartup: return "CreateStartLink";
    }
    return "";
}

ShellFolder shellFolderOf(LinkFolder folder) {
    return folder == LinkOnDesktop ? FolderDesktop : folder == LinkAtStartup ? FolderStartup : FolderPrograms;
}

bool shellFolder(ShellFolder folder, const char* command, char* out) {
    if (platShellFolder(folder, out, kPathBytes) == 0) return true;
    reportDiagnostic("%s: the system gives no %s folder; nothing done", command,
                     folder == FolderPrograms ? "Programs" : folder == FolderStartup ? "Startup" : "Desktop");
    return false;
}

// A title or a group names something below its folder: "..", a drive or a
// root would put the shortcut or the group elsewhere (fileops' one check).
bool nameRefused(const char* command, const char* what, const char* name) {
    if (nameBelowAccepted(name)) return false;
    reportDiagnostic("%s: the %s \"%s\" names nothing below its folder (\"..\", \".\", a drive or a root); "
                     "nothing done",
                     command, what, name);
    return true;
}
// The desktop's menu of the group follows its folder; -1 (reported) when it
// could not be brought up to date.
int groupChanged(const char* command, const char* groupDir) {
    if (platProgramGroupChanged(groupDir) == 0) return 0;
    reportDiagnostic("%s: the desktop menu of the program group %s could not be brought up to date", command,
                     groupDir);
    return -1;
}
}  // namespace

LinkAttempt CreateLink(PlatWindow progress, const LinkRequest& r) {
    reportProgress(progress, "CREATELINK_MSG", r.title);
    const char* command = commandOf(r.folder);
    if (!r.file || !r.baseDir || !r.title) {
        reportDiagnostic("%s: the target, its directory or the title has no value; no shortcut made", command);
        return LinkNotAttempted;
    }
    if (nameRefused(command, "title", r.title)) return LinkRefused;
    if (r.folder == LinkInProgramGroup && r.group && *r.group && nameRefused(command, "program group", r.group))
        return LinkRefused;
    char target[kPathBytes];
    if (composePath(target, ReportQuietly, "%s\\%s", r.baseDir, r.file) != 0) return LinkNotMade;
    char folder[kPathBytes];
    if (!shellFolder(shellFolderOf(r.folder), command, folder)) return LinkNotMade;
    std::string format = std::string("%s\\%s") + platShortcutExtension();
    char file[kPathBytes];
    char groupDir[kPathBytes];
    if (r.folder == LinkInProgramGroup) {
        if (!r.group) {
            reportDiagnostic("%s: PROGRAMGROUP has no value; no shortcut made", command);
            return LinkNotMade;
        }
        if (composePath(groupDir, ReportQuietly, "%s\\%s", folder, r.group) != 0) return LinkNotMade;
        if (composePath(file, ReportQuietly, format.c_str(), groupDir, r.title) != 0) return LinkNotMade;
    } else if (composePath(file, ReportQuietly, format.c_str(), folder, r.title) != 0) {
        return LinkNotMade;
    }
    Shortcut shortcut = {target, r.workDir, r.arguments ? r.arguments : "", r.title};
    if (platSaveShortcut(file, shortcut) != 0) {
        // as on Windows, a missing group folder leaves no shortcut and shows nothing
        reportDiagnostic("%s: the shortcut %s could not be saved (is its folder there?)", command, file);
        return LinkNotMade;
    }
    if (r.folder == LinkInProgramGroup && groupChanged(command, groupDir) != 0) return LinkMadeMenuBehind;
    return LinkMade;
}

int MkPgmGroup(PlatWindow progress, const char* group) {
    reportProgress(progress, "CREATEPGMGROUP_MSG", group);
    if (!group) return 0;
    if (nameRefused("MkPgmGroup", "program group", group)) return -1;
    char folder[kPathBytes];
    char path[kPathBytes];
    if (!shellFolder(FolderPrograms, "MkPgmGroup", folder) ||
        composePath(path, ReportQuietly, "%s\\%s", folder, group) != 0)
        return 0;
    if (platCreateDir(path) < 0) {
        reportDiagnostic("MkPgmGroup: cannot create the program group %s", path);
        return 0;
    }
    return groupChanged("MkPgmGroup", path);
}

int GetPgmGroup(std::string& path) {
    char folder[kPathBytes];
    if (!shellFolder(FolderPrograms, "GetPgmGroup", folder)) return -1;
    path = folder;
    return 0;
}

int DelPgmGroup(const char* group, const InstallRecord* bound, int* kept, std::string* shownPath) {
    if (!nameBelowAccepted(group)) {
        reportDiagnostic("DelPgmGroup: \"%s\" is no program group below the Programs folder; nothing removed",
                         group ? group : "(no value)");
        return (group && *group) ? -1 : 0;  // a name that was refused; no name asks for nothing
    }
    char folder[kPathBytes];
    char path[kPathBytes];
    if (!shellFolder(FolderPrograms, "DelPgmGroup", folder) ||
        composePath(path, ReportQuietly, "%s\\%s", folder, group) != 0)
        return 0;
    if (shownPath) *shownPath = path;
    int result;
    if (bound) {
        // an uninstall: only what the record lists, still as recorded
        int left = 0;
        result = DeleteRecordedTree(path, nullptr, *bound, &left);
        if (kept) *kept = left;
    } else {
        // walked from the Programs folder part by part: a link on the way to
        // the group is never gone through, and the group itself goes with the tree
        result = DeleteTree(folder, group);
    }
    if (groupChanged("DelPgmGroup", path) != 0) result = -1;
    return result;
}

int DestroyLink(LinkFolder folder, const char* title, const InstallRecord* bound) {
    const char* command = folder == LinkOnDesktop ? "DestroyDesktopLink" : "DestroyStartLink";
    if (bound) {
        // the record knows the install's shortcuts, whatever their titles;
        // a shortcut of that title that the install did not make is the person's
        char shell[kPathBytes];
        if (platShellFolder(shellFolderOf(folder), shell, kPathBytes) == 0)
            DeleteRecordedIn(shell, platShortcutExtension(), *bound);
        return 0;
    }
    if (!title) {
        reportDiagnostic("%s: the title has no value; nothing deleted", command);
        return 0;
    }
    if (nameRefused(command, "title", title)) return -1;
    char dir[kPathBytes];
    char file[kPathBytes];
    std::string format = std::string("%s\\%s") + platShortcutExtension();
    if (!shellFolder(shellFolderOf(folder), command, dir) || composePath(file, ReportQuietly, format.c_str(), dir, title) != 0)
        return 0;
    platDeleteFile(file);  // a shortcut that is not there: nothing to do
    return 0;
}
