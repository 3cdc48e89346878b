// What every implementation of the platform layer promises alike: files,
// tree walks, links, read-only files, locks, the stamps and resolved paths of
// the install record, and the registry. One table of cases, run on the
// recording platform (installer_tests) and on the real platform of the build
// (installer_platform_tests: Linux natively, Windows under Wine), each over a
// scratch folder of its own.
#pragma once
#include <string>
#include <vector>

// The scratch place a platform gives the cases, and what the platform layer
// itself cannot do: make a file read-only, make a link.
class ContractPlace {
  public:
    virtual ~ContractPlace() = default;
    // An empty folder, in the platform's own path form; cases join names to
    // it with a backslash, as scripts join paths.
    virtual std::string root() const = 0;
    // Makes the file at path read-only, as the installer finds such files.
    virtual void makeReadOnly(const std::string& path) = 0;
    // Makes a symbolic link at path naming target (a directory link with
    // toDirectory). "" when made, otherwise why it cannot be made here.
    virtual std::string makeLink(const std::string& path, const std::string& target, bool toDirectory) = 0;
    // A key below HKEY_CURRENT_USER that does not exist yet, for the registry cases.
    virtual std::string registryBase() const = 0;
};

struct ContractCase {
    const char* name;  // a test name: letters and digits only
    void (*run)(ContractPlace& place);
};

// Every case of the contract.
const std::vector<ContractCase>& platformContract();

// For INSTANTIATE_TEST_SUITE_P: the case's own name.
struct ContractCaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};
