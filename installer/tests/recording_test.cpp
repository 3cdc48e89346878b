// The recording platform keeps the promises of the real ones: the same
// registry rules for what is missing, names that ignore case, relative
// paths from the working directory.
#include "platform/files.h"
#include "platform/recording/recording.h"
#include "platform/system.h"
#include "platform_contract.h"
#include "registry_cases.h"
#include <gtest/gtest.h>

TEST(RecordingPlatform, MissingKeysAndValuesBehaveAsOnEveryBuild) {
    recording::reset();
    // The shared missing-key and missing-value cases run on the recording registry, after which
    // the subkey Missing must not exist.
    expectMissingKeysAndValuesAlike(RegCurrentUser, "Software\\VexaSetupTest3");
    EXPECT_FALSE(recording::registryKeyExists(RegCurrentUser, "Software\\VexaSetupTest3\\Missing"));
}

TEST(RecordingPlatform, PathsIgnoreCaseAndStartFromTheWorkingDirectory) {
    recording::reset();
    recording::addFile("C:\\setup\\Setup.INI", "[Setup]\n");
    // Setup.INI answers to setup.ini, and the relative name resolves from the working directory
    // reset leaves, C:\setup.
    EXPECT_EQ(1, platFileReadable("setup.ini"));
    // The . is dropped and sub\.. cancels out, though sub was never added.
    EXPECT_EQ(1, platFileReadable("c:\\SETUP\\.\\sub\\..\\setup.ini"));
    ASSERT_EQ(0, platSetCurrentDir("C:\\"));
    EXPECT_EQ(0, platFileReadable("setup.ini"));
    EXPECT_EQ(1, platFileReadable("setup\\setup.ini"));
    // -1 because C:\no does not exist and no parent is made.
    EXPECT_EQ(-1, platCreateDir("C:\\no\\parent"));
    EXPECT_EQ(0, platCreateDir("C:\\new"));
    // 1 because C:\new is there already, found without regard to case; the tree keeps the first
    // spelling.
    EXPECT_EQ(1, platCreateDir("c:\\NEW"));
    EXPECT_EQ((std::vector<std::string>{"C:\\new\\"}), recording::tree("c:\\new"));
}

// Line pieces read from memory split exactly as a byte-by-byte read does.
TEST(RecordingPlatform, LinePiecesMatchAByteByByteRead) {
    // byBytes takes at most size-1 characters a piece, turns \r\n into \n, ends a piece after \n
    // and leaves a lone \r as it is; "12345678\r\n9" at size 9 gives "12345678", "\n" and "9".
    auto byBytes = [](const std::string& data, int size) {
        std::vector<std::string> pieces;
        size_t pos = 0;
        for (;;) {
            std::string piece;
            while (static_cast<int>(piece.size()) < size - 1 && pos < data.size()) {
                char c = data[pos++];
                if (c == '\r' && pos < data.size() && data[pos] == '\n') c = data[pos++];
                piece += c;
                if (c == '\n') break;
            }
            // An empty piece means the data ran out.
            if (piece.empty()) return pieces;
            pieces.push_back(piece);
        }
    };
    const std::string cases[] = {"a\nb", "a\r\nb\r\n", "\r\r\n\r", "x\ry\n", "", "\n\n", std::string(9, 'z') + "\r\n",
                                 "abc\r", "12345678\r\n9"};
    for (const std::string& data : cases) {
        for (int size : {2, 3, 8, 9, 10, 64}) {
            SCOPED_TRACE(testing::PrintToString(data) + " in pieces of " + std::to_string(size - 1));
            recording::reset();
            recording::addFile("C:\\f.txt", data);
            PlatFile* f = platFileOpen("C:\\f.txt", "rb");
            std::vector<std::string> pieces;
            std::vector<char> buffer(static_cast<size_t>(size));
            while (platFileReadPiece(f, buffer.data(), size) > 0) pieces.push_back(buffer.data());
            platFileClose(f);
            EXPECT_EQ(byBytes(data, size), pieces);
        }
    }
}

// The platform contract on the recording platform, in C:\contract.
namespace {
// The contract cases work in C:\contract through this place; read-only is made by adding the file
// again with its own content and the read-only flag.
class RecordingPlace : public ContractPlace {
  public:
    RecordingPlace() { recording::addDir(root()); }
    std::string root() const override { return "C:\\contract"; }
    void makeReadOnly(const std::string& path) override {
        ASSERT_TRUE(recording::exists(path)) << path;
        recording::addFile(path, recording::content(path), true);
    }
    std::string makeLink(const std::string& path, const std::string& target, bool toDirectory) override {
        recording::addLink(path, target, toDirectory);
        return "";
    }
    std::string registryBase() const override { return "Software\\VexaSetupContract"; }
};

class RecordingContract : public ::testing::TestWithParam<ContractCase> {};
}  // namespace

TEST_P(RecordingContract, Holds) {
    // reset comes before the place is built, since building the place adds its root folder.
    recording::reset();
    RecordingPlace place;
    GetParam().run(place);
}

// One test for each case of platformContract, named by ContractCaseName.
INSTANTIATE_TEST_SUITE_P(Recording, RecordingContract, ::testing::ValuesIn(platformContract()), ContractCaseName());
