#pragma once
// An entry of the NPC cache, which moves through its loading stages while it
// waits.

#include <cstdint>

#include "world/GraphicWrapper.h"
#include "world/NpcResource.h"

struct NpcWrapper : GraphicWrapper<NpcResource> {
    uint8_t loadStage = 0;
};
