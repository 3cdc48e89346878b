// The platform contract on the real platform of this build: Linux natively,
// Windows under Wine. Each case works in a new temporary folder.
#include "platform_contract.h"
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {
// Scratch place for one case, made fresh in each test and torn down when it goes out of scope; on
// Linux it also points SETUP_REGISTRY at a file in its folder for as long as it lives.
class NativePlace : public ContractPlace {
  public:
    NativePlace() {
#ifdef _WIN32
        // One clock count names both the folder and the registry key, so each case's folder and
        // key belong together.
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder = fs::temp_directory_path() / ("vexa-contract-" + std::to_string(stamp));
        fs::create_directories(folder);
        base = "Software\\VexaSetupContract" + std::to_string(stamp);
#else
        std::string pattern = (fs::temp_directory_path() / "vexa-contract-XXXXXX").string();
        // mkdtemp fills in the XXXXXX and creates the folder; on failure folder stays empty, and
        // ready() reports that.
        if (mkdtemp(pattern.data())) folder = pattern;
        const char* r = std::getenv("SETUP_REGISTRY");
        savedRegistry = r ? r : "";
        hadRegistry = r != nullptr;
        // Registry work then lands in a file inside the scratch folder, which remove_all discards;
        // the earlier value, or its absence, comes back in the destructor.
        setenv("SETUP_REGISTRY", (folder / "registry.reg").c_str(), 1);
        base = "Software\\VexaSetupContract";
#endif
    }
    ~NativePlace() override {
#ifndef _WIN32
        if (hadRegistry) setenv("SETUP_REGISTRY", savedRegistry.c_str(), 1);
        else unsetenv("SETUP_REGISTRY");
#endif
        std::error_code ec;
        if (!folder.empty()) {
            // read-only files go too
            for (const auto& e : fs::recursive_directory_iterator(folder, ec))
                if (!e.is_symlink()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
            fs::remove_all(folder, ec);
        }
    }
    bool ready() const { return !folder.empty() && fs::is_directory(folder); }
    std::string root() const override { return folder.string(); }
    void makeReadOnly(const std::string& path) override {
#ifdef _WIN32
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY)) << path;
#else
        // Cases join names with a backslash, so it is turned into the slash Linux paths need.
        std::string p = path;
        for (char& c : p)
            if (c == '\\') c = '/';
        std::error_code ec;
        fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
        ASSERT_FALSE(ec) << p << ": " << ec.message();
#endif
    }
    std::string makeLink(const std::string& path, const std::string& target, bool toDirectory) override {
        fs::path p = hostForm(path), t = hostForm(target);
        std::error_code ec;
        if (toDirectory) fs::create_directory_symlink(t, p, ec);
        else fs::create_symlink(t, p, ec);
        if (ec) return ec.message();
        // Checks that the error-free result really is a link.
        if (!fs::is_symlink(p, ec)) return "what was made is no link";
        return "";
    }
    std::string registryBase() const override { return base; }

  private:
    static fs::path hostForm(std::string path) {
#ifndef _WIN32
        for (char& c : path)
            if (c == '\\') c = '/';
#endif
        return path;
    }
    fs::path folder;
    std::string base;
#ifndef _WIN32
    std::string savedRegistry;
    bool hadRegistry = false;
#endif
};

class NativeContract : public ::testing::TestWithParam<ContractCase> {};
}  // namespace

// Each case gets its own NativePlace, so no files, links or registry keys carry over between
// cases.
TEST_P(NativeContract, Holds) {
    NativePlace place;
    ASSERT_TRUE(place.ready()) << "no temporary folder";
    GetParam().run(place);
}

INSTANTIATE_TEST_SUITE_P(Native, NativeContract, ::testing::ValuesIn(platformContract()), ContractCaseName());
