#include "world/MaskGraphics.h"

void MaskGraphics::LoadPendingGraphic() {}

void MaskGraphics::PurgeUnusedGraphics() {}

void MaskGraphics::ReleaseGraphics() {}
