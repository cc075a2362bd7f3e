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

void SpellController::BeginCast(int spell, int targetKind, int target, bool flag) {
    castPending = 1;
    castSpell = spell;
    castTargetKind = targetKind;
    castTarget = target;
    castFlag = flag;
}
