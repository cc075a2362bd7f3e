#pragma once
// The folder a file-reading target works in: made once per process, entered
// as the current folder (the readers take paths relative to it), holding the
// one subfolder the reader looks in, and removed at exit. Memory-backed where
// there is such a folder, since every run rewrites the files.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace morvane::fuzz {

inline void EnterScratchFolder(const char* tag, const char* subfolder) {
    static bool done = false;
    if (done) return;
    std::string name = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    name += std::string("/morvane-fuzz-") + tag + "-XXXXXX";
    if (!mkdtemp(name.data()) || chdir(name.c_str()) != 0) abort();
    static std::string scratch = name;
    std::atexit([] { std::filesystem::remove_all(scratch); });
    if (mkdir(subfolder, 0700) != 0) abort();
    done = true;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace morvane::fuzz
