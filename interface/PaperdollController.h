#pragma once
// The paperdoll window. So far only what the screen flow calls of it: its open flag, closing and
// the race-winner icon step.

#include <vector>

#include "input/MoveTrace.h"

class PaperdollController {
public:
    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Close();
    bool UpdateRaceWinnerIcon();

    unsigned char open = 0;  // the window is shown
    MoveTrace moves;         // the router's moves the window heard

    // What the own character wears, for the carried weight and the attack
    // and spell checks, whatever the window shows.
    enum OwnSlot {
        kHead,
        kNecklace,
        kArmor,
        kWeapon,
        kShield,
        kBelt,
        kGloves,
        kBoots,
        kRing1,
        kRing2,
        kArmlet1,
        kArmlet2,
        kBracer1,
        kBracer2,
        kAccessory,
        kBadge,
        kOwnSlots
    };
    int ownEquipment[kOwnSlots] = {};
    unsigned char badgeWorn = 0;
    // Stand-ins until the window lands whole: a dropped item, (id, x, y).
    void EquipDroppedItem(int item, int x, int y) { equipped.push_back({item, x, y}); }
    void MouseUp() {}
    struct Drop {
        int id, x, y;
    };
    int left = 0, top = 0;
    std::vector<Drop> equipped;
};
