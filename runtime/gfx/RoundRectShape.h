#pragma once

#include <cstdint>
#include <vector>

namespace morvane::gfx {

// The mask of a rounded rectangle, width * height bytes row-major: 0 outside,
// 1 inside, 2 on the outline. Empty when width or height is below 1.
std::vector<uint8_t> RoundRectShape(int width, int height, int ellipseWidth, int ellipseHeight);

}  // namespace morvane::gfx
