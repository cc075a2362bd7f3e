#include "world/ExtBlts.h"

ExtBlts::ExtBlts(TDx_DrawSurface* target) : target(target) {}
