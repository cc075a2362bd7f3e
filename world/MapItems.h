#pragma once
// The ground items of the current map, in draw order, and the drops still
// protected for the player who caused them, kept apart so that their
// protection outlives a refresh of the ground list.

#include <cstddef>
#include <vector>

#include "input/MoveTrace.h"

class MapItems {
public:
    struct MapItem {
        int uid = 0;     // the server's id of this item on the ground
        int itemId = 0;  // 1-based record id in the item data set; 1 is gold
        int x = 0;
        int y = 0;
        int amount = 0;
        int owner = 0;            // who may pick up a protected drop
        int protectionTimer = 0;  // checks left while protected; 0 when not
        bool outOfView = false;
        int outOfViewCountdown = 0;
        bool hoverLabelShown = false;
    };

    // The pointer over the map view; for now it only notes what it heard.
    void SetMousePosition(int x, int y) { moves.Hear(x, y); }
    void UpdateHoverLabel();
    void RemoveDistantItems(int cx, int cy);
    // Appends an unprotected item unless one with the uid is on the ground;
    // the caller sorts when it has added what it has.
    void AddItem(int uid, int itemId, int x, int y, int amount);
    // By y, then x; items on one cell keep their order.
    void SortByPosition();
    // Empties both lists, unless the ground is empty already.
    void ClearAll();
    void ClearKeepingProtection();
    int GetCount() const { return static_cast<int>(ground.size()); }
    MapItem GetItem(int index) const { return ground[static_cast<std::size_t>(index)]; }
    bool HasItem(int uid) const;

    // Stand-ins until the ground list lands whole.
    // -1 when no item has the uid.
    int GetItemId(int uid) const {
        for (const MapItem& item : ground)
            if (item.uid == uid) return item.itemId;
        return -1;
    }
    // The uid of the last-listed item on the cell, -1 when none lies there.
    int FindItemAt(int x, int y) const {
        int uid = -1;
        for (const MapItem& item : ground)
            if (item.x == x && item.y == y) uid = item.uid;
        return uid;
    }
    // Who may take what lies on the cell; -1 when nothing there is protected.
    int GetProtectionOwnerAt(int x, int y) const {
        for (const std::vector<MapItem>* items : {&ground, &protectedDrops})
            for (const MapItem& item : *items)
                if (item.x == x && item.y == y && item.protectionTimer > 0) return item.owner;
        return -1;
    }
    int GetProtectionOwner(int uid) const {
        for (const MapItem& item : ground)
            if (item.uid == uid) return item.protectionTimer > 0 ? item.owner : -1;
        return -1;
    }

    bool itemHovered = false;
    std::vector<MapItem> ground;
    std::vector<MapItem> protectedDrops;
    MoveTrace moves;  // the router's moves the ground items heard
};
