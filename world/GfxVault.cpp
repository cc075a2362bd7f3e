#include "world/GfxVault.h"

#include "data/FileController.h"

System::AnsiString GfxVault::GetGfxFileName(int n) const {
    const auto found = names_.find(n);
    return found != names_.end() ? found->second : FileController::GetGfxPath(n);
}

void GfxVault::SetGfxFileName(int n, System::AnsiString name) { names_[n] = std::move(name); }

void GfxVault::AgeLibraries() {}

void GfxVault::CloseAllLibraries() {}
