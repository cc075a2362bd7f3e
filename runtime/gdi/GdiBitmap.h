#pragma once

#include <memory>

#include "runtime/gfx/PixelBuffer.h"

namespace morvane::legacy {

// The object behind a bitmap handle; the handle is its address.
struct GdiBitmap {
    std::shared_ptr<gfx::PixelBuffer> buffer;
};

}  // namespace morvane::legacy
