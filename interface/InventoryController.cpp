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

bool InventoryController::HasKey(int key) const {
    for (int k : keys)
        if (k == key) return true;
    return false;
}

int InventoryController::GetItemAmount(int id) const {
    for (const auto& [item, amount] : stacks)
        if (item == id) return amount;
    return 0;
}

void InventoryController::CancelDrag() {
    dragging = 0;
    dragFromPaperdoll = 0;
    itemsDirty = 1;
    hoverDirty = 1;
}
