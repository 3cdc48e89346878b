// The install record on the recording platform: what an install notes and
// keeps, and what an uninstall's tree deletions may then remove.
#include "dialogs/dialogs.h"
#include "fileops/fileops.h"
#include "fileops/record.h"
#include "platform/recording/recording.h"
#include "service_sink.h"
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {
class RecordTest : public ::testing::Test {
  protected:
    // Each test starts on a reset recording platform with the service sink in place; noting is
    // switched off and whatever was noted is taken and dropped, so nothing noted earlier reaches a
    // record.
    void SetUp() override {
        recording::reset();
        service_sink::install();
        platNoteCreations(0);
        platTakeNoted();
    }
    void TearDown() override {
        // Cleared again after each test, so the next one starts with noting off and nothing noted.
        platNoteCreations(0);
        platTakeNoted();
    }
    // Runs what an install does while noting, then records it for product.
    void install(const char* product, const std::function<void()>& work) {
        // Noting is on only while work runs, so files a test adds with recording::addFile before
        // or after stay out of the record; the noted list goes to recordInstall, which must return
        // 0.
        platNoteCreations(1);
        work();
        platNoteCreations(0);
        // An ASSERT in this helper returns only from install, so a failed record does not by
        // itself stop the calling test.
        ASSERT_EQ(0, recordInstall(product, platTakeNoted()));
    }
    static void write(const char* path, const char* text, const char* mode = "w") {
        // Mode "a" appends and the default "w" writes anew; a null file fails with the path and
        // returns before anything is written.
        PlatFile* f = platFileOpen(path, mode);
        ASSERT_NE(nullptr, f) << path;
        platFilePuts(f, text);
        platFileClose(f);
    }
    static std::vector<std::string> recordedPaths(const char* product) {
        InstallRecord record;
        // loadInstallRecord gives 1 when the product has a record; the paths come in the order
        // record.entries holds them.
        EXPECT_EQ(1, loadInstallRecord(product, record));
        std::vector<std::string> out;
        for (const auto& kv : record.entries) out.push_back(kv.second.path);
        return out;
    }
};
}  // namespace

TEST_F(RecordTest, AnInstallRecordsWhatItMadeAndNeverThePersonsFiles) {
    recording::addFile("C:\\home\\docs\\mine.txt", "mine");
    recording::addFile("C:\\medium\\a.txt", "aaa");
    install("Vexa", [] {
        EXPECT_EQ(1, platCreateDir("C:\\home\\docs"));  // the person's folder, there already
        // 0 means the folder was made now, so it is recorded, unlike docs, for which 1 said it was
        // already there.
        EXPECT_EQ(0, platCreateDir("C:\\home\\docs\\bin"));
        EXPECT_EQ(0, platCopyFile("C:\\medium\\a.txt", "C:\\home\\docs\\bin\\a.txt"));
        write("C:\\home\\docs\\log.txt", "one\n", "a");
        write("C:\\home\\docs\\log.txt", "two\n", "a");  // written again: recorded as it ends
        write("C:\\home\\docs\\mine.txt", "appended\n", "a");  // the person's file, written into
        write("C:\\home\\docs\\temp.tmp", "x");
        platDeleteFile("C:\\home\\docs\\temp.tmp");  // made and gone
    });
    // docs and mine.txt were there before the install and temp.tmp is gone again, which leaves
    // these three.
    EXPECT_EQ((std::vector<std::string>{"C:\\home\\docs\\bin", "C:\\home\\docs\\bin\\a.txt", "C:\\home\\docs\\log.txt"}),
              recordedPaths("Vexa"));
    // the record's own file is plain text, beside the install state
    std::string text = recording::content("C:\\ProgramData\\Maroveth\\Installs\\Vexa.txt");
    // log.txt ends as "one\n" plus "two\n", 8 bytes, the size that follows the word file.
    EXPECT_NE(std::string::npos, text.find("file 8 ")) << text;
    EXPECT_NE(std::string::npos, text.find(" C:\\home\\docs\\log.txt\n")) << text;
    EXPECT_FALSE(recording::exists("C:\\ProgramData\\Maroveth\\Installs\\Vexa.tmp"));
}

TEST_F(RecordTest, ASecondInstallAddsToTheRecordAndTakesWhatItWroteAgain) {
    install("Vexa", [] {
        platCreateDir("C:\\p");
        write("C:\\p\\log.txt", "first\n", "a");
    });
    install("Vexa", [] {
        write("C:\\p\\log.txt", "second\n", "a");  // the install's own file, written again
        write("C:\\p\\new.txt", "new");
    });
    InstallRecord record;
    ASSERT_EQ(1, loadInstallRecord("Vexa", record));
    // Three entries: the folder p, log.txt once although both installs wrote it, and new.txt.
    EXPECT_EQ(3u, record.entries.size());
    PlatStamp now;
    // recordedAsIs finds log.txt with the stamp it has now, after the second write.
    ASSERT_EQ(0, platStampOf("C:\\p\\log.txt", &now));
    EXPECT_NE(nullptr, recordedAsIs(record, "C:\\p\\log.txt", now)) << "the record still has the first stamp";
}

TEST_F(RecordTest, AnUninstallRemovesOnlyWhatTheRecordListsAsItWas) {
    install("Vexa", [] {
        platCreateDir("C:\\p");
        platCreateDir("C:\\p\\bin");
        platCreateDir("C:\\p\\docs");
        write("C:\\p\\bin\\a.exe", "program");
        write("C:\\p\\docs\\readme.txt", "read me");
        write("C:\\p\\setup.ini", "[Setup]\n");
    });
    // the person's work afterwards: a file added, a folder added, an installed file changed
    recording::addFile("C:\\p\\my-notes.txt", "notes");
    recording::addFile("C:\\p\\userdata\\work.vxm", "work");
    write("C:\\p\\docs\\readme.txt", "read me, and my remark");
    InstallRecord record;
    ASSERT_EQ(1, loadInstallRecord("Vexa", record));
    int kept = -1;
    EXPECT_EQ(0, DeleteRecordedTree("C:\\p", nullptr, record, &kept));
    EXPECT_EQ(4, kept);  // my-notes.txt, userdata, work.vxm, the changed readme
    // bin, a.exe and setup.ini matched the record and are gone; p and docs stay, still holding
    // kept things.
    EXPECT_EQ((std::vector<std::string>{"C:\\p\\", "C:\\p\\docs\\", "C:\\p\\docs\\readme.txt", "C:\\p\\my-notes.txt",
                                        "C:\\p\\userdata\\", "C:\\p\\userdata\\work.vxm"}),
              recording::tree("C:\\p"));
    // once the person's files go, the same record removes the rest
    platDeleteFile("C:\\p\\my-notes.txt");
    platDeleteFile("C:\\p\\userdata\\work.vxm");
    platRemoveDir("C:\\p\\userdata");
    platDeleteFile("C:\\p\\docs\\readme.txt");
    // With the person's things gone, the same record now matches all that is left, so nothing is
    // kept and even the recorded root p goes.
    EXPECT_EQ(0, DeleteRecordedTree("C:\\p", nullptr, record, &kept));
    EXPECT_EQ(0, kept);
    EXPECT_FALSE(recording::exists("C:\\p"));
    // and the record, pruned, goes with the product
    EXPECT_EQ(0, pruneInstallRecord("Vexa"));
    EXPECT_FALSE(recording::exists("C:\\ProgramData\\Maroveth\\Installs\\Vexa.txt"));
}

TEST_F(RecordTest, DeleteAllFilesKeepsFoldersAndThePersonsFiles) {
    install("Vexa", [] {
        platCreateDir("C:\\p");
        write("C:\\p\\a.txt", "a");
    });
    recording::addFile("C:\\p\\b.txt", "b");
    recording::addDir("C:\\p\\sub");
    InstallRecord record;
    ASSERT_EQ(1, loadInstallRecord("Vexa", record));
    int kept = -1;
    EXPECT_EQ(0, DeleteRecordedFilesIn("C:\\p", record, &kept));
    // Only b.txt counts as kept; the folder sub stays, as does p, without being counted.
    EXPECT_EQ(1, kept);
    EXPECT_EQ((std::vector<std::string>{"C:\\p\\", "C:\\p\\b.txt", "C:\\p\\sub\\"}), recording::tree("C:\\p"));
}

TEST_F(RecordTest, NoRecordMeansNothingToLoadAndAnEmptyRecordBindsEverything) {
    InstallRecord record;
    // 0 both for a product never installed and for a null name, leaving record empty for the
    // deletion below.
    EXPECT_EQ(0, loadInstallRecord("Never installed", record));
    EXPECT_EQ(0, loadInstallRecord(nullptr, record));
    recording::addFile("C:\\d\\photo.jpg", "jpeg");
    recording::addFile("C:\\d\\setup.txt", "list");
    int kept = -1;
    // An empty record lists nothing, so neither file matches and both are kept.
    EXPECT_EQ(0, DeleteRecordedTree("C:\\d", nullptr, record, &kept));
    EXPECT_EQ(2, kept);
    EXPECT_TRUE(recording::exists("C:\\d\\photo.jpg"));
    EXPECT_TRUE(recording::exists("C:\\d\\setup.txt"));
}

TEST_F(RecordTest, RecordFileNamesHoldNoPathCharacters) {
    std::string name;
    EXPECT_TRUE(recordFileName("Vexa 3D", name));
    EXPECT_EQ("Vexa 3D", name);
    // Backslash, slash and colon each become an underscore; the dots stay as they are.
    EXPECT_TRUE(recordFileName("..\\..\\evil/x:y", name));
    EXPECT_EQ(".._.._evil_x_y", name);
    EXPECT_FALSE(recordFileName("..", name));
    EXPECT_FALSE(recordFileName("", name));
    EXPECT_FALSE(recordFileName(nullptr, name));
}

TEST(FolderNames, WhatWindowsRefusesIsRefusedEverywhere) {
    // taken is what IsValidFolderName must answer: device names such as CON, con and COM1 fail,
    // also with an extension as in nul.txt or lpt9.log, while com10, lpt and console pass; a
    // trailing dot or space fails too.
    const struct {
        const char* name;
        bool taken;
    } cases[] = {{"Vexa 3D", true}, {"v1.2", true}, {"console", true}, {"com10", true}, {"lpt", true},
                 {".", false},      {"..", false},  {"x.", false},     {"x ", false},    {"a\tb", false},
                 {"CON", false},    {"con", false}, {"nul.txt", false}, {"COM1", false}, {"lpt9.log", false},
                 {"aux .x", false}, {"a:b", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(c.taken, IsValidFolderName(c.name)) << '"' << c.name << '"';
}

TEST(Destinations, AreJudgedOnTheFolderTheyResolveTo) {
    recording::reset();
    recording::addDir("C:\\tmp\\a\\b");
    recording::addLink("C:\\tmp\\toroot", "C:\\", true);
    // Each resolves to C:\: a .. above the drive root stays there, as the fourth step up in
    // C:\tmp\a\b\..\..\..\.. does, and toroot is a link to it.
    for (const char* root : {"C:\\.", "C:\\tmp\\..", "C:\\tmp\\a\\b\\..\\..\\..\\..", "C:\\tmp\\toroot"})
        EXPECT_EQ(RefusalDriveRoot, destinationRefusal(root).form) << root;
    // C:\tmp\a\b\.. is C:\tmp\a, an existing folder that is not a root, so nothing is refused.
    EXPECT_TRUE(destinationRefusal("C:\\tmp\\a\\b\\..").empty());
    EXPECT_EQ(RefusalNoSuchFolder, destinationRefusal("C:\\tmp\\missing").form);
}

TEST_F(RecordTest, AMangledRecordGivesOnlyItsWholeLines) {
    recording::addDir("C:\\ProgramData\\Maroveth\\Installs");
    std::string longPath(5000, 'x');
    // Kept: a.txt (the \r before the line end goes), d.txt with its overflowing size, the long
    // link line, and the last line without a line end; the comment, the size "three", the dir line
    // without a path and the kind socket give nothing.
    recording::addFile("C:\\ProgramData\\Maroveth\\Installs\\Vexa.txt",
                       "; install record of Vexa\n"
                       "file 3 12 C:\\p\\a.txt\r\n"
                       "file three 12 C:\\p\\b.txt\n"
                       "dir 0 0\n"
                       "socket 0 0 C:\\p\\c\n"
                       "file 99999999999999999999999 1 C:\\p\\d.txt\n"
                       "link 0 5 C:\\p\\" + longPath + "\n"
                       "file 1 2 C:\\p\\no line end");
    InstallRecord record;
    ASSERT_EQ(1, loadInstallRecord("Vexa", record));
    std::set<std::string> paths;
    for (const auto& kv : record.entries) paths.insert(kv.second.path);
    // a line longer than a read piece is one line; an overflowing size is
    // clamped by strtoll and can never match a real file
    EXPECT_EQ(4u, paths.size());
    EXPECT_EQ(1u, paths.count("C:\\p\\" + longPath));
    EXPECT_EQ(1u, paths.count("C:\\p\\a.txt"));
    EXPECT_EQ(1u, paths.count("C:\\p\\d.txt"));
    EXPECT_EQ(1u, paths.count("C:\\p\\no line end"));
    // Three bytes, the recorded size of a.txt, so only its time can keep it.
    recording::addFile("C:\\p\\a.txt", "abc");
    int kept = -1;
    EXPECT_EQ(0, DeleteRecordedTree("C:\\p", nullptr, record, &kept));
    EXPECT_EQ(1, kept);  // a.txt's time (a hash here) is not the recorded 12
    EXPECT_TRUE(recording::exists("C:\\p\\a.txt"));
}
