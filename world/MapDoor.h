#pragma once
// A door of the map: its cell, the key it needs (0 none), and while it stands
// open the wall graphic it covers and the steps until it closes.

#include <cstdint>

struct MapDoor {
    MapDoor(std::uint16_t x, std::uint16_t y, std::uint16_t key) : x(x), y(y), key(key) {}

    std::uint16_t x;
    std::uint16_t y;
    std::uint16_t key;
    std::uint8_t open = 0;
    std::int32_t savedGraphic = 0;
    std::int32_t closeTimer = 0;  // animation steps
};
