#pragma once
// The intro's picture surface and its white fill. So far the surface is not
// made: drawing the picture fails harmlessly and only the fill shows.

class TDx_DrawSurface;
class TDDBltFX;

class IntroGraphics {
public:
    IntroGraphics();
    ~IntroGraphics();
    IntroGraphics(const IntroGraphics&) = delete;
    IntroGraphics& operator=(const IntroGraphics&) = delete;

    TDx_DrawSurface* surface;  // 358 x 187 once made
    TDDBltFX* fill;            // fill colour 0xFFFFFF
};
