/*
 * Keeps numbered graphics libraries loaded while they are in use. OpenLibrary loads a file or
 * renews its age, and AgeLibraries counts the ages down and frees the files that reach zero. Slots
 * flagged by the constructor are skipped by ageing, though an explicit close still frees them.
 */
#include "world/GfxVault.h"

#include <algorithm>
#include <cstdio>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/FileController.h"
#include "runtime/win32/LastError.h"
#include "runtime/win32/Modules.h"

namespace {

constexpr int16_t kFreshAge = 6;
constexpr int16_t kRequestAge = 2;
// Shorter overrides are leftovers of an unset theme entry, not file names.
constexpr int kShortestOverride = 5;

}  // namespace

GfxVault::GfxVault() : GfxVault(MainForm != nullptr ? MainForm->Config : nullptr) {}

GfxVault::GfxVault(const Config* config) {
    if (config == nullptr || config->GetPreloadCharacterGfx()) KeepOpen(9, 20);
    if (config == nullptr || config->GetPreloadMapGfx()) {
        KeepOpen(4, 4);
        KeepOpen(6, 6);
        KeepOpen(28, 28);
    }
    if (config == nullptr || config->GetPreloadTileGfx()) {
        KeepOpen(3, 3);
        KeepOpen(7, 7);
    }
}

void GfxVault::KeepOpen(int first, int last) {
    // Both ends are included, and nothing checks the range, so callers must stay within 0 to 28.
    for (int n = first; n <= last; ++n) keepOpen_[n] = 1;
}

HMODULE GfxVault::OpenLibrary(int n) {
    if (!Valid(n)) return nullptr;
    if (open_[n] != 0) {
        // Each request adds 2 up to the cap of 6: age 3 becomes 5, and age 5 becomes 6.
        age_[n] = static_cast<int16_t>(std::min<int>(age_[n] + kRequestAge, kFreshAge));
        return handles_[n];
    }
    const System::AnsiString path = GetGfxFileName(n);
    HMODULE module = LoadLibraryA(path.c_str());
    // A failed open leaves the slot as it was, so the next request looks again.
    if (module == nullptr) {
        // Said once: the file is asked for again on every drawing pass.
        if (GetLastError() == ERROR_BAD_EXE_FORMAT && reportedBad_[n] == 0) {
            std::fprintf(stderr, "Morvane: graphics file %s is no readable image; its pictures are not drawn\n",
                         path.c_str());
            reportedBad_[n] = 1;
        }
        return nullptr;
    }
    handles_[n] = module;
    age_[n] = kFreshAge;
    open_[n] = 1;
    return module;
}

// Neither opens the file nor renews its age.
HMODULE GfxVault::GetLibrary(int n) const { return Valid(n) && open_[n] != 0 ? handles_[n] : nullptr; }

void GfxVault::CloseLibrary(int n) {
    if (!Valid(n)) return;
    if (handles_[n] != nullptr) FreeLibrary(handles_[n]);
    handles_[n] = nullptr;
    open_[n] = 0;
}

System::AnsiString GfxVault::GetGfxFileName(int n) const {
    if (Valid(n) && names_[n].Length() >= kShortestOverride) return names_[n];
    return FileController::GetGfxPath(n);
}

void GfxVault::SetGfxFileName(int n, System::AnsiString name) {
    // An open file keeps its handle; the new name counts from the next load.
    if (Valid(n)) names_[n] = std::move(name);
}

void GfxVault::AgeLibraries() {
    for (int n = 0; n < kSlots; ++n) {
        if (open_[n] == 0 || age_[n] <= 0 || keepOpen_[n] != 0) continue;
        // A file opened at age 6 and not requested again is freed on the sixth pass; one renewed
        // from age 1 to 3 lasts until the third.
        if (--age_[n] > 0) continue;
        if (handles_[n] != nullptr) FreeLibrary(handles_[n]);
        handles_[n] = nullptr;
        open_[n] = 0;
    }
}

void GfxVault::CloseAllLibraries() {
    for (int n = 0; n < kSlots; ++n) CloseLibrary(n);
}
