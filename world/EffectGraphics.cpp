#include "world/EffectGraphics.h"

void EffectGraphics::LoadPendingGraphic() {}

void EffectGraphics::PurgeUnusedGraphics() {}
