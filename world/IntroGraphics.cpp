#include "world/IntroGraphics.h"

#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"

IntroGraphics::IntroGraphics() : surface(picture.Surface()), fill(new TDDBltFX(nullptr)) { fill->fillColor = 0xFFFFFF; }

IntroGraphics::~IntroGraphics() { delete fill; }
