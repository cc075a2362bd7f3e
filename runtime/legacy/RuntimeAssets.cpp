/*
 * Finds the runtime's own assets, either as a path in a folder or as a resource embedded in the
 * program.
 */
#include "runtime/legacy/RuntimeAssets.h"

#include <cstdlib>
#include <filesystem>

namespace morvane::legacy {

std::string RuntimeAssetPath(const std::string& name) {
    const char* configured = std::getenv("MORVANE_RUNTIME_ASSETS");
    std::filesystem::path base;
    // With an error code, a failed folder lookup counts as no folder instead of throwing.
    std::error_code ec;
    if (configured != nullptr && configured[0] != '\0')
        base = configured;
    else if (std::filesystem::is_directory("data/runtime", ec))
        base = "data/runtime";
    else
        base = "pellory";
    // An absolute name replaces the base folder.
    return (base / name).string();
}

res::OwnResourceBytes EmbeddedRuntimeSoundFont() {
    const res::OwnResourceBytes bank = res::OwnResources::Find(kSoundFontResourceType, 1);
    if (bank.data == nullptr || bank.size == 0) return {};
    return bank;
}

}  // namespace morvane::legacy
