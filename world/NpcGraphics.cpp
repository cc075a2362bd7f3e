#include "world/NpcGraphics.h"

void NpcGraphics::LoadPendingGraphic() {}

void NpcGraphics::PurgeUnusedGraphics() {}

void NpcGraphics::ReleaseGraphics() {}
