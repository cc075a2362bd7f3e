#pragma once
// A tile object of the map (a chair, door, chest, board, ...), or a chest key:
// its cell and one number, the object's kind or the chest's key.

#include <cstdint>

struct MapObject {
    MapObject(std::uint16_t x, std::uint16_t y, std::uint16_t value) : x(x), y(y), value(value) {}

    std::uint16_t x;
    std::uint16_t y;
    std::uint16_t value;
};
