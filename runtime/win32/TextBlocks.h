#pragma once
// Text blocks behind global-memory handles, for the clipboard and paste.

#include <string_view>

#include "runtime/win32/Win32Types.h"

LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);

namespace morvane::legacy {

// A copy of the text and one extra NUL byte; answers its handle.
HGLOBAL MakeTextGlobal(std::string_view text);
// Frees the block; 0, unknown and already freed handles do nothing.
void FreeTextGlobal(HGLOBAL block);

}  // namespace morvane::legacy
