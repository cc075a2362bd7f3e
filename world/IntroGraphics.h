#pragma once
// The intro's picture and its white fill.

#include "world/ResourceSurface.h"

class TDx_DrawSurface;
class TDDBltFX;

class IntroGraphics {
public:
    // The picture's surface; the drawing pass copies it whole.
    static constexpr int kWidth = 358;
    static constexpr int kHeight = 187;

    IntroGraphics();
    ~IntroGraphics();
    IntroGraphics(const IntroGraphics&) = delete;
    IntroGraphics& operator=(const IntroGraphics&) = delete;

    // Draws bitmap `id` of the open graphics file onto the surface, which
    // keeps its size whatever the bitmap's; false when the bitmap is
    // missing, and the surface then stays as it was.
    bool LoadSurface(int file, int id);

    ResourceSurface picture;   // `rect` is the last bitmap's size
    TDx_DrawSurface* surface;  // the picture's, 358 x 187
    TDDBltFX* fill;            // fill colour 0xFFFFFF
};
