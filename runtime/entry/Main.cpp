// The process entry: version line, unattended-mode settings, the data
// folder, fonts and the host, then the legacy entry.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "audio/Mixer.h"
#include "runtime/entry/WinMain.h"
#include "runtime/host/Host.h"
#include "runtime/host/ParseSteps.h"
#include "runtime/host/SdlHost.h"
#include "runtime/legacy/RuntimeAssets.h"
#include "runtime/res/OwnResources.h"
#include "runtime/text/FontLibrary.h"

namespace {

using morvane::host::SdlHost;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A value that is not a plain unsigned decimal number gives 0: no timed exit.
uint64_t ReadExitAfter(const std::string& text) {
    if (text.empty() || text.size() > 19) return 0;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

// A folder opens but does not read: that is an unreadable file too, not an
// empty script (and a stream read would throw out of main).
bool ReadWhole(const std::string& path, std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

// The game's data-file check expects a file of this name in the data folder.
void EnsureProgramStub() {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status("Morvane.exe", ec))) return;
    if (std::FILE* f = std::fopen("Morvane.exe", "wb")) std::fclose(f);
}

// The host's sound: everything the game plays goes through the one mixer.
void PullFromMixer(std::span<int16_t> samples) { morvane::audio::Mixer::Instance().Render(samples); }

void LoadFonts() {
    if (morvane::legacy::LoadEmbeddedRuntimeFonts() > 0) return;
    const std::string folder = morvane::legacy::RuntimeAssetPath("fonts");
    if (morvane::text::FontLibrary::Instance().LoadFolder(folder) == 0)
        std::fprintf(stderr, "Morvane: no fonts in %s; text will not be drawn\n", folder.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("Morvane client 0.3.35");
        return 0;
    }
    morvane::res::OwnResources::Install(std::span<const morvane::res::OwnResource>(
        morvane_own_resources, static_cast<size_t>(morvane_own_resource_count)));

    SdlHost::Options options;
    options.exitAfterMs = ReadExitAfter(Env("MORVANE_EXIT_AFTER_MS"));
    if (const std::string shot = Env("MORVANE_SCREENSHOT"); !shot.empty()) options.screenshotPath = Absolute(shot);
    if (const std::string stepsPath = Env("MORVANE_STEPS"); !stepsPath.empty()) {
        std::string text;
        if (!ReadWhole(stepsPath, text)) {
            std::fprintf(stderr, "Morvane: cannot read MORVANE_STEPS %s\n", stepsPath.c_str());
            return 1;
        }
        try {
            options.steps = morvane::host::ParseSteps(text);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Morvane: %s\n", e.what());
            return 1;
        }
    }
    if (const std::string shots = Env("MORVANE_SHOTS"); !shots.empty()) options.shotsFolder = Absolute(shots);

    std::string folder = argc >= 2 ? argv[1] : Env("MORVANE_ASSETS");
    if (folder.empty()) folder = SdlHost::DefaultDataFolder(argc >= 1 ? argv[0] : "");
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
    if (ec) {
        std::fprintf(stderr, "Morvane: cannot open the asset folder %s: %s\n", folder.c_str(), ec.message().c_str());
        SdlHost::ShowStartupError("Morvane", "The game data folder was not found:\n\n" + folder +
                                                 "\n\nQUICKSTART.md, beside the program, says how to make it from "
                                                 "your own copy of the game.");
        return 1;
    }
    EnsureProgramStub();
    LoadFonts();
    options.title = "Tavrin";
    options.audioPull = PullFromMixer;

    auto host = std::make_unique<SdlHost>(std::move(options));
    if (!host->Ok()) {
        std::fprintf(stderr, "Morvane: %s\n", host->Error().c_str());
        return 1;
    }
    morvane::host::SetCurrent(host.get());
    int result;
    try {
        char commandLine[] = "";
        result = WinMain(nullptr, nullptr, commandLine, 1);
    } catch (const std::exception& e) {
        // Without this an exception from outside the framework would abort
        // the process: no timing report, no screenshot, SDL left running.
        std::fprintf(stderr, "Morvane: %s\n", e.what());
        morvane::host::SetCurrent(nullptr);
        host.reset();
        return 1;
    } catch (...) {
        std::fputs("Morvane: an unknown exception ended the game\n", stderr);
        morvane::host::SetCurrent(nullptr);
        host.reset();
        return 1;
    }
    std::fprintf(stderr, "Morvane: exit %d after %llu frames\n", result,
                 static_cast<unsigned long long>(host->FramesPresented()));
    morvane::host::SetCurrent(nullptr);
    host.reset();
    return result;
}
