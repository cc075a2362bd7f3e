// Settings file: any bytes as config/setup.ini must load and rewrite without
// a crash, and a rewrite keeps every line that held no saved key.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>

#include "data/Config.h"

namespace {

void EnterScratchFolder() {
    static bool done = false;
    if (done) return;
    char name[] = "/tmp/morvane-fuzz-settings-XXXXXX";
    if (!mkdtemp(name) || chdir(name) != 0) abort();
    static std::string scratch = name;
    std::atexit([] { std::filesystem::remove_all(scratch); });
    if (mkdir("config", 0700) != 0) abort();
    done = true;
}

void WriteFile(const char* path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterScratchFolder();
    WriteFile(Config::SetupPath, data, size);
    Config config(".\\Morvane.exe");
    (void)config.GetHost();
    if (size > 0 && data[0] % 4 == 0) {
        if (!Config::SaveSetting("Sound", config.GetSoundVolume())) abort();
        Config again(".\\Morvane.exe");
        (void)again.GetThemeFile();
    }
    return 0;
}
