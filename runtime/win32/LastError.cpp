#include "runtime/win32/LastError.h"

namespace {
DWORD g_lastError = 0;
}

DWORD GetLastError() { return g_lastError; }

namespace morvane::legacy {
void SetLastError(DWORD value) { g_lastError = value; }
}  // namespace morvane::legacy
