#pragma once

#include <gtest/gtest.h>

#include "runtime/gfx/SurfaceView.h"

namespace morvane::gfx {

// Runs body once with the 16-byte row loops and, where the processor has
// them, once with the 32-byte ones: the start-up choice picks one of the
// two, and only the one it picks would otherwise be tried here.
template <typename Body>
void WithEachLoopWidth(Body body) {
    const bool wide = detail::wideVectors;
    for (bool w : {false, wide}) {
        SCOPED_TRACE(w ? "32-byte loops" : "16-byte loops");
        detail::wideVectors = w;
        body();
    }
    detail::wideVectors = wide;
}

}  // namespace morvane::gfx
