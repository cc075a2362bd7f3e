#include "world/IntroGraphics.h"

#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "world/GfxTransfers.h"

IntroGraphics::IntroGraphics() : surface(picture.Surface()), fill(new TDDBltFX(nullptr)) {
    picture.Make(kWidth, kHeight);
    fill->fillColor = 0xFFFFFF;
}

IntroGraphics::~IntroGraphics() { delete fill; }

bool IntroGraphics::LoadSurface(int file, int id) {
    GfxTransfers* transfers = ResourceSurface::Transfers();
    if (transfers == nullptr || !transfers->LoadResourceBitmap(file, id)) return false;
    // Made with the graphics controller, which may come before the drawing
    // object; the surface is made at the first load then.
    if (!surface->Created && !picture.Make(kWidth, kHeight)) return false;
    picture.rect = {0, 0, transfers->loadedWidth, transfers->loadedHeight};
    return picture.DrawLoaded();
}
