#pragma once
// An entry of the NPC cache, which moves through its loading stages while it
// waits: 0 sheets, 1 standing frames, 2 walk frames, 3 attack frames, 5 loaded.

#include <cstdint>

#include "world/GraphicWrapper.h"
#include "world/NpcResource.h"

struct NpcWrapper : GraphicWrapper<NpcResource> {
    uint8_t loadStage = 0;
};
