#pragma once
// Software blends on the off-screen surface. So far only the surface it works on.

#include "runtime/dx/TDx_DrawSurface.h"

class ExtBlts {
public:
    explicit ExtBlts(TDx_DrawSurface* target);

    TDx_DrawSurface* target;
};
