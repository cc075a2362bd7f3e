#pragma once
// The numbered graphics files, one slot a file number. A file is opened on
// its first request and closed again when nothing has asked for it during
// six ageing passes, unless the settings keep its kind resident.

#include <cstdint>

#include "runtime/system/AnsiString.h"
#include "runtime/win32/Win32Types.h"

class Config;

class GfxVault {
public:
    static constexpr int kSlots = 29;  // file numbers 0..28; 0 is never asked for

    // Keep-open flags from the main form's settings.
    GfxVault();
    // Keep-open flags from the given settings; none gives the defaults (all on).
    explicit GfxVault(const Config* config);

    // The open file's handle, opening it when needed; none when it cannot be
    // opened or n is no file number.
    HMODULE OpenLibrary(int n);
    HMODULE GetLibrary(int n) const;
    void CloseLibrary(int n);
    // The override when it has at least 5 characters, else the catalogue's path.
    System::AnsiString GetGfxFileName(int n) const;
    void SetGfxFileName(int n, System::AnsiString name);
    void AgeLibraries();
    void CloseAllLibraries();

    // For the drawing pass's bookkeeping and tests: the slot's age and flags.
    int16_t GetAge(int n) const { return Valid(n) ? age_[n] : 0; }
    bool IsKeptOpen(int n) const { return Valid(n) && keepOpen_[n] != 0; }

private:
    static bool Valid(int n) { return n >= 0 && n < kSlots; }
    void KeepOpen(int first, int last);

    System::AnsiString names_[kSlots];
    HMODULE handles_[kSlots] = {};
    uint8_t keepOpen_[kSlots] = {};
    uint8_t open_[kSlots] = {};
    int16_t age_[kSlots] = {};
    uint8_t reportedBad_[kSlots] = {};
};
