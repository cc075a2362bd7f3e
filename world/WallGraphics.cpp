#include "world/WallGraphics.h"

void WallGraphics::LoadPendingGraphic() {}

void WallGraphics::PurgeUnusedGraphics() {}

void WallGraphics::ReleaseGraphics() {}
