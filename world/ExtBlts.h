#pragma once
// Software blends on the off-screen surface. So far only the surface it works on.

#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/Rect.h"

class ExtBlts {
public:
    explicit ExtBlts(TDx_DrawSurface* target);
    // Blends srcRect of src onto dst at (x, y), black source pixels skipped; not drawn yet.
    int AlphaBlt(int x, int y, TDx_DrawSurface* dst, TDx_DrawSurface* src, const morvane::gfx::Rect& srcRect, int alpha);

    TDx_DrawSurface* target;
};
