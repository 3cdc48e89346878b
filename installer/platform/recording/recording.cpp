// The recording platform: every service of the platform layer, in memory.
#include "../installed.h"
#include "recording.h"
#include "../files.h"
#include "../net.h"
#include "../registry.h"
#include "../shell.h"
#include "../system.h"
#include "../ui.h"
#include "../unlogged.h"
#include "../../base/log.h"
#include "../../base/report.h"
#include "../../base/text.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <functional>
#include <set>

namespace {
// Implements every platform service in memory for tests. One lazily created State holds a file
// tree keyed by lower-cased normalized path, a registry keyed by lower-cased root-qualified path,
// queued dialog answers, sockets, fonts, and the texts a run produced. Functions in the recording
// namespace let a test seed that state and inject failures before a run, then read it back
// afterwards. The plat and unlogged functions the installer calls change the same State and append
// "call = result" lines through record. Open file handles cache their node and look it up again
// after any erasure, which erasures counts.
struct Node {
    std::string path;  // as created, case kept
    bool dir = false;
    bool link = false;
    // Set together with dir for links to directories, so a true dir alone does not mean a real
    // directory; checks for a real one test dir && !link.
    bool linkToDir = false;
    // The link's target as a normalized full path; only openTree and platResolvePath follow it,
    // one step at a time.
    std::string target;
    // A file's bytes; nodes made by addLibrary, addProgram and unloggedSaveShortcut hold a fixed
    // placeholder text here.
    std::string data;
    bool readOnly = false;
    // what the shell sees in the file
    bool isShortcut = false;
    recording::RecordedShortcut shortcut;
    // Set only by addLibrary; platLoadLibrary refuses any other node, and unloggedCallEntryPoint
    // looks names up in entryPoints.
    bool isLibrary = false;
    std::vector<std::string> entryPoints;
    // Read by unloggedRunAndWait: a plain file counts as a startable program that exits with 0.
    int exitCode = 0;
    bool startable = true;
};

struct RegKeyData {
    std::string path;
    // Each key is lower-cased, or "@" for the unnamed value (see valueKey), so value lookups
    // ignore case while the stored name keeps the case it was set with.
    std::map<std::string, std::pair<std::string, std::string>> values;  // lower name -> {name, value}
};

// One queued answer that platAsk consumes front first: choice names the pick, fields fill the
// question's fields by position, and text becomes the answer text when the pick takes one.
struct Scripted {
    std::string choice;
    std::vector<std::string> fields;
    std::string text;
};

// The defaults here are what reset restores before it seeds folders and registry keys.
struct State {
    std::map<std::string, Node> nodes;  // key: lower-case full path
    // Both sets hold node keys (keyOf), so a test names a path in any case or spelling that
    // normalizes to the same place.
    std::set<std::string> failWriteKeys, failOpenKeys;
    // Keys of "<path>.lock" files; platLockFile fails for any key already here, whether a test put
    // it there with holdLock or this run locked it.
    std::set<std::string> heldLocks;  // lock files another installer holds, or this one
    bool installStateHeld = false;    // another installer's run claimed the install state
    std::vector<std::string> fixedDrives{"c:", "d:"};
    // Kept without a trailing backslash, and the root as just "C:" (see platSetCurrentDir),
    // because normal appends "\\" and the relative path after it.
    std::string currentDir = "C:\\setup";
    std::map<std::string, RegKeyData> registry;  // key: lower-case "ROOT\\path"
    bool failRegistry = false;
    std::map<std::string, std::string> env;
    unsigned language = 0x0409;
    // Consumed from the front by platAsk; while it is empty every question takes its default.
    std::vector<Scripted> answers;
    // A copy of each question after platAsk returns, except one ended by "<no dialog>".
    std::vector<Question> asked;
    std::vector<std::string> calls, progress, diagnostics, reports;
    bool restart = false;
    // Increased for every temporary name tried, and printed in hex into the name.
    unsigned tempCounter = 0;
    // Fake window handles start at 1 so that none is null, which platMainWindow returns.
    intptr_t nextWindow = 1;
    bool failShellFolders = false;
    std::vector<std::string> fonts;  // full paths as added
    bool socketsThere = true;
    int socketsMajor = 1, socketsMinor = 1;
    std::set<std::string> missingProtocols;
    std::set<int> takenPorts;
    // Entries are removed by platNetClose; a port of 0 marks a socket that has not been bound.
    std::map<PlatSocket, int> openSockets;  // open sockets and their bound port (0: none)
    // Handles count up from here and are never reused within a reset.
    PlatSocket nextSocket = 100;
    // Set only by some failing calls and never cleared on success, so it describes the most recent
    // failure that set it.
    std::string failure;  // platFailureText
};
State* state = nullptr;
// eraseNode and reset are the only places this grows; a PlatFile compares it with its own count
// before trusting its cached node.
unsigned long erasures = 0;  // nodes erased (or all of them, by reset): an open file's node may be gone

// Assigns state before calling reset, so reset finds it and fills it in place rather than making a
// second one.
State& st() {
    if (!state) {
        state = new State;
        recording::reset();
    }
    return *state;
}

// The full path in Windows form: drive, backslashes, "." and ".." resolved.
std::string normal(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    std::string drive;
    if (p.size() >= 2 && p[1] == ':') {
        drive = p.substr(0, 2);
        p = p.substr(2);
        if (p.empty() || p[0] != '\\') p = "\\" + p;  // "c:x": taken from the root
    } else {
        // A path without a drive takes the current drive; one that does not start with a backslash
        // also takes the current directory in front.
        drive = st().currentDir.substr(0, 2);
        if (p.empty() || p[0] != '\\') p = st().currentDir.substr(2) + "\\" + p;
    }
    std::vector<std::string> parts;
    size_t i = 0;
    // Splitting on backslashes with <= so the last part is taken too; empty parts from doubled or
    // trailing backslashes are skipped.
    while (i <= p.size()) {
        size_t j = p.find('\\', i);
        if (j == std::string::npos) j = p.size();
        std::string part = p.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    drive[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
    std::string out = drive;
    for (const std::string& part : parts) out += "\\" + part;
    return parts.empty() ? out + "\\" : out;
}

// The key every node map and failure set uses, so lookups ignore ASCII case but resolve "." and
// ".." first.
std::string keyOf(const std::string& path) { return lowerAsciiText(normal(path)); }

// Every erasure of a node must go through here so that open files notice their cached node may be
// gone.
void eraseNode(const std::string& key) {
    st().nodes.erase(key);
    erasures++;
}

// "c:\\a\\b" gives "c:\\a", and "c:\\a" (cut at 2) gives "c:\\"; the root is its own parent, which
// is why child scans skip the key itself.
std::string parentKey(const std::string& key) {
    size_t cut = key.rfind('\\');
    if (cut == std::string::npos || cut <= 2) return key.substr(0, 2) + "\\";
    return key.substr(0, cut);
}

// The pointer stays valid until that node is erased, since std::map never moves its elements on
// insert.
Node* find(const std::string& path) {
    auto it = st().nodes.find(keyOf(path));
    return it == st().nodes.end() ? nullptr : &it->second;
}

bool parentIsDir(const std::string& key) {
    auto it = st().nodes.find(parentKey(key));
    // The parent must be a real directory: a link to one does not count as a place to create
    // entries.
    return it != st().nodes.end() && it->second.dir && !it->second.link;
}

// Returns its result so callers can write return record(...) in one step.
int record(int result, const std::string& call) {
    st().calls.push_back(call + " = " + std::to_string(result));
    return result;
}

std::string q(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }

// Writes nothing for a size of zero or less; callers that must fail on a short buffer check the
// length themselves first.
void copyOut(char* out, int size, const std::string& s) {
    if (size <= 0) return;
    copyText(out, static_cast<size_t>(size), s.c_str());
}

std::string regPath(RegRoot root, const char* key) {
    std::string k = key ? key : "";
    while (!k.empty() && k.back() == '\\') k.pop_back();
    return std::string(regRootName(root)) + (k.empty() ? "" : "\\" + k);
}

RegKeyData* regFind(const std::string& path) {
    auto it = st().registry.find(lowerAsciiText(path));
    return it == st().registry.end() ? nullptr : &it->second;
}

RegKeyData& regCreate(const std::string& path) {
    // Creates each missing ancestor first, root included, so a key never exists without its
    // parents; e.g. "R\\A\\B" creates "R", then "R\\A", then "R\\A\\B".
    for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
        std::string parent = path.substr(0, at);
        if (!regFind(parent)) st().registry[lowerAsciiText(parent)].path = parent;
    }
    RegKeyData& k = st().registry[lowerAsciiText(path)];
    // An existing key keeps the case it was first created with.
    if (k.path.empty()) k.path = path;
    return k;
}

// A null name means the unnamed value, stored under "@".
std::string valueKey(const char* name) { return name ? lowerAsciiText(name) : std::string("@"); }
}  // namespace

namespace recording {

// Created by reset and returned by platShellFolder for the programs, startup and desktop folders.
const char* const kProgramsFolder = "C:\\Users\\user\\Start Menu\\Programs";
const char* const kStartupFolder = "C:\\Users\\user\\Start Menu\\Programs\\Startup";
const char* const kDesktopFolder = "C:\\Users\\user\\Desktop";

// Replaces the whole State, so queued answers, logs, failures and sockets all start over.
void reset() {
    if (!state) state = new State;
    *state = State();
    // Counts as an erasure of every node, so files still open from before look their node up again
    // instead of using freed memory.
    erasures++;
    // The seeded folders, including the current directory and each shell folder, which other calls
    // expect to find.
    for (const char* d : {"C:\\", "D:\\", "C:\\setup", kProgramsFolder, kStartupFolder, kDesktopFolder}) addDir(d);
    regCreate("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion")
        .values["programfilesdir"] = {"ProgramFilesDir", "C:\\Program Files"};
    regCreate("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
}

// Recurses up to the drive root (key length 3, as in "c:\\"); an existing node keeps its other
// fields and only gets its path and dir flag rewritten.
void addDir(const std::string& path) {
    std::string full = normal(path);
    std::string key = lowerAsciiText(full);
    if (key.size() > 3) addDir(parentKey(full));
    Node& n = st().nodes[key];
    n.path = full;
    n.dir = true;
}

// Replaces any node at that path wholesale, which clears shortcut, library and program flags, and
// creates missing parent folders.
void addFile(const std::string& path, const std::string& data, bool readOnly) {
    std::string full = normal(path);
    addDir(parentKey(full));
    Node& n = st().nodes[lowerAsciiText(full)];
    n = Node();
    n.path = full;
    n.data = data;
    n.readOnly = readOnly;
}

// The target is normalized at creation time, against the current directory of that moment.
void addLink(const std::string& path, const std::string& target, bool toDirectory) {
    std::string full = normal(path);
    addDir(parentKey(full));
    Node& n = st().nodes[lowerAsciiText(full)];
    n = Node();
    n.path = full;
    n.link = true;
    n.linkToDir = toDirectory;
    n.dir = toDirectory;
    n.target = normal(target);
}

bool exists(const std::string& path) { return find(path) != nullptr; }
// True only for real directories; a link to a directory answers false.
bool isDir(const std::string& path) {
    Node* n = find(path);
    return n && n->dir && !n->link;
}
bool isReadOnly(const std::string& path) {
    Node* n = find(path);
    return n && n->readOnly;
}
std::string content(const std::string& path) {
    Node* n = find(path);
    return n ? n->data : "";
}

// Returns the path itself and every node below it, in key order, with a backslash after real
// directories. The prefix check requires a backslash next, so "c:\\ab" is not under "c:\\a".
std::vector<std::string> tree(const std::string& path) {
    std::string key = keyOf(path);
    std::vector<std::string> out;
    for (const auto& kv : st().nodes)
        if (kv.first == key || (kv.first.size() > key.size() && kv.first.compare(0, key.size(), key) == 0 &&
                                kv.first[key.size()] == '\\'))
            out.push_back(kv.second.path + (kv.second.dir && !kv.second.link ? "\\" : ""));
    return out;
}

void failWrites(const std::string& path) { st().failWriteKeys.insert(keyOf(path)); }
void failOpen(const std::string& path) { st().failOpenKeys.insert(keyOf(path)); }
// Appends ".lock" so the key matches the one platLockFile computes for the same path.
void holdLock(const std::string& path) { st().heldLocks.insert(keyOf(path + ".lock")); }
void setFixedDrives(const std::vector<std::string>& roots) { st().fixedDrives = roots; }

// "<absent>" marks a missing key or value, so a test can tell it from a value that is empty.
std::string registryValue(RegRoot root, const std::string& key, const char* name) {
    RegKeyData* k = regFind(regPath(root, key.c_str()));
    if (!k) return "<absent>";
    auto it = k->values.find(valueKey(name));
    return it == k->values.end() ? "<absent>" : it->second.second;
}

bool registryKeyExists(RegRoot root, const std::string& key) { return regFind(regPath(root, key.c_str())) != nullptr; }
void failRegistryWrites(bool fail) { st().failRegistry = fail; }
// From then on platRegClaimInstallState answers 1; nothing here clears it but reset.
void holdInstallState() { st().installStateHeld = true; }

void setEnv(const std::string& name, const std::string& value) { st().env[name] = value; }
void setUserLanguage(unsigned languageId) { st().language = languageId; }

// Answers are consumed in the order they are added.
void answer(const std::string& choice, const std::vector<std::string>& fields, const std::string& text) {
    st().answers.push_back({choice, fields, text});
}
const std::vector<Question>& asked() { return st().asked; }
const std::vector<std::string>& calls() { return st().calls; }
const std::vector<std::string>& progressTexts() { return st().progress; }
const std::vector<std::string>& diagnostics() { return st().diagnostics; }
const std::vector<std::string>& reports() { return st().reports; }
bool restartRequested() { return st().restart; }

void failShellFolders(bool fail) { st().failShellFolders = fail; }

// Succeeds only for a node written by unloggedSaveShortcut and not replaced since.
bool shortcut(const std::string& path, RecordedShortcut& out) {
    Node* n = find(path);
    if (!n || !n->isShortcut) return false;
    out = n->shortcut;
    return true;
}

void addLibrary(const std::string& path, const std::vector<std::string>& entryPoints) {
    addFile(path, "MZ library");
    // Cannot be null: addFile has just created the node.
    Node* n = find(path);
    n->isLibrary = true;
    n->entryPoints = entryPoints;
}

void addProgram(const std::string& path, int exitCode, bool startable) {
    addFile(path, "MZ program");
    Node* n = find(path);
    n->exitCode = exitCode;
    n->startable = startable;
}

std::vector<std::string> fonts() { return st().fonts; }

// platNetStart fails while available is false, and otherwise hands out major and minor.
void setSockets(bool available, int major, int minor) {
    st().socketsThere = available;
    st().socketsMajor = major;
    st().socketsMinor = minor;
}
// Names compare with exact case, as std::set of strings does.
void removeProtocol(const std::string& name) { st().missingProtocols.insert(name); }
void takePort(int port) { st().takenPorts.insert(port); }

}  // namespace recording

// ---- files.h

struct PlatFile {
    // The lower-cased normalized path, used to find the node again after erasures and in the
    // recorded close and sync texts.
    std::string key;
    Node* node = nullptr;       // the file's node, valid while no node was erased
    // The value of erasures when node was cached; a mismatch makes fileNode look the node up
    // again.
    unsigned long erased = 0;
    size_t pos = 0;
    // failed stays set once any write fails, so close and sync then report -1.
    bool canRead = false, canWrite = false, append = false, atEnd = false, failed = false;
};

// Works like fopen's modes: "r" needs an existing file, "w" truncates or creates, "a" creates and
// writes at the end, "+" adds the other direction, and "x" with "w" fails on an existing path.
// Opening for reading is not recorded, and a missing file for "r" returns null without setting the
// failure text.
PlatFile* unloggedFileOpen(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    std::string key = keyOf(path);
    Node* n = find(path);
    bool plus = std::strchr(mode, '+') != nullptr;
    PlatFile f;
    f.key = key;
    // Failure injection and directories or links come first, before the mode is looked at.
    if (st().failOpenKeys.count(key) || (n && (n->dir || n->link))) {
        st().failure = n && n->dir ? "a directory, not a file" : "cannot be opened";
        record(-1, std::string("open(") + q(path) + ", " + mode + ")");
        return nullptr;
    }
    if (mode[0] == 'w' && std::strchr(mode, 'x') && n) {
        st().failure = "exists already";
        record(-1, std::string("open(") + q(path) + ", " + mode + ")");
        return nullptr;
    }
    if (mode[0] == 'r') {
        if (!n) return nullptr;
        f.canRead = true;
        f.canWrite = plus;
    } else if (mode[0] == 'w' || mode[0] == 'a') {
        // A read-only file cannot be opened for writing, and a new one needs a real directory as
        // parent.
        if ((n && n->readOnly) || (!n && !parentIsDir(key))) {
            record(-1, std::string("open(") + q(path) + ", " + mode + ")");
            return nullptr;
        }
        // The node is looked up again below because n is still null for a file just created.
        if (!n) recording::addFile(path, "");
        if (mode[0] == 'w') find(path)->data.clear();
        f.canWrite = true;
        f.canRead = plus;
        f.append = mode[0] == 'a';
        record(0, std::string("open(") + q(path) + ", " + mode + ")");
    } else {
        return nullptr;
    }
    // The handle is copied to the heap with no node cached; fileNode finds it on first use. The
    // caller frees it with platFileClose.
    return new PlatFile(f);
}

// Only handles opened for writing are recorded, with -1 if any write on them failed.
int platFileClose(PlatFile* file) {
    if (!file) return -1;
    int result = file->failed ? -1 : 0;
    if (file->canWrite) record(result, "close(\"" + file->key + "\")");
    delete file;
    return result;
}

int platFileSync(PlatFile* file) {
    if (!file) return -1;
    return record(file->failed ? -1 : 0, "sync(\"" + file->key + "\")");
}

const char* platFailureText() { return st().failure.c_str(); }

// The cached pointer is trusted only while no node has been erased since it was taken. Otherwise
// the key is looked up again, so a file deleted and then re-created under the same path is found
// again, and a deleted one yields null.
static Node* fileNode(PlatFile* f) {
    if (f->node && f->erased == erasures) return f->node;
    auto it = st().nodes.find(f->key);
    f->node = it == st().nodes.end() ? nullptr : &it->second;
    f->erased = erasures;
    return f->node;
}

// End of data, a missing node or a write-only handle all read as -1 and set atEnd.
int platFileGetc(PlatFile* file) {
    Node* n = fileNode(file);
    if (!file->canRead || !n || file->pos >= n->data.size()) {
        file->atEnd = true;
        return -1;
    }
    return static_cast<unsigned char>(n->data[file->pos++]);
}

// Only steps the position back; the character passed in is ignored, since the bytes are never
// changed.
void platFileUngetc(PlatFile* file, int) {
    if (file->pos > 0) file->pos--;
    file->atEnd = false;
}

size_t platFileRead(PlatFile* file, void* buffer, size_t size) {
    size_t n = 0;
    for (int c; n < size && (c = platFileGetc(file)) >= 0; n++) static_cast<char*>(buffer)[n] = static_cast<char>(c);
    return n;
}

// A write to a read-only handle, a vanished node or a path set by failWrites fails and marks the
// handle failed. Example: data "abcdef", pos 2, writing "XY" overwrites to "abXYef" and leaves pos
// at 4; writing past the end extends the data.
int platFileWrite(PlatFile* file, const char* data, size_t size) {
    Node* n = fileNode(file);
    if (!file->canWrite || !n || st().failWriteKeys.count(file->key)) {
        st().failure = "No space left on device";
        file->failed = true;
        return -1;
    }
    // Append mode moves to the end before every write, wherever a seek left the position.
    if (file->append) file->pos = n->data.size();
    // After a seek past the end, the gap is filled with zero bytes.
    if (file->pos > n->data.size()) n->data.resize(file->pos);
    n->data.replace(file->pos, std::min(size, n->data.size() - file->pos), data, size);
    file->pos += size;
    return 0;
}

int platFilePuts(PlatFile* file, const char* text) { return platFileWrite(file, text, std::strlen(text)); }

// A line piece straight from the node's bytes: a carriage return before a
// line feed is dropped, as text mode does.
int platFileReadPiece(PlatFile* file, char* buffer, int size) {
    // Reads at most size-1 bytes and stops after a line feed, as fgets does. Example: data
    // "ab\r\ncd" with size 10 copies "ab", skips the carriage return, adds the line feed and
    // returns "ab\n" with a count of 3. A carriage return not followed by a line feed is kept.
    Node* n = fileNode(file);
    int count = 0;
    if (file->canRead && n && size > 1) {
        const std::string& data = n->data;
        while (count < size - 1 && file->pos < data.size()) {
            const char* start = data.data() + file->pos;
            size_t left = data.size() - file->pos;
            size_t room = static_cast<size_t>(size - 1 - count);
            // Both searches stay within the room left in the buffer, so a carriage return found is
            // always before the last free byte.
            const char* stop = static_cast<const char*>(std::memchr(start, '\n', std::min(left, room)));
            const char* cr = static_cast<const char*>(std::memchr(start, '\r', std::min(left, room)));
            size_t take = stop ? static_cast<size_t>(stop - start) + 1 : std::min(left, room);
            if (cr && (!stop || cr < stop)) take = static_cast<size_t>(cr - start);  // up to the carriage return
            std::memcpy(buffer + count, start, take);
            count += static_cast<int>(take);
            file->pos += take;
            if (stop && !(cr && cr < stop)) break;  // the line feed ends the piece
            if (cr && (!stop || cr < stop)) {
                file->pos++;  // past the carriage return
                if (file->pos < data.size() && data[file->pos] == '\n') {
                    buffer[count++] = '\n';
                    file->pos++;
                    break;
                }
                buffer[count++] = '\r';
            }
        }
    }
    // as a byte-by-byte read meets the end of the file
    if (count == 0 || (n && file->pos >= n->data.size() && buffer[count - 1] != '\n' && count < size - 1))
        file->atEnd = true;
    // Always terminated; a size of zero or less leaves count at 0 and writes the terminator at
    // buffer[0].
    buffer[size > 0 ? count : 0] = 0;
    return count;
}

// True only for a real file that exists and has no failure to open set.
int platFileReadable(const char* path) {
    Node* n = path ? find(path) : nullptr;
    return n && !n->dir && !n->link && !st().failOpenKeys.count(keyOf(path)) ? 1 : 0;
}

long platFileTell(PlatFile* file) { return static_cast<long>(file->pos); }

// Looks at the start of the node's whole data, whatever the handle's position.
int platFileHasUtf8Bom(PlatFile* file) {
    Node* n = file ? find(file->key) : nullptr;
    return n && startsWithUtf8Bom(n->data.c_str()) ? 1 : 0;
}

// A position past the end is allowed (a later write pads with zeros); only a negative result is
// refused. Any seek clears atEnd.
int platFileSeek(PlatFile* file, long offset, int whence) {
    Node* n = fileNode(file);
    long base = whence == SEEK_END ? static_cast<long>(n ? n->data.size() : 0) : 0;
    if (base + offset < 0) return -1;
    file->pos = static_cast<size_t>(base + offset);
    file->atEnd = false;
    return 0;
}

int platFileAtEnd(PlatFile* file) { return file->atEnd ? 1 : 0; }

// Without a wildcard in the last part this is a plain existence test. With one, it checks the
// direct children of that folder against the pattern ignoring case, e.g. "C:\\setup\\*.ini"
// matches "C:\\setup\\Setup.INI".
int platPathMatches(const char* pattern) {
    if (!pattern) return 0;
    std::string full = normal(pattern);
    size_t cut = full.rfind('\\');
    std::string last = full.substr(cut + 1);
    if (last.find_first_of("*?") == std::string::npos) return find(full) ? 1 : 0;
    // For a file right under a drive root the folder key is the root with its backslash, "c:\\".
    std::string dirKey = lowerAsciiText(cut <= 2 ? full.substr(0, 3) : full.substr(0, cut));
    for (const auto& kv : st().nodes)
        if (kv.first != dirKey && parentKey(kv.first) == dirKey) {
            std::string name = kv.second.path.substr(kv.second.path.rfind('\\') + 1);
            if (wildcardMatchNoCase(last.c_str(), name.c_str())) return 1;
        }
    return 0;
}

int platFileNonEmpty(const char* path) {
    Node* n = path ? find(path) : nullptr;
    return n && !n->dir && !n->link && !n->data.empty();
}

// The name is the first three characters of prefix, the counter in hex and ".tmp", e.g. prefix
// "inst" with counter 26 gives "ins1A.tmp". Names are tried until none exists. A null dir resolves
// through normal to the current directory, and the bare name lands there too.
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
    // A path that does not fit in out fails before anything is created, and that failure is not
    // recorded.
    if (path.size() >= static_cast<size_t>(size)) return -1;
    recording::addFile(path, "");
    copyOut(out, size, path);
    return record(0, "createTempFile(" + q(path.c_str()) + ")");
}

// Returns 1 when a real directory is there already, -1 when anything else is there or the parent
// is not a real directory, and 0 when created. Parents are never created here.
int unloggedCreateDir(const char* path) {
    std::string call = std::string("createDir(") + q(path) + ")";
    std::string key = keyOf(path ? path : "");
    Node* n = find(path ? path : "");
    if (n) return record(n->dir && !n->link ? 1 : -1, call);
    if (!parentIsDir(key)) return record(-1, call);
    recording::addDir(path);
    return record(0, call);
}

int platClearAttributes(const char* path) {
    Node* n = path ? find(path) : nullptr;
    // Links are refused; a directory's read-only flag can be cleared too.
    if (!n || n->link) return record(-1, std::string("clearAttributes(") + q(path) + ")");
    n->readOnly = false;
    return record(0, std::string("clearAttributes(") + q(path) + ")");
}

int unloggedDeleteFile(const char* path) {
    std::string call = std::string("deleteFile(") + q(path) + ")";
    Node* n = path ? find(path) : nullptr;
    // Links are deleted here too, even links to directories; real directories and read-only files
    // are refused.
    if (!n || (n->dir && !n->link) || n->readOnly) return record(-1, call);
    eraseNode(keyOf(path));
    return record(0, call);
}

// Only an empty real directory is removed: any node whose parent key is this one refuses it.
int unloggedRemoveDir(const char* path) {
    std::string call = std::string("removeDir(") + q(path) + ")";
    Node* n = path ? find(path) : nullptr;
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

// The whole node is copied, so shortcut, library and program details travel with it. The target
// keeps the case of an existing file's path, and a read-only target is overwritten.
int unloggedCopyFile(const char* from, const char* to) {
    std::string call = std::string("copyFile(") + q(from) + ", " + q(to) + ")";
    Node* source = from ? find(from) : nullptr;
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
    copy.path = target ? target->path : normal(to);
    // Node has no directory flag here, since source was checked to be a plain file.
    copy.readOnly = false;  // the copy is writable
    st().nodes[key] = copy;
    return record(0, call);
}

// The source may be a file, a directory with everything below it, or a link; an existing target
// file is replaced. Example: moving "C:\\a" to "C:\\b" renames "C:\\a\\x.txt" to "C:\\b\\x.txt" by
// swapping the prefix.
int unloggedMoveFile(const char* from, const char* to) {
    std::string call = std::string("moveFile(") + q(from) + ", " + q(to) + ")";
    Node* source = from ? find(from) : nullptr;
    if (!source || !to) {
        st().failure = "No such file or directory";
        return record(-1, call);
    }
    std::string key = keyOf(to);
    Node* target = find(to);
    if ((target && target->dir && !target->link) || !parentIsDir(key) || st().failWriteKeys.count(key)) {
        st().failure = "cannot write the target";
        return record(-1, call);
    }
    std::string fromKey = keyOf(from);
    std::string toFull = target ? target->path : normal(to);
    // a directory moves with everything below it
    std::vector<std::pair<std::string, Node>> moved;
    // Collected before any change, since erasing while iterating the map would invalidate the
    // loop.
    for (const auto& kv : st().nodes)
        if (kv.first == fromKey || (kv.first.size() > fromKey.size() &&
                                    kv.first.compare(0, fromKey.size(), fromKey) == 0 && kv.first[fromKey.size()] == '\\'))
            moved.push_back(kv);
    // Every old key is erased before any new one is inserted, so a new key that equals an old one
    // is not erased afterwards.
    for (auto& m : moved) {
        eraseNode(m.first);
        // The prefix cut uses the normalized source length, which equals the stored path's length
        // because keys match apart from case.
        m.second.path = toFull + m.second.path.substr(normal(from).size());
    }
    for (auto& m : moved) st().nodes[lowerAsciiText(m.second.path)] = m.second;
    return record(0, call);
}

namespace {
// Appends the entries of the folder whose key is given, as a listing gives them.
void appendEntriesOf(const std::string& key, std::vector<PlatDirEntry>& entries) {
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

// A snapshot taken at open time, so later changes in the folder are not seen.
struct PlatDirList {
    std::vector<PlatDirEntry> entries;
    size_t next = 0;
};

// Lists "." and ".." first, then the folder's children; a link to a directory cannot be opened.
PlatDirList* platOpenDir(const char* dir) {
    Node* n = dir ? find(dir) : nullptr;
    if (!n || !n->dir || n->link) return nullptr;
    std::string key = keyOf(dir);
    PlatDirList* list = new PlatDirList;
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
    if (list->next >= list->entries.size()) return 0;
    *entry = list->entries[list->next++];
    return 1;
}

void platCloseDir(PlatDirList* list) { delete list; }

// Copies at most max roots and returns how many it copied.
int platFixedDrives(char (*roots)[kPathBytes], int max) {
    int count = 0;
    for (const std::string& r : st().fixedDrives)
        if (count < max) copyText(roots[count++], kPathBytes, r.c_str());
    return count;
}

// ---- locks between installers: a lock file is held or not

struct PlatLock {
    // The lock file's node key, removed from heldLocks on unlock.
    std::string key;
    std::string path;
};

// No lock file node is created: holding a lock is only membership in heldLocks. A second lock on
// the same path in the same run fails the same way as one a test placed with holdLock.
PlatLock* platLockFile(const char* path) {
    std::string lockPath = std::string(path ? path : "") + ".lock";
    std::string key = keyOf(lockPath);
    // a lock held already is one another installer holds for too long
    if (!path || !*path || st().heldLocks.count(key)) {
        st().failure = "another installer has held it locked for too long";
        record(-1, "lockFile(" + q(path) + ")");
        return nullptr;
    }
    st().heldLocks.insert(key);
    record(0, "lockFile(" + q(path) + ")");
    return new PlatLock{key, path};
}

// Unlocking releases the key whether or not a test placed it too.
void platUnlockFile(PlatLock* lock) {
    if (!lock) return;
    st().heldLocks.erase(lock->key);
    record(0, "unlockFile(" + q(lock->path.c_str()) + ")");
    delete lock;
}

// ---- tree walks: in memory, by path

struct PlatTreeDir {
    std::string path;
    std::vector<PlatDirEntry> entries;
    size_t next = 0;
    bool listed = false;
};

namespace {
std::string childOf(const PlatTreeDir* dir, const std::string& name) {
    // Avoids a doubled backslash when the directory is a drive root such as "C:\\".
    return dir->path + (dir->path.back() == '\\' ? "" : "\\") + name;
}

// Follows a link only when asked and only one step, so a link to a link reports TreeIsLink.
// Statuses are tested in order: missing, link, not a directory, then failure to open on the
// resolved path. The recorded text names the path as given, and status must not be null.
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

// An empty or null path reports TreeMissing without recording a call.
PlatTreeDir* platTreeOpen(const char* path, int followLink, PlatTreeStatus* status) {
    if (!path || !*path) {
        *status = TreeMissing;
        return nullptr;
    }
    return openTree(path, followLink, status);
}

// Subfolders never follow links, so a link inside a tree reports TreeIsLink.
PlatTreeDir* platTreeOpenSub(PlatTreeDir* dir, const char* name, PlatTreeStatus* status) {
    return openTree(childOf(dir, name), 0, status);
}

// Creates the folder only if nothing is there; if a file is there, opening reports TreeNotDir.
PlatTreeDir* platTreeMakeSub(PlatTreeDir* dir, const char* name, PlatTreeStatus* status) {
    std::string path = childOf(dir, name);
    if (!find(path)) platCreateDir(path.c_str());
    return openTree(path, 0, status);
}

void platTreeClose(PlatTreeDir* dir) { delete dir; }

// Unlike platOpenDir, the listing has no "." or ".." entries.
int platTreeRead(PlatTreeDir* dir, PlatDirEntry* entry) {
    if (!dir->listed) {
        // listed when first read, as a directory handle lists what is there then
        dir->listed = true;
        appendEntriesOf(lowerAsciiText(dir->path), dir->entries);
    }
    if (dir->next >= dir->entries.size()) return 0;
    *entry = dir->entries[dir->next++];
    return 1;
}

// Each works on the full path built from the tree folder and the name.
int platTreeDeleteFile(PlatTreeDir* dir, const char* name) { return platDeleteFile(childOf(dir, name).c_str()); }
int platTreeRemoveDir(PlatTreeDir* dir, const char* name) { return platRemoveDir(childOf(dir, name).c_str()); }
int platTreeRemoveLink(PlatTreeDir* dir, const char* name) { return platRemoveLink(childOf(dir, name).c_str()); }

int platTreeCopyFile(PlatTreeDir* from, const char* name, PlatTreeDir* to, const char* toName) {
    return platCopyFile(childOf(from, name).c_str(), childOf(to, toName).c_str());
}

// as Windows shows a UTF-8 text: in its ANSI code page
std::string platTextFromUtf8(const std::string& text) { return windows1252FromUtf8(text, false); }

// ---- system.h

int platProgramPath(char* out, int size) {
    // Returns 0 whatever the buffer size.
    copyOut(out, size, "C:\\setup\\setup.exe");
    return 0;
}

// The root is stored as "C:": normalizing "C:\\" gives three characters and the backslash is
// dropped. Then normal("x") builds "" + "\\" + "x" and gives "C:\\x".
int platSetCurrentDir(const char* dir) {
    Node* n = dir ? find(dir) : nullptr;
    if (!n || !n->dir || n->link) return record(-1, std::string("setCurrentDir(") + q(dir) + ")");
    st().currentDir = normal(dir);
    if (st().currentDir.size() == 3) st().currentDir.pop_back();  // "C:" for the root
    return record(0, std::string("setCurrentDir(") + q(dir) + ")");
}

int platGetCurrentDir(char* out, int size) {
    // Adds the root's backslash back; fails with -1 when the text and its terminator do not fit.
    std::string dir = st().currentDir.size() == 2 ? st().currentDir + "\\" : st().currentDir;
    if (dir.size() >= static_cast<size_t>(size)) return -1;
    copyOut(out, size, dir);
    return 0;
}

const char* platEnv(const char* name) {
    // Names compare with exact case, as std::map does; the pointer stays valid until that variable
    // is set again or the state is reset.
    auto it = st().env.find(name ? name : "");
    return it == st().env.end() ? nullptr : it->second.c_str();
}

void platSystemDir(char* out, int size) { copyOut(out, size, "C:\\WINDOWS\\system32"); }
void platWindowsDir(char* out, int size) { copyOut(out, size, "C:\\WINDOWS"); }
// The temporary folder is the one path here that ends with a backslash.
void platTempDir(char* out, int size) { copyOut(out, size, "C:\\TEMP\\"); }
unsigned platUserLanguage() { return st().language; }
int platEnableShutdownPrivilege() { return 1; }
void platRequestRestart() {
    st().restart = true;
    record(0, "requestRestart()");
}

// ---- registry.h

int platRegGetString(RegRoot root, const char* key, const char* name, char* out, int size) {
    RegKeyData* k = regFind(regPath(root, key));
    if (!k) return -1;
    auto it = k->values.find(valueKey(name));
    // Needs room for the value and its terminator: "abc" needs a size of at least 4.
    if (it == k->values.end() || it->second.second.size() + 1 > static_cast<size_t>(size)) return -1;
    copyOut(out, size, it->second.second);
    return 0;
}

// Creates the key and any missing parents. The value keeps the name's case for display, or "" for
// the unnamed value stored under "@". Fails while registry writes are failed or the value is null.
static int unloggedRegSetString(RegRoot root, const char* key, const char* name, const char* value) {
    std::string call = "regSetString(" + regPath(root, key) + ", " + q(name) + ", " + q(value) + ")";
    if (st().failRegistry || !value) return record(-1, call);
    regCreate(regPath(root, key)).values[valueKey(name)] = {name ? name : "", value};
    return record(0, call);
}

static int unloggedRegDeleteValue(RegRoot root, const char* key, const char* name) {
    std::string call = "regDeleteValue(" + regPath(root, key) + ", " + q(name) + ")";
    RegKeyData* k = regFind(regPath(root, key));
    // Fails when the key or the value is missing, as well as when writes are failed.
    if (st().failRegistry || !k || !k->values.erase(valueKey(name))) return record(-1, call);
    return record(0, call);
}

static int unloggedRegCreateKey(RegRoot root, const char* key) {
    std::string call = "regCreateKey(" + regPath(root, key) + ")";
    // An existing key succeeds even while registry writes are failed.
    if (regFind(regPath(root, key))) return record(0, call);
    if (st().failRegistry) return record(-1, call);
    regCreate(regPath(root, key));
    return record(0, call);
}

// Only reports whether a test has held the install state; it claims nothing and changes nothing.
int platRegClaimInstallState() { return record(st().installStateHeld ? 1 : 0, "regClaimInstallState()"); }

int platRegValueExists(RegRoot root, const char* key, const char* name) {
    RegKeyData* k = regFind(regPath(root, key));
    return k && k->values.count(valueKey(name)) ? 1 : 0;
}

// Refuses a root (a path with no backslash), a missing key and a key with subkeys; the key's
// values go with it.
static int unloggedRegDeleteKey(RegRoot root, const char* key) {
    std::string path = regPath(root, key);
    std::string call = "regDeleteKey(" + path + ")";
    std::string lowerPath = lowerAsciiText(path);
    if (st().failRegistry || !regFind(path) || path.find('\\') == std::string::npos) return record(-1, call);
    for (const auto& kv : st().registry)
        if (kv.first.size() > lowerPath.size() && kv.first.compare(0, lowerPath.size(), lowerPath) == 0 &&
            kv.first[lowerPath.size()] == '\\')
            return record(-1, call);  // it has subkeys
    st().registry.erase(lowerPath);
    return record(0, call);
}

// ---- ui.h

namespace {
// The choice an answer names: a list entry by number, a choice by its word or
// label, or a choice that takes a text by its kind.
int scriptedChoice(const Question& question, const std::string& answer) {
    // Numbered answers count only choices without a word, from 1. Example: choices with word
    // "yes", then no word, then no word, and answer "2": the second wordless choice, index 2, is
    // picked. A non-number gives 0, and the loop does not run.
    if (question.numbered) {
        int n = std::atoi(answer.c_str());
        for (size_t i = 0; i < question.choices.size() && n >= 1; i++)
            if (question.choices[i].word.empty() && --n == 0) return static_cast<int>(i);
    }
    // Then a word or a label, ignoring case.
    for (size_t i = 0; i < question.choices.size(); i++)
        if ((!question.choices[i].word.empty() && textEqualNoCase(answer, question.choices[i].word)) ||
            textEqualNoCase(answer, question.choices[i].label))
            return static_cast<int>(i);
    // Last, a choice that takes text, matched by its own kind or, if it has none, the question's
    // kind.
    for (size_t i = 0; i < question.choices.size(); i++)
        if (question.choices[i].takesText &&
            textEqualNoCase(answer, question.choices[i].kind.empty() ? question.kind : question.choices[i].kind))
            return static_cast<int>(i);
    return -1;
}
}  // namespace

// Consumes answers until one gives a valid pick. A pick the check function rejects, or a
// keeps-open pick whose action succeeds, goes on to the next answer. Without answers the default
// is taken, or -1 if the check rejects it.
int platAsk(Question& question) {
    int chosen = -1;
    while (chosen < 0) {
        if (st().answers.empty()) {
            // nobody to ask: the default, as without a terminal
            chosen = question.check && !question.check(question, question.defaultChoice).empty() ? -1
                                                                                                  : question.defaultChoice;
            question.answeredBy = AnsweredByDefault;
            break;
        }
        Scripted next = st().answers.front();
        st().answers.erase(st().answers.begin());
        question.answeredBy = AnsweredByPerson;
        // Returns kNoDialog without adding the question to asked.
        if (next.choice == "<no dialog>") return record(kNoDialog, "ask(" + question.kind + ", \"" + question.title + "\")");
        if (next.choice == "<end of input>") {
            st().asked.push_back(question);
            return record(kNoAnswer, "ask(" + question.kind + ", \"" + question.title + "\")");
        }
        // Fields are filled by position even when the choice turns out invalid; surplus values on
        // either side are ignored.
        for (size_t i = 0; i < next.fields.size() && i < question.fields.size(); i++)
            question.fields[i].value = next.fields[i];
        int picked = scriptedChoice(question, next.choice);
        if (picked >= 0 && question.choices[static_cast<size_t>(picked)].takesText) question.answerText = next.text;
        // A rejected pick consumes the answer and asks the next one.
        if (picked >= 0 && question.check && !question.check(question, picked).empty()) picked = -1;
        if (picked >= 0 && question.choices[static_cast<size_t>(picked)].keepsOpen) {
            // the dialog stays open while the choice runs (the intro's chooser)
            std::string why;
            // A missing or failing action leaves the loop with chosen still -1.
            if (!question.act || !question.act(question, picked, why)) break;
            picked = -1;
        }
        chosen = picked;
    }
    // Reached by every path except "<no dialog>" and "<end of input>", which return early.
    st().asked.push_back(question);
    record(chosen, "ask(" + question.kind + ", \"" + question.title + "\")");
    return chosen;
}

// Distinct fake handles, never dereferenced here; the progress calls that take them do nothing
// with them.
PlatWindow platProgressOpen(PlatWindow, int) { return reinterpret_cast<PlatWindow>(st().nextWindow++); }
PlatWindow platWaiterOpen(PlatWindow, int) { return reinterpret_cast<PlatWindow>(st().nextWindow++); }
// A null text is kept as an empty entry, so the count of texts matches the count of calls.
void platProgressSetText(PlatWindow, const char* text, int) { st().progress.push_back(text ? text : ""); }
void platProgressStep(PlatWindow) {}
void platProgressClose(PlatWindow) {}
void platPumpMessages(int) {}
PlatWindow platMainWindow() { return nullptr; }
void platUpdateMainWindow() {}
void platShowMainWindow(int show, const char* productName) {
    record(0, std::string("showMainWindow(") + (show ? "1" : "0") + ", " + q(productName) + ")");
}
void platInvalidateMainWindow() {}
void platBroadcastSettingChange() { record(0, "broadcastSettingChange()"); }
void platDiagnostic(const char* text) { st().diagnostics.push_back(text ? text : ""); }
void platReport(const char* text) { st().reports.push_back(text ? text : ""); }
std::string platShownText(const std::string& text) { return text; }
void platFinishRun() {}

// ---- shell.h

int platShellFolder(ShellFolder folder, char* out, int size) {
    // Any folder other than programs or startup is answered with the desktop folder.
    const char* path = folder == FolderPrograms  ? recording::kProgramsFolder
                       : folder == FolderStartup ? recording::kStartupFolder
                                                 : recording::kDesktopFolder;
    // Fails while shell folders are failed or when the path and its terminator do not fit.
    if (st().failShellFolders || std::strlen(path) + 1 > static_cast<size_t>(size)) return -1;
    copyOut(out, size, path);
    return 0;
}

const char* platShortcutExtension() { return ".lnk"; }

// Refuses a null file or target, a directory (links to directories included), a read-only file and
// a missing parent. Otherwise it replaces the file with a shortcut node whose optional fields are
// "" when null.
int unloggedSaveShortcut(const char* file, const ShortcutSpec& shortcut) {
    std::string call = std::string("saveShortcut(") + q(file) + ", " + q(shortcut.target) + ", " +
                       q(shortcut.workDir) + ", " + q(shortcut.arguments) + ")";
    if (!file || !shortcut.target) return record(-1, call);
    std::string key = keyOf(file);
    Node* old = find(file);
    if ((old && (old->dir || old->readOnly)) || !parentIsDir(key)) return record(-1, call);
    recording::addFile(file, "shortcut");
    Node* n = find(file);
    n->isShortcut = true;
    n->shortcut = {shortcut.target, shortcut.workDir ? shortcut.workDir : "",
                   shortcut.arguments ? shortcut.arguments : "", shortcut.title ? shortcut.title : ""};
    return record(0, call);
}

int platProgramGroupChanged(const char* groupDir) {
    return record(0, std::string("programGroupChanged(") + q(groupDir) + ")");
}

// Anything not flagged as a directory counts, so a link to a file is a file.
int platIsFile(const char* path) {
    Node* n = path ? find(path) : nullptr;
    return n && !n->dir ? 1 : 0;
}

char platPathListSeparator() { return ';'; }

// Only recorded; nothing is opened, and only a null file fails.
int unloggedOpenFile(const char* file, const char* parameters, const char* directory) {
    return record(file ? 0 : -1,
                  std::string("openFile(") + q(file) + ", " + q(parameters) + ", " + q(directory) + ")");
}

// The exit code comes from addProgram, or 0 for any other file; it is left untouched when the
// program cannot start.
int unloggedRunAndWait(const char* program, const char* commandLine, int* exitCode) {
    Node* n = program ? find(program) : nullptr;
    std::string call = std::string("runAndWait(") + q(program) + ", " + q(commandLine) + ")";
    if (!n || n->dir || !n->startable) return record(-1, call);
    if (exitCode) *exitCode = n->exitCode;
    return record(0, call);
}

// Keeps the path with its stored case; each call finds the node again by it, so a library file
// deleted after loading has no entry points.
struct PlatLibrary {
    std::string path;
};

PlatLibrary* platLoadLibrary(const char* path) {
    Node* n = path ? find(path) : nullptr;
    std::string call = std::string("loadLibrary(") + q(path) + ")";
    if (!n || !n->isLibrary) {
        record(-1, call);
        return nullptr;
    }
    record(0, call);
    return new PlatLibrary{n->path};
}

// Returns 1 when the name is among the node's entry points (exact case) and 0 otherwise; nothing
// runs.
int unloggedCallEntryPoint(PlatLibrary* library, const char* name) {
    Node* n = library && name ? find(library->path) : nullptr;
    int found = n && std::find(n->entryPoints.begin(), n->entryPoints.end(), name) != n->entryPoints.end();
    return record(found, "callEntryPoint(" + (library ? library->path : std::string("null")) + ", " + q(name) + ")");
}

void platFreeLibrary(PlatLibrary* library) {
    if (!library) return;
    record(0, "freeLibrary(" + library->path + ")");
    delete library;
}

// The normalized path is appended even if it is there already.
int unloggedAddFont(const char* path) {
    std::string call = std::string("addFont(") + q(path) + ")";
    Node* n = path ? find(path) : nullptr;
    if (!n || n->dir) return record(-1, call);
    st().fonts.push_back(normal(path));
    return record(0, call);
}

int unloggedRemoveFont(const char* path) {
    std::string call = std::string("removeFont(") + q(path) + ")";
    if (!path) return record(-1, call);
    std::string key = keyOf(path);
    auto& fonts = st().fonts;
    // Removes only the first entry whose lower-cased path equals the key.
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
        if (lowerAsciiText(*it) == key) {
            fonts.erase(it);
            return record(0, call);
        }
    return record(-1, call);
}

// ---- net.h

int platNetStart(int* major, int* minor) {
    // major and minor are optional outputs, written only on success.
    if (!st().socketsThere) return record(-1, "netStart()");
    if (major) *major = st().socketsMajor;
    if (minor) *minor = st().socketsMinor;
    return record(0, "netStart()");
}

void platNetStop() { record(0, "netStop()"); }

// A null name is never known.
int platNetProtocolKnown(const char* name) {
    return record(name && !st().missingProtocols.count(name) ? 1 : 0, std::string("protocolKnown(") + q(name) + ")");
}

// Never fails; the protocol only appears in the recorded text.
PlatSocket platNetStreamSocket(int protocol) {
    PlatSocket s = st().nextSocket++;
    st().openSockets[s] = 0;
    record(0, "streamSocket(" + std::to_string(protocol) + ")");
    return s;
}

int platNetBindAnyAddress(PlatSocket socket, int port) {
    std::string call = "bind(" + std::to_string(port) + ")";
    auto it = st().openSockets.find(socket);
    // Fails for an unknown socket, a port marked taken, or a port any open socket holds.
    if (it == st().openSockets.end() || st().takenPorts.count(port)) return record(-1, call);
    for (const auto& kv : st().openSockets)
        if (kv.second == port) return record(-1, call);
    it->second = port;
    return record(0, call);
}

int platNetListen(PlatSocket socket, int backlog) {
    // The backlog only appears in the recorded text.
    return record(st().openSockets.count(socket) ? 0 : -1, "listen(" + std::to_string(backlog) + ")");
}

// An unknown handle is ignored but still recorded.
void platNetClose(PlatSocket socket) {
    st().openSockets.erase(socket);
    record(0, "closeSocket()");
}

// ---- what the install log sees, as the real platforms log it (files, shortcuts,
// programs, libraries and fonts are logged in logged.cpp)

std::string loggedPath(const char* path) { return path; }

int platRegSetString(RegRoot root, const char* key, const char* name, const char* value) {
    // Checked before the write so that a "key created" entry comes ahead of the value entry when
    // the write made the key.
    bool made = key && !regFind(regPath(root, key));
    int result = unloggedRegSetString(root, key, name, value);
    if (made && result == 0) logRegistryChange("key created", regRootName(root), key, nullptr, nullptr, 0);
    // The value entry is logged whether or not the write succeeded, with its result.
    logRegistryChange("value set", regRootName(root), key, name, value ? value : "", result);
    return result;
}

int platRegDeleteValue(RegRoot root, const char* key, const char* name) {
    int result = unloggedRegDeleteValue(root, key, name);
    // Logged only on success; the unnamed value is shown as "@".
    if (result == 0) logRegistryChange("value deleted", regRootName(root), key, name ? name : "@", nullptr, 0);
    return result;
}

int platRegCreateKey(RegRoot root, const char* key) {
    bool made = key && !regFind(regPath(root, key));
    int result = unloggedRegCreateKey(root, key);
    // Logged when the key was new or the call failed; an existing key is not logged again.
    if (made || result < 0) logRegistryChange("key created", regRootName(root), key, nullptr, nullptr, result);
    return result;
}

int platRegDeleteKey(RegRoot root, const char* key) {
    int result = unloggedRegDeleteKey(root, key);
    if (result == 0) logRegistryChange("key deleted", regRootName(root), key, nullptr, nullptr, 0);
    return result;
}

// ---- what the install record needs: files are recognised by their size and
// a hash of their content, which stands in for a modification time

int platStampOf(const char* path, PlatStamp* stamp) {
    *stamp = PlatStamp();
    // The stamp is already cleared when a null, empty or missing path returns -1.
    Node* n = path && *path ? find(path) : nullptr;
    if (!n) return -1;
    // A link is reported as a link even if it points at a directory.
    stamp->kind = n->link ? StampLink : n->dir ? StampDir : StampFile;
    if (stamp->kind == StampFile) {
        stamp->size = static_cast<long long>(n->data.size());
        // Stands in for a time: the masked hash is non-negative, and equal content gives equal
        // values within a run.
        stamp->time = static_cast<long long>(std::hash<std::string>()(n->data) & 0x7fffffffffffLL);
    }
    return 0;
}

int platTreeStampOf(PlatTreeDir* dir, const char* name, PlatStamp* stamp) {
    return platStampOf(childOf(dir, name).c_str(), stamp);
}

std::string platTreeEntryPath(PlatTreeDir* dir, const char* name) { return childOf(dir, name); }

// Without resolveLast the path is only normalized and need not exist. With it, a link is followed
// one step and the result must exist unless it is a drive root.
int platResolvePath(const char* path, int resolveLast, std::string& out) {
    if (!path || !*path) return -1;
    std::string p = normal(path);
    if (resolveLast) {
        Node* n = find(p);
        if (n && n->link) p = normal(n->target);
        if (p.size() > 3 && !find(p)) return -1;
    }
    out = p;
    return 0;
}

// The same lower-casing as node keys, so two spellings of one resolved path give one key.
std::string platPathKey(const std::string& resolved) { return lowerAsciiText(resolved); }

// Creates the fixed folder and its parents directly, without recording calls, so it always exists
// afterwards.
int platRecordFolder(std::string& out) {
    out = "C:\\ProgramData\\Maroveth\\Installs";
    for (const char* dir : {"C:\\ProgramData", "C:\\ProgramData\\Maroveth", "C:\\ProgramData\\Maroveth\\Installs"})
        if (!find(dir)) recording::addDir(dir);
    return 0;
}

void platAllowDefaultsWithoutPerson(int) {}

// Notices go into reports with a prefix naming their kind, and null texts appear as empty.
void platNotice(PlatNotice notice, const char* folder, const char* subject) {
    st().reports.push_back(std::string(notice == NoticeKept ? "notice kept " : "notice no record ") +
                           (folder ? folder : "") + ": " + (subject ? subject : ""));
}

// A link to a directory counts, since it carries the directory flag; a folder's read-only flag
// makes it unwritable.
int platDirWritable(const char* path) {
    Node* n = path ? find(path) : nullptr;
    return n && n->dir && !n->readOnly ? 1 : 0;
}
