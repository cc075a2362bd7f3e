#include "runtime/asset/Asset.h"

#include <cstdio>
#include <filesystem>

namespace morvane::asset {

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    // Room for the whole file first: growing as it reads would copy a large
    // bank several times over and, for a moment, hold it twice.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (!sizeError) bytes.reserve(static_cast<size_t>(size));
    uint8_t block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + n);
    // A folder opens but does not read; neither it nor a file that fails
    // part-way may pass for a whole (perhaps empty) file.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) bytes.clear();
    return !failed;
}

void StartFetch(const std::string&) {}

int TakeFetched(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    return ReadFile(path, bytes) ? 0 : 2;
}

bool IsBitmapLibrary(const std::string&) { return false; }

bool ReadBitmap(const std::string&, int, std::vector<uint8_t>& bytes) {
    bytes.clear();
    return false;
}

void PrefetchBitmaps(const std::string&, const std::vector<int>&) {}
void WaitForBitmaps() {}
void PrefetchMaps(const std::vector<int>&) {}

}  // namespace morvane::asset
