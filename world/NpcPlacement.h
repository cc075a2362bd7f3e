#pragma once
// How one NPC graphic stands on its cell: the sprite's offsets, the attack
// lunge, the name label's height, and whether it idles in two frames or is
// drawn see-through. Named after the columns of the placement table.

#include <cstdint>

struct NpcPlacement {
    int16_t x = 0;
    int16_t y = 0;
    int16_t attack_x = 0;
    int16_t label_height = 0;
    bool animated_idle = false;
    bool transparent = false;
};
