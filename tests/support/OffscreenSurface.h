#pragma once
// A created off-screen surface in system memory, as tests, benchmarks and
// fuzz targets draw on. Header only: the fuzz build has no test library.

#include <cstdint>
#include <memory>

#include "runtime/dx/TDDSCaps.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDx_Draw.h"
#include "runtime/dx/TDx_DrawSurface.h"

namespace morvane::test {

// Its Created says whether the surface could be made.
inline std::unique_ptr<TDx_DrawSurface> OffscreenSurface(TDx_Draw& draw, int width, int height) {
    TDDSCaps caps(nullptr);
    caps.caps = kCapsOffscreenPlain | kCapsSystemMemory;
    TDDSurfaceDesc desc(nullptr);
    desc.caps = &caps;
    desc.flags = kDescWidth | kDescHeight;
    desc.width = static_cast<uint32_t>(width);
    desc.height = static_cast<uint32_t>(height);
    auto surface = std::make_unique<TDx_DrawSurface>(nullptr);
    surface->Create(&desc, &draw);
    return surface;
}

}  // namespace morvane::test
