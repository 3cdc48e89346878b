// The process and the machine on Windows: program path, working directory,
// environment, the user's language, system directories, restart.
#include "system.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>

// GetModuleFileNameA returns the number of characters it wrote, or the full buffer size when the
// path was cut short. A result of 0, or one equal to size, therefore means failure or truncation,
// and gives -1.
int platProgramPath(char* out, int size) {
    DWORD n = GetModuleFileNameA(nullptr, out, static_cast<DWORD>(size));
    return (n == 0 || n >= static_cast<DWORD>(size)) ? -1 : 0;
}

int platSetCurrentDir(const char* dir) {
    return SetCurrentDirectoryA(dir) ? 0 : -1;
}

int platGetCurrentDir(char* out, int size) {
    DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(size), out);
    // GetCurrentDirectoryA returns the length without the terminator when the path fits, and the
    // size it needs when the buffer is too small. So any result of at least size means out does
    // not hold the directory.
    return (n == 0 || n >= static_cast<DWORD>(size)) ? -1 : 0;
}

const char* platEnv(const char* name) { return std::getenv(name); }

void platSystemDir(char* out, int size) {
    // When the call fails, out becomes an empty string, so callers always get a string back.
    if (!GetSystemDirectoryA(out, static_cast<UINT>(size))) out[0] = 0;
}

void platWindowsDir(char* out, int size) {
    if (!GetWindowsDirectoryA(out, static_cast<UINT>(size))) out[0] = 0;
}

void platTempDir(char* out, int size) {
    if (!GetTempPathA(static_cast<DWORD>(size), out)) out[0] = 0;
}

unsigned platUserLanguage() {
    // A Windows LANGID: the primary language is in its low 10 bits, which terminalTextsFor masks
    // out.
    return GetUserDefaultLangID();
}

void platRequestRestart() {
    // This can only reboot when the process has the shutdown privilege enabled
    // (platEnableShutdownPrivilege). Its result is not checked.
    ExitWindowsEx(EWX_REBOOT, 0);
}

// Enables or disables one privilege of a token; 1 when adjusted, 0 otherwise.
static int EnableShutdownPrivilege(HANDLE token, const char* name, int enable) {
    LUID luid;
    if (!LookupPrivilegeValueA(nullptr, name, &luid)) {
        std::printf("LookupPrivilegeValue error: %u\n", static_cast<unsigned>(GetLastError()));
        return 0;
    }
    TOKEN_PRIVILEGES privileges;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Luid = luid;
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    // AdjustTokenPrivileges can return success without assigning the privilege
    // (ERROR_NOT_ALL_ASSIGNED). The last error is therefore the real result, and it is cleared
    // first so that an older error is not read as a failure.
    SetLastError(0);
    AdjustTokenPrivileges(token, FALSE, &privileges, sizeof privileges, nullptr, nullptr);
    DWORD error = GetLastError();
    if (error != 0) {
        std::printf("AdjustTokenPrivileges failed: %u\n", static_cast<unsigned>(error));
        return 0;
    }
    return 1;
}

int platEnableShutdownPrivilege() {
    HANDLE token;
    // The token is opened only with the right to adjust privileges. If it cannot be opened, the
    // result is 0.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) return 0;
    int result = EnableShutdownPrivilege(token, "SeShutdownPrivilege", 1);
    // The token is closed whether or not the privilege was enabled.
    CloseHandle(token);
    return result;
}
