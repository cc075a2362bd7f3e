#pragma once
// The spell panel. So far only what the screen flow calls of it: its timer step and the dragged-
// thing flag the drawing pass asks.

#include <utility>
#include <vector>

#include "input/MoveTrace.h"

class SpellController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();
    bool TestAndClearDragDirty();

    unsigned char dragDirty = 0;  // the dragged thing moved since the last ask
    MoveTrace moves;              // the router's moves the panel heard

    // The spells the character knows (spell id, level), in the server's order.
    void AddKnownSpell(int spell, int level) { knownSpells.emplace_back(spell, level); }
    std::vector<std::pair<int, int>> knownSpells;
};
