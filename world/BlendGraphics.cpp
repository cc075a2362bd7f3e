#include "world/BlendGraphics.h"

void BlendGraphics::LoadPendingGraphic() {}

void BlendGraphics::PurgeUnusedGraphics() {}

void BlendGraphics::ReleaseGraphics() {}
