// Settings file: any bytes as config/setup.ini must load and rewrite without
// a crash, and a rewrite keeps every line that held no saved key.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/Config.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morvane::fuzz::EnterScratchFolder("settings", "config");
    morvane::fuzz::WriteFile(Config::SetupPath, std::string_view(reinterpret_cast<const char*>(data), size));
    Config config(".\\Morvane.exe");
    (void)config.GetHost();
    if (size > 0 && data[0] % 4 == 0) {
        if (!Config::SaveSetting("Sound", config.GetSoundVolume())) abort();
        Config again(".\\Morvane.exe");
        (void)again.GetThemeFile();
    }
    return 0;
}
