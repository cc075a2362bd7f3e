#pragma once
// How one NPC graphic stands on its cell: the sprite's offsets, the attack
// lunge, the name label's height, and whether it idles in two frames or is
// drawn see-through.

#include <cstdint>

struct NpcPlacement {
    int16_t x = 0;
    int16_t y = 0;
    int16_t attackX = 0;
    int16_t labelHeight = 0;
    bool animatedIdle = false;
    bool transparent = false;
};
