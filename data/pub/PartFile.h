#pragma once
// The part files of the game data sets on disk.

#include <string_view>

#include "data/pub/Format.h"
#include "runtime/system/AnsiString.h"

namespace morvane::pub {

// The file's first `bytes` bytes, all of it when `bytes` is negative; the
// empty text when it cannot be opened, what it holds when it is shorter.
System::AnsiString Read(const System::AnsiString& path, int bytes);

// Writes through path + ".tmp" and a rename over path, so that a failed
// write leaves the old file whole and no temporary file behind.
bool Save(const System::AnsiString& path, std::string_view bytes);

// The part's number, zero-padded to three digits, and the extension:
// part 1 of the items is "001.mif".
System::AnsiString PartName(int part, const Format& format);

}  // namespace morvane::pub
