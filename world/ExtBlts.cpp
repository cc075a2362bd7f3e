#include "world/ExtBlts.h"

ExtBlts::ExtBlts(TDx_DrawSurface* target) : target(target) {}

int ExtBlts::AlphaBlt(int, int, TDx_DrawSurface*, TDx_DrawSurface*, const morvane::gfx::Rect&, int) { return 0; }
