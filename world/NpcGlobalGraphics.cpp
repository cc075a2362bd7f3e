#include "world/NpcGlobalGraphics.h"

bool NpcGlobalGraphics::QuestMarkersNeedRedraw() const { return false; }
