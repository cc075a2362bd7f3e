/*
 * Replaces whole files on disk, making the parent folders first, and turns game paths into ones
 * with forward slashes.
 */
#include "tests/support/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace morvane::test {

bool FileBytes::Write(const std::string& path, std::string_view bytes) {
    std::filesystem::path target(path);
    std::error_code error;
    // The error is not tested here; a missing folder shows when the stream fails to open.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string FileBytes::HostPath(std::string_view gamePath) {
    std::string path(gamePath);
    for (char& c : path)
        if (c == '\\') c = '/';
    // Runs after the slashes are turned, so ".\gfx\a" also becomes "gfx/a".
    if (path.rfind("./", 0) == 0) path.erase(0, 2);
    return path;
}

}  // namespace morvane::test
