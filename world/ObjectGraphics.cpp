#include "world/ObjectGraphics.h"

void ObjectGraphics::LoadPendingGraphic() {}

void ObjectGraphics::PurgeUnusedGraphics() {}

void ObjectGraphics::ReleaseGraphics() {}
