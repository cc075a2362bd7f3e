#pragma once
// The picture of one wall, split into four frames when animated.
// Its surface comes with the graphics supply; until graphics files are
// read, every bitmap asked for is missing.

#include <utility>

class WallResource {
public:
    // Fills the resource from a bitmap of a graphics file and answers its
    // width and height, (-1, -1) when the bitmap is missing.
    std::pair<int, int> LoadSurface(int, int) { return {-1, -1}; }
};
