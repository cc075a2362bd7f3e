#include "world/NpcGraphics.h"

void NpcGraphics::LoadPendingGraphic() {}
