#pragma once
// The up to three layers of one spell effect, given the first layer's id
// 3e + 101. A layer wider than 80 pixels holds the effect's frames side by
// side.

#include <cstdint>
#include <utility>

#include "world/ResourceSurface.h"

class EffectResource {
public:
    static constexpr int kLayers = 3;
    static constexpr int kSlicedAbove = 80;

    // Loads the layers the effect tables mark and answers the width of one
    // frame and the height, (-1, -1) when a marked layer is missing or none
    // is marked. Layers loaded before a missing one stay.
    std::pair<int, int> LoadSurfaces(int file, int firstId);
    morvane::gfx::Rect GetFrameRect(int frame) const;

    ResourceSurface layers[kLayers];
    morvane::gfx::Rect rect;  // of the last layer loaded
    int32_t frameCount = 0;
};
