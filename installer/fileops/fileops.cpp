// File operations of the script: directories, copies and moves with their
// path compositions, deletions, tree copies and the search of the fixed drives.
#include "fileops.h"
#include "../base/report.h"
#include "../base/text.h"
#include "../platform/files.h"
#include "../platform/ui.h"
#include <cstring>
#include <memory>
#include <string>

namespace {
// A name read from a directory that a Windows path cannot hold: on Linux a
// file may be named "..\..\x", which joined into a path would lead elsewhere.
bool holdsSeparator(const char* name) { return std::strchr(name, '\\') || std::strchr(name, '/'); }

// Copy or move. The platform replaces a read-only target itself, and a
// failure leaves it as it was, read-only included.
TransferResult transferOneFile(const char* source, const char* target, bool move) {
    if (!source || !target) {
        reportDiagnostic("%s: a path is missing; nothing done", move ? "move" : "copy");
        return TransferNothing;
    }
    int result = move ? platMoveFile(source, target) : platCopyFile(source, target);
    if (result == 0) {
        platClearAttributes(target);
        return TransferDone;
    }
    return transferFailed(source, target, move);
}

// The path of an entry of dir, for messages and the length limit; false when
// it is longer than 259 characters (the caller says so).
bool entryPath(std::string& out, const std::string& dir, const char* name, char separator) {
    if (dir.size() + 1 + std::strlen(name) >= static_cast<size_t>(kPathBytes)) return false;
    out = dir + separator + name;
    return true;
}

// What a tree deletion left that it was to delete: every entry that could
// not be deleted, but for those that stay as deletions mean them to (a
// read-only file and the folders above it; on Windows what goes at the next
// restart). The first few are named, then how many more.
struct TreeDeletion {
    const char* command;
    int left = 0;
};
const int kLeftNamed = 10;

void leftInPlace(TreeDeletion& deletion, const std::string& path, const char* why) {
    if (++deletion.left <= kLeftNamed)
        reportDiagnostic("%s: cannot delete %s (%s); it is left in place", deletion.command, path.c_str(), why);
}

void sayHowManyMore(const TreeDeletion& deletion) {
    if (deletion.left > kLeftNamed)
        reportDiagnostic("%s: %d more entries cannot be deleted and are left in place", deletion.command,
                         deletion.left - kLeftNamed);
}

// After a failed deletion of path: left by design, or counted as left.
void afterFailedDeletion(TreeDeletion& deletion, const std::string& path) {
    if (!platLeftByDesign()) leftInPlace(deletion, path, platFailureText());
}

// Deletes the entries of dir (open, at path); true when something stays in it.
bool deleteEntries(PlatTreeDir* dir, const std::string& path, TreeDeletion& deletion) {
    bool stays = false;
    PlatDirEntry entry;
    while (platTreeRead(dir, &entry)) {
        std::string full;
        if (!entryPath(full, path, entry.name, '\\')) {
            reportDiagnostic("Deltree: %s\\%s is deeper than 259 characters and is left in place", path.c_str(),
                             entry.name);
            deletion.left++;
            stays = true;
            continue;
        }
        if (entry.isLink) {
            // the link goes, what it names stays
            if (platTreeRemoveLink(dir, entry.name) != 0) {
                stays = true;
                leftInPlace(deletion, full, platFailureText());
            }
        } else if (entry.isDir) {
            PlatTreeStatus status;
            PlatTreeDir* sub = platTreeOpenSub(dir, entry.name, &status);
            if (sub) {
                bool subStays = deleteEntries(sub, full, deletion);
                platTreeClose(sub);
                // fails while something is left in it, which is counted already
                if (platTreeRemoveDir(dir, entry.name) != 0) {
                    stays = true;
                    if (!subStays) afterFailedDeletion(deletion, full);
                }
            } else if (status == TreeIsLink) {
                // made a link since it was listed
                if (platTreeRemoveLink(dir, entry.name) != 0) {
                    stays = true;
                    leftInPlace(deletion, full, platFailureText());
                }
            } else if (status == TreeNotDir) {
                if (platTreeDeleteFile(dir, entry.name) != 0) {
                    stays = true;
                    afterFailedDeletion(deletion, full);
                }
            } else if (status != TreeMissing) {
                reportDiagnostic("Deltree: cannot read %s (%s); it is left in place", full.c_str(), platFailureText());
                deletion.left++;
                stays = true;
            }
        } else if (platTreeDeleteFile(dir, entry.name) != 0) {
            stays = true;  // a read-only file stays, as it is meant to
            afterFailedDeletion(deletion, full);
        }
    }
    return stays;
}

// Opens the directory name of dir, looking the name up ignoring case when
// it is not there as written (as the platform does for a path); name becomes
// the entry's own name.
PlatTreeDir* openPart(PlatTreeDir* dir, std::string& name, PlatTreeStatus* status) {
    PlatTreeDir* sub = platTreeOpenSub(dir, name.c_str(), status);
    if (sub || *status != TreeMissing) return sub;
    PlatDirEntry entry;
    while (platTreeRead(dir, &entry)) {
        if (!textEqualNoCase(entry.name, name.c_str())) continue;
        name = entry.name;
        return platTreeOpenSub(dir, entry.name, status);
    }
    return nullptr;
}

// Opens the folder root\sub (sub accepted by nameBelowAccepted) by walking
// sub's parts from root, never through a link. The folder that holds it is
// left open in *parent (nullptr when root itself could not be opened), and
// its name there in name, so that it can be removed, or removed as a link.
// *blocked: a part before the last is a link (or a file), not gone through
// (reported).
PlatTreeDir* openBelow(const char* root, const char* sub, const char* command, PlatTreeDir** parent,
                       std::string& name, PlatTreeStatus* status, bool* blocked) {
    *parent = nullptr;
    *blocked = false;
    PlatTreeDir* dir = platTreeOpen(root, 1, status);
    if (!dir) return nullptr;
    std::string walked = root;
    for (const char* part = sub;;) {
        size_t n = std::strcspn(part, "\\/");
        const char* next = part + n + (part[n] ? 1 : 0);
        bool last = next[std::strspn(next, "\\/")] == 0;
        if (n == 0) {  // an empty part ("a\\b", a final separator) names nothing
            if (last) break;
            part = next;
            continue;
        }
        name.assign(part, n);
        if (last) {
            *parent = dir;
            return openPart(dir, name, status);
        }
        PlatTreeDir* down = openPart(dir, name, status);
        walked += "\\" + name;
        platTreeClose(dir);
        if (!down) {
            if (*status == TreeIsLink || *status == TreeNotDir) {
                reportDiagnostic("%s: %s is %s; nothing below it is touched", command, walked.c_str(),
                                 *status == TreeIsLink ? "a link, never gone through" : "no folder");
                *blocked = true;
            }
            return nullptr;
        }
        dir = down;
        part = next;
    }
    // only separators after the first parts: sub named root itself, which
    // nameBelowAccepted never lets through
    platTreeClose(dir);
    *status = TreeMissing;
    return nullptr;
}

// The directory root\sub, or root alone when sub is absent or empty.
int treeDirectory(char* out, const char* root, const char* sub) {
    if (sub && *sub) return composePath(out, ReportQuietly, "%s\\%s", root, sub);
    return composePath(out, ReportQuietly, "%s", root);
}

// An absent or empty root would name the current directory, or on Windows
// the root of the current drive (under Wine the whole Linux file system): refused.
bool treeRootGiven(const char* command, const char* root) {
    if (treeRootAccepted(root)) return true;
    if (root && *root) reportDiagnostic("%s: \"%s\" names the root of the drive; nothing deleted", command, root);
    else reportDiagnostic("%s: no directory given; nothing deleted", command);
    return false;
}

struct TreeCopy {
    PlatWindow window;
    bool partial;  // a source folder could not be read
};

// Copies the entries of source (open, at sourcePath) into target (open, at
// targetPath).
TransferResult copyEntries(TreeCopy& copy, PlatTreeDir* source, PlatTreeDir* target, const std::string& sourcePath,
                           const std::string& targetPath) {
    TransferResult result = TransferDone;
    PlatDirEntry entry;
    while (result == TransferDone && platTreeRead(source, &entry)) {
        reportProgress(copy.window, "COPY_MSG", entry.name);
        std::string from, to;
        if (holdsSeparator(entry.name)) {
            reportDiagnostic("CopyDir2Dest: %s/%s has a name no Windows file can have (a backslash) and is not copied",
                             sourcePath.c_str(), entry.name);
        } else if (entry.isLink) {
            // a link may lead out of the tree or round in a loop: it is not copied
            reportDiagnostic("CopyDir2Dest: %s/%s is a link and is not copied", sourcePath.c_str(), entry.name);
        } else if (!entryPath(from, sourcePath, entry.name, '/') || !entryPath(to, targetPath, entry.name, '/')) {
            // said with the path that does not fit, as every path too long is
            char path[kPathBytes];
            composePath(path, ReportWithBox, "%s/%s", (from.empty() ? sourcePath : targetPath).c_str(), entry.name);
            result = TransferFailed;
        } else if (entry.isDir) {
            // the folder is made first, so an empty source folder is made too
            PlatTreeStatus status;
            PlatTreeDir* made = platTreeMakeSub(target, entry.name, &status);
            if (!made) {
                result = transferFailed(from.c_str(), to.c_str(), false,
                                        status == TreeIsLink ? "the target is a link, never written through" : nullptr);
            } else if (PlatTreeDir* sub = platTreeOpenSub(source, entry.name, &status)) {
                result = copyEntries(copy, sub, made, from, to);
                platTreeClose(sub);
            } else if (status == TreeIsLink) {
                reportDiagnostic("CopyDir2Dest: %s is a link and is not copied", from.c_str());
            } else {
                reportDiagnostic("CopyDir2Dest: cannot read the folder %s (%s); its files are not copied",
                                 from.c_str(), platFailureText());
                copy.partial = true;
            }
            platTreeClose(made);
        } else if (platTreeCopyFile(source, entry.name, target, entry.name) != 0) {
            result = transferFailed(from.c_str(), to.c_str(), false);
        }
        platPumpMessages(1);
    }
    return result;
}

// Searches the open directory dir (at path) and below it.
bool searchEntries(const DriveSearch& search, PlatWindow waitWindow, PlatTreeDir* dir, const std::string& path,
                   const char* fileName) {
    reportProgress(waitWindow, "SEARCHING_FILES_MSG", path.c_str());
    PlatDirEntry entry;
    bool going = true;
    while (going && platTreeRead(dir, &entry)) {
        if (entry.isDir) {
            if (entry.isLink) continue;  // never followed: it may lead out of the tree or round in a loop
            std::string sub;
            if (holdsSeparator(entry.name)) {
                reportDiagnostic("ApplyOnFiles: %s\\%s has a name no Windows folder can have (a backslash) and is "
                                 "not searched",
                                 path.c_str(), entry.name);
                continue;
            }
            if (!entryPath(sub, path, entry.name, '\\')) {
                reportDiagnostic("ApplyOnFiles: %s\\%s is deeper than 259 characters and is not searched", path.c_str(),
                                 entry.name);
                continue;
            }
            PlatTreeStatus status;
            if (PlatTreeDir* open = platTreeOpenSub(dir, entry.name, &status)) {
                going = searchEntries(search, waitWindow, open, sub, fileName);
                platTreeClose(open);
            }
        } else if (std::strcmp(entry.name, fileName) == 0) {  // exact case
            going = search.onMatch(path.c_str(), waitWindow);
        }
    }
    return going;
}
}  // namespace

TransferResult transferFailed(const char* source, const char* target, bool move, const char* reason) {
    std::string why = reason ? reason : platFailureText();
    const char* args[2] = {source, target};
    int answer = reportBox(UnlessSilent, BoxYesNo, move ? "ERROR_MOVE_TTL" : "ERROR_COPY_TTL",
                           move ? "ERROR_MOVE_MSG" : "ERROR_COPY_MSG", args, 2);
    // the paths as the person reads them in the box (the host's names)
    std::string from = platShownPath(source), to = platShownPath(target);
    if (why.empty()) reportDiagnostic("cannot %s %s to %s", move ? "move" : "copy", from.c_str(), to.c_str());
    else reportDiagnostic("cannot %s %s to %s: %s", move ? "move" : "copy", from.c_str(), to.c_str(), why.c_str());
    return answer == ButtonYes ? TransferFailedRestart : TransferFailed;
}

int composePath(char* out, LongPathReport report, const char* format, const char* a, const char* b,
                const char* c) {
    out[0] = 0;
    const char* parts[3] = {a, b, c};
    std::string path;
    int used = 0;
    for (const char* f = format; *f; f++) {
        if (f[0] == '%' && f[1] == 's') {
            const char* part = used < 3 ? parts[used] : nullptr;
            used++;
            if (!part) {
                reportDiagnostic("a path of the form %s cannot be made: a part of it is absent", format);
                return -1;
            }
            path += part;
            f++;
        } else {
            path += *f;
        }
    }
    if (path.size() >= static_cast<size_t>(kPathBytes)) {
        reportDiagnostic("path longer than 259 characters refused: %s", path.c_str());
        if (report == ReportWithBox) {
            std::string text = "The path " + path + " is longer than 259 characters; setup cannot use it.";
            reportFixedBox(UnlessSilent, BoxOK, "ERROR_TTL", text.c_str());
        }
        return -1;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return 0;
}

TransferResult CopyOneFile(const char* source, const char* target) { return transferOneFile(source, target, false); }

TransferResult MoveOneFile(const char* source, const char* target) { return transferOneFile(source, target, true); }

TransferResult copyOrMove(PlatWindow progress, PathForm form, bool move, const char* srcdir, const char* dstdir,
                          const char* first, const char* second) {
    const char* command[2][4] = {{"CopyA", "Copy", "CopyS", "CopyD"}, {"MoveA", "Move", "MoveS", "MoveD"}};
    const char* word = command[move ? 1 : 0][form];
    // what each form needs: FormA both paths (or it does nothing), the others
    // a name, and CopyS/MoveS a folder: none may be absent or empty, since an
    // empty one would name a folder itself ("DSTDIR\") or the root ("\name")
    const char* needed[2] = {first, form == FormPlain ? (second ? second : first) : second};
    const char* what[2] = {form == FormD ? "source" : "file name", form == FormS ? "folder" : "file name"};
    // a name joined below SRCDIR or DSTDIR must name an entry of it ("\" or
    // "." would name the folder itself); a path or folder as written must not
    // be the root of the drive
    const bool joined[2] = {form == FormPlain || form == FormS, form == FormPlain || form == FormD};
    for (int i = 0; i < 2; i++) {
        if (needed[i] && *needed[i] && !(joined[i] ? namesNoEntry(needed[i]) : onlySeparators(needed[i]))) continue;
        if (form == FormA) {
            if (needed[i] && *needed[i])
                reportDiagnostic("%s: the path \"%s\" names the root of the drive; nothing done", word, needed[i]);
            else
                reportDiagnostic("%s: a path is %s; nothing done", word, needed[i] ? "empty" : "missing");
            return TransferNothing;
        }
        if (needed[i] && *needed[i])
            reportDiagnostic("%s: the %s \"%s\" names %s; nothing done", word, what[i], needed[i],
                             joined[i] ? "no entry of its folder" : "the root of the drive");
        else
            reportDiagnostic("%s: %s %s; nothing done", word, needed[i] ? "an empty" : "no", what[i]);
        return TransferFailed;
    }
    char source[kPathBytes];
    char target[kPathBytes];
    bool sourceOk = true, targetOk = true;
    switch (form) {
    case FormA:
        sourceOk = composePath(source, ReportWithBox, "%s", first) == 0;
        targetOk = composePath(target, ReportWithBox, "%s", second) == 0;
        break;
    case FormPlain:
        sourceOk = composePath(source, ReportWithBox, "%s\\%s", srcdir, first) == 0;
        targetOk = composePath(target, ReportWithBox, "%s\\%s", dstdir, second ? second : first) == 0;
        break;
    case FormS:
        sourceOk = composePath(source, ReportWithBox, "%s\\%s", srcdir, first) == 0;
        targetOk = composePath(target, ReportWithBox, "%s\\%s", second, first) == 0;
        break;
    case FormD:
        sourceOk = composePath(source, ReportWithBox, "%s", first) == 0;
        targetOk = composePath(target, ReportWithBox, "%s\\%s", dstdir, second) == 0;
        break;
    }
    // a path that cannot be made is a failed copy or move, never a different path
    if (!sourceOk || !targetOk) return TransferFailed;
    if (form == FormA && move) reportProgress(progress, "MOVE_MSG", source);
    else reportProgress(progress, move ? "MOVE_MSG" : "COPY_MSG", target);
    return move ? MoveOneFile(source, target) : CopyOneFile(source, target);
}

bool onlySeparators(const char* path) { return !path || path[std::strspn(path, "\\/")] == 0; }

bool namesNoEntry(const char* name) {
    if (!name) return true;
    for (const char* part = name;;) {
        size_t n = std::strcspn(part, "\\/");
        if (n > 0 && !(n == 1 && part[0] == '.')) return false;
        if (!part[n]) return true;
        part += n + 1;
    }
}

bool nameBelowAccepted(const char* name) {
    if (!name || !*name || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
    for (const char* part = name;;) {
        size_t n = std::strcspn(part, "\\/");
        // ".", "..", and what Windows trims to them ("... ", ". .")
        if (n > 0 && std::strspn(part, ". \t") >= n && std::memchr(part, '.', n)) return false;
        if (!part[n]) return true;
        part += n + 1;
    }
}

bool treeRootAccepted(const char* root) { return !onlySeparators(root); }

int DeleteTree(const char* root, const char* sub) {
    char dir[kPathBytes];
    if (!treeRootGiven("Deltree", root)) return 0;
    if (sub && *sub && !nameBelowAccepted(sub)) {
        reportDiagnostic("Deltree: \"%s\" is no folder below %s; nothing deleted", sub, root);
        return -1;
    }
    if (treeDirectory(dir, root, sub) != 0) return -1;  // reported: longer than 259 characters
    PlatTreeStatus status;
    PlatTreeDir* parent = nullptr;  // the folder holding the tree, when a sub names it
    std::string name;               // the tree's name in parent
    // the root named by the script is entered as it is; the sub is walked
    // below it part by part, and never through a link
    bool blocked = false;
    PlatTreeDir* tree = (sub && *sub) ? openBelow(root, sub, "Deltree", &parent, name, &status, &blocked)
                                      : platTreeOpen(dir, 0, &status);
    if (!tree) {
        int result = blocked ? -1 : 0;  // a link on the way: reported by openBelow
        switch (blocked ? TreeMissing : status) {
        case TreeIsLink:
            if ((parent ? platTreeRemoveLink(parent, name.c_str()) : platRemoveLink(dir)) != 0) {
                reportDiagnostic("Deltree: %s is a link that cannot be deleted (%s); it is left in place, and what "
                                 "it names too",
                                 dir, platFailureText());
                result = -1;
                break;
            }
            reportDiagnostic("Deltree: %s is a link; the link is removed and what it names is left alone", dir);
            break;
        case TreeUnreadable:
            reportDiagnostic("Deltree: cannot read %s (%s); it is left in place", dir, platFailureText());
            result = -1;
            break;
        default:
            break;  // nothing there, or a file: nothing to delete
        }
        platTreeClose(parent);
        return result;
    }
    TreeDeletion deletion{"Deltree"};
    bool stays = deleteEntries(tree, dir, deletion);
    platTreeClose(tree);
    // fails while something is left in it, which is counted already
    int removed = parent ? platTreeRemoveDir(parent, name.c_str()) : platRemoveDir(dir);
    if (removed != 0 && !stays) afterFailedDeletion(deletion, dir);
    platTreeClose(parent);
    sayHowManyMore(deletion);
    return deletion.left > 0 ? -1 : 0;
}

int DeleteFilesIn(const char* root, const char* sub) {
    char dir[kPathBytes];
    if (!treeRootGiven("DeleteAllFiles", root)) return 0;
    if (treeDirectory(dir, root, sub) != 0) return -1;
    PlatTreeStatus status;
    PlatTreeDir* list = platTreeOpen(dir, 0, &status);
    if (!list) {
        if (status == TreeIsLink)
            reportDiagnostic("DeleteAllFiles: %s is a link; nothing is deleted through it", dir);
        if (status != TreeUnreadable) return 0;
        reportDiagnostic("DeleteAllFiles: cannot read %s (%s)", dir, platFailureText());
        return -1;
    }
    TreeDeletion deletion{"DeleteAllFiles"};
    PlatDirEntry entry;
    std::string full;
    while (platTreeRead(list, &entry)) {
        if (entry.isDir) continue;
        // a link to a file goes itself; a read-only file stays, as it is meant to
        if (platTreeDeleteFile(list, entry.name) != 0)
            afterFailedDeletion(deletion, entryPath(full, dir, entry.name, '\\') ? full : std::string(entry.name));
    }
    platTreeClose(list);
    sayHowManyMore(deletion);
    return deletion.left > 0 ? -1 : 0;
}

int deleteOneFile(const char* name, const char* dir) {
    const char* root = (name && *name && onlySeparators(name)) ? name
                       : (dir && *dir && onlySeparators(dir))  ? dir
                                                               : nullptr;
    if (root) {
        reportDiagnostic("Delete: \"%s\" names the root of the drive; nothing deleted", root);
        return -1;
    }
    char path[kPathBytes];
    int composed = (dir && *dir) ? composePath(path, ReportQuietly, "%s\\%s", dir, name)
                                 : composePath(path, ReportQuietly, "%s", name);
    if (composed == 0) platDeleteFile(path);  // failures are ignored
    return 0;
}

TransferResult CopyTree(PlatWindow window, const char* destRoot, const char* sourceRoot, const char* relative) {
    char target[kPathBytes];
    char source[kPathBytes];
    if (composePath(target, ReportWithBox, "%s/%s", destRoot, relative) != 0) return TransferFailed;
    if (composePath(source, ReportQuietly, "%s/%s/*.*", sourceRoot, relative) != 0) {
        reportDiagnostic("CopyDir2Dest: nothing can be listed in %s/%s", sourceRoot ? sourceRoot : "", relative);
        return TransferPartial;
    }
    composePath(source, ReportQuietly, "%s/%s", sourceRoot, relative);
    PlatTreeStatus status;
    // the source folder the script names may be a link; nothing below it is followed
    PlatTreeDir* from = platTreeOpen(source, 1, &status);
    if (!from) {
        // the medium lacks what the script copies: a failed copy, as a missing
        // file is to Copy, and no empty folder that would look installed
        return transferFailed(source, target, false,
                              status == TreeMissing ? "the source folder does not exist" : nullptr);
    }
    platCreateDir(target);  // it may exist already
    PlatTreeDir* to = platTreeOpen(target, 0, &status);
    if (!to) {
        platTreeClose(from);
        return transferFailed(source, target, false,
                              status == TreeIsLink ? "the target is a link, never written through" : nullptr);
    }
    TreeCopy copy{window, false};
    TransferResult result = copyEntries(copy, from, to, source, target);
    platTreeClose(to);
    platTreeClose(from);
    return (result == TransferDone && copy.partial) ? TransferPartial : result;
}

bool SearchTreeForFile(const DriveSearch& search, PlatWindow waitWindow, const char* directory,
                       const char* fileName) {
    PlatTreeStatus status;
    // a drive root, or a root given for the search, is entered as given
    PlatTreeDir* dir = platTreeOpen(directory, 1, &status);
    if (!dir) {
        reportProgress(waitWindow, "SEARCHING_FILES_MSG", directory);
        return true;
    }
    bool going = searchEntries(search, waitWindow, dir, directory, fileName);
    platTreeClose(dir);
    return going;
}

void SearchDrives(const DriveSearch& search, const char* fileName) {
    // each search has its own list: a section run for a match may search again
    const int maxRoots = 64;
    std::unique_ptr<char[][kPathBytes]> roots(new char[maxRoots][kPathBytes]);
    int count = platFixedDrives(roots.get(), maxRoots);
    // without a name only an entry literally named *.* would match
    if (!fileName) fileName = "*.*";
    bool going = true;
    for (int i = 0; i < count && going; i++) {
        PlatWindow wait = platWaiterOpen(search.owner, search.showWaitWindow);
        going = SearchTreeForFile(search, wait, roots[i], fileName);
        platProgressClose(wait);
        if (search.updateMainWindow) platUpdateMainWindow();
        platPumpMessages(1);
    }
}
