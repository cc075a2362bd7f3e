#pragma once
// The numbered graphics files. So far only the file-name overrides the theme
// sets and the closing and ageing calls of the drawing pass and shutdown;
// no file is opened yet.

#include <map>

#include "runtime/system/AnsiString.h"

class GfxVault {
public:
    // The override when one is set, else the catalogue's path.
    System::AnsiString GetGfxFileName(int n) const;
    void SetGfxFileName(int n, System::AnsiString name);
    void AgeLibraries();
    void CloseAllLibraries();

private:
    std::map<int, System::AnsiString> names_;
};
