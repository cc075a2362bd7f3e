#include "interface/SkillController.h"

void SkillController::Tick() {}

void SkillController::Reset() {
    knownSkills.clear();
    dirty = 1;
}

bool SkillController::TestAndClearDragDirty() {
    const bool was = dragDirty != 0;
    dragDirty = 0;
    return was;
}
