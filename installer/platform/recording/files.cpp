// The recording platform: files, directories, listings, locks and tree walks, in memory.
#include "machine.h"
#include "../files.h"
#include "../unlogged.h"
#include "../../base/text.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace machine;

// ---- files.h

struct PlatFile {
    // Lower-case key of the path opened, after any link to a file was followed; it finds the node
    // again and is matched against failWriteKeys and by detachOpenFiles.
    std::string key;
    Node* node = nullptr;       // the file's node, valid while no node was erased
    // The value of erasures when node was cached; fileNode looks the key up again once the global
    // count has moved on.
    unsigned long erased = 0;
    // the file as it was when its name went: an open file reads on to its end
    std::unique_ptr<Node> detached;
    // Byte offset of the next read or write; a seek may put it past the end of the data.
    size_t pos = 0;
    bool canRead = false, canWrite = false, append = false, atEnd = false, failed = false;
};

// Gives each open file on the key that has no copy yet its own copy of the node, so it keeps the
// bytes after the name is gone; a file copied once keeps its first copy, and nothing happens when
// the key has no node.
void machine::detachOpenFiles(const std::string& key) {
    auto it = st().nodes.find(key);
    if (it == st().nodes.end()) return;
    for (PlatFile* f : st().openFiles)
        if (!f->detached && f->key == key) f->detached.reset(new Node(it->second));
}

namespace {
// A link to a file names its target when the file is opened.
std::string throughLink(const char* path) {
    // Follows one hop only, and only a link to a file; a link to a directory, a plain node or a
    // missing name gives the path unchanged.
    Node* n = find(path);
    return n && n->link && !n->linkToDir ? n->target : std::string(path);
}
}  // namespace

// "r" needs an existing file and fails quietly otherwise; "w" and "a" create a missing file in an
// existing folder, and "w" empties it; "+" adds the other direction; any other first letter fails.
// Successful opens are recorded only for writing.
PlatFile* unloggedFileOpen(const char* given, const char* mode) {
    if (!given || !mode) return nullptr;
    // never through a link when a new file only is wanted
    std::string followed = mode[0] == 'w' && std::strchr(mode, 'x') ? std::string(given) : throughLink(given);
    const char* path = followed.c_str();
    std::string key = keyOf(path);
    Node* n = find(path);
    bool plus = std::strchr(mode, '+') != nullptr;
    PlatFile f;
    f.key = key;
    // Scripted open failures come first; a directory, or a link left after throughLink (a link to
    // a directory, or a link reached through another link), cannot be opened as a file.
    if (st().failOpenKeys.count(key) || (n && (n->dir || n->link))) {
        st().failure = n && n->dir ? "a directory, not a file" : "cannot be opened";
        record(-1, std::string("open(") + q(given) + ", " + mode + ")");
        return nullptr;
    }
    if (mode[0] == 'w' && std::strchr(mode, 'x') && n) {
        st().failure = "exists already";
        record(-1, std::string("open(") + q(given) + ", " + mode + ")");
        return nullptr;
    }
    if (mode[0] == 'r') {
        // A missing file for reading gives nullptr without setting the failure text or recording a
        // call.
        if (!n) return nullptr;
        f.canRead = true;
        f.canWrite = plus;
    } else if (mode[0] == 'w' || mode[0] == 'a') {
        // A new file needs its parent to be a folder; an existing read-only file refuses both
        // writing modes.
        if ((n && n->readOnly) || (!n && !parentIsDir(key))) {
            st().failure = n ? "a read-only file" : "No such file or directory";
            record(-1, std::string("open(") + q(given) + ", " + mode + ")");
            return nullptr;
        }
        if (!n) recording::addFile(path, "");
        // Looked up again because n is null when the file was just created; "w" empties existing
        // content too.
        if (mode[0] == 'w') find(path)->data.clear();
        f.canWrite = true;
        f.canRead = plus;
        // In append mode platFileWrite moves to the end before every write, whatever the position.
        f.append = mode[0] == 'a';
        record(0, std::string("open(") + q(given) + ", " + mode + ")");
    } else {
        return nullptr;
    }
    // Registered in openFiles so detachOpenFiles can reach it; platFileClose removes and deletes
    // it, so each handle must be closed once.
    PlatFile* opened = new PlatFile(std::move(f));
    st().openFiles.insert(opened);
    return opened;
}

// Returns -1 when any write on the handle failed earlier; only handles opened for writing leave a
// close record.
int platFileClose(PlatFile* file) {
    if (!file) return -1;
    int result = file->failed ? -1 : 0;
    if (file->canWrite) record(result, "close(\"" + file->key + "\")");
    st().openFiles.erase(file);
    delete file;
    return result;
}

// Nothing is flushed, the data is in memory already; the recorded result only repeats an earlier
// write failure.
int platFileSync(PlatFile* file) {
    if (!file) return -1;
    return record(file->failed ? -1 : 0, "sync(\"" + file->key + "\")");
}

const char* platFailureText() { return st().failure.c_str(); }
int platLeftByDesign() { return st().leftByDesign ? 1 : 0; }

// The install log is a file of the host, outside the recorded drives.
std::FILE* platOpenLogFile(const char* path) {
    // An empty or null path opens nothing; the failure text is cleared on success.
    std::FILE* f = path && *path ? std::fopen(path, "a") : nullptr;
    st().failure = f ? "" : "cannot be opened";
    return f;
}

// The detached copy wins; then the cached pointer while no node was erased; otherwise the key is
// looked up again, giving nullptr when the node is gone and no copy was taken.
static Node* fileNode(PlatFile* f) {
    if (f->detached) return f->detached.get();
    if (f->node && f->erased == erasures) return f->node;
    auto it = st().nodes.find(f->key);
    f->node = it == st().nodes.end() ? nullptr : &it->second;
    f->erased = erasures;
    return f->node;
}

int platFileGetc(PlatFile* file) {
    Node* n = fileNode(file);
    // Any failed read, including one on a handle not opened for reading, sets the end flag.
    if (!file->canRead || !n || file->pos >= n->data.size()) {
        file->atEnd = true;
        return -1;
    }
    // Returned as 0 to 255, so a byte 0xFF is not taken for the -1 of the end.
    return static_cast<unsigned char>(n->data[file->pos++]);
}

// Only steps the position back and clears the end flag; the character argument is not used, so the
// byte read again is the one already in the data.
void platFileUngetc(PlatFile* file, int) {
    if (file->pos > 0) file->pos--;
    file->atEnd = false;
}

size_t platFileRead(PlatFile* file, void* buffer, size_t size) {
    size_t n = 0;
    // Byte by byte through platFileGetc, so a short count means the end was met and atEnd is set.
    for (int c; n < size && (c = platFileGetc(file)) >= 0; n++) static_cast<char*>(buffer)[n] = static_cast<char>(c);
    return n;
}

int platFileWrite(PlatFile* file, const char* data, size_t size) {
    Node* n = fileNode(file);
    // failWriteKeys scripts a full disk; failed stays set and makes platFileClose return -1.
    if (!file->canWrite || !n || st().failWriteKeys.count(file->key)) {
        st().failure = "No space left on device";
        file->failed = true;
        return -1;
    }
    if (file->append) file->pos = n->data.size();
    if (file->pos > n->data.size()) n->data.resize(file->pos);
    // Overwrites in place and extends as needed: "abcd" at pos 1 with "XY" gives "aXYd"; "abc" at
    // pos 5 with "x" is first padded with two zero bytes to "abc\0\0", then gives "abc\0\0x".
    n->data.replace(file->pos, std::min(size, n->data.size() - file->pos), data, size);
    file->pos += size;
    return 0;
}

// Writes the text without its terminator and adds no line feed.
int platFilePuts(PlatFile* file, const char* text) { return platFileWrite(file, text, std::strlen(text)); }

// A line piece straight from the node's bytes: a carriage return before a
// line feed is dropped, as text mode does.
int platFileReadPiece(PlatFile* file, char* buffer, int size) {
    Node* n = fileNode(file);
    int count = 0;
    if (file->canRead && n && size > 1) {
        const std::string& data = n->data;
        // Each round copies up to the next line feed or carriage return, looking no further than
        // the bytes left and the room left, which keeps count at most size - 1.
        while (count < size - 1 && file->pos < data.size()) {
            const char* start = data.data() + file->pos;
            size_t left = data.size() - file->pos;
            size_t room = static_cast<size_t>(size - 1 - count);
            const char* stop = static_cast<const char*>(std::memchr(start, '\n', std::min(left, room)));
            const char* cr = static_cast<const char*>(std::memchr(start, '\r', std::min(left, room)));
            size_t take = stop ? static_cast<size_t>(stop - start) + 1 : std::min(left, room);
            if (cr && (!stop || cr < stop)) take = static_cast<size_t>(cr - start);  // up to the carriage return
            std::memcpy(buffer + count, start, take);
            count += static_cast<int>(take);
            file->pos += take;
            if (stop && !(cr && cr < stop)) break;  // the line feed ends the piece
            // Trace of "ab\r\ncd" with size 10: the line feed is at 3 and the carriage return at
            // 2, so "ab" is taken, pos 2; the return is skipped, the line feed follows, so the
            // piece is "ab\n", pos 4, count 3.
            if (cr && (!stop || cr < stop)) {
                file->pos++;  // past the carriage return
                if (file->pos < data.size() && data[file->pos] == '\n') {
                    buffer[count++] = '\n';
                    file->pos++;
                    break;
                }
                // A lone carriage return is kept as a byte and the piece goes on; take stopped
                // before it, so there is room for it.
                buffer[count++] = '\r';
            }
        }
    }
    // as a byte-by-byte read meets the end of the file
    if (count == 0 || (n && file->pos >= n->data.size() && buffer[count - 1] != '\n' && count < size - 1))
        file->atEnd = true;
    buffer[size > 0 ? count : 0] = 0;
    return count;
}

// Follows a link to a file; directories, remaining links and names with a scripted open failure
// are not readable.
int platFileReadable(const char* given) {
    std::string path = given ? throughLink(given) : std::string();
    Node* n = given ? find(path) : nullptr;
    return n && !n->dir && !n->link && !st().failOpenKeys.count(keyOf(path)) ? 1 : 0;
}

long platFileTell(PlatFile* file) { return static_cast<long>(file->pos); }

// Looks at the start of the content, wherever the position is.
int platFileHasUtf8Bom(PlatFile* file) {
    Node* n = file ? fileNode(file) : nullptr;
    return n && startsWithUtf8Bom(n->data.c_str()) ? 1 : 0;
}

// SEEK_END counts from the data's size, any other whence from 0; a position before 0 is refused,
// one past the end is kept and padded by the next write.
int platFileSeek(PlatFile* file, long offset, int whence) {
    Node* n = fileNode(file);
    long base = whence == SEEK_END ? static_cast<long>(n ? n->data.size() : 0) : 0;
    if (base + offset < 0) return -1;
    file->pos = static_cast<size_t>(base + offset);
    file->atEnd = false;
    return 0;
}

int platFileAtEnd(PlatFile* file) { return file->atEnd ? 1 : 0; }

// Wildcards count only in the last part: without one the name must exist; with one any direct
// child of its folder whose name matches, case ignored, gives 1.
int platPathMatches(const char* pattern) {
    if (!pattern) return 0;
    std::string full = normal(pattern);
    size_t cut = full.rfind('\\');
    std::string last = full.substr(cut + 1);
    if (last.find_first_of("*?") == std::string::npos) return find(full) ? 1 : 0;
    // "C:\*.txt" cuts at 2, so the folder key is "c:\" with its backslash; "C:\a\*.log" cuts at 4,
    // giving "c:\a".
    std::string dirKey = lowerAsciiText(cut <= 2 ? full.substr(0, 3) : full.substr(0, cut));
    for (const auto& kv : st().nodes)
        if (kv.first != dirKey && parentKey(kv.first) == dirKey) {
            std::string name = kv.second.path.substr(kv.second.path.rfind('\\') + 1);
            if (wildcardMatchNoCase(last.c_str(), name.c_str())) return 1;
        }
    return 0;
}

// Unlike platFileReadable, a link is not followed, so a link is never reported non-empty.
int platFileNonEmpty(const char* path) {
    Node* n = path ? find(path) : nullptr;
    return n && !n->dir && !n->link && !n->data.empty();
}

// Names are the first three characters of prefix plus the counter in hex, tried until free: prefix
// "inst" with counter 10 gives "insA.tmp". The counter rises on every try, even when the name then
// does not fit.
int unloggedCreateTempFile(const char* dir, const char* prefix, char* out, int size) {
    std::string d = dir ? dir : "";
    if (!d.empty() && d.back() != '\\' && d.back() != '/') d += '\\';
    Node* parent = find(dir ? dir : "");
    if (!parent || !parent->dir) return record(-1, std::string("createTempFile(") + q(dir) + ")");
    std::string path;
    do {
        char name[32];
        std::snprintf(name, sizeof name, "%.3s%X.tmp", prefix, ++st().tempCounter);
        path = d + name;
    } while (find(path));
    // A name that does not fit size fails without a record and without creating the file.
    if (path.size() >= static_cast<size_t>(size)) return -1;
    recording::addFile(path, "");
    copyOut(out, size, path);
    return record(0, "createTempFile(" + q(path.c_str()) + ")");
}

int unloggedCreateDir(const char* path) {
    std::string call = std::string("createDir(") + q(path) + ")";
    std::string key = keyOf(path ? path : "");
    Node* n = find(path ? path : "");
    // 1 when a real folder is there already, -1 when a file or link has the name.
    if (n) return record(n->dir && !n->link ? 1 : -1, call);
    if (!parentIsDir(key)) return record(-1, call);
    recording::addDir(path);
    return record(0, call);
}

// Clears only the read-only flag; links are refused.
int platClearAttributes(const char* path) {
    Node* n = path ? find(path) : nullptr;
    if (!n || n->link) return record(-1, std::string("clearAttributes(") + q(path) + ")");
    n->readOnly = false;
    return record(0, std::string("clearAttributes(") + q(path) + ")");
}

int unloggedDeleteFile(const char* path) {
    std::string call = std::string("deleteFile(") + q(path) + ")";
    Node* n = path ? find(path) : nullptr;
    // A link to a directory counts as a file here and is erased like one.
    if (!n || (n->dir && !n->link)) return record(-1, call);
    if (n->readOnly) {
        record(-1, call);
        // Read-only files are kept on purpose; leftByDesign lets the caller tell this apart from a
        // failure.
        st().leftByDesign = true;  // a read-only file stays, as deletions mean it to
        return -1;
    }
    eraseNode(keyOf(path));
    return record(0, call);
}

int unloggedRemoveDir(const char* path) {
    std::string call = std::string("removeDir(") + q(path) + ")";
    Node* n = path ? find(path) : nullptr;
    // Only an empty real folder is removed: any child refuses it.
    if (!n || !n->dir || n->link) return record(-1, call);
    std::string key = keyOf(path);
    for (const auto& kv : st().nodes)
        if (kv.first != key && parentKey(kv.first) == key) return record(-1, call);
    eraseNode(key);
    return record(0, call);
}

int unloggedRemoveLink(const char* path) {
    std::string call = std::string("removeLink(") + q(path) + ")";
    Node* n = path ? find(path) : nullptr;
    if (!n || !n->link) return record(-1, call);
    eraseNode(keyOf(path));
    return record(0, call);
}

int unloggedCopyFile(const char* from, const char* to) {
    std::string call = std::string("copyFile(") + q(from) + ", " + q(to) + ")";
    Node* source = from ? find(from) : nullptr;
    // Only a regular file is copied; its shortcut, library and exit-code data go along with the
    // bytes.
    if (!source || source->dir || source->link || !to) {
        st().failure = source ? "not a regular file" : "No such file or directory";
        return record(-1, call);
    }
    std::string key = keyOf(to);
    Node* target = find(to);
    // a read-only target is replaced too; a failure leaves it as it was
    if ((target && target->dir && !target->link) || !parentIsDir(key) || st().failWriteKeys.count(key)) {
        st().failure = "cannot write the target";
        return record(-1, call);
    }
    Node copy = *source;
    // An existing target keeps its spelling of the path.
    copy.path = target ? target->path : normal(to);
    copy.readOnly = false;  // the copy is writable
    st().nodes[key] = copy;
    return record(0, call);
}

int unloggedMoveFile(const char* from, const char* to) {
    std::string call = std::string("moveFile(") + q(from) + ", " + q(to) + ")";
    Node* source = from ? find(from) : nullptr;
    if (!source || !to) {
        st().failure = "No such file or directory";
        return record(-1, call);
    }
    std::string key = keyOf(to);
    Node* target = find(to);
    // Unlike copying, the source may be a folder, a link or a file; an existing file target is
    // overwritten.
    if ((target && target->dir && !target->link) || !parentIsDir(key) || st().failWriteKeys.count(key)) {
        st().failure = "cannot write the target";
        return record(-1, call);
    }
    std::string fromKey = keyOf(from);
    std::string toFull = target ? target->path : normal(to);
    // a directory moves with everything below it
    std::vector<std::pair<std::string, Node>> moved;
    // The backslash check keeps "c:\a" from taking "c:\ab"; moving "C:\a" to "C:\b" turns
    // "C:\a\x.txt" into "C:\b\x.txt".
    for (const auto& kv : st().nodes)
        if (kv.first == fromKey || (kv.first.size() > fromKey.size() &&
                                    kv.first.compare(0, fromKey.size(), fromKey) == 0 && kv.first[fromKey.size()] == '\\'))
            moved.push_back(kv);
    // All moved nodes are erased first and put back under their new keys afterwards, so no node is
    // erased under a key it was just stored at.
    for (auto& m : moved) {
        eraseNode(m.first);
        m.second.path = toFull + m.second.path.substr(normal(from).size());
    }
    for (auto& m : moved) st().nodes[lowerAsciiText(m.second.path)] = m.second;
    return record(0, call);
}

namespace {
// Appends the entries of the folder whose key is given, as a listing gives them.
void appendEntriesOf(const std::string& key, std::vector<PlatDirEntry>& entries) {
    // Direct children only, in lower-case key order; names keep the case they were created with.
    for (const auto& kv : st().nodes) {
        if (kv.first == key || parentKey(kv.first) != key) continue;
        PlatDirEntry e{};
        copyText(e.name, sizeof e.name, kv.second.path.substr(kv.second.path.rfind('\\') + 1).c_str());
        e.isDir = kv.second.dir ? 1 : 0;
        e.isLink = kv.second.link ? 1 : 0;
        entries.push_back(e);
    }
}
}  // namespace

// A listing taken when the folder is opened; later changes do not show.
struct PlatDirList {
    std::vector<PlatDirEntry> entries;
    size_t next = 0;
};

PlatDirList* platOpenDir(const char* dir) {
    Node* n = dir ? find(dir) : nullptr;
    // A link to a directory is not listed.
    if (!n || !n->dir || n->link) return nullptr;
    std::string key = keyOf(dir);
    PlatDirList* list = new PlatDirList;
    // "." and ".." come first, as directory listings give them.
    PlatDirEntry dots{};
    dots.isDir = 1;
    std::strcpy(dots.name, ".");
    list->entries.push_back(dots);
    std::strcpy(dots.name, "..");
    list->entries.push_back(dots);
    appendEntriesOf(key, list->entries);
    return list;
}

int platReadDir(PlatDirList* list, PlatDirEntry* entry) {
    // 0 once every entry has been given.
    if (list->next >= list->entries.size()) return 0;
    *entry = list->entries[list->next++];
    return 1;
}

void platCloseDir(PlatDirList* list) { delete list; }

int platFixedDrives(char (*roots)[kPathBytes], int max) {
    int count = 0;
    // At most max roots are copied; the count returned never exceeds max.
    for (const std::string& r : st().fixedDrives)
        if (count < max) copyText(roots[count++], kPathBytes, r.c_str());
    return count;
}

// ---- locks between installers: a lock file is held or not

struct PlatLock {
    std::string key;
    std::string path;
};

// Locks the file named path plus ".lock", creating it in an existing folder when absent; a second
// lock on the same path fails even when this installer holds it.
PlatLock* platLockFile(const char* path) {
    std::string lockPath = std::string(path ? path : "") + ".lock";
    std::string key = keyOf(lockPath);
    if (!path || !*path) {
        st().failure = "no file to lock";
        record(-1, "lockFile(" + q(path) + ")");
        return nullptr;
    }
    // a lock held already is one another installer holds for too long
    if (st().heldLocks.count(key)) {
        st().failure = "another installer has held it locked for too long";
        record(-1, "lockFile(" + q(path) + ")");
        return nullptr;
    }
    Node* there = find(lockPath);
    if ((there && (there->link || there->dir)) || (!there && !parentIsDir(key))) {
        st().failure = there ? "not a regular file" : "No such file or directory";
        record(-1, "lockFile(" + q(path) + ")");
        return nullptr;
    }
    if (!there) recording::addFile(lockPath, "");
    st().heldLocks.insert(key);
    record(0, "lockFile(" + q(path) + ")");
    return new PlatLock{key, path};
}

void platUnlockFile(PlatLock* lock) {
    if (!lock) return;
    st().heldLocks.erase(lock->key);
    // The lock file goes with the lock when it is still there.
    if (st().nodes.count(lock->key)) eraseNode(lock->key);
    record(0, "unlockFile(" + q(lock->path.c_str()) + ")");
    delete lock;
}

// ---- tree walks: in memory, by path

struct PlatTreeDir {
    std::string path;
    std::vector<PlatDirEntry> entries;
    size_t next = 0;
    // Entries are listed on the first platTreeRead, not at open.
    bool listed = false;
};

std::string machine::childOf(const PlatTreeDir* dir, const std::string& name) {
    // The root "C:\" already ends in a backslash, so none is added.
    return dir->path + (dir->path.back() == '\\' ? "" : "\\") + name;
}

namespace {
// Follows at most one link hop, and only when asked; the checks run in order, so a link to a
// missing name is TreeMissing and a link to a link is TreeIsLink. The record names the path as
// given.
PlatTreeDir* openTree(const std::string& path, int followLink, PlatTreeStatus* status) {
    Node* n = find(path);
    std::string where = path;
    if (n && n->link && followLink) {
        where = n->target;
        n = find(where);
    }
    if (!n) *status = TreeMissing;  // as the platforms say of a name that is not there
    else if (n->link) *status = TreeIsLink;
    else if (!n->dir) *status = TreeNotDir;
    else if (st().failOpenKeys.count(keyOf(where))) *status = TreeUnreadable;
    else *status = TreeOpened;
    record(*status == TreeOpened ? 0 : -1, "treeOpen(\"" + path + "\")");
    if (*status != TreeOpened) return nullptr;
    PlatTreeDir* dir = new PlatTreeDir;
    dir->path = normal(where);
    return dir;
}
}  // namespace

PlatTreeDir* platTreeOpen(const char* path, int followLink, PlatTreeStatus* status) {
    if (!path || !*path) {
        *status = TreeMissing;
        return nullptr;
    }
    return openTree(path, followLink, status);
}

PlatTreeDir* platTreeOpenSub(PlatTreeDir* dir, const char* name, PlatTreeStatus* status) {
    // Never follows a link, so a linked child gives TreeIsLink.
    return openTree(childOf(dir, name), 0, status);
}

PlatTreeDir* platTreeMakeSub(PlatTreeDir* dir, const char* name, PlatTreeStatus* status) {
    std::string path = childOf(dir, name);
    // Creates the folder only when nothing has the name; an existing file then opens as
    // TreeNotDir.
    if (!find(path)) platCreateDir(path.c_str());
    return openTree(path, 0, status);
}

void platTreeClose(PlatTreeDir* dir) { delete dir; }

int platTreeRead(PlatTreeDir* dir, PlatDirEntry* entry) {
    // Entries made between open and first read are seen; changes after it are not.
    if (!dir->listed) {
        // listed when first read, as a directory handle lists what is there then
        dir->listed = true;
        appendEntriesOf(lowerAsciiText(dir->path), dir->entries);
    }
    if (dir->next >= dir->entries.size()) return 0;
    *entry = dir->entries[dir->next++];
    return 1;
}

// The name is joined to the walk's folder and handed to the path-based call, with its record and
// failure rules.
int platTreeDeleteFile(PlatTreeDir* dir, const char* name) { return platDeleteFile(childOf(dir, name).c_str()); }
int platTreeRemoveDir(PlatTreeDir* dir, const char* name) { return platRemoveDir(childOf(dir, name).c_str()); }
int platTreeRemoveLink(PlatTreeDir* dir, const char* name) { return platRemoveLink(childOf(dir, name).c_str()); }

int platTreeCopyFile(PlatTreeDir* from, const char* name, PlatTreeDir* to, const char* toName) {
    return platCopyFile(childOf(from, name).c_str(), childOf(to, toName).c_str());
}

// as Windows shows a UTF-8 text: in its ANSI code page
std::string platTextFromUtf8(const std::string& text) { return windows1252FromUtf8(text, false); }

// what the install log names: the path as given
std::string loggedPath(const char* path) { return path; }
