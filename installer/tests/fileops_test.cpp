// The file operations and configuration files as services, on the recording
// platform: what they ask of the file system and what they report.
#include "config/config.h"
#include "fileops/fileops.h"
#include "platform/recording/recording.h"
#include "service_sink.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Fixture shared by every test below. Each test starts from an empty recording platform, a freshly
// installed service sink and a plugin table with every byte zero, so no test sees files, calls,
// messages or plugin slots left by another.
class FileOpsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        recording::reset();
        service_sink::install();
        // Zeroing the table makes every slot an empty string. The plugin test tells a taken slot
        // from a kept one by its first byte being 0, and slots past the ones it fills must stay
        // empty.
        std::memset(pluginTable, 0, sizeof pluginTable);
    }
    // The calls of the recording platform that changed something, from index from on.
    std::vector<std::string> callsFrom(size_t from) {
        // The start is clamped to the list size so a mark taken before recording::reset still
        // gives a valid range. For example, a mark of 10 against 4 recorded calls yields an empty
        // vector instead of an iterator past the end.
        const std::vector<std::string>& all = recording::calls();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }
};

// The i-th text is copied into slot i, counting from 0. Slots after the last text keep whatever
// they held, which is all zeros after SetUp.
void fillSlots(std::initializer_list<const char*> texts) {
    int i = 0;
    for (const char* t : texts) std::strcpy(pluginTable[i++], t);
}

// Puts the text in a fixed pack.ini file on the recording platform and opens it for reading. The
// caller closes the returned handle with platFileClose.
PlatFile* fileWith(const std::string& text) {
    recording::addFile("C:\\data\\pack.ini", text);
    return platFileOpen("C:\\data\\pack.ini", "r");
}
}  // namespace

// A composed path may hold at most 259 characters. A longer result gives -1 and an empty output,
// and only the box report mode sends a message to the "fixed" channel.
TEST_F(FileOpsTest, ComposePathRefusesWhatDoesNotFit) {
    char out[kPathBytes];
    std::string part(250, 'd');
    // 250 characters, one backslash and 8 digits make 259, exactly the limit, so the path is
    // accepted.
    EXPECT_EQ(0, composePath(out, ReportQuietly, "%s\\%s", part.c_str(), "12345678"));  // 259 characters
    EXPECT_EQ(259u, std::strlen(out));
    // One more digit makes 260 characters, so the call fails and the earlier 259-character result
    // in out is cleared.
    EXPECT_EQ(-1, composePath(out, ReportQuietly, "%s\\%s", part.c_str(), "123456789"));
    EXPECT_STREQ("", out);  // never a truncated path
    EXPECT_TRUE(service_sink::of("fixed").empty());
    EXPECT_EQ(-1, composePath(out, ReportWithBox, "%s/%s/*.*", (part + "dddd").c_str(), "x"));
    ASSERT_EQ(1u, service_sink::of("fixed").size());
    EXPECT_NE(std::string::npos, service_sink::of("fixed")[0].find("is longer than 259 characters"));
    // An absent argument for a %s is refused with -1 rather than formatted into the path.
    EXPECT_EQ(-1, composePath(out, ReportQuietly, "%s\\%s", "dir", nullptr));
    EXPECT_EQ(0, composePath(out, ReportQuietly, "%s/%s/%s", "a", "b", "c"));
    EXPECT_STREQ("a/b/c", out);
}

TEST_F(FileOpsTest, CopyAndMoveFormsComposeTheirPathsAndShowProgress) {
    struct FormCase {
        PathForm form;
        bool move;
        const char* first;
        const char* second;
        TransferResult result;
        const char* call;      // the platform call that transfers, "" for none
        const char* progress;  // "" for none
    };
    // The forms shown here are as follows. FormPlain joins the first name to the source folder and
    // the second name, or the first when the second is absent, to the destination folder. FormS
    // uses the second as the destination folder with the first's name. FormD takes the first as a
    // full source path. FormA takes both as full paths. A FormA move reports its source in the
    // progress message, while the other rows report the destination.
    static const FormCase cases[] = {
        {FormPlain, false, "a.dll", nullptr, TransferDone, "copyFile(\"C:\\src\\a.dll\", \"C:\\dst\\a.dll\") = 0",
         "COPY_MSG(C:\\dst\\a.dll)"},
        {FormPlain, false, "a.dll", "b.dll", TransferDone, "copyFile(\"C:\\src\\a.dll\", \"C:\\dst\\b.dll\") = 0",
         "COPY_MSG(C:\\dst\\b.dll)"},
        {FormS, false, "a.dll", "C:\\x", TransferDone, "copyFile(\"C:\\src\\a.dll\", \"C:\\x\\a.dll\") = 0",
         "COPY_MSG(C:\\x\\a.dll)"},
        {FormD, false, "C:\\src\\a.dll", "c.dll", TransferDone,
         "copyFile(\"C:\\src\\a.dll\", \"C:\\dst\\c.dll\") = 0", "COPY_MSG(C:\\dst\\c.dll)"},
        {FormA, true, "C:\\src\\a.dll", "C:\\x\\m.dll", TransferDone,
         "moveFile(\"C:\\src\\a.dll\", \"C:\\x\\m.dll\") = 0", "MOVE_MSG(C:\\src\\a.dll)"},
        {FormPlain, true, "a.dll", nullptr, TransferDone, "moveFile(\"C:\\src\\a.dll\", \"C:\\dst\\a.dll\") = 0",
         "MOVE_MSG(C:\\dst\\a.dll)"},
        // CopyA and MoveA with an absent path do nothing at all
        {FormA, false, "C:\\src\\a.dll", nullptr, TransferNothing, "", ""},
        {FormA, true, nullptr, "C:\\x", TransferNothing, "", ""},
        // the relative forms cannot make a path from an absent name: a failed copy
        {FormPlain, false, nullptr, nullptr, TransferFailed, "", ""},
    };
    // Each case rebuilds the platform and the sink, so the transfer calls and progress messages
    // checked belong to that case alone.
    for (const FormCase& c : cases) {
        SCOPED_TRACE(std::string(c.first ? c.first : "(none)") + " " + (c.second ? c.second : "(none)"));
        recording::reset();
        service_sink::install();
        recording::addFile("C:\\src\\a.dll", "library");
        recording::addDir("C:\\dst");
        recording::addDir("C:\\x");
        // The mark is taken after the setup calls, so only calls made by copyOrMove are looked at.
        size_t before = recording::calls().size();
        EXPECT_EQ(c.result, copyOrMove(nullptr, c.form, c.move, "C:\\src", "C:\\dst", c.first, c.second));
        std::vector<std::string> transfers;
        // Only copyFile and moveFile calls count as transfers; any other recorded call is ignored.
        for (const std::string& call : callsFrom(before))
            if (call.compare(0, 8, "copyFile") == 0 || call.compare(0, 8, "moveFile") == 0) transfers.push_back(call);
        // An empty expected call text means no transfer may be recorded at all, as in the
        // TransferNothing and TransferFailed rows.
        EXPECT_EQ(*c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}, transfers);
        EXPECT_EQ(*c.progress ? std::vector<std::string>{c.progress} : std::vector<std::string>{},
                  service_sink::of("progress"));
    }
}

TEST_F(FileOpsTest, FailedCopyAsksAboutARestartAndKeepsTheOldTarget) {
    struct AnswerCase {
        int answer;
        TransferResult result;
    };
    // Only ButtonYes turns a failed copy into TransferFailedRestart. ButtonNo and the value 0 both
    // leave plain TransferFailed.
    for (AnswerCase c : {AnswerCase{ButtonYes, TransferFailedRestart}, AnswerCase{ButtonNo, TransferFailed},
                         AnswerCase{0, TransferFailed}}) {
        recording::reset();
        // The value given to install is the answer the sink returns when the copy error box is
        // shown.
        service_sink::install(c.answer);
        recording::addFile("C:\\dst\\keep.dll", "old");
        EXPECT_EQ(c.result, CopyOneFile("C:\\src\\missing.dll", "C:\\dst\\keep.dll"));
        EXPECT_EQ(std::vector<std::string>{"ERROR_COPY_TTL/ERROR_COPY_MSG(C:\\src\\missing.dll, C:\\dst\\keep.dll)"},
                  service_sink::of("box"));
        // The source is missing, so the existing target must keep its old content whatever the
        // answer was.
        EXPECT_EQ("old", recording::content("C:\\dst\\keep.dll"));
    }
    // A failed move shows its own title and message, not the copy ones, naming both paths.
    service_sink::install(ButtonNo);
    EXPECT_EQ(TransferFailed, MoveOneFile("C:\\nowhere.dll", "C:\\dst\\keep.dll"));
    EXPECT_EQ(std::vector<std::string>{"ERROR_MOVE_TTL/ERROR_MOVE_MSG(C:\\nowhere.dll, C:\\dst\\keep.dll)"},
              service_sink::of("box"));
}

// Both the source and the target are read-only. The copy still replaces the target's content and
// leaves the target writable.
TEST_F(FileOpsTest, ReadOnlyTargetIsReplacedAndLeftWritable) {
    recording::addFile("C:\\src\\a.dll", "new", true);
    recording::addFile("C:\\dst\\a.dll", "old", true);
    EXPECT_EQ(TransferDone, CopyOneFile("C:\\src\\a.dll", "C:\\dst\\a.dll"));
    EXPECT_EQ("new", recording::content("C:\\dst\\a.dll"));
    EXPECT_FALSE(recording::isReadOnly("C:\\dst\\a.dll"));
}

// In the expected tree, folders end in a backslash. C:\app, keep and deeper survive only because
// they lead to the read-only file. The link is removed without its target being touched.
TEST_F(FileOpsTest, DeleteTreeKeepsReadOnlyFilesAndRemovesLinksAsLinks) {
    recording::addFile("C:\\app\\a.txt", "a");
    recording::addFile("C:\\app\\sub\\b.txt", "b");
    recording::addFile("C:\\app\\keep\\deeper\\ro.txt", "r", true);
    recording::addFile("C:\\app\\keep\\gone.txt", "g");
    recording::addDir("C:\\app\\empty");
    recording::addFile("C:\\elsewhere\\precious.txt", "p");
    recording::addLink("C:\\app\\link", "C:\\elsewhere", true);
    DeleteTree("C:\\app", nullptr);
    EXPECT_EQ((std::vector<std::string>{"C:\\app\\", "C:\\app\\keep\\", "C:\\app\\keep\\deeper\\",
                                        "C:\\app\\keep\\deeper\\ro.txt"}),
              recording::tree("C:\\app"));
    EXPECT_TRUE(recording::exists("C:\\elsewhere\\precious.txt"));
    // a sub directory names the tree below the root
    recording::addFile("C:\\base\\part\\x.txt", "x");
    recording::addFile("C:\\base\\other.txt", "o");
    // With a sub given, only C:\base\part is removed; files directly in the root stay.
    DeleteTree("C:\\base", "part");
    EXPECT_EQ((std::vector<std::string>{"C:\\base\\", "C:\\base\\other.txt"}), recording::tree("C:\\base"));
}

// Both the absent and the empty root must produce no recorded platform call at all.
TEST_F(FileOpsTest, TreeDeletionsRefuseAnEmptyRoot) {
    recording::addFile("C:\\setup\\x.txt", "x");
    for (const char* root : {static_cast<const char*>(nullptr), ""}) {
        size_t before = recording::calls().size();
        DeleteTree(root, nullptr);
        DeleteFilesIn(root, nullptr);
        EXPECT_TRUE(callsFrom(before).empty());
    }
    EXPECT_TRUE(recording::exists("C:\\setup\\x.txt"));
    // Two roots times two deletion calls give four diagnostics, one for each refused call.
    EXPECT_EQ(4u, service_sink::of("diagnostic").size());
}

// The sub of a tree deletion is a folder below its root: one that leads
// out of it is refused, and the walk down to it never goes through a link.
TEST_F(FileOpsTest, DeleteTreeKeepsItsSubBelowItsRoot) {
    recording::addFile("C:\\app\\dir\\a.txt", "a");
    recording::addFile("C:\\app\\keep.txt", "k");
    recording::addFile("C:\\precious.txt", "p");
    // A snapshot of the whole drive, compared after each refused sub to prove nothing was removed.
    std::vector<std::string> before = recording::tree("C:\\");
    // The refused subs climb out with "..", are absolute (with or without a drive), or contain the
    // parts ". ." or "...".
    for (const char* sub : {"..\\..", "..", "x\\..\\..\\..", "\\", "/app", "C:\\app", ". .", "dir\\..."}) {
        SCOPED_TRACE(sub);
        EXPECT_EQ(-1, DeleteTree("C:\\app\\dir", sub));
        EXPECT_EQ(before, recording::tree("C:\\"));
        ASSERT_FALSE(service_sink::of("diagnostic").empty());
        EXPECT_NE(std::string::npos, service_sink::of("diagnostic").back().find("is no folder below"));
    }
    // a link as the last part goes as a link; a link on the way stops the walk
    recording::addFile("C:\\elsewhere\\sub\\precious.txt", "p");
    recording::addLink("C:\\app\\mid", "C:\\elsewhere", true);
    // The walk to sub would pass through the link at mid, so it stops with -1 and removes nothing
    // on either side of the link.
    EXPECT_EQ(-1, DeleteTree("C:\\app", "mid\\sub"));
    EXPECT_TRUE(recording::exists("C:\\elsewhere\\sub\\precious.txt"));
    EXPECT_TRUE(recording::exists("C:\\app\\mid"));
    // With a trailing separator, mid is the last part. The link itself goes and the folder it
    // points to is kept.
    EXPECT_EQ(0, DeleteTree("C:\\app", "mid\\"));
    EXPECT_FALSE(recording::exists("C:\\app\\mid"));
    EXPECT_TRUE(recording::exists("C:\\elsewhere\\sub\\precious.txt"));
    // parts are names as on Windows: any case, empty parts between them
    recording::addFile("C:\\app\\Data\\Old\\x.txt", "x");
    recording::addFile("C:\\app\\Data\\new.txt", "n");
    // "data" and "OLD" match Data and Old despite the case difference, and the empty part between
    // the doubled backslashes is skipped.
    EXPECT_EQ(0, DeleteTree("C:\\app", "data\\\\OLD"));
    EXPECT_EQ((std::vector<std::string>{"C:\\app\\Data\\", "C:\\app\\Data\\new.txt"}),
              recording::tree("C:\\app\\Data"));
    // A sub that does not exist is not an error; the call returns 0.
    EXPECT_EQ(0, DeleteTree("C:\\app", "missing\\deeper"));
}

// Only files directly in the root go. The folder sub and the file inside it both stay.
TEST_F(FileOpsTest, DeleteFilesInLeavesDirectories) {
    recording::addFile("C:\\d\\one.txt", "1");
    recording::addFile("C:\\d\\sub\\two.txt", "2");
    DeleteFilesIn("C:\\d", nullptr);
    EXPECT_EQ((std::vector<std::string>{"C:\\d\\", "C:\\d\\sub\\", "C:\\d\\sub\\two.txt"}), recording::tree("C:\\d"));
}

// The link below the source folder does not appear in the copy, while the empty folder does.
TEST_F(FileOpsTest, CopyTreeCopiesEmptyDirectoriesSkipsLinksAndStopsAtAFailure) {
    recording::addFile("C:\\src\\data\\a.txt", "a");
    recording::addFile("C:\\src\\data\\sub\\b.txt", "b");
    recording::addDir("C:\\src\\data\\empty");
    recording::addLink("C:\\src\\data\\link", "C:\\elsewhere", true);
    recording::addDir("C:\\dst");
    EXPECT_EQ(TransferDone, CopyTree(nullptr, "C:\\dst", "C:\\src", "data"));
    EXPECT_EQ((std::vector<std::string>{"C:\\dst\\data\\", "C:\\dst\\data\\a.txt", "C:\\dst\\data\\empty\\",
                                        "C:\\dst\\data\\sub\\", "C:\\dst\\data\\sub\\b.txt"}),
              recording::tree("C:\\dst\\data"));
    EXPECT_EQ("b", recording::content("C:\\dst\\data\\sub\\b.txt"));

    // The read-only target refuses writes, so the first file fails. The result is TransferFailed
    // with one box, and b.txt, which comes later, is never copied.
    recording::addFile("C:\\dst2\\data\\a.txt", "locked", true);
    recording::failWrites("C:\\dst2\\data\\a.txt");
    EXPECT_EQ(TransferFailed, CopyTree(nullptr, "C:\\dst2", "C:\\src", "data"));
    EXPECT_EQ(1u, service_sink::of("box").size());
    EXPECT_FALSE(recording::exists("C:\\dst2\\data\\sub\\b.txt"));  // nothing after the failure
}

TEST_F(FileOpsTest, DriveSearchMatchesExactNamesAndCanBeEnded) {
    recording::addFile("C:\\apps\\one\\SETUP.EXE", "x");
    recording::addFile("C:\\apps\\two\\Setup.exe", "x");
    recording::addFile("D:\\SETUP.EXE", "x");
    recording::addFile("C:\\elsewhere\\SETUP.EXE", "x");
    recording::addLink("C:\\apps\\link", "C:\\elsewhere", true);
    std::vector<std::string> found;
    // The callback gets each folder holding a match. Returning true keeps the search going.
    DriveSearch search{nullptr, false, false, [&](const char* dir, PlatWindow) {
                           found.push_back(dir);
                           return true;
                       }};
    SearchDrives(search, "SETUP.EXE");
    // Setup.exe differs in case and is not reported. C:\elsewhere is found directly, not through
    // the link. Folders come back with a lower-case drive letter and no trailing backslash, and a
    // drive root is given as "d:".
    EXPECT_EQ((std::vector<std::string>{"c:\\apps\\one", "c:\\elsewhere", "d:"}), found);
    found.clear();
    search.onMatch = [&](const char* dir, PlatWindow) {
        found.push_back(dir);
        return false;
    };
    // Returning false ends the search after the first match.
    SearchDrives(search, "SETUP.EXE");
    EXPECT_EQ(std::vector<std::string>{"c:\\apps\\one"}, found);
}

TEST_F(FileOpsTest, ChooseNewerPluginKeepsOrReplacesByTextualVersion) {
    struct PluginCase {
        const char* oldEntry;
        const char* chosen;
        int slotEmptied;  // index of the slot taken, -1 when none
    };
    // The slot whose base name matches the old entry is emptied whether the old or the new text
    // wins. Versions compare as text: for foo, "2" is greater than "1" of "10", so foo-2 counts as
    // newer than foo-10.
    static const PluginCase cases[] = {
        {"frelpdll.dll\n", "FRELPDLL.DLL\n", 0},    // no version: the new one
        {"foo-2.dll\n", "foo-2.dll\n", 1},          // -2 sorts after -10: the old one, new dropped
        {"bar-1.dll\n", "bar-3.dll extra\n", 2},    // older: replaced
        {"baz-3.dll\n", "baz-3.dll\n", 3},          // equal: the new text
        {"qux.dll\n", "qux.dll\n", -1},             // no new line of that name
        {"-odd.dll\n", "-odd.dll\n", -1},           // no base name to match
    };
    for (const PluginCase& c : cases) {
        SCOPED_TRACE(c.oldEntry);
        // The four slots are refilled for each case, since the previous case may have emptied one
        // of them.
        fillSlots({"FRELPDLL.DLL\n", "foo-10.dll\n", "bar-3.dll extra\n", "baz-3.dll\n"});
        EXPECT_EQ(c.chosen, ChooseNewerPlugin(c.oldEntry));
        // Exactly the slot named by slotEmptied may be empty; every other slot keeps its text.
        for (int i = 0; i < 4; i++) EXPECT_EQ(i == c.slotEmptied, pluginTable[i][0] == 0) << "slot " << i;
    }
}

TEST_F(FileOpsTest, PackLinesAreConvertedAndInsignificantLinesSkipped) {
    PlatFile* f = fileWith("# comment\n"
                           "ab\n"
                           "   \n"
                           "\"C:\\Data Files\\part\" 0\n"
                           "  D:\\x 5\n"
                           "\"E:\\open quote 7");
    ASSERT_NE(nullptr, f);
    std::string line;
    ASSERT_TRUE(ReadPackLine(f, line));
    EXPECT_EQ("C:/Data\\ Files/part 0\n", line);
    ASSERT_TRUE(ReadPackLine(f, line));
    EXPECT_EQ("D:/x 5\n", line);
    ASSERT_TRUE(ReadPackLine(f, line));
    // An unclosed quote runs to the end of the file, so every space after it is escaped.
    EXPECT_EQ("E:/open\\ quote\\ 7", line);  // the last line keeps its missing line end
    EXPECT_FALSE(ReadPackLine(f, line));
    platFileClose(f);
}

TEST_F(FileOpsTest, OverlongPackLinesAreLeftOut) {
    // 600 quoted spaces become 1200 characters
    PlatFile* f = fileWith("\"" + std::string(600, ' ') + "\" 0\nF:\\ok 1\n");
    ASSERT_NE(nullptr, f);
    std::string line;
    ASSERT_TRUE(ReadPackLine(f, line));
    EXPECT_EQ("F:/ok 1\n", line);
    platFileClose(f);
}

TEST_F(FileOpsTest, ImportOldVexaOnAFreshDestinationCopiesAndAddsTheDefaultDisks) {
    recording::addFile("C:\\src\\qolt.ini", "vexa 1\nplugin a.dll\n");
    recording::addDir("C:\\dst");
    // The destination has no qolt.ini, so the source file is copied and the two default disk lines
    // are added after its content.
    ImportResult r = ImportOldVexa("C:\\src", "C:\\dst", "2", "auto");
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(TransferDone, r.copy);
    EXPECT_EQ("vexa 1\nplugin a.dll\ndisk ./Cache 64000\ndisk ./Partition 0\n", recording::content("C:\\dst\\qolt.ini"));
}

TEST_F(FileOpsTest, AddPartitionThatCannotOpenItsFileShowsTheOpenError) {
    recording::addFile("C:\\dst\\Qolt.ini", "vexa 1\n");
    // A file that cannot be opened gives -1 and an open error box naming the file.
    recording::failOpen("C:\\dst\\Qolt.ini");
    EXPECT_EQ(-1, AddPartition("C:\\dst", "E:\\data"));
    EXPECT_EQ(std::vector<std::string>{"ERROR_OPEN_TTL/ERROR_OPEN_MSG(C:\\dst\\Qolt.ini)"}, service_sink::of("box"));
    recording::reset();
    // This content has no line end. The added disk line must start on a new line, not be joined to
    // "vexa 1".
    recording::addFile("C:\\dst\\qolt.ini", "vexa 1");  // no line end: the disk line starts its own
    EXPECT_EQ(0, AddPartition("C:\\dst", "E:\\data"));
    EXPECT_EQ("vexa 1\ndisk E:\\data\\part2\\ 0\n", recording::content("C:\\dst\\qolt.ini"));
}

TEST_F(FileOpsTest, FailedCopyKeepsAReadOnlyTargetReadOnly) {
    recording::addFile("C:\\src\\a.dll", "new");
    recording::addFile("C:\\dst\\a.dll", "old", true);
    // With writes failing, both the copy and the move must leave the target's old content and its
    // read-only mark.
    recording::failWrites("C:\\dst\\a.dll");  // a full disk, or a folder that cannot be written
    EXPECT_EQ(TransferFailed, CopyOneFile("C:\\src\\a.dll", "C:\\dst\\a.dll"));
    EXPECT_EQ(TransferFailed, MoveOneFile("C:\\src\\a.dll", "C:\\dst\\a.dll"));
    EXPECT_EQ("old", recording::content("C:\\dst\\a.dll"));
    EXPECT_TRUE(recording::isReadOnly("C:\\dst\\a.dll"));
}

TEST_F(FileOpsTest, TreeRootsThatAreLinksAreNeverEntered) {
    recording::addFile("C:\\elsewhere\\precious.txt", "p");
    recording::addLink("C:\\victim", "C:\\elsewhere", true);
    recording::addLink("C:\\flat", "C:\\elsewhere", true);
    // DeleteTree on a link root removes the link itself and never enters the folder it points to.
    EXPECT_EQ(0, DeleteTree("C:\\victim", nullptr));
    EXPECT_FALSE(recording::exists("C:\\victim"));  // the link itself goes
    // DeleteFilesIn leaves a link root in place and deletes nothing through it.
    EXPECT_EQ(0, DeleteFilesIn("C:\\flat", nullptr));
    EXPECT_TRUE(recording::exists("C:\\flat"));
    EXPECT_EQ((std::vector<std::string>{"C:\\elsewhere\\", "C:\\elsewhere\\precious.txt"}),
              recording::tree("C:\\elsewhere"));
    // The two refused roots give two diagnostics in all.
    EXPECT_EQ(2u, service_sink::of("diagnostic").size());
}

TEST_F(FileOpsTest, TreeCopiesNeverWriteThroughALinkInTheDestination) {
    struct LinkCase {
        const char* link;  // in the destination, leading out of it
        const char* written;
    };
    // The link sits either at the copied folder itself or at a folder below it. In both cases a
    // file would land in C:\elsewhere if the link were followed.
    static const LinkCase cases[] = {
        {"C:\\dst\\data", "C:\\elsewhere\\a.txt"},          // the copied folder itself
        {"C:\\dst\\data\\sub", "C:\\elsewhere\\b.txt"},     // a folder below it
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.link);
        recording::reset();
        service_sink::install(ButtonNo);
        recording::addFile("C:\\src\\data\\a.txt", "a");
        recording::addFile("C:\\src\\data\\sub\\b.txt", "b");
        recording::addDir("C:\\dst\\data");
        recording::addDir("C:\\elsewhere");
        recording::addLink(c.link, "C:\\elsewhere", true);
        // Each case must fail with one box and leave C:\elsewhere empty.
        EXPECT_EQ(TransferFailed, CopyTree(nullptr, "C:\\dst", "C:\\src", "data"));
        EXPECT_EQ(std::vector<std::string>{"C:\\elsewhere\\"}, recording::tree("C:\\elsewhere"));
        EXPECT_FALSE(recording::exists(c.written));
        EXPECT_EQ(1u, service_sink::of("box").size());
    }
}

TEST_F(FileOpsTest, TreeCopyOfAMissingSourceFolderIsAFailedCopy) {
    recording::addDir("C:\\dst");
    recording::addFile("C:\\src\\locked\\x.txt", "x");
    recording::failOpen("C:\\src\\locked");
    // A folder that is missing and one that cannot be opened fail the same way, and no destination
    // folder is created for either.
    for (const char* folder : {"nothere", "locked"}) {
        service_sink::install();
        EXPECT_EQ(TransferFailed, CopyTree(nullptr, "C:\\dst", "C:\\src", folder)) << folder;
        EXPECT_FALSE(recording::exists(std::string("C:\\dst\\") + folder)) << folder;  // nothing looks installed
        // The paths in the box are joined with "/", unlike the backslash paths used elsewhere.
        EXPECT_EQ(std::vector<std::string>{std::string("ERROR_COPY_TTL/ERROR_COPY_MSG(C:\\src/") + folder +
                                           ", C:\\dst/" + folder + ")"},
                  service_sink::of("box"))
            << folder;
    }
}

TEST_F(FileOpsTest, TreeCopyOfAnUnreadableFolderBelowItsRootGoesOnAndSaysSo) {
    recording::addDir("C:\\dst");
    recording::addFile("C:\\src\\data\\locked\\x.txt", "x");
    recording::addFile("C:\\src\\data\\y.txt", "y");
    recording::failOpen("C:\\src\\data\\locked");
    // An unreadable folder below the root does not stop the copy. y.txt is still copied, the
    // result is TransferPartial, and the failure is reported as one diagnostic rather than a box.
    EXPECT_EQ(TransferPartial, CopyTree(nullptr, "C:\\dst", "C:\\src", "data"));
    EXPECT_EQ("y", recording::content("C:\\dst\\data\\y.txt"));
    EXPECT_FALSE(recording::exists("C:\\dst\\data\\locked\\x.txt"));
    EXPECT_EQ(1u, service_sink::of("diagnostic").size());
    EXPECT_TRUE(service_sink::of("box").empty());
}

TEST_F(FileOpsTest, DeleteTreeLeavesWhatIsDeeperThan259CharactersAndSaysSo) {
    // "C:\app\" is 7 characters, so the folder path is 7 + 130 + 1 + 130 = 268 characters, already
    // over the 259-character limit.
    std::string deep = "C:\\app\\" + std::string(130, 'd') + "\\" + std::string(130, 'e');
    recording::addFile(deep + "\\f.txt", "f");
    recording::addFile("C:\\app\\top.txt", "t");
    // The deep file stays and top.txt goes. The call returns -1 with one diagnostic for what it
    // left.
    EXPECT_EQ(-1, DeleteTree("C:\\app", nullptr));
    EXPECT_TRUE(recording::exists(deep + "\\f.txt"));
    EXPECT_FALSE(recording::exists("C:\\app\\top.txt"));
    EXPECT_EQ(1u, service_sink::of("diagnostic").size());
}

// qolt.ini is written whole beside itself and renamed over in one step: the
// merge and the version lines together, one rename.
TEST_F(FileOpsTest, QoltIniIsReplacedInOneRenameOrNotAtAll) {
    recording::addFile("C:\\src\\qolt.ini", "plugin new.dll\n");
    recording::addFile("C:\\dst\\qolt.ini", "vexa 1\nupdate no\nplugin old.dll\n");
    size_t before = recording::calls().size();
    ImportResult r = ImportOldVexa("C:\\src", "C:\\dst", "2", "auto");
    EXPECT_FALSE(r.failed || r.unwritten);
    // The version and update lines take the passed values "2" and "auto". The old plugin line
    // comes before the one from the source.
    EXPECT_EQ("vexa 2\nupdate auto\nplugin old.dll\nplugin new.dll\n", recording::content("C:\\dst\\qolt.ini"));
    std::vector<std::string> renames;
    for (const std::string& call : callsFrom(before))
        if (call.compare(0, 8, "moveFile") == 0) renames.push_back(call);
    // the new file is one of this writer's own, made new beside qolt.ini
    EXPECT_EQ(std::vector<std::string>{"moveFile(\"C:\\dst\\qol1.tmp\", \"C:\\dst\\qolt.ini\") = 0"}, renames);
    // After the rename only qolt.ini is left; the temporary file is gone.
    EXPECT_EQ((std::vector<std::string>{"C:\\dst\\", "C:\\dst\\qolt.ini"}), recording::tree("C:\\dst"));

    // a full disk: qolt.ini is as it was, and nothing is left beside it
    struct DiskCase {
        const char* before;  // "" for no qolt.ini
    };
    // Two cases are checked: a qolt.ini that must stay unchanged, and no qolt.ini at all, which
    // must stay absent.
    for (DiskCase c : {DiskCase{"vexa 1\nplugin old.dll\n"}, DiskCase{""}}) {
        SCOPED_TRACE(c.before);
        recording::reset();
        service_sink::install();
        recording::addFile("C:\\src\\qolt.ini", "plugin new.dll\n");
        recording::addFile("C:\\dst\\qoltpack.ini", "D:\\p 1\n");
        if (*c.before) recording::addFile("C:\\dst\\qolt.ini", c.before);
        else recording::addDir("C:\\dst");
        for (const char* temp : {"C:\\dst\\qol1.tmp", "C:\\dst\\qol2.tmp", "C:\\dst\\qol3.tmp"})
            recording::failWrites(temp);  // the temporary files the writers make, in turn
        r = ImportOldVexa("C:\\src", "C:\\dst", "2", "auto");
        EXPECT_TRUE(r.unwritten);
        // An absent file counts as empty content, so the same check covers both cases.
        EXPECT_EQ(*c.before != 0, recording::exists("C:\\dst\\qolt.ini"));
        EXPECT_EQ(c.before, recording::content("C:\\dst\\qolt.ini"));
        // AddPartition also fails under the failing writes and changes nothing.
        EXPECT_EQ(-1, AddPartition("C:\\dst", "E:\\data"));
        EXPECT_EQ(c.before, recording::content("C:\\dst\\qolt.ini"));
        for (const std::string& left : recording::tree("C:\\dst"))
            EXPECT_EQ(std::string::npos, left.find(".tmp")) << left;
    }
}

// qolt.ini is changed under its lock, where the temporary files that killed
// writers left are removed; files of other names stay. While another
// installer holds the lock, nothing is changed and the change fails.
TEST_F(FileOpsTest, QoltIniIsChangedUnderItsLockAndLeftoversGo) {
    recording::addFile("C:\\dst\\qolt.ini", "vexa 1\n");
    // Of these, only qol7.tmp and QOLA1B2.TMP are removed. The other four names stay, as the
    // expected tree below shows.
    for (const char* name : {"qol7.tmp", "QOLA1B2.TMP", "qolx.tmp", "qol123456789.tmp", "notes.tmp", "qol7.tmp.txt"})
        recording::addFile(std::string("C:\\dst\\") + name, "left");
    size_t before = recording::calls().size();
    EXPECT_EQ(0, AddPartition("C:\\dst", "E:\\data"));
    std::vector<std::string> calls = callsFrom(before);
    ASSERT_FALSE(calls.empty());
    // The lock is the first recorded call and the unlock the last, so every other change happens
    // while the lock is held.
    EXPECT_EQ("lockFile(\"C:\\dst\\qolt.ini\") = 0", calls.front());
    EXPECT_EQ("unlockFile(\"C:\\dst\\qolt.ini\") = 0", calls.back());
    EXPECT_EQ((std::vector<std::string>{"C:\\dst\\", "C:\\dst\\notes.tmp", "C:\\dst\\qol123456789.tmp",
                                        "C:\\dst\\qol7.tmp.txt", "C:\\dst\\qolt.ini", "C:\\dst\\qolx.tmp"}),
              recording::tree("C:\\dst"));
    EXPECT_EQ("vexa 1\ndisk E:\\data\\part2\\ 0\n", recording::content("C:\\dst\\qolt.ini"));
    // While the lock is held by someone else, both AddPartition and the import fail and qolt.ini
    // keeps its content.
    recording::holdLock("C:\\dst\\qolt.ini");
    EXPECT_EQ(-1, AddPartition("C:\\dst", "F:\\more"));
    ImportResult r = ImportOldVexa("C:\\src", "C:\\dst", "2", "auto");
    EXPECT_TRUE(r.unwritten);
    EXPECT_EQ("vexa 1\ndisk E:\\data\\part2\\ 0\n", recording::content("C:\\dst\\qolt.ini"));
}

// A leftover of an interrupted run, or a link planted where the new file is
// written, goes first: nothing is written through it.
TEST_F(FileOpsTest, TheNewQoltIniIsNeverWrittenThroughALink) {
    recording::addFile("C:\\src\\qolt.ini", "plugin a.dll\n");
    recording::addFile("C:\\elsewhere\\victim.txt", "precious");
    recording::addDir("C:\\dst");
    // qolttemp.ini is a link to a file outside the destination. It is removed before the new file
    // is written, so the file it points to keeps its content.
    recording::addLink("C:\\dst\\qolttemp.ini", "C:\\elsewhere\\victim.txt", false);
    ImportResult r = ImportOldVexa("C:\\src", "C:\\dst", "2", "auto");
    EXPECT_FALSE(r.failed || r.unwritten);
    EXPECT_EQ("precious", recording::content("C:\\elsewhere\\victim.txt"));
    EXPECT_EQ("plugin a.dll\ndisk ./Cache 64000\ndisk ./Partition 0\n", recording::content("C:\\dst\\qolt.ini"));
}

TEST_F(FileOpsTest, PackLinesThatNameNoDirectoryAreLeftOut) {
    // Lines made only of quotes name an empty folder and are skipped. This includes the last line,
    // which has no line end, so G:\ok is the only line read.
    PlatFile* f = fileWith("\"\"\"\"\n  \"\" \"\"\nG:\\ok 2\n\"\"\"\"");
    ASSERT_NE(nullptr, f);
    std::string line;
    ASSERT_TRUE(ReadPackLine(f, line));
    EXPECT_EQ("G:/ok 2\n", line);
    EXPECT_FALSE(ReadPackLine(f, line));
    platFileClose(f);
}
