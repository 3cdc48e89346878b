// The recording platform: the process and the machine (system.h).
#include "machine.h"
#include "../system.h"

using namespace machine;

int platProgramPath(char* out, int size) {
    // A fixed path, not recorded, and 0 is returned without checking size.
    copyOut(out, size, "C:\\setup\\setup.exe");
    return 0;
}

int platSetCurrentDir(const char* dir) {
    Node* n = dir ? find(dir) : nullptr;
    // Only an existing directory that is not a link is accepted; on failure the current directory
    // stays.
    if (!n || !n->dir || n->link) return record(-1, std::string("setCurrentDir(") + q(dir) + ")");
    st().currentDir = normal(dir);
    // normal("C:\") has three characters and becomes "C:", so the root is kept in drive form.
    if (st().currentDir.size() == 3) st().currentDir.pop_back();  // "C:" for the root
    return record(0, std::string("setCurrentDir(") + q(dir) + ")");
}

int platGetCurrentDir(char* out, int size) {
    // A two-character drive gets its backslash back: "C:" reads as "C:\". -1 unless size leaves
    // room for the terminator.
    std::string dir = st().currentDir.size() == 2 ? st().currentDir + "\\" : st().currentDir;
    if (dir.size() >= static_cast<size_t>(size)) return -1;
    copyOut(out, size, dir);
    return 0;
}

const char* platEnv(const char* name) {
    auto it = st().env.find(name ? name : "");
    return it == st().env.end() ? nullptr : it->second.c_str();
}

void platSystemDir(char* out, int size) { copyOut(out, size, "C:\\WINDOWS\\system32"); }
void platWindowsDir(char* out, int size) { copyOut(out, size, "C:\\WINDOWS"); }
void platTempDir(char* out, int size) { copyOut(out, size, "C:\\TEMP\\"); }
unsigned platUserLanguage() { return st().language; }
void platProgramFilesNeeded(const char*) {}  // as on Windows, it is there
int platEnableShutdownPrivilege() { return 1; }
void platRequestRestart() {
    // Sets the flag that restartRequested reports.
    st().restart = true;
    record(0, "requestRestart()");
}
