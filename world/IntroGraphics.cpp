#include "world/IntroGraphics.h"

#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"

IntroGraphics::IntroGraphics() : surface(new TDx_DrawSurface(nullptr)), fill(new TDDBltFX(nullptr)) {
    fill->fillColor = 0xFFFFFF;
}

IntroGraphics::~IntroGraphics() {
    delete surface;
    delete fill;
}
