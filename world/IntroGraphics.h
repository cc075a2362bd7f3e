#pragma once
// The intro's picture and its white fill.

#include "world/ResourceSurface.h"

class TDx_DrawSurface;
class TDDBltFX;

class IntroGraphics {
public:
    IntroGraphics();
    ~IntroGraphics();
    IntroGraphics(const IntroGraphics&) = delete;
    IntroGraphics& operator=(const IntroGraphics&) = delete;

    // The picture from bitmap `id` of the open graphics file; false when it
    // is missing, and drawing it then fails harmlessly.
    bool LoadSurface(int file, int id) { return picture.Load(file, id).first != -1; }

    ResourceSurface picture;
    TDx_DrawSurface* surface;  // the picture's, 358 x 187 once loaded
    TDDBltFX* fill;            // fill colour 0xFFFFFF
};
