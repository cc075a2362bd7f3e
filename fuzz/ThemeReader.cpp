// Theme files: any bytes as a theme's ini file must load without a crash,
// and the text cleaner keeps only the characters it allows.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/FileThemes.h"
#include "fuzz/ScratchFolder.h"

namespace {

// The theme's two graphics files must exist for it to load; empty ones do.
void EnterThemeFolder() {
    static bool done = false;
    if (done) return;
    morvane::fuzz::EnterScratchFolder("themes", "themes");
    for (const char* graphics : {"themes/fuzz001.mgf", "themes/fuzz002.mgf"}) morvane::fuzz::WriteFile(graphics, {});
    done = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterThemeFolder();
    morvane::fuzz::WriteFile("themes/fuzz000.ini", std::string_view(reinterpret_cast<const char*>(data), size));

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
