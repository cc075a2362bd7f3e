#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvane::asset {

// The one place the runtime reads whole files through. Files are read
// synchronously here, so the fetch and prefetch hooks have nothing to do.

// True with the whole content in bytes when the file opens; else false
// with bytes empty.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes);

void StartFetch(const std::string& path);
// 0 when the file was read, 2 when it could not be (1, still pending,
// never happens).
int TakeFetched(const std::string& path, std::vector<uint8_t>& bytes);

bool IsBitmapLibrary(const std::string& path);
bool ReadBitmap(const std::string& path, int id, std::vector<uint8_t>& bytes);
void PrefetchBitmaps(const std::string& path, const std::vector<int>& ids);
void WaitForBitmaps();
void PrefetchMaps(const std::vector<int>& mapNumbers);

}  // namespace morvane::asset
