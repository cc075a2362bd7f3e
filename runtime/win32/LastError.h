#pragma once

#include "runtime/win32/Win32Types.h"

constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

DWORD GetLastError();

namespace morvane::legacy {
void SetLastError(DWORD value);
}
