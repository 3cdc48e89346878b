// Shortcuts and program groups: the Programs folder of the Start menu and
// the groups below it, the desktop and the Startup folder.
#pragma once
#include "../base/window.h"
#include "../fileops/record.h"
#include <string>

enum LinkFolder { LinkInProgramGroup, LinkOnDesktop, LinkAtStartup };

// One shortcut to make: folder\title (in the program group for
// LinkInProgramGroup) starting baseDir\file in workDir with arguments.
struct LinkRequest {
    LinkFolder folder;
    const char* baseDir;    // the target's directory (DSTDIR, or SRCDIR for a link to the source)
    const char* file;       // the target's name in baseDir
    const char* title;      // the shortcut's name
    const char* workDir;    // DSTDIR
    const char* arguments;  // LINKARG
    const char* group;      // PROGRAMGROUP, for a link in the program group
};

enum LinkAttempt {
    LinkNotAttempted,  // file, baseDir or title absent: nothing done
    LinkMade,
    LinkNotMade,       // attempted: no group, no folder, or the file could not be saved
    LinkRefused,       // a title or group that leads out of its folder (nameBelowAccepted): nothing done
    LinkMadeMenuBehind,  // made, but the desktop menu of its group could not follow (reported)
};

// Shows CREATELINK_MSG with the title, then makes the shortcut. Nothing is
// shown to the person installing when it cannot be made.
LinkAttempt CreateLink(PlatWindow progress, const LinkRequest& request);
// Shows CREATEPGMGROUP_MSG with the group and creates Programs\group (one
// directory) when group is given; a group that is there already is no error.
// -1 (reported, nothing made) for a group that leads out of Programs, and
// -1 (reported) when the desktop menu of the group could not follow it.
int MkPgmGroup(PlatWindow progress, const char* group);
// The path of the Programs folder; -1 when the shell gives none.
int GetPgmGroup(std::string& path);
// Removes the tree Programs\group, walked from Programs part by part without
// going through a link (a link as the group itself is removed as a link).
// A group that is absent or empty removes nothing; one that names anything
// but a folder below Programs (a drive, a root, "." or "..") is refused
// (-1): it would remove the whole Programs folder or more. -1 also when a
// part of the group was left, or a link on the way kept it from being
// reached (reported).
// With bound (an uninstall), only what the record lists and is still as
// recorded goes; *kept then counts what stays, in the folder *path.
int DelPgmGroup(const char* group, const InstallRecord* bound = nullptr, int* kept = nullptr,
                std::string* path = nullptr);
// Deletes the shortcut title of the desktop or the Startup folder; a missing
// one is no error. -1 (reported, nothing deleted) for a title that leads out
// of its folder.
// With bound (an uninstall), the shortcuts of the record in that folder go
// instead, when still as recorded, whatever their titles (made under another
// language); one the record does not list stays.
int DestroyLink(LinkFolder folder, const char* title, const InstallRecord* bound = nullptr);
