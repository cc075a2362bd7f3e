// Theme files: any bytes as a theme's ini file must load without a crash,
// and the text cleaner keeps only the characters it allows.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>

#include "data/FileThemes.h"

namespace {

void EnterScratchFolder() {
    static bool done = false;
    if (done) return;
    char name[] = "/tmp/morvane-fuzz-themes-XXXXXX";
    if (!mkdtemp(name) || chdir(name) != 0) abort();
    static std::string scratch = name;
    std::atexit([] { std::filesystem::remove_all(scratch); });
    if (mkdir("themes", 0700) != 0) abort();
    for (const char* graphics : {"themes/fuzz001.mgf", "themes/fuzz002.mgf"}) {
        std::FILE* f = std::fopen(graphics, "wb");
        if (!f) abort();
        std::fclose(f);
    }
    done = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterScratchFolder();
    std::FILE* f = std::fopen("themes/fuzz000.ini", "wb");
    if (!f) abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    FileThemes themes("themes/", 0, 3);
    bool loaded = themes.LoadTheme("fuzz000.ini");
    if (loaded && (themes.name.Length() > 24 || themes.author.Length() < 4 || themes.version.Length() != 4)) abort();

    System::AnsiString text(reinterpret_cast<const char*>(data), size);
    System::AnsiString cleaned = FileThemes::CleanThemeText(text);
    for (char c : cleaned.view()) {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '/' || c == ' ' || c == '_';
        if (!allowed) abort();
    }
    std::uint32_t colour = 0;
    FileThemes::ParseColour(text, colour);
    if (colour > 0xFFFFFF) abort();
    return 0;
}
