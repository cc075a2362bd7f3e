#include "world/TileGraphics.h"

void TileGraphics::LoadPendingGraphic() {}

void TileGraphics::PurgeUnusedGraphics() {}

void TileGraphics::ReleaseGraphics() {}
