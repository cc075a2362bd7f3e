#pragma once
// A warp cell: where it leads and the level needed to use it.

#include <cstdint>

struct MapWarp {
    MapWarp(std::uint16_t x, std::uint16_t y, std::int32_t targetMap, std::int32_t level, std::int16_t targetX,
            std::int16_t targetY)
        : x(x), y(y), targetMap(targetMap), level(level), targetX(targetX), targetY(targetY) {}

    std::uint16_t x;
    std::uint16_t y;
    std::int32_t targetMap;
    std::int32_t level;
    std::int16_t targetX;
    std::int16_t targetY;
};
