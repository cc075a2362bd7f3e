#include "runtime/win32/Mutexes.h"

#include <map>
#include <memory>
#include <set>
#include <string>

#include "runtime/win32/LastError.h"

namespace {

struct MutexState {
    std::map<std::string, int> uses;
    // The live handles, each an owned copy of its name; a handle that is not
    // one of them is refused instead of freed.
    std::set<const std::string*> handles;
};

MutexState& State() {
    static MutexState* state = new MutexState;
    return *state;
}

}  // namespace

HANDLE CreateMutexA(LPVOID attributes, BOOL initialOwner, LPCSTR name) {
    MutexState& s = State();
    const std::string key = name == nullptr ? std::string() : std::string(name);
    int& uses = s.uses[key];
    morvane::legacy::SetLastError(uses > 0 ? ERROR_ALREADY_EXISTS : 0);
    ++uses;
    auto* handle = new std::string(key);
    s.handles.insert(handle);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex) { return mutex != nullptr ? TRUE : FALSE; }

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr) return FALSE;
    MutexState& s = State();
    auto* name = static_cast<const std::string*>(handle);
    if (s.handles.erase(name) == 0) return FALSE;
    const auto it = s.uses.find(*name);
    if (it != s.uses.end()) {
        if (it->second <= 1) {
            s.uses.erase(it);
        } else {
            --it->second;
        }
    }
    delete name;
    return TRUE;
}
