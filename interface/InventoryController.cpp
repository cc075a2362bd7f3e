#include "interface/InventoryController.h"

void InventoryController::Tick() {}

void InventoryController::Clear() {
    loadedItems.clear();
    itemsDirty = 1;
}

bool InventoryController::TestAndClearDragDirty() {
    const bool was = dragDirty != 0;
    dragDirty = 0;
    return was;
}
