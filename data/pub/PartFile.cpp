/*
 * Reads and writes data files as whole byte strings and builds the names of numbered parts. Read
 * reports failure as an empty text, while Save reports it as false and replaces the target by
 * renaming a finished temporary file.
 */
#include "data/pub/PartFile.h"

#include <cstdio>
#include <string>

#include "runtime/compat/Path.h"
#include "runtime/system/FileHandles.h"

namespace morvane::pub {

namespace {

// Reads in steps, so that a size the system misreports (a folder where a
// part file should be) never turns into one huge allocation.
constexpr int kReadStep = 65536;

}  // namespace

System::AnsiString Read(const System::AnsiString& path, int bytes) {
    const int handle = Sysutils::FileOpen(path, Sysutils::fmOpenRead);
    if (handle < 0) {
        return System::AnsiString();
    }
    // Seeking to the end yields the size, and the second seek rewinds for reading. A size of 0 or
    // less skips the loop and gives the empty text.
    if (bytes < 0) {
        bytes = Sysutils::FileSeek(handle, 0, 2);
        Sysutils::FileSeek(handle, 0, 0);
    }
    std::string text;
    while (bytes > 0) {
        // 100000 bytes are read as 65536 and then 34464.
        const int step = bytes < kReadStep ? bytes : kReadStep;
        const std::size_t at = text.size();
        text.resize(at + static_cast<std::size_t>(step));
        const int got = Sysutils::FileRead(handle, text.data() + at, step);
        // A read error also drops the steps already read, whereas a short read keeps what it got
        // and ends the loop.
        if (got < 0) {
            text.clear();
            break;
        }
        text.resize(at + static_cast<std::size_t>(got));
        if (got < step) {
            break;
        }
        bytes -= got;
    }
    Sysutils::FileClose(handle);
    return System::AnsiString(std::move(text));
}

bool Save(const System::AnsiString& path, std::string_view bytes) {
    const System::AnsiString temporary = path + ".tmp";
    std::FILE* file = compat::PathFopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        compat::PathRemove(temporary.c_str());
        return false;
    }
    const std::string from = compat::ResolvePath(temporary.view());
    const std::string to = compat::ResolvePath(path.view());
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        compat::PathRemove(temporary.c_str());
        return false;
    }
    return true;
}

System::AnsiString PartName(int part, const Format& format) {
    // Three digits is a minimum: 7 gives "007", 1000 gives "1000".
    char number[16];
    std::snprintf(number, sizeof number, "%03d", part);
    return System::AnsiString(number) + System::AnsiString(format.extension);
}

}  // namespace morvane::pub
