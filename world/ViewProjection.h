#pragma once
// Where a cell lies on the 640 x 480 screen as the world is drawn now. The
// anchor of cell (x, y) is (sx + 32 (x - y), sy + 16 (x + y)), (sx, sy) being
// the map's scroll offsets as drawn; the screen shake moves the world and
// everything drawn over it sideways while it runs.
//
// Cells come from the server: the sums are taken in 64 bits, and a point far
// off the screen is kept far off (`Saturated::Coordinate`).

#include <cstdint>

#include "world/Saturated.h"

struct ViewProjection {
    // The map's scroll offsets as drawn and the shake while a shake runs;
    // all 0 without a map or a screen flow.
    static ViewProjection Now();
    // The interface controller's horizontal shake while a shake runs, else 0.
    static int ScreenShake();
    static constexpr int Clamp(std::int64_t v) { return Saturated::Coordinate(v); }

    // The anchor of (x, y) plus an offset, without and with the shake.
    int X(std::int64_t x, std::int64_t y, std::int64_t offset = 0) const { return Clamp(sx + 32 * (x - y) + offset); }
    int Y(std::int64_t x, std::int64_t y, std::int64_t offset = 0) const { return Clamp(sy + 16 * (x + y) + offset); }
    int ShakenX(std::int64_t x, std::int64_t y, std::int64_t offset = 0) const { return X(x, y, offset + shake); }

    std::int64_t sx = 0;
    std::int64_t sy = 0;
    std::int64_t shake = 0;
};
