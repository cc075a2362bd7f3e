#include "interface/SpellController.h"

void SpellController::Tick() {}

bool SpellController::TestAndClearDragDirty() {
    const bool was = dragDirty != 0;
    dragDirty = 0;
    return was;
}
