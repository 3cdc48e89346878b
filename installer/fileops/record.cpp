// The install record of a product, and the tree deletions it binds.
#include "record.h"
#include "fileops.h"
#include "../base/report.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Gives the word written for a kind in a record line; any other kind gives an empty word, which
// kindOfWord reads back as StampMissing, so parseLine drops that line on the next load.
const char* kindWord(int kind) {
    switch (kind) {
    case StampFile: return "file";
    case StampDir: return "dir";
    case StampLink: return "link";
    }
    return "";
}

// Reads back what kindWord writes; the match is exact and case-sensitive, and any other word gives
// StampMissing.
int kindOfWord(const std::string& word) {
    if (word == "file") return StampFile;
    if (word == "dir") return StampDir;
    if (word == "link") return StampLink;
    return StampMissing;
}

// Both paths come from the cleaned product name in the record folder: the .tmp is written first
// and then moved onto the .txt by saveInstallRecord. False when the name is unusable or the folder
// cannot be had; only the folder failure is reported here.
bool recordPath(const char* product, std::string& path, std::string& temp) {
    std::string name, folder;
    if (!recordFileName(product, name)) return false;
    if (platRecordFolder(folder) != 0) {
        reportDiagnostic("the folder of the install records cannot be made: %s", platFailureText());
        return false;
    }
    path = folder + "\\" + name + ".txt";
    temp = folder + "\\" + name + ".tmp";
    return true;
}

// One line: "kind size time path"; false when it is no entry.
bool parseLine(const std::string& line, RecordedEntry& entry) {
    // Only the first three blanks split the line, so blanks inside the path are kept: "file 120
    // 1700 C:\My Dir\a.txt" gives kind file, size 120, time 1700 and path "C:\My Dir\a.txt".
    size_t a = line.find(' ');
    if (a == std::string::npos) return false;
    size_t b = line.find(' ', a + 1);
    if (b == std::string::npos) return false;
    size_t c = line.find(' ', b + 1);
    if (c == std::string::npos || c + 1 >= line.size()) return false;
    entry.kind = kindOfWord(line.substr(0, a));
    char* end = nullptr;
    std::string size = line.substr(a + 1, b - a - 1), time = line.substr(b + 1, c - b - 1);
    entry.size = std::strtoll(size.c_str(), &end, 10);
    // strtoll on an empty field leaves end on its terminating zero, so the empty test is needed to
    // refuse "file  5 x"; a nonzero *end means trailing junk.
    if (size.empty() || *end) return false;
    entry.time = std::strtoll(time.c_str(), &end, 10);
    if (time.empty() || *end) return false;
    entry.path = line.substr(c + 1);
    return entry.kind != StampMissing;
}

// Folders and links match on kind alone; a file must also keep its size and time, so a file
// changed since it was recorded no longer counts as the install's.
bool sameStamp(const RecordedEntry& e, const PlatStamp& now) {
    if (e.kind != now.kind) return false;
    if (e.kind == StampFile) return e.size == now.size && e.time == now.time;
    return true;
}

RecordedEntry entryOf(const std::string& path, const PlatStamp& stamp) {
    RecordedEntry e;
    e.kind = stamp.kind;
    e.size = stamp.size;
    e.time = stamp.time;
    e.path = path;
    return e;
}

// Shared by the whole recursive walk: kept grows for each entry left because the record does not
// list it as it is now, or because it could not be read.
struct BoundWalk {
    const InstallRecord& record;
    int kept;
    bool filesOnly;
};

// Removes what dir holds that the record lists as it is; counts the rest.
int deleteRecordedEntries(BoundWalk& walk, PlatTreeDir* dir) {
    // Children are handled before their folder is removed, so a folder of the install can be empty
    // when its turn comes. One unreadable folder sets -1 but the walk goes on.
    int result = 0;
    PlatDirEntry entry;
    while (platTreeRead(dir, &entry)) {
        std::string path = platTreeEntryPath(dir, entry.name);
        PlatStamp now;
        if (platTreeStampOf(dir, entry.name, &now) != 0) continue;  // gone meanwhile
        const RecordedEntry* ours = recordedAsIs(walk.record, path, now);
        // Only real folders are entered; a link to a folder falls to the link branch and is
        // removed as a link when recorded, otherwise counted as kept.
        if (entry.isDir && !entry.isLink && now.kind == StampDir) {
            if (walk.filesOnly) continue;  // DeleteAllFiles leaves folders
            PlatTreeStatus status;
            PlatTreeDir* sub = platTreeOpenSub(dir, entry.name, &status);
            if (!sub) {
                reportDiagnostic("Deltree: cannot read %s (%s); it is left in place", path.c_str(), platFailureText());
                walk.kept++;
                result = -1;
                continue;
            }
            if (deleteRecordedEntries(walk, sub) != 0) result = -1;
            platTreeClose(sub);
            // a folder of the install goes once empty; the person's folder stays
            if (ours) platTreeRemoveDir(dir, entry.name);
            else walk.kept++;
        } else if (ours && now.kind == StampLink) {
            platTreeRemoveLink(dir, entry.name);
        } else if (ours) {
            platTreeDeleteFile(dir, entry.name);  // a read-only file stays
        } else {
            walk.kept++;
        }
    }
    return result;
}

// Shared body of DeleteRecordedTree and DeleteRecordedFilesIn; command only names the caller in
// diagnostics. A refused root and a missing path give 0, and an over-long path gives -1.
int deleteRecorded(const char* command, const char* root, const char* sub, const InstallRecord& record, int* kept,
                   bool filesOnly) {
    *kept = 0;
    if (!treeRootAccepted(root)) {
        reportDiagnostic("%s: no directory given; nothing deleted", command);
        return 0;
    }
    char dir[kPathBytes];
    int composed = (sub && *sub) ? composePath(dir, ReportQuietly, "%s\\%s", root, sub)
                                 : composePath(dir, ReportQuietly, "%s", root);
    if (composed != 0) return -1;
    PlatStamp rootStamp;
    if (platStampOf(dir, &rootStamp) != 0) return 0;  // nothing there
    // A root that is a link is removed only by Deltree, and only when the record lists its
    // resolved path with a link stamp; DeleteAllFiles always leaves it.
    if (rootStamp.kind == StampLink) {
        std::string resolved;
        if (!filesOnly && platResolvePath(dir, 0, resolved) == 0 && recordedAsIs(record, resolved, rootStamp))
            platRemoveLink(dir);
        else
            reportDiagnostic("%s: %s is a link that the install did not make; it is left alone", command, dir);
        return 0;
    }
    // A plain file as root is left, and so is any other non-folder.
    if (rootStamp.kind != StampDir) return 0;
    std::string resolved;
    // The folder is opened and later removed through its resolved path, the same form the record
    // keys hold, so recordedAsIs can find it.
    if (platResolvePath(dir, 1, resolved) != 0) return 0;
    PlatTreeStatus status;
    PlatTreeDir* tree = platTreeOpen(resolved.c_str(), 0, &status);
    if (!tree) {
        reportDiagnostic("%s: cannot read %s (%s); it is left in place", command, dir, platFailureText());
        // Only TreeUnreadable counts as a failure; other open statuses give 0 with nothing
        // deleted.
        return status == TreeUnreadable ? -1 : 0;
    }
    BoundWalk walk{record, 0, filesOnly};
    int result = deleteRecordedEntries(walk, tree);
    platTreeClose(tree);
    *kept = walk.kept;
    // The root goes last and only when the record lists it as it is; a root still holding kept
    // entries is left by the platform removal.
    if (!filesOnly && recordedAsIs(record, resolved, rootStamp)) platRemoveDir(resolved.c_str());
    return result;
}
}  // namespace

bool recordFileName(const char* product, std::string& name) {
    name.clear();
    if (!product) return false;
    for (const char* p = product; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        name += (c < 32 || std::strchr("\\/:*?\"<>|", c)) ? '_' : static_cast<char>(c);
    }
    // a name of dots or blanks alone names no file of its own
    return name.find_first_not_of(". ") != std::string::npos;
}

// Returns 1 when a record was read, 0 when there is none to read (unusable name or no file; record
// is then empty but keeps the product), and -1 when the file cannot be opened (reported).
int loadInstallRecord(const char* product, InstallRecord& record) {
    record = InstallRecord();
    record.product = product ? product : "";
    std::string path, temp;
    if (!recordPath(product, path, temp)) return 0;
    if (!platEntryThere(path.c_str())) return 0;
    PlatFile* f = platFileOpen(path.c_str(), "r");
    if (!f) {
        reportDiagnostic("the install record %s cannot be read: %s", path.c_str(), platFailureText());
        return -1;
    }
    std::string line;
    char piece[1024];
    for (;;) {
        // Pieces of up to 1024 bytes are joined until a newline, so a long line is parsed whole; a
        // last line with no newline is parsed when the read returns 0 or less.
        int n = platFileReadPiece(f, piece, sizeof piece);
        if (n > 0) line.append(piece, static_cast<size_t>(n));
        if (n > 0 && line.back() != '\n') continue;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        RecordedEntry e;
        // Lines starting with ';' (such as the header saveInstallRecord writes) are skipped; an
        // entry whose key repeats replaces the earlier one.
        if (!line.empty() && line[0] != ';' && parseLine(line, e)) record.entries[platPathKey(e.path)] = e;
        line.clear();
        if (n <= 0) break;
    }
    platFileClose(f);
    return 1;
}

// An empty record is saved by deleting the file. Otherwise the whole text goes to the .tmp, which
// only replaces the .txt by the move once it has been written, synced and closed.
int saveInstallRecord(const InstallRecord& record) {
    std::string path, temp;
    if (!recordPath(record.product.c_str(), path, temp)) return -1;
    if (record.entries.empty()) {
        if (!platEntryThere(path.c_str()) || platDeleteFile(path.c_str()) == 0) {
            // no record left: their folder, made by the installer, goes when it holds
            // nothing (setups sharing it share the registry beside it, and so never
            // run at once)
            std::string folder = path.substr(0, path.find_last_of('\\'));
            // The listing stops at the first entry other than "." or "..", and the folder is
            // removed only if none was found.
            bool empty = true;
            if (PlatDirList* list = platOpenDir(folder.c_str())) {
                PlatDirEntry entry;
                while (empty && platReadDir(list, &entry))
                    empty = std::strcmp(entry.name, ".") == 0 || std::strcmp(entry.name, "..") == 0;
                platCloseDir(list);
                if (empty) platRemoveDir(folder.c_str());
            }
        }
        return 0;
    }
    PlatFile* f = platFileOpen(temp.c_str(), "w");
    if (!f) {
        reportDiagnostic("the install record %s cannot be written: %s", temp.c_str(), platFailureText());
        return -1;
    }
    std::string text = "; install record of " + record.product + ": kind, size, modification time, path\n";
    for (const auto& kv : record.entries) {
        const RecordedEntry& e = kv.second;
        text += std::string(kindWord(e.kind)) + " " + std::to_string(e.size) + " " + std::to_string(e.time) + " " +
                e.path + "\n";
    }
    // Each later step runs even after an earlier one failed, so the file is always synced and
    // closed; written keeps any failure.
    bool written = platFilePuts(f, text.c_str()) == 0;
    written = platFileSync(f) == 0 && written;
    written = platFileClose(f) == 0 && written;
    // On failure the .tmp is deleted; the .txt is left to the move alone.
    if (!written || platMoveFile(temp.c_str(), path.c_str()) != 0) {
        reportDiagnostic("the install record %s cannot be written: %s", path.c_str(), platFailureText());
        platDeleteFile(temp.c_str());
        return -1;
    }
    return 0;
}

int recordInstall(const char* product, const std::vector<PlatNoted>& noted) {
    std::string name;
    if (!recordFileName(product, name)) {
        // the script names no product: nothing to key a record by
        if (!noted.empty())
            reportDiagnostic("SETUPNAME names no product: what this run made is not recorded, and no uninstall "
                             "can remove it");
        return 0;
    }
    InstallRecord record;
    if (loadInstallRecord(product, record) < 0) return -1;
    for (const PlatNoted& n : noted) {
        // A path holding a line break would split its record line, so it is not recorded.
        if (n.path.find('\n') != std::string::npos || n.path.find('\r') != std::string::npos) continue;
        std::string key = platPathKey(n.path);
        // the person's own entry, which the run wrote into, stays the person's
        if (n.existed && !record.entries.count(key)) continue;
        PlatStamp now;
        if (platStampOf(n.path.c_str(), &now) != 0) continue;  // made and gone again (a temporary file)
        record.entries[key] = entryOf(n.path, now);
    }
    // Old and new entries alike are dropped when their path is gone, so the saved record lists
    // only what is still there.
    for (auto it = record.entries.begin(); it != record.entries.end();) {
        PlatStamp now;
        if (platStampOf(it->second.path.c_str(), &now) != 0) it = record.entries.erase(it);
        else ++it;
    }
    return saveInstallRecord(record);
}

int pruneInstallRecord(const char* product) {
    InstallRecord record;
    // No record, or one that cannot be read, leaves nothing to prune.
    if (loadInstallRecord(product, record) <= 0) return 0;
    size_t before = record.entries.size();
    bool filesLeft = false;
    for (auto it = record.entries.begin(); it != record.entries.end();) {
        PlatStamp now;
        if (platStampOf(it->second.path.c_str(), &now) != 0) {
            it = record.entries.erase(it);
            continue;
        }
        // Uses the recorded kind, so a recorded link also counts as something left.
        if (it->second.kind != StampDir) filesLeft = true;
        ++it;
    }
    if (!filesLeft) {
        // Nothing of the product is left but folders its installs made (the
        // folder above the product's, such as the stand-in of Program Files
        // on Linux): those that hold nothing go too, the deepest first, so
        // that an uninstall leaves no empty folder of its own making. A
        // folder that holds anything (another product, the person's files)
        // stays, and stays in the record.
        std::vector<std::string> dirs;
        for (const auto& kv : record.entries) dirs.push_back(kv.first);
        // Longer keys first puts each folder before any folder above it, because a child key is
        // longer than its parent's; "c:\apps\tool" is tried before "c:\apps".
        std::sort(dirs.begin(), dirs.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (const std::string& key : dirs) {
            // The keys were copied into dirs, so erasing entries here does not disturb the loop;
            // only entries that are folders now and could be removed are erased.
            const RecordedEntry& e = record.entries[key];
            PlatStamp now;
            if (platStampOf(e.path.c_str(), &now) == 0 && now.kind == StampDir && platRemoveDir(e.path.c_str()) == 0)
                record.entries.erase(key);
        }
    }
    // Saves only when an entry was dropped; otherwise the file is left as it was.
    return record.entries.size() == before ? 0 : saveInstallRecord(record);
}

// The returned pointer points into record and is valid only while record's entries are unchanged.
const RecordedEntry* recordedAsIs(const InstallRecord& record, const std::string& resolved, const PlatStamp& now) {
    auto it = record.entries.find(platPathKey(resolved));
    if (it == record.entries.end() || !sameStamp(it->second, now)) return nullptr;
    return &it->second;
}

int DeleteRecordedTree(const char* root, const char* sub, const InstallRecord& record, int* kept) {
    return deleteRecorded("Deltree", root, sub, record, kept, false);
}

// No sub and filesOnly: folders are never entered, so only files directly in root can go, and a
// root link stays.
int DeleteRecordedFilesIn(const char* root, const InstallRecord& record, int* kept) {
    return deleteRecorded("DeleteAllFiles", root, nullptr, record, kept, true);
}

// Deletes recorded files lying directly in folder whose keys end with extension, and returns how
// many were deleted. An absent or unresolvable folder gives 0, and an empty extension matches
// every file.
int DeleteRecordedIn(const char* folder, const char* extension, const InstallRecord& record) {
    std::string resolved;
    if (!folder || platResolvePath(folder, 1, resolved) != 0) return 0;
    std::string prefix = platPathKey(resolved);
    std::string ext = platPathKey(extension ? extension : "");
    int removed = 0;
    for (const auto& kv : record.entries) {
        const std::string& key = kv.first;
        // The separator after the prefix keeps "c:\app" from matching entries of "c:\apple".
        if (key.size() <= prefix.size() + 1 || key.compare(0, prefix.size(), prefix) != 0 ||
            (key[prefix.size()] != '\\' && key[prefix.size()] != '/'))
            continue;
        std::string rest = key.substr(prefix.size() + 1);
        if (rest.find_first_of("\\/") != std::string::npos) continue;  // directly in the folder
        if (rest.size() < ext.size() || rest.compare(rest.size() - ext.size(), ext.size(), ext) != 0) continue;
        PlatStamp now;
        // Only files still of their recorded size and time are deleted.
        if (platStampOf(kv.second.path.c_str(), &now) != 0 || !sameStamp(kv.second, now) || now.kind != StampFile)
            continue;
        if (platDeleteFile(kv.second.path.c_str()) == 0) removed++;
    }
    return removed;
}
