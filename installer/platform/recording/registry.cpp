// The recording platform: the registry in memory, logged as the real platforms log it.
#include "machine.h"
#include "../registry.h"
#include "../../base/log.h"
#include "../../base/text.h"

using namespace machine;

// Not recorded as a call. Fails when the key or value is missing, or when the value and its
// terminator do not fit: "abc" needs size 4, so size 3 gives -1. The stored pair holds the name as
// given, then the value.
int platRegGetString(RegRoot root, const char* key, const char* name, char* out, int size) {
    RegKeyData* k = regFind(regPath(root, key));
    if (!k) return -1;
    auto it = k->values.find(valueKey(name));
    if (it == k->values.end() || it->second.second.size() + 1 > static_cast<size_t>(size)) return -1;
    copyOut(out, size, it->second.second);
    return 0;
}

// The call text is built first so that a refused write is recorded too. A null value or
// failRegistryWrites fails before regCreate, so no key is made; otherwise any value of the same
// name is overwritten, and the name is kept ("" for the default value).
static int unloggedRegSetString(RegRoot root, const char* key, const char* name, const char* value) {
    std::string call = "regSetString(" + regPath(root, key) + ", " + q(name) + ", " + q(value) + ")";
    if (st().failRegistry || !value) return record(-1, call);
    regCreate(regPath(root, key)).values[valueKey(name)] = {name ? name : "", value};
    return record(0, call);
}

static int unloggedRegDeleteValue(RegRoot root, const char* key, const char* name) {
    std::string call = "regDeleteValue(" + regPath(root, key) + ", " + q(name) + ")";
    RegKeyData* k = regFind(regPath(root, key));
    // Fails when the registry is unwritable, the key is missing, or erase removed nothing because
    // the value was absent.
    if (st().failRegistry || !k || !k->values.erase(valueKey(name))) return record(-1, call);
    return record(0, call);
}

static int unloggedRegCreateKey(RegRoot root, const char* key) {
    std::string call = "regCreateKey(" + regPath(root, key) + ")";
    // An existing key succeeds even under failRegistryWrites, since nothing changes; only a real
    // creation can fail.
    if (regFind(regPath(root, key))) return record(0, call);
    if (st().failRegistry) return record(-1, call);
    regCreate(regPath(root, key));
    return record(0, call);
}

// 1 only after holdInstallState, otherwise 0; -1 never comes from here.
int platRegClaimInstallState() { return record(st().installStateHeld ? 1 : 0, "regClaimInstallState()"); }

int platRegValueExists(RegRoot root, const char* key, const char* name) {
    RegKeyData* k = regFind(regPath(root, key));
    // Not recorded. A missing key reads as 0 and is not created.
    return k && k->values.count(valueKey(name)) ? 1 : 0;
}

static int unloggedRegDeleteKey(RegRoot root, const char* key) {
    std::string path = regPath(root, key);
    std::string call = "regDeleteKey(" + path + ")";
    std::string lowerPath = lowerAsciiText(path);
    // A path with no backslash is refused, as is a missing key.
    if (st().failRegistry || !regFind(path) || path.find('\\') == std::string::npos) return record(-1, call);
    // Stored keys are compared lowercased: with ...\a and ...\a\b present, deleting ...\a fails,
    // but ...\ab does not count as a subkey because the next character must be a backslash.
    for (const auto& kv : st().registry)
        if (kv.first.size() > lowerPath.size() && kv.first.compare(0, lowerPath.size(), lowerPath) == 0 &&
            kv.first[lowerPath.size()] == '\\')
            return record(-1, call);  // it has subkeys
    st().registry.erase(lowerPath);
    return record(0, call);
}

// ---- what the install log sees of the registry

int platRegSetString(RegRoot root, const char* key, const char* name, const char* value) {
    // Tested before the write, since afterwards the key would exist; "key created" is logged only
    // when this write both succeeded and made the key.
    bool made = key && !regFind(regPath(root, key));
    int result = unloggedRegSetString(root, key, name, value);
    if (made && result == 0) logRegistryChange("key created", regRootName(root), key, nullptr, nullptr, 0);
    // Logged whatever the result, with that result.
    logRegistryChange("value set", regRootName(root), key, name, value ? value : "", result);
    return result;
}

int platRegDeleteValue(RegRoot root, const char* key, const char* name) {
    int result = unloggedRegDeleteValue(root, key, name);
    // Only successful deletes reach the log, and the default value is written as "@".
    if (result == 0) logRegistryChange("value deleted", regRootName(root), key, name ? name : "@", nullptr, 0);
    return result;
}

int platRegCreateKey(RegRoot root, const char* key) {
    bool made = key && !regFind(regPath(root, key));
    int result = unloggedRegCreateKey(root, key);
    // Logged when the key was missing or the call failed; an existing key that succeeds leaves no
    // log line.
    if (made || result < 0) logRegistryChange("key created", regRootName(root), key, nullptr, nullptr, result);
    return result;
}

int platRegDeleteKey(RegRoot root, const char* key) {
    int result = unloggedRegDeleteKey(root, key);
    // Only a successful delete is logged.
    if (result == 0) logRegistryChange("key deleted", regRootName(root), key, nullptr, nullptr, 0);
    return result;
}
