#include "runtime/win32/Modules.h"

#include <map>
#include <string>
#include <vector>

#include "runtime/asset/Asset.h"
#include "runtime/compat/Path.h"
#include "runtime/win32/HandleTable.h"
#include "runtime/win32/LastError.h"

namespace morvane::legacy {

namespace {

struct ModuleState {
    HandleTable<ModuleObject> table;
    // Never evicted: a file freed and opened again is not read twice.
    std::map<std::string, std::shared_ptr<const res::PeResources>> images;
};

ModuleState& State() {
    static ModuleState* state = new ModuleState;  // outlives every static that frees a module
    return *state;
}

}  // namespace

HMODULE AddModule(std::unique_ptr<ModuleObject> module) { return HandleValue(State().table.Add(std::move(module))); }

bool RemoveModule(HMODULE module) { return State().table.Remove(HandleIndex(module)); }

ModuleObject* FindModule(HMODULE module) { return State().table.Find(HandleIndex(module)); }

void ResetModulesForTests() {
    State().table.Clear();
    State().images.clear();
}

}  // namespace morvane::legacy

HMODULE LoadLibraryA(LPCSTR name) {
    using namespace morvane::legacy;
    if (name == nullptr) return nullptr;
    const std::string path = compat::ResolvePath(name);
    auto& images = State().images;
    auto cached = images.find(path);
    if (cached == images.end()) {
        std::vector<std::uint8_t> bytes;
        if (!morvane::asset::ReadFile(path, bytes)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        auto image = std::make_shared<const morvane::res::PeResources>(std::move(bytes));
        if (image->Error() != morvane::res::PeError::Ok) {
            SetLastError(ERROR_BAD_EXE_FORMAT);
            return nullptr;
        }
        cached = images.emplace(path, std::move(image)).first;
    }
    return AddModule(std::make_unique<ModuleObject>(cached->second));
}

BOOL FreeLibrary(HMODULE module) { return morvane::legacy::RemoveModule(module) ? TRUE : FALSE; }
