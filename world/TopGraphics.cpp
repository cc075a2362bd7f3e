#include "world/TopGraphics.h"

void TopGraphics::LoadPendingGraphic() {}

void TopGraphics::PurgeUnusedGraphics() {}
