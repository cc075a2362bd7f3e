#include "interface/InventoryController.h"

void InventoryController::Tick() {}

bool InventoryController::TestAndClearDragDirty() {
    const bool was = dragDirty != 0;
    dragDirty = 0;
    return was;
}
