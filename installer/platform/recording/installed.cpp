// The recording platform: what the install record needs. Files are
// recognised by their size and a hash of their content, which stands in for
// a modification time.
#include "machine.h"
#include "../installed.h"
#include "../../base/text.h"
#include <functional>

using namespace machine;

int platStampOf(const char* path, PlatStamp* stamp) {
    *stamp = PlatStamp();
    Node* n = path && *path ? find(path) : nullptr;
    if (!n) return -1;
    stamp->kind = n->link ? StampLink : n->dir ? StampDir : StampFile;
    if (stamp->kind == StampFile) {
        stamp->size = static_cast<long long>(n->data.size());
        stamp->time = static_cast<long long>(std::hash<std::string>()(n->data) & 0x7fffffffffffLL);
    }
    return 0;
}

int platTreeStampOf(PlatTreeDir* dir, const char* name, PlatStamp* stamp) {
    return platStampOf(childOf(dir, name).c_str(), stamp);
}

std::string platTreeEntryPath(PlatTreeDir* dir, const char* name) { return childOf(dir, name); }

int platResolvePath(const char* path, int resolveLast, std::string& out) {
    if (!path || !*path) return -1;
    std::string p = normal(path);
    // part by part from the drive, each link followed (but the last part's
    // without resolveLast); every part but the last must be there
    std::vector<std::string> parts;
    for (size_t i = 3; i < p.size();) {
        size_t j = p.find('\\', i);
        if (j == std::string::npos) j = p.size();
        parts.push_back(p.substr(i, j - i));
        i = j + 1;
    }
    std::string at = p.substr(0, 3);
    for (size_t i = 0; i < parts.size(); i++) {
        bool last = i + 1 == parts.size();
        at = normal(at + "\\" + parts[i]);
        Node* n = find(at);
        for (int hops = 0; n && n->link && (!last || resolveLast) && hops < 40; hops++) {
            at = normal(n->target);
            n = find(at);
        }
        if (!n && (!last || resolveLast)) return -1;
        if (n && !last && !n->dir) return -1;
    }
    out = at;
    return 0;
}

std::string platPathKey(const std::string& resolved) { return lowerAsciiText(resolved); }

int platRecordFolder(std::string& out) {
    out = "C:\\ProgramData\\Maroveth\\Installs";
    for (const char* dir : {"C:\\ProgramData", "C:\\ProgramData\\Maroveth", "C:\\ProgramData\\Maroveth\\Installs"})
        if (!find(dir)) recording::addDir(dir);
    return 0;
}

int platDirWritable(const char* path) {
    Node* n = path ? find(path) : nullptr;
    return n && n->dir && !n->readOnly ? 1 : 0;
}
