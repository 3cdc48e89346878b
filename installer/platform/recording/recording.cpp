// The recording platform: every service of the platform layer, in memory.
// This file holds the machine (machine.h) and what tests do to it and read
// from it (recording.h); each service lives in its own file.
#include "recording.h"
#include "machine.h"
#include "../../base/text.h"
#include <algorithm>
#include <cctype>

namespace machine {
namespace {
State* state = nullptr;
}  // namespace
unsigned long erasures = 0;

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
        drive = st().currentDir.substr(0, 2);
        if (p.empty() || p[0] != '\\') p = st().currentDir.substr(2) + "\\" + p;
    }
    std::vector<std::string> parts;
    size_t i = 0;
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

std::string keyOf(const std::string& path) { return lowerAsciiText(normal(path)); }

void eraseNode(const std::string& key) {
    detachOpenFiles(key);
    st().nodes.erase(key);
    erasures++;
}

std::string parentKey(const std::string& key) {
    size_t cut = key.rfind('\\');
    if (cut == std::string::npos || cut <= 2) return key.substr(0, 2) + "\\";
    return key.substr(0, cut);
}

Node* find(const std::string& path) {
    auto it = st().nodes.find(keyOf(path));
    return it == st().nodes.end() ? nullptr : &it->second;
}

bool parentIsDir(const std::string& key) {
    auto it = st().nodes.find(parentKey(key));
    return it != st().nodes.end() && it->second.dir && !it->second.link;
}

int record(int result, const std::string& call) {
    st().calls.push_back(call + " = " + std::to_string(result));
    st().leftByDesign = false;
    return result;
}

std::string q(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }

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
    for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
        std::string parent = path.substr(0, at);
        if (!regFind(parent)) st().registry[lowerAsciiText(parent)].path = parent;
    }
    RegKeyData& k = st().registry[lowerAsciiText(path)];
    if (k.path.empty()) k.path = path;
    return k;
}

std::string valueKey(const char* name) { return name ? lowerAsciiText(name) : std::string("@"); }
}  // namespace machine

using namespace machine;

namespace recording {

const char* const kProgramsFolder = "C:\\Users\\user\\Start Menu\\Programs";
const char* const kStartupFolder = "C:\\Users\\user\\Start Menu\\Programs\\Startup";
const char* const kDesktopFolder = "C:\\Users\\user\\Desktop";

void reset() {
    if (!state) state = new State;
    *state = State();
    erasures++;
    for (const char* d : {"C:\\", "D:\\", "C:\\setup", kProgramsFolder, kStartupFolder, kDesktopFolder}) addDir(d);
    regCreate("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion")
        .values["programfilesdir"] = {"ProgramFilesDir", "C:\\Program Files"};
    regCreate("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
}

void addDir(const std::string& path) {
    std::string full = normal(path);
    std::string key = lowerAsciiText(full);
    if (key.size() > 3) addDir(parentKey(full));
    Node& n = st().nodes[key];
    n.path = full;
    n.dir = true;
}

void addFile(const std::string& path, const std::string& data, bool readOnly) {
    std::string full = normal(path);
    addDir(parentKey(full));
    Node& n = st().nodes[lowerAsciiText(full)];
    n = Node();
    n.path = full;
    n.data = data;
    n.readOnly = readOnly;
}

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
void holdLock(const std::string& path) { st().heldLocks.insert(keyOf(path + ".lock")); }
void setFixedDrives(const std::vector<std::string>& roots) { st().fixedDrives = roots; }

std::string registryValue(RegRoot root, const std::string& key, const char* name) {
    RegKeyData* k = regFind(regPath(root, key.c_str()));
    if (!k) return "<absent>";
    auto it = k->values.find(valueKey(name));
    return it == k->values.end() ? "<absent>" : it->second.second;
}

bool registryKeyExists(RegRoot root, const std::string& key) { return regFind(regPath(root, key.c_str())) != nullptr; }
void failRegistryWrites(bool fail) { st().failRegistry = fail; }
void holdInstallState() { st().installStateHeld = true; }

void setEnv(const std::string& name, const std::string& value) { st().env[name] = value; }
void setUserLanguage(unsigned languageId) { st().language = languageId; }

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

bool shortcut(const std::string& path, RecordedShortcut& out) {
    Node* n = find(path);
    if (!n || !n->isShortcut) return false;
    out = n->shortcut;
    return true;
}

void addLibrary(const std::string& path, const std::vector<std::string>& entryPoints) {
    addFile(path, "MZ library");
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

void setSockets(bool available, int major, int minor) {
    st().socketsThere = available;
    st().socketsMajor = major;
    st().socketsMinor = minor;
}
void removeProtocol(const std::string& name) { st().missingProtocols.insert(name); }
void takePort(int port) { st().takenPorts.insert(port); }

}  // namespace recording
