#include "world/MapItems.h"

void MapItems::UpdateHoverLabel() {}

void MapItems::RemoveDistantItems(int cx, int cy) {}

void MapItems::ClearKeepingProtection() {}
