#pragma once
// A light source on the map for the light blends. Map files carry none, so
// the list that holds these stays empty; the blends still walk it.

#include <cstdint>

struct MapGlow {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t radius = 0;
    std::uint32_t color = 0;
};
