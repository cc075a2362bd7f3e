#pragma once
// A sign on a map cell and the text it shows when clicked.

#include <cstdint>
#include <string>

struct MapSign {
    MapSign(std::uint16_t x, std::uint16_t y, std::string text) : x(x), y(y), text(std::move(text)) {}

    std::uint16_t x;
    std::uint16_t y;
    std::string text;
};
