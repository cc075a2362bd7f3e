#include "world/MapItems.h"

#include <algorithm>

void MapItems::UpdateHoverLabel() {}

void MapItems::RemoveDistantItems(int, int) {}

void MapItems::AddItem(int uid, int itemId, int x, int y, int amount) {
    if (HasItem(uid)) return;
    MapItem item;
    item.uid = uid;
    item.itemId = itemId;
    item.x = x;
    item.y = y;
    item.amount = amount;
    ground.push_back(item);
}

void MapItems::SortByPosition() {
    std::stable_sort(ground.begin(), ground.end(),
                     [](const MapItem& a, const MapItem& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
}

void MapItems::ClearAll() {
    if (ground.empty()) return;
    ground.clear();
    protectedDrops.clear();
}

void MapItems::ClearKeepingProtection() { ground.clear(); }

bool MapItems::HasItem(int uid) const {
    return std::any_of(ground.begin(), ground.end(), [uid](const MapItem& item) { return item.uid == uid; });
}
