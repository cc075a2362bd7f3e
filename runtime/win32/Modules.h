#pragma once
// The numbered graphics files opened as modules. Parsed images are cached
// by resolved path for the whole run, so opening a file again never reads it.

#include <memory>

#include "runtime/win32/ModuleObject.h"
#include "runtime/win32/Win32Types.h"

HMODULE LoadLibraryA(LPCSTR name);
BOOL FreeLibrary(HMODULE module);

namespace morvane::legacy {

HMODULE AddModule(std::unique_ptr<ModuleObject> module);
bool RemoveModule(HMODULE module);
ModuleObject* FindModule(HMODULE module);

// Test hook: forgets every module and cached image.
void ResetModulesForTests();

}  // namespace morvane::legacy
