// What a run makes, for the install record of its product: the entries it
// creates or writes, each with what recognises it later (its kind, size and
// modification time), and the resolved paths that name them. Paths given
// here are in Windows form, as in files.h; resolved paths are the host's
// own (posix: links, "." and ".." resolved; Windows: the full long path).
#pragma once
#include "files.h"
#include <string>
#include <vector>

enum PlatStampKind { StampMissing = 0, StampFile, StampDir, StampLink };
// What recognises an entry: a link or a directory by its kind, a file by its
// kind, size and modification time (the host's finest unit).
struct PlatStamp {
    int kind = StampMissing;
    long long size = 0;
    long long time = 0;
};
// The entry itself, never what a link leads to. 0, or -1 when it is not there
// (stamp->kind is then StampMissing).
int platStampOf(const char* path, PlatStamp* stamp);
// The same for the entry name of an open directory.
int platTreeStampOf(PlatTreeDir* dir, const char* name, PlatStamp* stamp);
// The resolved path of the entry name of an open directory (a walk opened at
// a resolved path gives resolved paths all the way down).
std::string platTreeEntryPath(PlatTreeDir* dir, const char* name);

// Resolves path: made absolute, "." and ".." taken away, links followed
// (with resolveLast 0 every part but the last, which may be a link or not be
// there yet). 0, or -1 when a part that must be there is not.
int platResolvePath(const char* path, int resolveLast, std::string& out);
// 1 when files can be made in the directory path.
int platDirWritable(const char* path);
// The form in which two resolved paths are compared: as they are (posix), or
// ignoring case (Windows).
std::string platPathKey(const std::string& resolved);
// The folder of the install records, beside the install state (posix: beside
// the registry file; Windows: the machine's application data), made when
// missing. 0, or -1.
int platRecordFolder(std::string& out);

// Noting what the run makes. While on, every file, folder, link or shortcut
// that the platform creates or writes is noted once, by its resolved path,
// with whether it was there before the run first touched it.
struct PlatNoted {
    std::string path;  // resolved
    bool existed;      // there before the run first wrote it
};
void platNoteCreations(int on);
// What was noted since noting began, in order; the list is emptied.
std::vector<PlatNoted> platTakeNoted();
// Inside the platform layer: notes path (Windows form or host form), which
// was there before the change when existed.
void platNoteChange(const char* path, bool existed);
// 1 when something is at path (a link counts), for platNoteChange's callers.
int platEntryThere(const char* path);
