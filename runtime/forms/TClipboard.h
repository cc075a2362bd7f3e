#pragma once
// The framework's clipboard object: text only, taken from the host.

#include <cstdint>

#include "runtime/classes/TPersistent.h"
#include "runtime/win32/Win32Types.h"

namespace Clipbrd {

inline constexpr uint32_t kFormatText = 1;

class TClipboard : public Classes::TPersistent {
public:
    void Open() {}
    void Close() {}
    // Format 1 only: the host's clipboard text, converted from UTF-8 to
    // Windows-1252, as a new text block; the block given out last time is
    // freed. 0 for an empty clipboard, which keeps the earlier block.
    HGLOBAL GetAsHandle(uint32_t format);

private:
    HGLOBAL block_ = nullptr;
};

TClipboard* Clipboard();

}  // namespace Clipbrd
