// The recording platform's machine in memory, shared by the files that
// implement each service: its state, the paths of its file system and of its
// registry, and the record of the calls made.
#pragma once
#include "../../base/question.h"
#include "../files.h"
#include "../net.h"
#include "../registry.h"
#include "recording.h"
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>


namespace machine {
struct Node {
    std::string path;  // as created, case kept
    bool dir = false;
    bool link = false;
    bool linkToDir = false;
    std::string target;
    std::string data;
    bool readOnly = false;
    // what the shell sees in the file
    bool isShortcut = false;
    recording::RecordedShortcut shortcut;
    bool isLibrary = false;
    std::vector<std::string> entryPoints;
    int exitCode = 0;
    bool startable = true;
};

struct RegKeyData {
    std::string path;
    std::map<std::string, std::pair<std::string, std::string>> values;  // lower name -> {name, value}
};

struct Scripted {
    std::string choice;
    std::vector<std::string> fields;
    std::string text;
};

struct State {
    std::map<std::string, Node> nodes;  // key: lower-case full path
    std::set<std::string> failWriteKeys, failOpenKeys;
    std::set<std::string> heldLocks;  // lock files another installer holds, or this one
    bool installStateHeld = false;    // another installer's run claimed the install state
    std::vector<std::string> fixedDrives{"c:", "d:"};
    std::string currentDir = "C:\\setup";
    std::map<std::string, RegKeyData> registry;  // key: lower-case "ROOT\\path"
    bool failRegistry = false;
    std::map<std::string, std::string> env;
    unsigned language = 0x0409;
    std::vector<Scripted> answers;
    std::vector<Question> asked;
    std::vector<std::string> calls, progress, diagnostics, reports;
    bool restart = false;
    unsigned tempCounter = 0;
    intptr_t nextWindow = 1;
    bool failShellFolders = false;
    std::vector<std::string> fonts;  // full paths as added
    bool socketsThere = true;
    int socketsMajor = 1, socketsMinor = 1;
    std::set<std::string> missingProtocols;
    std::set<int> takenPorts;
    std::map<PlatSocket, int> openSockets;  // open sockets and their bound port (0: none)
    PlatSocket nextSocket = 100;
    std::string failure;  // platFailureText
    bool leftByDesign = false;  // platLeftByDesign
    std::set<PlatFile*> openFiles;
};

// The machine, made (and reset) when first used.
State& st();
// Nodes erased (or all of them, by reset): an open file's node may be gone.
extern unsigned long erasures;

// ---- the file system
// The full path in Windows form: drive, backslashes, "." and ".." resolved.
std::string normal(const std::string& path);
// The key of a node: its full path in lower case.
std::string keyOf(const std::string& path);
std::string parentKey(const std::string& key);
Node* find(const std::string& path);
bool parentIsDir(const std::string& key);
// Erases a node; the files open on it read on to their end (files.cpp).
void eraseNode(const std::string& key);
void detachOpenFiles(const std::string& key);
// The path of the entry name of an open tree-walk folder (files.cpp).
std::string childOf(const PlatTreeDir* dir, const std::string& name);

// ---- the registry
// "HKEY_...\\key", without a trailing backslash.
std::string regPath(RegRoot root, const char* key);
RegKeyData* regFind(const std::string& path);
// Makes the key and the keys above it.
RegKeyData& regCreate(const std::string& path);
// The key of a value name ("@" for the default value).
std::string valueKey(const char* name);

// ---- records
// Records the call with its result, and returns the result.
int record(int result, const std::string& call);
// A text argument as a call record shows it.
std::string q(const char* s);
void copyOut(char* out, int size, const std::string& s);
}  // namespace machine
