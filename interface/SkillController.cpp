#include "interface/SkillController.h"

void SkillController::Tick() {}

bool SkillController::TestAndClearDragDirty() {
    const bool was = dragDirty != 0;
    dragDirty = 0;
    return was;
}
