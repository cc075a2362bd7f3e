#pragma once
// An entry of the object cache: the frames of one map object, none to
// twelve. Unlike the other entries its numbers are 32 bits wide, and one
// that failed twice is skipped rather than marked.

#include <cstdint>
#include <memory>
#include <vector>

#include "world/ObjectResource.h"

struct ObjectWrapper {
    int32_t graphic = 0;
    std::vector<std::unique_ptr<ObjectResource>> frames;
    uint8_t loaded = 0;
    uint8_t drawn = 0;  // since the last ageing pass
    int32_t failedAttempts = 0;
    int32_t age = 0;  // ageing passes since it was last drawn
};
