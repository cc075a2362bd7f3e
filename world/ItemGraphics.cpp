#include "world/ItemGraphics.h"

void ItemGraphics::LoadPendingGraphics() {}

void ItemGraphics::PurgeUnusedGraphics() {}

void ItemGraphics::ReleaseGraphics() {}

void ItemGraphics::ReleaseSubItemGraphics() {}
