#pragma once
// The scratch face area into which a character's armour, hair and hat are
// gathered while its emote faces are composed, so the same stamp can be
// laid over each of the eleven faces.

#include "runtime/gfx/Rect.h"
#include "world/ResourceSurface.h"

class EmoteBuffer {
public:
    static constexpr int kWidth = 13;
    static constexpr int kHeight = 14;

    // Filled with black and keyed on it, so what no layer covers stays clear.
    EmoteBuffer();
    EmoteBuffer(const EmoteBuffer&) = delete;
    EmoteBuffer& operator=(const EmoteBuffer&) = delete;

    TDx_DrawSurface* Surface() const { return surface.Surface(); }

    ResourceSurface surface;
    morvane::gfx::Rect rect{0, 0, kWidth, kHeight};
};
