#include "interface/SpellController.h"

void SpellController::Tick() {}

void SpellController::Reset() {
    knownSpells.clear();
    dirty = 1;
}

bool SpellController::TestAndClearDragDirty() {
    const bool was = dragDirty != 0;
    dragDirty = 0;
    return was;
}
