#pragma once
// The picture of a ground tile or a wall. One wider than kAnimatedFrom holds
// four animation frames side by side; from kAnimatedFrom on it counts as
// animated.

#include <cstdint>
#include <utility>

#include "world/ResourceSurface.h"

template <int AnimatedFrom>
class QuarteredResource {
public:
    static constexpr int kAnimatedFrom = AnimatedFrom;

    // Fills the resource from a bitmap of a graphics file and answers its
    // width and height, (-1, -1) when the bitmap is missing.
    std::pair<int, int> LoadSurface(int file, int id) {
        const auto size = picture.Load(file, id);
        animated = picture.rect.right >= kAnimatedFrom;
        return size;
    }
    // A picture exactly kAnimatedFrom wide is marked animated but drawn
    // whole: the flag's bound and the split's differ by one.
    morvane::gfx::Rect GetFrameRect(int frame) const {
        const morvane::gfx::Rect& r = picture.rect;
        if (r.right <= kAnimatedFrom) return r;
        const int quarter = r.right / 4;
        return {frame * quarter, 0, (frame + 1) * quarter, r.bottom};
    }

    ResourceSurface picture;
    uint8_t animated = 0;
};
