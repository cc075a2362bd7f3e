#pragma once
// The ground items of the current map, in draw order, and the drops still
// protected for the player who caused them, kept apart so that their
// protection outlives a refresh of the ground list.

#include <cstddef>
#include <vector>

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class ItemValues;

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

    static constexpr int kGold = 1;
    // An item this many steps from the view centre, or farther, leaves after
    // this many checks unless it comes back into view.
    static constexpr int kViewReach = 13;
    static constexpr int kOutOfViewChecks = 4;

    // The pointer over the map view; the hover label goes by the map's cursor
    // cell, so this is only noted.
    void SetMousePosition(int x, int y) { moves.Hear(x, y); }
    void UpdateHoverLabel();
    void RemoveDistantItems(int cx, int cy);
    // Appends an unprotected item unless one with the uid is on the ground;
    // the caller sorts when it has added what it has.
    void AddItem(int uid, int itemId, int x, int y, int amount);
    // The same for a drop only `owner` may take for `protection` checks; a
    // copy goes to the protected list as well.
    void AddProtectedItem(int uid, int itemId, int x, int y, int amount, int owner, int protection);
    // By y, then x; items on one cell keep their order.
    void SortByPosition();
    void RemoveItem(int uid);
    // Empties both lists, unless the ground is empty already.
    void ClearAll();
    void ClearKeepingProtection();

    int GetCount() const { return static_cast<int>(ground.size()); }
    MapItem GetItem(int index) const { return ground[static_cast<std::size_t>(index)]; }
    bool HasItem(int uid) const;
    bool HasItemAt(int x, int y) const;
    // -1 when no item has the uid.
    int GetItemId(int uid) const;
    // The uid of the item drawn on top of the cell, -1 when none lies there.
    int FindItemAt(int x, int y) const;
    // Who may take what lies on the cell, from the ground list first and the
    // protected list after; -1 when nothing there is protected.
    int GetProtectionOwnerAt(int x, int y) const;
    int GetProtectionOwner(int uid) const;

    // The hover label of an item: the amount goes first for gold and last
    // for everything else. Empty when the data set has no such item.
    static System::AnsiString LabelText(const ItemValues* items, int itemId, int amount);

    bool itemHovered = false;
    std::vector<MapItem> ground;
    std::vector<MapItem> protectedDrops;
    MoveTrace moves;  // the router's moves the ground items heard

private:
    void ShowLabel(const MapItem& item) const;
};
