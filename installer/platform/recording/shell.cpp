// The recording platform: special folders, shortcuts, programs, libraries and fonts.
#include "machine.h"
#include "../shell.h"
#include "../unlogged.h"
#include "../../base/text.h"
#include <algorithm>
#include <cstring>

using namespace machine;

int platShellFolder(ShellFolder folder, char* out, int size) {
    // Any folder other than programs and startup gives the desktop.
    const char* path = folder == FolderPrograms  ? recording::kProgramsFolder
                       : folder == FolderStartup ? recording::kStartupFolder
                                                 : recording::kDesktopFolder;
    // Fails under failShellFolders or when the path and its terminator exceed size.
    if (st().failShellFolders || std::strlen(path) + 1 > static_cast<size_t>(size)) return -1;
    copyOut(out, size, path);
    return 0;
}

const char* platShortcutExtension() { return ".lnk"; }

// Null file or target fails. An existing directory or read-only file, or a parent that is not a
// directory, is refused. Otherwise addFile writes the content "shortcut", replacing any file, and
// the node is marked so that recording::shortcut can read the fields back, with missing optional
// fields stored as "".
int unloggedSaveShortcut(const char* file, const Shortcut& shortcut) {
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
    // Always succeeds; it is only recorded.
    return record(0, std::string("programGroupChanged(") + q(groupDir) + ")");
}

int platIsFile(const char* path) {
    // Not recorded; null and directories give 0.
    Node* n = path ? find(path) : nullptr;
    return n && !n->dir ? 1 : 0;
}

int platSearchesProgramsHere() { return 1; }  // as Windows does

char platPathListSeparator() { return ';'; }

int unloggedOpenFile(const char* file, const char* parameters, const char* directory) {
    // Only a null file fails; nothing is opened.
    return record(file ? 0 : -1,
                  std::string("openFile(") + q(file) + ", " + q(parameters) + ", " + q(directory) + ")");
}

int unloggedRunAndWait(const char* program, const char* commandLine, int* exitCode) {
    Node* n = program ? find(program) : nullptr;
    std::string call = std::string("runAndWait(") + q(program) + ", " + q(commandLine) + ")";
    // Fails for a missing file, a directory, or a program added with startable false; the exit
    // code is written only on success and only when a pointer is given.
    if (!n || n->dir || !n->startable) return record(-1, call);
    if (exitCode) *exitCode = n->exitCode;
    return record(0, call);
}

// The handle keeps only the path, so entry points are looked up in the node again at each call.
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
    // The caller owns the handle and must pass it to platFreeLibrary, which deletes it.
    return new PlatLibrary{n->path};
}

int unloggedCallEntryPoint(PlatLibrary* library, const char* name) {
    Node* n = library && name ? find(library->path) : nullptr;
    // 1 when the name is listed, compared exactly and with case, otherwise 0, including for a null
    // library or name; nothing is run.
    int found = n && std::find(n->entryPoints.begin(), n->entryPoints.end(), name) != n->entryPoints.end();
    return record(found, "callEntryPoint(" + (library ? library->path : std::string("null")) + ", " + q(name) + ")");
}

void platFreeLibrary(PlatLibrary* library) {
    // Null is accepted and not recorded.
    if (!library) return;
    record(0, "freeLibrary(" + library->path + ")");
    delete library;
}

int unloggedAddFont(const char* path) {
    std::string call = std::string("addFont(") + q(path) + ")";
    Node* n = path ? find(path) : nullptr;
    if (!n || n->dir) return record(-1, call);
    // The path must name an existing file that is not a directory; adding the same font twice puts
    // it in the list twice.
    st().fonts.push_back(normal(path));
    return record(0, call);
}

int unloggedRemoveFont(const char* path) {
    std::string call = std::string("removeFont(") + q(path) + ")";
    if (!path) return record(-1, call);
    std::string key = keyOf(path);
    auto& fonts = st().fonts;
    // Removes the first entry whose lowercased text equals keyOf(path), only one per call, so a
    // font added twice needs two removals.
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
        if (lowerAsciiText(*it) == key) {
            fonts.erase(it);
            return record(0, call);
        }
    return record(-1, call);
}
