/*
 * Keeps a table from integer handles to open C streams and carries out reads, writes and seeks by
 * looking the stream up first. Opening or creating a file registers its stream under the next
 * number, and closing takes it out again. One mutex guards the table but is released before the
 * stream is used, so a handle must not be closed while another thread still works with it.
 */
#include "runtime/system/FileHandles.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "runtime/compat/Path.h"

namespace Sysutils {

namespace {

struct HandleTable {
    std::mutex mutex;
    std::map<int, std::FILE*> streams;
    int next = 3;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;  // never destroyed: handles may be closed during exit
    return *table;
}

int Register(std::FILE* stream) {
    // A failed open takes no number, so -1 reaches the caller directly.
    if (stream == nullptr) return -1;
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const int handle = table.next++;
    table.streams[handle] = stream;
    return handle;
}

std::FILE* Find(int handle) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.streams.find(handle);
    return it == table.streams.end() ? nullptr : it->second;
}

}  // namespace

// Both modes need an existing file and keep its contents; creating one empties it.
int FileOpen(const System::AnsiString& name, int mode) {
    return Register(compat::PathFopen(name.c_str(), (mode & 3) != 0 ? "r+b" : "rb"));
}

int FileCreate(const System::AnsiString& name) { return Register(compat::PathFopen(name.c_str(), "w+b")); }

int FileSeek(int handle, int offset, int origin) {
    std::FILE* stream = Find(handle);
    if (stream == nullptr) return -1;
    const int whence = origin == 0 ? SEEK_SET : (origin == 1 ? SEEK_CUR : SEEK_END);
    if (std::fseek(stream, offset, whence) != 0) return -1;
    const long position = std::ftell(stream);
    return position < 0 ? -1 : static_cast<int>(position);
}

int FileRead(int handle, void* buffer, int count) {
    std::FILE* stream = Find(handle);
    if (stream == nullptr) return -1;
    if (count <= 0) return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<std::size_t>(count), stream));
}

// Between a write and a following read on one handle, call FileSeek, as C update streams require.
int FileWrite(int handle, const void* buffer, int count) {
    std::FILE* stream = Find(handle);
    if (stream == nullptr) return -1;
    if (count <= 0) return 0;
    return static_cast<int>(std::fwrite(buffer, 1, static_cast<std::size_t>(count), stream));
}

void FileClose(int handle) {
    std::FILE* stream = nullptr;
    {
        HandleTable& table = Table();
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto it = table.streams.find(handle);
        if (it == table.streams.end()) return;
        stream = it->second;
        // Erasing under the lock lets only one caller reach fclose; a second close of the handle
        // returns quietly.
        table.streams.erase(it);
    }
    std::fclose(stream);
}

bool FileExists(const System::AnsiString& name) {
    const std::string path = compat::ResolvePath(name);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace Sysutils
