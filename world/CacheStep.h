#pragma once
// One operation on one of the graphics controller's caches. A list of them
// (a drawing pass's loading subset, a release order) is a constexpr table
// walked front to back, so each list keeps its own order and subset in one
// place:
//
//     constexpr CacheStep kRelease[] = {
//         kCacheStep<&GfxController::npcGraphics, &NpcGraphics::ReleaseGraphics>,
//         ...
//     };
//     RunCacheSteps(kRelease, gfx);

#include <functional>
#include <span>

#include "world/GfxController.h"

using CacheStep = void (*)(GfxController&);

template <auto cache, auto operation>
void RunOnCache(GfxController& g) {
    std::invoke(operation, std::invoke(cache, g));
}

template <auto cache, auto operation>
inline constexpr CacheStep kCacheStep = &RunOnCache<cache, operation>;

inline void RunCacheSteps(std::span<const CacheStep> steps, GfxController& g) {
    for (CacheStep step : steps) step(g);
}
