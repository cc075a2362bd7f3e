#include "world/IconGraphics.h"

void IconGraphics::LoadPendingGraphic() {}

void IconGraphics::PurgeUnusedGraphics() {}
