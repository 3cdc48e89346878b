// The install record of a product: every file, folder, link and shortcut
// that its installs made, with what recognises each later (kind, size and
// modification time). An uninstall removes only what the record lists and
// what is still as recorded, so that nothing the person owns is lost.
//
// One plain-text file per product, in the platform's record folder (posix:
// beside the registry file, "installs/<product>.txt"; Windows: the machine's
// application data, "Maroveth\Installs\<product>.txt"). A first line
// starting with ";" names the product; then one line per entry:
//     file SIZE TIME PATH    (a file: its size and modification time)
//     dir 0 0 PATH           (a folder)
//     link 0 TIME PATH       (a symbolic link, junction or mount point)
// PATH is the resolved host path, the rest of the line. The file is replaced
// as a whole through a temporary file and a rename, and removed when nothing
// of the product is left.
#pragma once
#include "../platform/installed.h"
#include <map>
#include <string>
#include <vector>

struct RecordedEntry {
    int kind = StampMissing;
    long long size = 0;
    long long time = 0;
    std::string path;
};
struct InstallRecord {
    std::string product;
    std::map<std::string, RecordedEntry> entries;  // by platPathKey of the path
};

// The record's file name for a product: its name with the characters no file
// name can hold made "_". false when the product has no usable name.
bool recordFileName(const char* product, std::string& name);
// Reads the record of product: 1 read, 0 there is none, -1 it cannot be read
// (reported).
int loadInstallRecord(const char* product, InstallRecord& record);
// Writes the record (or removes its file when it lists nothing); 0, or -1
// (reported).
int saveInstallRecord(const InstallRecord& record);
// Adds what an installing run made: each noted entry that was not there
// before the run, and each noted entry the record lists already (written
// again), with their kind, size and time as they are now. Entries of the
// record that are gone are dropped. 0, or -1 (reported).
int recordInstall(const char* product, const std::vector<PlatNoted>& noted);
// Drops the entries that are gone; the file goes when none is left.
int pruneInstallRecord(const char* product);
// The record's entry for the resolved path when the entry there is still as
// recorded (same kind; a file also of the same size and time); else nullptr.
const RecordedEntry* recordedAsIs(const InstallRecord& record, const std::string& resolved, const PlatStamp& now);

// Tree deletions of an uninstall, bound by the record: in the tree root\sub
// (or root), only the entries that the record lists and that are still as
// recorded go, then the folders of the record that this leaves empty (the
// root too). *kept counts the entries left that the install did not make (or
// that changed since). Links are never entered. Returns -1 (reported) when a
// part of the tree could not be read.
int DeleteRecordedTree(const char* root, const char* sub, const InstallRecord& record, int* kept);
// The same for the plain files of root alone (DeleteAllFiles).
int DeleteRecordedFilesIn(const char* root, const InstallRecord& record, int* kept);
// Removes the entries of the record that lie directly in folder and end in
// extension (the shortcuts of a folder), when still as recorded; the number
// removed.
int DeleteRecordedIn(const char* folder, const char* extension, const InstallRecord& record);
