#pragma once

#include <memory>

#include "runtime/gfx/PixelBuffer.h"
#include "runtime/win32/Win32Types.h"

namespace morvane::legacy {

// What a device context handle names: the pixels it draws on and reads
// from (none for a fresh memory context) and the bitmap last selected.
struct DeviceContext {
    std::shared_ptr<gfx::PixelBuffer> target;
    HGDIOBJ selected = nullptr;
};

}  // namespace morvane::legacy
