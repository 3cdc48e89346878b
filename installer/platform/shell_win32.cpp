// The shell on Windows: special folders, shell links, ShellExecute, process
// creation, libraries and font resources.
#include "shell.h"
#include "unlogged.h"
#include "../base/log.h"
#include "ui_win32.h"
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <cstdint>
#include <cstring>
#include <string>

// Each folder maps to a CSIDL constant, and any value other than FolderPrograms or FolderStartup
// gets the desktop directory. The folder is resolved first to an item list and then to a path. The
// item list is freed before the result is checked, so no early return leaks it.
int platShellFolder(ShellFolder folder, char* out, int size) {
    int csidl = folder == FolderPrograms ? CSIDL_PROGRAMS : folder == FolderStartup ? CSIDL_STARTUP
                                                                                   : CSIDL_DESKTOPDIRECTORY;
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(mainWindow, csidl, &items)) || !items) return -1;
    char path[MAX_PATH];
    // The path buffer holds MAX_PATH characters. Its result is checked only after the item list is
    // freed.
    BOOL ok = SHGetPathFromIDListA(items, path);
    CoTaskMemFree(items);
    size_t n = std::strlen(path);
    // The buffer must fit the terminator as well. A 40-character path needs a size of at least 41,
    // or -1 is returned and nothing is copied.
    if (!ok || n + 1 > static_cast<size_t>(size)) return -1;
    std::memcpy(out, path, n + 1);
    return 0;
}

const char* platShortcutExtension() { return ".lnk"; }

// The title is not read here and may be null. The posix version refuses a null title.
int unloggedSaveShortcut(const char* file, const Shortcut& shortcut) {
    if (!file || !shortcut.target) return -1;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return -1;
    // exactly three settings: no description, icon, show command or hot key
    link->SetPath(shortcut.target);
    // A null working directory or null arguments become empty strings, so the link always gets
    // both values set.
    link->SetWorkingDirectory(shortcut.workDir ? shortcut.workDir : "");
    link->SetArguments(shortcut.arguments ? shortcut.arguments : "");
    IPersistFile* persist = nullptr;
    int result = -1;
    // Writing the link to disk goes through its IPersistFile interface. A failure here leaves the
    // result at -1.
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        WCHAR wide[MAX_PATH];
        // The name is converted from the ANSI code page to UTF-16 within MAX_PATH characters,
        // terminator included. A name that fails to convert gives -1.
        if (MultiByteToWideChar(CP_ACP, 0, file, -1, wide, MAX_PATH) > 0 && SUCCEEDED(persist->Save(wide, TRUE)))
            result = 0;
        persist->Release();
    }
    link->Release();
    return result;
}

int platProgramGroupChanged(const char*) { return 0; }  // the shell follows its folders itself

// Any existing non-directory counts, whether or not it is a program. This differs from posix,
// which also requires execute permission.
int platIsFile(const char* path) {
    if (!path) return 0;
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int platSearchesProgramsHere() { return 1; }

char platPathListSeparator() { return ';'; }

int unloggedOpenFile(const char* file, const char* parameters, const char* directory) {
    if (!file) return -1;
    HINSTANCE result = ShellExecuteA(nullptr, "open", file, parameters, directory, SW_SHOWDEFAULT);
    // ShellExecuteA reports success with a value greater than 32. Any smaller value is one of its
    // error codes.
    return reinterpret_cast<INT_PTR>(result) > 32 ? 0 : -1;
}

int unloggedRunAndWait(const char* program, const char* commandLine, int* exitCode) {
    if (!program) return -1;
    // the command line is the script's text alone: nothing of the program's name is put before it
    std::string line = commandLine ? commandLine : "";
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    // The program is passed as the application name, so it is not searched for. No handles are
    // inherited and the environment and directory are those of setup.
    if (!CreateProcessA(program, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    // Blocks until the program ends. Only then is its exit code read.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (exitCode) *exitCode = static_cast<int>(code);
    return 0;
}

struct PlatLibrary {
    HMODULE module;
};

PlatLibrary* platLoadLibrary(const char* path) {
    if (!path) return nullptr;
    HMODULE module = LoadLibraryA(path);
    // as old Windows answered, a value below 32 is an error
    if (reinterpret_cast<uintptr_t>(module) < 32) return nullptr;
    return new PlatLibrary{module};
}

int unloggedCallEntryPoint(PlatLibrary* library, const char* name) {
    if (!library || !name) return 0;
    FARPROC symbol = GetProcAddress(library->module, name);
    if (!symbol) return 0;
    typedef HRESULT(WINAPI * EntryPoint)();
    // The entry point is cast through void* to the function type. Its HRESULT is discarded.
    reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(symbol))();
    return 1;
}

void platFreeLibrary(PlatLibrary* library) {
    if (!library) return;
    FreeLibrary(library->module);
    delete library;
}

// AddFontResourceA returns the number of fonts added, so 0 means failure.
int unloggedAddFont(const char* path) { return path && AddFontResourceA(path) > 0 ? 0 : -1; }

int unloggedRemoveFont(const char* path) { return path && RemoveFontResourceA(path) ? 0 : -1; }
