// The cases of the platform contract. Each works only inside its place's
// scratch folder, and reads back through the platform layer itself, so the
// same lines judge the recording platform and the real ones.
#include "platform_contract.h"
#include "platform/files.h"
#include "platform/installed.h"
#include "platform/registry.h"
#include "registry_cases.h"
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Every path a case uses is built here below the place's scratch root with a backslash, so each
// case stays inside that folder.
std::string at(ContractPlace& place, const std::string& relative) { return place.root() + "\\" + relative; }

void write(const std::string& path, const std::string& data) {
    // "wb" empties an existing file. ASSERT_NE inside a void helper returns only from the helper,
    // so the calling case carries on after a failed open.
    PlatFile* f = platFileOpen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f) << path;
    EXPECT_EQ(0, platFileWrite(f, data.data(), data.size()));
    EXPECT_EQ(0, platFileClose(f));
}

// The whole content, or "<none>" when the file cannot be opened.
std::string read(const std::string& path) {
    // Reads in 256-byte blocks until platFileRead returns 0, appending exactly the bytes each call
    // reports.
    PlatFile* f = platFileOpen(path.c_str(), "rb");
    if (!f) return "<none>";
    std::string data;
    char buffer[256];
    for (size_t n; (n = platFileRead(f, buffer, sizeof buffer)) > 0;) data.append(buffer, n);
    platFileClose(f);
    return data;
}

// Whether the file opens in that mode (closed again at once).
bool opens(const std::string& path, const char* mode) {
    // The file is closed again at once, so the check leaves no open handle behind for later steps
    // of a case.
    PlatFile* f = platFileOpen(path.c_str(), mode);
    if (f) platFileClose(f);
    return f != nullptr;
}

// Append mode is used so the check changes no content, unlike "wb", which would empty the file.
bool writable(const std::string& path) { return opens(path, "ab"); }

// The names a walk of the folder gives, sorted, "/" after a directory and "@" after a link.
std::string walkNames(PlatTreeDir* dir) {
    // Sorting makes the result independent of the order of the walk. Every name ends with ";", so
    // an empty folder gives "".
    std::vector<std::string> names;
    PlatDirEntry entry;
    while (platTreeRead(dir, &entry))
        names.push_back(std::string(entry.name) + (entry.isDir ? "/" : "") + (entry.isLink ? "@" : ""));
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += n + ";";
    return out;
}

std::string resolvedKey(const std::string& path, int resolveLast) {
    // Resolves the path and then turns it into the platform's comparison key, so two spellings of
    // one file compare equal. A failed resolve gives "<unresolved>" for the cases to compare
    // against.
    std::string out;
    if (platResolvePath(path.c_str(), resolveLast, out) != 0) return "<unresolved>";
    return platPathKey(out);
}

// ---- files

void openModes(ContractPlace& place) {
    // The checks cover a missing file in "rb"; "wb" emptying; "ab" appending; "wbx" refusing an
    // existing file but creating a new empty one; a missing parent folder; a directory in any
    // mode; and a null path, which gives null.
    std::string f = at(place, "file.txt");
    EXPECT_FALSE(opens(f, "rb"));  // not there
    write(f, "first");
    EXPECT_EQ("first", read(f));
    write(f, "new");  // "w" empties
    EXPECT_EQ("new", read(f));
    PlatFile* a = platFileOpen(f.c_str(), "ab");
    ASSERT_NE(nullptr, a);
    // platFilePuts adds the text with no newline, as the read-back "new+more" shows. The sync
    // succeeds before the close.
    EXPECT_EQ(0, platFilePuts(a, "+more"));
    EXPECT_EQ(0, platFileSync(a));
    EXPECT_EQ(0, platFileClose(a));
    EXPECT_EQ("new+more", read(f));
    EXPECT_FALSE(opens(f, "wbx"));  // exists already
    EXPECT_EQ("new+more", read(f));
    PlatFile* made = platFileOpen(at(place, "fresh.txt").c_str(), "wbx");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(0, platFileClose(made));
    EXPECT_EQ("", read(at(place, "fresh.txt")));
    EXPECT_FALSE(opens(at(place, "no\\file.txt"), "wb"));  // no such folder
    ASSERT_EQ(0, platCreateDir(at(place, "dir").c_str()));
    for (const char* mode : {"rb", "wb", "ab"}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(opens(at(place, "dir"), mode));  // a directory is no file
    }
    EXPECT_EQ(nullptr, platFileOpen(nullptr, "rb"));
}

void positionsAndEnd(ContractPlace& place) {
    // "abc\r\ndef" is eight bytes. A piece is one line with its carriage return dropped, but
    // positions count raw bytes: after "abc\n" the position is 5, not 4. Raw reads after a seek
    // return bytes unchanged.
    std::string f = at(place, "bytes.bin");
    write(f, "abc\r\ndef");
    PlatFile* in = platFileOpen(f.c_str(), "rb");
    ASSERT_NE(nullptr, in);
    EXPECT_EQ('a', platFileGetc(in));
    // The pushed-back 'a' makes the position 0 again and becomes the first byte of the next piece.
    platFileUngetc(in, 'a');
    EXPECT_EQ(0, platFileTell(in));
    char piece[16];
    EXPECT_EQ(4, platFileReadPiece(in, piece, sizeof piece));  // the carriage return dropped
    EXPECT_STREQ("abc\n", piece);
    EXPECT_EQ(5, platFileTell(in));  // positions are those of the bytes
    EXPECT_EQ(0, platFileAtEnd(in));
    EXPECT_EQ(3, platFileReadPiece(in, piece, sizeof piece));
    EXPECT_STREQ("def", piece);
    // After the last piece, getc gives -1 and the end is reported. Just after the first line, the
    // end was still 0.
    EXPECT_EQ(-1, platFileGetc(in));
    EXPECT_EQ(1, platFileAtEnd(in));
    // Seeking three bytes back from the end lands on 'd' at offset 5 and clears the end state.
    EXPECT_EQ(0, platFileSeek(in, -3, SEEK_END));
    EXPECT_EQ(0, platFileAtEnd(in));
    EXPECT_EQ('d', platFileGetc(in));
    EXPECT_EQ(0, platFileSeek(in, 1, SEEK_SET));
    char two[2];
    EXPECT_EQ(2u, platFileRead(in, two, 2));
    EXPECT_EQ("bc", std::string(two, 2));
    EXPECT_EQ(0, platFileClose(in));
}

void byteOrderMark(ContractPlace& place) {
    // The three leading bytes form the UTF-8 byte order mark. The check reports it and leaves the
    // position at 0, so reading still starts at the mark.
    write(at(place, "bom.txt"), "\xEF\xBB\xBFtext");
    write(at(place, "plain.txt"), "text");
    PlatFile* bom = platFileOpen(at(place, "bom.txt").c_str(), "rb");
    PlatFile* plain = platFileOpen(at(place, "plain.txt").c_str(), "rb");
    ASSERT_NE(nullptr, bom);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(1, platFileHasUtf8Bom(bom));
    EXPECT_EQ(0, platFileTell(bom));  // left where it was
    EXPECT_EQ(0, platFileHasUtf8Bom(plain));
    platFileClose(bom);
    platFileClose(plain);
}

void testsAndNames(ContractPlace& place) {
    // platPathMatches takes * and ? in the last part. A folder name alone matches, but a pattern
    // inside an empty folder does not, and a missing folder gives 0. platFileNonEmpty is 1 only
    // for a file with content. platFileReadable also accepts an empty file but rejects a folder or
    // a missing name.
    ASSERT_EQ(0, platCreateDir(at(place, "Data").c_str()));
    ASSERT_EQ(0, platCreateDir(at(place, "Data\\Empty").c_str()));
    write(at(place, "Data\\First.DAT"), "one");
    write(at(place, "Data\\empty.txt"), "");
    struct MatchCase {
        const char* pattern;
        int expected;
    };
    static const MatchCase cases[] = {
        {"Data\\*.DAT", 1},   {"Data\\F?rst.*", 1}, {"Data\\*.xyz", 0}, {"Data\\Empty", 1}, {"Data\\Empty\\*", 0},
        {"Missing\\*", 0},    {"Data\\*", 1},       {"Data\\none", 0},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(c.expected, platPathMatches(at(place, c.pattern).c_str()));
    }
    EXPECT_EQ(1, platFileNonEmpty(at(place, "Data\\First.DAT").c_str()));
    EXPECT_EQ(0, platFileNonEmpty(at(place, "Data\\empty.txt").c_str()));
    EXPECT_EQ(0, platFileNonEmpty(at(place, "Data\\Empty").c_str()));
    EXPECT_EQ(0, platFileNonEmpty(at(place, "Data\\none").c_str()));
    EXPECT_EQ(1, platFileReadable(at(place, "Data\\empty.txt").c_str()));
    EXPECT_EQ(0, platFileReadable(at(place, "Data\\Empty").c_str()));
    EXPECT_EQ(0, platFileReadable(at(place, "Data\\none").c_str()));
}

// A name that is not there as written is looked up ignoring case, as on Windows.
void namesIgnoreCase(ContractPlace& place) {
    // Creating "FOLDER" returns 1, the already-there result, since "Folder" exists. Writing
    // "folder\qolt.ini" overwrites the existing file instead of making a second one.
    ASSERT_EQ(0, platCreateDir(at(place, "Folder").c_str()));
    write(at(place, "Folder\\Qolt.ini"), "[a]");
    EXPECT_EQ("[a]", read(at(place, "FOLDER\\qolt.INI")));
    EXPECT_EQ(1, platPathMatches(at(place, "folder\\QOLT.ini").c_str()));
    EXPECT_EQ(1, platCreateDir(at(place, "FOLDER").c_str()));
    write(at(place, "folder\\qolt.ini"), "[b]");  // the same file
    EXPECT_EQ("[b]", read(at(place, "Folder\\Qolt.ini")));
}

void temporaryFiles(ContractPlace& place) {
    char a[512], b[512];
    // The root works both with and without a trailing backslash, and the two calls must give
    // distinct files.
    ASSERT_EQ(0, platCreateTempFile(place.root().c_str(), "setup", a, sizeof a));
    ASSERT_EQ(0, platCreateTempFile((place.root() + "\\").c_str(), "setup", b, sizeof b));
    EXPECT_STRNE(a, b);
    for (const char* path : {a, b}) {
        std::string p = path;
        SCOPED_TRACE(p);
        std::string name = p.substr(p.find_last_of("\\/") + 1);
        // Only the first three characters of the prefix "setup" are required at the start of the
        // name.
        EXPECT_EQ(0u, name.find("set"));
        ASSERT_GT(name.size(), 7u);
        std::string ext = name.substr(name.size() - 4);
        // The extension is lowered first, so ".TMP" passes as well.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(".tmp", ext);
        EXPECT_EQ("", read(p));  // a new empty file
    }
    // A folder that does not exist gives -1.
    EXPECT_EQ(-1, platCreateTempFile(at(place, "Missing").c_str(), "setup", a, sizeof a));
}

void createAndRemoveDirectories(ContractPlace& place) {
    // platCreateDir returns 0 when it makes the folder and 1 when the folder is already there,
    // with or without a trailing backslash. It returns -1 when the parent is missing or a file has
    // the name. platRemoveDir removes only empty directories, so Inner goes before Made.
    EXPECT_EQ(0, platCreateDir(at(place, "Made").c_str()));
    EXPECT_EQ(1, platCreateDir(at(place, "Made").c_str()));
    EXPECT_EQ(1, platCreateDir(at(place, "Made\\").c_str()));
    EXPECT_EQ(-1, platCreateDir(at(place, "No\\Parent").c_str()));
    write(at(place, "file"), "x");
    EXPECT_EQ(-1, platCreateDir(at(place, "file").c_str()));  // a file of that name is no directory
    EXPECT_EQ(0, platCreateDir(at(place, "Made\\Inner").c_str()));
    EXPECT_EQ(-1, platRemoveDir(at(place, "Made").c_str()));  // not empty
    EXPECT_EQ(-1, platRemoveDir(at(place, "file").c_str()));  // not a directory
    EXPECT_EQ(-1, platRemoveDir(at(place, "Missing").c_str()));
    EXPECT_EQ(0, platRemoveDir(at(place, "Made\\Inner").c_str()));
    EXPECT_EQ(0, platRemoveDir(at(place, "Made").c_str()));
    EXPECT_EQ(0, platPathMatches(at(place, "Made").c_str()));
}

void deleteFiles(ContractPlace& place) {
    // After a successful delete, a second delete of the same name gives -1. A directory is refused
    // and stays in place.
    write(at(place, "gone.txt"), "x");
    ASSERT_EQ(0, platCreateDir(at(place, "dir").c_str()));
    EXPECT_EQ(0, platDeleteFile(at(place, "gone.txt").c_str()));
    EXPECT_EQ(0, platPathMatches(at(place, "gone.txt").c_str()));
    EXPECT_EQ(-1, platDeleteFile(at(place, "gone.txt").c_str()));
    EXPECT_EQ(-1, platDeleteFile(at(place, "dir").c_str()));  // never a directory
    EXPECT_EQ(1, platPathMatches(at(place, "dir").c_str()));
}

// The uninstall deletes the script it is reading: the name goes at once, and
// what was opened reads on to its end.
void deleteWhileReading(ContractPlace& place) {
    // The delete returns 0 while the handle is still open, and all 9 bytes still read through it.
    // After the close, no entry of that name is found.
    write(at(place, "script.ini"), "all of it");
    PlatFile* f = platFileOpen(at(place, "script.ini").c_str(), "rb");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(0, platDeleteFile(at(place, "script.ini").c_str()));
    char piece[32];
    EXPECT_EQ(9, platFileReadPiece(f, piece, sizeof piece));
    EXPECT_STREQ("all of it", piece);
    EXPECT_EQ(0, platFileClose(f));
    EXPECT_EQ(0, platPathMatches(at(place, "script.ini").c_str()));
}

void copyFiles(ContractPlace& place) {
    // A copy overwrites an existing target, keeps its source and can create a new target. A
    // missing source also leaves failure text. A folder as source or target, or a target in a
    // missing folder, gives -1, and keep.txt keeps its content throughout.
    write(at(place, "from.txt"), "one");
    write(at(place, "to.txt"), "old");
    ASSERT_EQ(0, platCopyFile(at(place, "from.txt").c_str(), at(place, "to.txt").c_str()));
    EXPECT_EQ("one", read(at(place, "to.txt")));
    EXPECT_EQ("one", read(at(place, "from.txt")));
    ASSERT_EQ(0, platCopyFile(at(place, "from.txt").c_str(), at(place, "new.txt").c_str()));
    EXPECT_EQ("one", read(at(place, "new.txt")));
    ASSERT_EQ(0, platCreateDir(at(place, "dir").c_str()));
    write(at(place, "keep.txt"), "kept");
    EXPECT_EQ(-1, platCopyFile(at(place, "none.txt").c_str(), at(place, "keep.txt").c_str()));
    EXPECT_NE(std::string(), platFailureText());
    EXPECT_EQ(-1, platCopyFile(at(place, "dir").c_str(), at(place, "keep.txt").c_str()));  // a folder is no file
    EXPECT_EQ(-1, platCopyFile(at(place, "from.txt").c_str(), at(place, "dir").c_str()));
    EXPECT_EQ(-1, platCopyFile(at(place, "from.txt").c_str(), at(place, "no\\x.txt").c_str()));
    EXPECT_EQ("kept", read(at(place, "keep.txt")));
    // nothing is left behind by the failed copies
    PlatTreeStatus status;
    // A walk of the root lists every entry, so any partial or temporary file from the failed
    // copies would show up in the expected string.
    PlatTreeDir* root = platTreeOpen(place.root().c_str(), 0, &status);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("dir/;from.txt;keep.txt;new.txt;to.txt;", walkNames(root));
    platTreeClose(root);
}

void moveFiles(ContractPlace& place) {
    // A move replaces an existing target and removes its source. Moving the gone source again, or
    // moving into a missing folder, gives -1 and leaves the target untouched. A move into an
    // existing subfolder succeeds.
    write(at(place, "from.txt"), "one");
    write(at(place, "to.txt"), "old");
    ASSERT_EQ(0, platMoveFile(at(place, "from.txt").c_str(), at(place, "to.txt").c_str()));
    EXPECT_EQ("one", read(at(place, "to.txt")));
    EXPECT_EQ(0, platPathMatches(at(place, "from.txt").c_str()));
    EXPECT_EQ(-1, platMoveFile(at(place, "from.txt").c_str(), at(place, "to.txt").c_str()));  // gone
    EXPECT_EQ("one", read(at(place, "to.txt")));
    ASSERT_EQ(0, platCreateDir(at(place, "dir").c_str()));
    EXPECT_EQ(-1, platMoveFile(at(place, "to.txt").c_str(), at(place, "no\\x.txt").c_str()));
    EXPECT_EQ("one", read(at(place, "to.txt")));
    ASSERT_EQ(0, platMoveFile(at(place, "to.txt").c_str(), at(place, "dir\\moved.txt").c_str()));
    EXPECT_EQ("one", read(at(place, "dir\\moved.txt")));
}

void listings(ContractPlace& place) {
    // Unlike tree walks, platReadDir may give "." and "..", so they are skipped here. Names keep
    // the case they were made with. Opening a missing folder or a file gives null.
    ASSERT_EQ(0, platCreateDir(at(place, "Sub").c_str()));
    write(at(place, "File.TXT"), "x");
    PlatDirList* list = platOpenDir(place.root().c_str());
    ASSERT_NE(nullptr, list);
    std::vector<std::string> names;
    PlatDirEntry entry;
    while (platReadDir(list, &entry)) {
        std::string name = entry.name;
        if (name == "." || name == "..") continue;
        // None of these plain entries may be marked as a link.
        EXPECT_EQ(0, entry.isLink) << name;
        names.push_back(name + (entry.isDir ? "/" : ""));
    }
    platCloseDir(list);
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"File.TXT", "Sub/"}), names);  // names as made, case kept
    EXPECT_EQ(nullptr, platOpenDir(at(place, "Missing").c_str()));
    EXPECT_EQ(nullptr, platOpenDir(at(place, "File.TXT").c_str()));
}

// ---- read-only files

void readOnlyFiles(ContractPlace& place) {
    // A read-only file refuses "ab" and "wb", keeps its content and cannot be deleted. After
    // platClearAttributes it is writable and deletable, and clearing a name that is gone gives -1.
    write(at(place, "ro.txt"), "kept");
    place.makeReadOnly(at(place, "ro.txt"));
    EXPECT_FALSE(writable(at(place, "ro.txt")));
    EXPECT_FALSE(opens(at(place, "ro.txt"), "wb"));
    EXPECT_EQ("kept", read(at(place, "ro.txt")));
    EXPECT_EQ(-1, platDeleteFile(at(place, "ro.txt").c_str()));
    EXPECT_EQ("kept", read(at(place, "ro.txt")));
    EXPECT_EQ(0, platClearAttributes(at(place, "ro.txt").c_str()));
    EXPECT_TRUE(writable(at(place, "ro.txt")));
    EXPECT_EQ(0, platDeleteFile(at(place, "ro.txt").c_str()));
    EXPECT_EQ(-1, platClearAttributes(at(place, "ro.txt").c_str()));  // nothing there
}

// A copy or a move replaces a read-only target; the copy is writable.
void readOnlyTargetsAreReplaced(ContractPlace& place) {
    // The copy runs first and the move second, so from.txt is still there for both steps. After
    // the move, from.txt no longer exists.
    write(at(place, "from.txt"), "new");
    write(at(place, "copied.txt"), "old");
    write(at(place, "moved.txt"), "old");
    place.makeReadOnly(at(place, "copied.txt"));
    place.makeReadOnly(at(place, "moved.txt"));
    ASSERT_EQ(0, platCopyFile(at(place, "from.txt").c_str(), at(place, "copied.txt").c_str()));
    EXPECT_EQ("new", read(at(place, "copied.txt")));
    ASSERT_EQ(0, platMoveFile(at(place, "from.txt").c_str(), at(place, "moved.txt").c_str()));
    EXPECT_EQ("new", read(at(place, "moved.txt")));
    EXPECT_EQ(0, platPathMatches(at(place, "from.txt").c_str()));
}

// ---- tree walks

void treeWalks(ContractPlace& place) {
    // platTreeOpen reports TreeMissing, TreeNotDir or TreeOpened. Inside a walk, platTreeOpenSub
    // opens only an existing child folder, and platTreeMakeSub creates or opens one but refuses a
    // file. Copies run from one walk to another and take only files. Removing a folder needs it
    // empty, and the results are visible afterwards through path-based calls.
    ASSERT_EQ(0, platCreateDir(at(place, "Data").c_str()));
    ASSERT_EQ(0, platCreateDir(at(place, "Data\\Empty").c_str()));
    write(at(place, "Data\\First.DAT"), "one");
    write(at(place, "Data\\empty.txt"), "");
    PlatTreeStatus status;
    EXPECT_EQ(nullptr, platTreeOpen(at(place, "Missing").c_str(), 0, &status));
    EXPECT_EQ(TreeMissing, status);
    EXPECT_EQ(nullptr, platTreeOpen(at(place, "Data\\First.DAT").c_str(), 0, &status));
    EXPECT_EQ(TreeNotDir, status);
    PlatTreeDir* data = platTreeOpen(at(place, "Data").c_str(), 0, &status);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(TreeOpened, status);
    EXPECT_EQ("Empty/;First.DAT;empty.txt;", walkNames(data));  // never "." or ".."
    PlatTreeDir* sub = platTreeOpenSub(data, "Empty", &status);
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ("", walkNames(sub));
    platTreeClose(sub);
    EXPECT_EQ(nullptr, platTreeOpenSub(data, "First.DAT", &status));
    EXPECT_EQ(TreeNotDir, status);
    EXPECT_EQ(nullptr, platTreeOpenSub(data, "none", &status));
    EXPECT_EQ(TreeMissing, status);
    PlatTreeDir* made = platTreeMakeSub(data, "Made", &status);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(TreeOpened, status);
    PlatTreeDir* again = platTreeMakeSub(data, "Made", &status);  // there already: opened
    ASSERT_NE(nullptr, again);
    platTreeClose(again);
    EXPECT_EQ(nullptr, platTreeMakeSub(data, "First.DAT", &status));
    EXPECT_EQ(TreeNotDir, status);
    EXPECT_EQ(0, platTreeCopyFile(data, "First.DAT", made, "copy.dat"));
    EXPECT_EQ(-1, platTreeCopyFile(data, "Empty", made, "x"));  // a folder is no file
    EXPECT_EQ(-1, platTreeCopyFile(data, "none.dat", made, "x"));
    EXPECT_EQ("one", read(at(place, "Data\\Made\\copy.dat")));
    // The copy shows in a walk of made, which was opened before the copy ran.
    EXPECT_EQ("copy.dat;", walkNames(made));
    // Made is not empty while copy.dat is in it. The file is deleted through made and made is
    // closed before the removal succeeds.
    EXPECT_EQ(-1, platTreeRemoveDir(data, "Made"));  // not empty
    EXPECT_EQ(0, platTreeDeleteFile(made, "copy.dat"));
    platTreeClose(made);
    EXPECT_EQ(0, platTreeRemoveDir(data, "Made"));
    EXPECT_EQ(-1, platTreeDeleteFile(data, "Empty"));  // a folder is no file
    EXPECT_EQ(-1, platTreeRemoveDir(data, "First.DAT"));
    EXPECT_EQ(0, platTreeDeleteFile(data, "empty.txt"));
    EXPECT_EQ(-1, platTreeDeleteFile(data, "empty.txt"));
    platTreeClose(data);
    EXPECT_EQ(0, platPathMatches(at(place, "Data\\empty.txt").c_str()));
    EXPECT_EQ(0, platPathMatches(at(place, "Data\\Made").c_str()));
}

void treeWalksKeepReadOnlyFiles(ContractPlace& place) {
    // Through a walk, deleting a read-only file gives -1, while copying onto it replaces it, the
    // same as the path-based calls.
    write(at(place, "ro.txt"), "kept");
    place.makeReadOnly(at(place, "ro.txt"));
    PlatTreeStatus status;
    PlatTreeDir* root = platTreeOpen(place.root().c_str(), 0, &status);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(-1, platTreeDeleteFile(root, "ro.txt"));
    write(at(place, "from.txt"), "new");
    EXPECT_EQ(0, platTreeCopyFile(root, "from.txt", root, "ro.txt"));  // a copy replaces it
    platTreeClose(root);
    EXPECT_EQ("new", read(at(place, "ro.txt")));
}

// ---- links

// A link to a folder is never entered, as a root or below one, and goes as a link.
void directoryLinks(ContractPlace& place) {
    // makeLink returns an empty string on success, or the reason links cannot be made, and the
    // case is then skipped. Passing 1 to platTreeOpen follows a linked root; passing 0 refuses it
    // with TreeIsLink. Below a root, the link is listed as both folder and link, is never entered,
    // and is removed only as a link, so Outside stays intact.
    ASSERT_EQ(0, platCreateDir(at(place, "Outside").c_str()));
    write(at(place, "Outside\\precious.txt"), "p");
    ASSERT_EQ(0, platCreateDir(at(place, "Data").c_str()));
    std::string why = place.makeLink(at(place, "Data\\Link"), at(place, "Outside"), true);
    // GTEST_SKIP returns from this function and marks the case as skipped instead of failed.
    if (!why.empty()) GTEST_SKIP() << "no directory links here: " << why;
    PlatTreeStatus status;
    EXPECT_EQ(nullptr, platTreeOpen(at(place, "Data\\Link").c_str(), 0, &status));
    EXPECT_EQ(TreeIsLink, status);
    PlatTreeDir* followed = platTreeOpen(at(place, "Data\\Link").c_str(), 1, &status);  // a copy's source root
    ASSERT_NE(nullptr, followed);
    EXPECT_EQ("precious.txt;", walkNames(followed));
    platTreeClose(followed);
    PlatTreeDir* data = platTreeOpen(at(place, "Data").c_str(), 0, &status);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("Link/@;", walkNames(data));
    EXPECT_EQ(nullptr, platTreeOpenSub(data, "Link", &status));
    EXPECT_EQ(TreeIsLink, status);
    EXPECT_EQ(nullptr, platTreeMakeSub(data, "Link", &status));  // never written through
    EXPECT_EQ(TreeIsLink, status);
    EXPECT_EQ(-1, platTreeRemoveDir(data, "Link"));  // a link is no folder to remove
    EXPECT_EQ(0, platTreeRemoveLink(data, "Link"));
    platTreeClose(data);
    EXPECT_EQ(0, platPathMatches(at(place, "Data\\Link").c_str()));
    EXPECT_EQ("p", read(at(place, "Outside\\precious.txt")));
    // Links worked a moment ago, so this one must work as well; the assertion stops the case if it
    // does not.
    ASSERT_EQ("", place.makeLink(at(place, "Link2"), at(place, "Outside"), true));
    PlatDirList* list = platOpenDir(place.root().c_str());
    ASSERT_NE(nullptr, list);
    PlatDirEntry entry;
    bool seen = false;
    while (platReadDir(list, &entry))
        if (std::string(entry.name) == "Link2") seen = entry.isLink == 1 && entry.isDir == 1;
    platCloseDir(list);
    EXPECT_TRUE(seen);
    EXPECT_EQ(-1, platRemoveDir(at(place, "Link2").c_str()));
    EXPECT_EQ(0, platRemoveLink(at(place, "Link2").c_str()));
    EXPECT_EQ("p", read(at(place, "Outside\\precious.txt")));
}

// A link to a file is read through; it is replaced, never written through,
// by a copy; deleting it deletes the link alone.
void fileLinks(ContractPlace& place) {
    // Reading through a file link gives the target's content. "wbx" fails because the name exists.
    // A copy onto the link replaces the link itself with a plain file, so the target keeps
    // "precious". A stamp describes the entry itself, and deleting a link removes only the link.
    write(at(place, "target.txt"), "precious");
    write(at(place, "from.txt"), "new");
    std::string why = place.makeLink(at(place, "link.txt"), at(place, "target.txt"), false);
    if (!why.empty()) GTEST_SKIP() << "no file links here: " << why;
    EXPECT_EQ("precious", read(at(place, "link.txt")));
    EXPECT_FALSE(opens(at(place, "link.txt"), "wbx"));  // never through a link
    ASSERT_EQ(0, platCopyFile(at(place, "from.txt").c_str(), at(place, "link.txt").c_str()));
    EXPECT_EQ("new", read(at(place, "link.txt")));
    EXPECT_EQ("precious", read(at(place, "target.txt")));
    PlatStamp stamp;
    ASSERT_EQ(0, platStampOf(at(place, "link.txt").c_str(), &stamp));
    EXPECT_EQ(StampFile, stamp.kind);  // the link itself was replaced

    ASSERT_EQ("", place.makeLink(at(place, "link2.txt"), at(place, "target.txt"), false));
    ASSERT_EQ(0, platStampOf(at(place, "link2.txt").c_str(), &stamp));
    EXPECT_EQ(StampLink, stamp.kind);  // the entry itself, never what it leads to
    EXPECT_EQ(-1, platRemoveLink(at(place, "target.txt").c_str()));  // not a link
    EXPECT_EQ(0, platDeleteFile(at(place, "link2.txt").c_str()));
    EXPECT_EQ(0, platPathMatches(at(place, "link2.txt").c_str()));
    EXPECT_EQ("precious", read(at(place, "target.txt")));
}

// A lock file that is a link is never taken.
void lockNeverThroughALink(ContractPlace& place) {
    // The lock is a file named after the file with ".lock" added. A link planted under that name
    // makes platLockFile return null and leaves the file it leads to unchanged.
    write(at(place, "elsewhere"), "precious");
    std::string why = place.makeLink(at(place, "qolt.ini.lock"), at(place, "elsewhere"), false);
    if (!why.empty()) GTEST_SKIP() << "no file links here: " << why;
    EXPECT_EQ(nullptr, platLockFile(at(place, "qolt.ini").c_str()));
    EXPECT_EQ("precious", read(at(place, "elsewhere")));
}

// ---- locks

void locks(ContractPlace& place) {
    // The file being locked need not exist; only its folder must. A lock creates the ".lock" file,
    // and releasing it removes that file so the lock can be taken again. Unlocking null is
    // accepted. A missing folder gives null with failure text, and an empty name gives null.
    std::string f = at(place, "qolt.ini");
    PlatLock* lock = platLockFile(f.c_str());
    ASSERT_NE(nullptr, lock);
    EXPECT_EQ(1, platPathMatches((f + ".lock").c_str()));  // a lock file beside it
    platUnlockFile(lock);
    EXPECT_EQ(0, platPathMatches((f + ".lock").c_str()));  // removed as released
    lock = platLockFile(f.c_str());  // and taken again
    ASSERT_NE(nullptr, lock);
    platUnlockFile(lock);
    platUnlockFile(nullptr);
    EXPECT_EQ(nullptr, platLockFile(at(place, "Missing\\qolt.ini").c_str()));
    EXPECT_NE(std::string(), platFailureText());
    EXPECT_EQ(nullptr, platLockFile(""));
}

// ---- what the install record reads

void stamps(ContractPlace& place) {
    // platStampOf fills in the kind and the size. For a missing name it returns -1 and sets the
    // kind to StampMissing.
    write(at(place, "file.txt"), "abc");
    ASSERT_EQ(0, platCreateDir(at(place, "dir").c_str()));
    PlatStamp stamp;
    ASSERT_EQ(0, platStampOf(at(place, "file.txt").c_str(), &stamp));
    EXPECT_EQ(StampFile, stamp.kind);
    EXPECT_EQ(3, stamp.size);
    PlatStamp dir;
    ASSERT_EQ(0, platStampOf(at(place, "dir").c_str(), &dir));
    EXPECT_EQ(StampDir, dir.kind);
    PlatStamp missing;
    // The kind is preset to StampFile so the test sees the call overwrite it on failure.
    missing.kind = StampFile;
    EXPECT_EQ(-1, platStampOf(at(place, "none").c_str(), &missing));
    EXPECT_EQ(StampMissing, missing.kind);

    PlatTreeStatus status;
    PlatTreeDir* root = platTreeOpen(place.root().c_str(), 0, &status);
    ASSERT_NE(nullptr, root);
    PlatStamp inTree;
    // The tree form must agree with the path form on kind, size and time for the same file.
    ASSERT_EQ(0, platTreeStampOf(root, "file.txt", &inTree));
    EXPECT_EQ(stamp.kind, inTree.kind);
    EXPECT_EQ(stamp.size, inTree.size);
    EXPECT_EQ(stamp.time, inTree.time);
    ASSERT_EQ(0, platTreeStampOf(root, "dir", &inTree));
    EXPECT_EQ(StampDir, inTree.kind);
    EXPECT_EQ(-1, platTreeStampOf(root, "none", &inTree));
    platTreeClose(root);

    // Rewriting with six bytes shows up in the size, so a later stamp no longer matches the one
    // taken before.
    write(at(place, "file.txt"), "abcdef");  // changed: no longer as recorded
    PlatStamp changed;
    ASSERT_EQ(0, platStampOf(at(place, "file.txt").c_str(), &changed));
    EXPECT_EQ(6, changed.size);
}

void resolvedPaths(ContractPlace& place) {
    // With resolveLast 1 the last part must exist; with 0 it may be missing, but its folder must
    // be there. "." and ".." are folded away, so every spelling of the file gives the same key. A
    // missing name gives a key different from the file's.
    ASSERT_EQ(0, platCreateDir(at(place, "dir").c_str()));
    write(at(place, "dir\\file.txt"), "x");
    std::string file = resolvedKey(at(place, "dir\\file.txt"), 1);
    ASSERT_NE("<unresolved>", file);
    EXPECT_EQ(file, resolvedKey(at(place, "dir\\.\\file.txt"), 1));
    EXPECT_EQ(file, resolvedKey(at(place, "dir\\..\\dir\\file.txt"), 1));
    // For a plain file, 0 and 1 give the same key, since there is no link to follow.
    EXPECT_EQ(file, resolvedKey(at(place, "dir\\file.txt"), 0));
    EXPECT_EQ("<unresolved>", resolvedKey(at(place, "dir\\none"), 1));       // must be there
    EXPECT_NE("<unresolved>", resolvedKey(at(place, "dir\\none"), 0));       // may be missing
    EXPECT_EQ("<unresolved>", resolvedKey(at(place, "nodir\\none"), 0));     // its folder must be there
    EXPECT_NE(resolvedKey(at(place, "dir\\none"), 0), file);

    // a walk opened at a resolved path names resolved paths
    std::string dir;
    // The walk is opened at an already resolved path, so the entry paths it builds carry the same
    // key as the resolved file.
    ASSERT_EQ(0, platResolvePath(at(place, "dir").c_str(), 1, dir));
    PlatTreeStatus status;
    PlatTreeDir* walk = platTreeOpen(dir.c_str(), 0, &status);
    ASSERT_NE(nullptr, walk);
    EXPECT_EQ(file, platPathKey(platTreeEntryPath(walk, "file.txt")));
    platTreeClose(walk);

    // 1 for an existing folder, and 0 for a missing one.
    EXPECT_EQ(1, platDirWritable(at(place, "dir").c_str()));
    EXPECT_EQ(0, platDirWritable(at(place, "none").c_str()));
}

// Links are followed when a path is resolved: every part but the last with
// resolveLast 0, the last too with resolveLast 1.
void resolvedPathsFollowLinks(ContractPlace& place) {
    // "via" links to "real". With 1 it resolves to "real"; with 0 the link itself is kept, so the
    // keys differ. A path running through the link to a file still reaches the real file with 0,
    // because only the last part is left unresolved.
    ASSERT_EQ(0, platCreateDir(at(place, "real").c_str()));
    write(at(place, "real\\file.txt"), "x");
    std::string why = place.makeLink(at(place, "via"), at(place, "real"), true);
    if (!why.empty()) GTEST_SKIP() << "no directory links here: " << why;
    std::string real = resolvedKey(at(place, "real"), 1);
    EXPECT_EQ(real, resolvedKey(at(place, "via"), 1));
    EXPECT_NE(real, resolvedKey(at(place, "via"), 0));  // the link itself
    EXPECT_EQ(resolvedKey(at(place, "real\\file.txt"), 1), resolvedKey(at(place, "via\\file.txt"), 0));
}

// ---- the registry

void registryValues(ContractPlace& place) {
    // Everything happens below the place's registry base under the current-user root. A null value
    // name means the default value. Key paths and value names match in any case, and an empty
    // string reads back as empty.
    std::string base = place.registryBase();
    std::string key = base + "\\Sub";
    const char* k = key.c_str();
    ASSERT_EQ(0, platRegCreateKey(RegCurrentUser, k));
    EXPECT_EQ(0, platRegValueExists(RegCurrentUser, k, "Mark"));
    ASSERT_EQ(0, platRegSetString(RegCurrentUser, k, "Mark", "1"));
    ASSERT_EQ(0, platRegSetString(RegCurrentUser, k, nullptr, "default text"));
    std::string upper = key;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    char out[64];
    // Both the key path and the value name are given in upper case, so the lookup must ignore case
    // in both.
    ASSERT_EQ(0, platRegGetString(RegCurrentUser, upper.c_str(), "MARK", out, sizeof out));
    EXPECT_STREQ("1", out);
    ASSERT_EQ(0, platRegGetString(RegCurrentUser, k, nullptr, out, sizeof out));
    EXPECT_STREQ("default text", out);
    ASSERT_EQ(0, platRegSetString(RegCurrentUser, k, "mark", "two"));  // the same value, any case
    ASSERT_EQ(0, platRegGetString(RegCurrentUser, k, "Mark", out, sizeof out));
    EXPECT_STREQ("two", out);
    ASSERT_EQ(0, platRegSetString(RegCurrentUser, k, "Empty", ""));
    ASSERT_EQ(0, platRegGetString(RegCurrentUser, k, "Empty", out, sizeof out));
    EXPECT_STREQ("", out);
    // a value set below a missing key makes the keys above it
    std::string deep = base + "\\A\\B";
    // Setting a value creates the missing keys above it. Keys are then deleted bottom up, because
    // a key with a subkey gives -1. The values go before their key, and the base goes last.
    ASSERT_EQ(0, platRegSetString(RegCurrentUser, deep.c_str(), "x", "1"));
    EXPECT_EQ(-1, platRegDeleteKey(RegCurrentUser, (base + "\\A").c_str()));  // it has a subkey
    EXPECT_EQ(0, platRegDeleteKey(RegCurrentUser, deep.c_str()));
    EXPECT_EQ(0, platRegDeleteKey(RegCurrentUser, (base + "\\A").c_str()));
    EXPECT_EQ(0, platRegDeleteValue(RegCurrentUser, k, "Mark"));
    EXPECT_EQ(0, platRegDeleteValue(RegCurrentUser, k, nullptr));
    EXPECT_EQ(0, platRegDeleteValue(RegCurrentUser, k, "Empty"));
    EXPECT_EQ(0, platRegDeleteKey(RegCurrentUser, k));
    EXPECT_EQ(0, platRegDeleteKey(RegCurrentUser, base.c_str()));
}

void registryMissingKeysAndValues(ContractPlace& place) {
    // Runs the shared missing-key and missing-value checks from registry_cases.h against this
    // place's base key under the current-user root.
    expectMissingKeysAndValuesAlike(RegCurrentUser, place.registryBase());
}

}  // namespace

const std::vector<ContractCase>& platformContract() {
    // The table is built once, on first call, as a function-local static and returned by
    // reference. Each entry pairs a case name with the function that runs it against a
    // ContractPlace, in the order listed.
    static const std::vector<ContractCase> cases = {
        {"OpenModes", openModes},
        {"PositionsAndEnd", positionsAndEnd},
        {"ByteOrderMark", byteOrderMark},
        {"TestsAndNames", testsAndNames},
        {"NamesIgnoreCase", namesIgnoreCase},
        {"TemporaryFiles", temporaryFiles},
        {"CreateAndRemoveDirectories", createAndRemoveDirectories},
        {"DeleteFiles", deleteFiles},
        {"DeleteWhileReading", deleteWhileReading},
        {"CopyFiles", copyFiles},
        {"MoveFiles", moveFiles},
        {"Listings", listings},
        {"ReadOnlyFiles", readOnlyFiles},
        {"ReadOnlyTargetsAreReplaced", readOnlyTargetsAreReplaced},
        {"TreeWalks", treeWalks},
        {"TreeWalksKeepReadOnlyFiles", treeWalksKeepReadOnlyFiles},
        {"DirectoryLinks", directoryLinks},
        {"FileLinks", fileLinks},
        {"LockNeverThroughALink", lockNeverThroughALink},
        {"Locks", locks},
        {"Stamps", stamps},
        {"ResolvedPaths", resolvedPaths},
        {"ResolvedPathsFollowLinks", resolvedPathsFollowLinks},
        {"RegistryValues", registryValues},
        {"RegistryMissingKeysAndValues", registryMissingKeysAndValues},
    };
    return cases;
}
