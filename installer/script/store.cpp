// The variable store: fixed slots of separately allocated name and value copies.
#include "store.h"
#include "../base/text.h"
#include <cstdlib>
#include <cstring>

namespace {
// Each field owns a malloc'd copy; a null name marks the slot as free.
struct VariableSlot {
    char* name;
    char* value;
};
VariableSlot slots[kVariableSlots];
const StoreObserver* observer = nullptr;

char* copyText(const char* text) {
    size_t n = std::strlen(text) + 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (p) std::memcpy(p, text, n);
    return p;
}

void freeSlot(VariableSlot& s) {
    std::free(s.name);
    std::free(s.value);
    s.name = nullptr;
    s.value = nullptr;
}

int findSlot(const char* name) {
    for (int i = 0; i < kVariableSlots; i++)
        if (slots[i].name && textEqualNoCase(slots[i].name, name)) return i;
    return -1;
}
}  // namespace

int SetVariable(const char* name, const char* value) {
    if (!name || !value) return -1;
    // The observer sees the name before any check, even when the value is then refused.
    if (observer) observer->stored(name);
    // The length is checked before a slot is chosen, so a value that is too long changes nothing.
    if (std::strlen(value) > kVariableValueLimit) return kValueTooLong;
    int i = findSlot(name);
    if (i < 0) {
        for (int j = 0; j < kVariableSlots; j++)
            if (!slots[j].name) { i = j; break; }
        if (i < 0) return -1;  // store full: nothing changes
    }
    char* newName = copyText(name);
    char* newValue = copyText(value);
    // Both copies are made before the old pair is freed, but the free happens even when a copy
    // failed.
    freeSlot(slots[i]);
    if (!newName || !newValue) {
        std::free(newName);
        std::free(newValue);
        return -1;  // out of memory: the slot is left free
    }
    // The stored name is the new copy, so the case of the latest SetVariable call wins.
    slots[i].name = newName;
    slots[i].value = newValue;
    return i;
}

char* GetVariable(const char* name) {
    if (!name) return nullptr;
    if (observer) observer->lookedUp(name);
    int i = findSlot(name);
    // The pointer stays valid only until SetVariable or ClearVariable frees this slot.
    return i < 0 ? nullptr : slots[i].value;
}

void ClearVariable(const char* name) {
    if (!name) return;
    int i = findSlot(name);
    if (i >= 0) freeSlot(slots[i]);
}

void clearVariableStore() {
    // freeSlot nulls both fields, so every slot is free again for reuse.
    for (VariableSlot& s : slots) freeSlot(s);
}

int variableCount() {
    int n = 0;
    for (const VariableSlot& s : slots)
        if (s.name) n++;
    return n;
}

void setStoreObserver(const StoreObserver* o) { observer = o; }
