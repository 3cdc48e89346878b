// What the install log sees of the platform: every file and folder written
// or removed, every shortcut, program, library and font. Logged here, around
// each platform's own work, so that nothing a run changes escapes the log and
// every platform words it the same way. Paths are taken before the change:
// a removed file's host path cannot be found afterwards.
#include "unlogged.h"
#include "installed.h"
#include "../base/log.h"
#include <unordered_set>

// Gives the path as the log words it, or "(none)" for a null path; when logging is off it returns
// an empty string without looking the path up, so callers can take it before every change at
// little cost.
static std::string shown(const char* path) {
    if (!logEnabled()) return std::string();
    return path ? loggedPath(path) : std::string("(none)");
}

// Unlike shown, this does not check whether logging is on, and a null path gives an empty string.
std::string platShownPath(const char* path) { return path ? loggedPath(path) : std::string(); }

// ---- what the run makes, for the install record

namespace {
// Noting state: noted keeps the order of first changes, and notedKeys holds each path's
// platPathKey form, so a path changed twice (opened, then copied over) keeps only its first entry.
bool noting = false;
std::vector<PlatNoted> noted;
std::unordered_set<std::string> notedKeys;
// Only modes beginning with 'w' or 'a' count as writing; a null mode, "r" or "r+" does not.
bool writes(const char* mode) { return mode && (mode[0] == 'w' || mode[0] == 'a'); }
}  // namespace

// Any nonzero value turns noting on; turning it off keeps what was already noted.
void platNoteCreations(int on) { noting = on != 0; }

// After the swap, noted is empty; the keys are cleared too, so a path taken once can be noted
// again later.
std::vector<PlatNoted> platTakeNoted() {
    std::vector<PlatNoted> out;
    out.swap(noted);
    notedKeys.clear();
    return out;
}

// A link counts even when its target is missing, since platStampOf stamps the entry itself; a null
// path gives 0.
int platEntryThere(const char* path) {
    PlatStamp stamp;
    return path && platStampOf(path, &stamp) == 0 ? 1 : 0;
}

void platNoteChange(const char* path, bool existed) {
    if (!noting || !path) return;
    std::string resolved;
    // With resolveLast 0, a link is noted as itself, not as its target, and a last part that does
    // not exist yet still resolves; when a folder above it is missing, nothing is noted.
    if (platResolvePath(path, 0, resolved) != 0) return;
    // the first change tells whether the entry was there before the run
    if (notedKeys.insert(platPathKey(resolved)).second) noted.push_back({resolved, existed});
}

PlatFile* platFileOpen(const char* path, const char* mode) {
    // Taken before the open, because opening with "w" creates the file. The lookup is skipped when
    // noting is off.
    bool existed = noting && writes(mode) && platEntryThere(path);
    PlatFile* file = unloggedFileOpen(path, mode);
    if (file && writes(mode)) platNoteChange(path, existed);
    // Opens for reading are neither noted nor logged.
    if (logEnabled() && path && mode && (mode[0] == 'w' || mode[0] == 'a'))
        logChange(mode[0] == 'w' ? "file opened for writing" : "file opened for appending", shown(path).c_str(),
                  nullptr, file ? 0 : -1, platFailureText());
    return file;
}

int platCreateTempFile(const char* dir, const char* prefix, char* out, int size) {
    int result = unloggedCreateTempFile(dir, prefix, out, size);
    // On success, out holds the new file's name, so that is what is noted and logged; on failure,
    // the directory is logged instead.
    if (result == 0) platNoteChange(out, false);
    if (logEnabled()) logChange("temporary file created", shown(result == 0 ? out : dir).c_str(), nullptr, result);
    return result;
}

int platCreateDir(const char* path) {
    int result = unloggedCreateDir(path);
    // Only a result of 0 is noted, and a result of 1 is not logged.
    if (result == 0) platNoteChange(path, false);
    if (result != 1) logChange("folder created", shown(path).c_str(), nullptr, result, platFailureText());
    return result;
}

int platDeleteFile(const char* path) {
    // Removals are logged but never noted, so they do not enter the install record.
    std::string before = shown(path);
    int result = unloggedDeleteFile(path);
    logChange("file deleted", before.c_str(), nullptr, result, platFailureText());
    return result;
}

int platRemoveDir(const char* path) {
    std::string before = shown(path);
    int result = unloggedRemoveDir(path);
    logChange("folder removed", before.c_str(), nullptr, result, platFailureText());
    return result;
}

int platRemoveLink(const char* path) {
    std::string before = shown(path);
    int result = unloggedRemoveLink(path);
    logChange("link removed", before.c_str(), nullptr, result, platFailureText());
    return result;
}

int platCopyFile(const char* from, const char* to) {
    std::string source = shown(from), target = shown(to);
    // Checked before the copy, which may replace an entry already at the target.
    bool existed = noting && platEntryThere(to);
    int result = unloggedCopyFile(from, to);
    if (result == 0) platNoteChange(to, existed);
    logChange("file copied", source.c_str(), target.c_str(), result, platFailureText());
    return result;
}

int platMoveFile(const char* from, const char* to) {
    std::string source = shown(from), target = shown(to);
    bool existed = noting && platEntryThere(to);
    int result = unloggedMoveFile(from, to);
    if (result == 0) platNoteChange(to, existed);
    logChange("file moved", source.c_str(), target.c_str(), result, platFailureText());
    return result;
}

int platSaveShortcut(const char* file, const Shortcut& shortcut) {
    bool existed = noting && platEntryThere(file);
    int result = unloggedSaveShortcut(file, shortcut);
    if (result == 0) platNoteChange(file, existed);
    if (logEnabled()) {
        // Each path is quoted as the log shows it; a null path is quoted as null.
        auto path = [](const char* p) { return p ? logQuoted(shown(p).c_str()) : logQuoted(nullptr); };
        logLine("shortcut written: %s (target %s, folder %s, arguments %s)%s", shown(file).c_str(),
                path(shortcut.target).c_str(), path(shortcut.workDir).c_str(), logQuoted(shortcut.arguments).c_str(),
                result < 0 ? ": failed" : "");
    }
    return result;
}

int platOpenFile(const char* file, const char* parameters, const char* directory) {
    int result = unloggedOpenFile(file, parameters, directory);
    if (logEnabled())
        logLine("started without waiting: %s with %s in %s%s", logQuoted(file).c_str(), logQuoted(parameters).c_str(),
                logQuoted(directory).c_str(), result < 0 ? ": failed" : "");
    return result;
}

int platRunAndWait(const char* program, const char* commandLine, int* exitCode) {
    int code = 0;
    // The code goes to a local first, so *exitCode is left untouched when the program cannot be
    // started.
    int result = unloggedRunAndWait(program, commandLine, &code);
    if (result == 0 && exitCode) *exitCode = code;
    if (logEnabled()) {
        std::string end = result < 0 ? std::string(": cannot be started") : ": exit code " + std::to_string(code);
        logLine("run and waited for: %s with %s%s", logQuoted(program).c_str(), logQuoted(commandLine).c_str(),
                end.c_str());
    }
    return result;
}

int platCallEntryPoint(PlatLibrary* library, const char* name) {
    // A nonzero result means the entry point was found and called.
    int called = unloggedCallEntryPoint(library, name);
    logLine("library entry point %s: %s", name ? name : "(none)", called ? "called" : "not there");
    return called;
}

int platAddFont(const char* path) {
    int result = unloggedAddFont(path);
    logChange("font added", path, nullptr, result);
    return result;
}

int platRemoveFont(const char* path) {
    int result = unloggedRemoveFont(path);
    logChange("font removed", path, nullptr, result);
    return result;
}
