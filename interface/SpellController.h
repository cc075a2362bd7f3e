#pragma once
// The spell panel. So far only what the screen flow calls of it: its timer step and the dragged-
// thing flag the drawing pass asks.

#include <utility>
#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"

class SpellController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();
    bool TestAndClearDragDirty();
    // At logout: no spells known, none selected.
    void Reset();

    // What the bottom panel repaints: the panel with its info text, and the
    // scroll buttons.
    bool TestAndClearDirty() { return TestAndClear(dirty); }
    bool TestAndClearButtonsDirty() { return TestAndClear(buttonsDirty); }
    void MarkDirty() { dirty = 1; }
    unsigned char dirty = 0;
    unsigned char buttonsDirty = 0;

    unsigned char dragDirty = 0;  // the dragged thing moved since the last ask
    MoveTrace moves;              // the router's moves the panel heard

    // The spells the character knows (spell id, level), in the server's order.
    void AddKnownSpell(int spell, int level) {
        knownSpells.emplace_back(spell, level);
        dirty = 1;
    }
    std::vector<std::pair<int, int>> knownSpells;

    // Stand-in until the spell panel lands; drop at merge. The known spells
    // stand for the panel's grid.
    void AddSpell(int spell, int level) {
        if (!HasSpell(spell)) AddKnownSpell(spell, level);
    }
    void SetSpellLevel(int spell, int level) {
        for (auto& [id, held] : knownSpells)
            if (id == spell) held = level;
    }
    void RemoveSpell(int spell) { std::erase_if(knownSpells, [spell](const auto& s) { return s.first == spell; }); }
    bool HasSpell(int spell) const {
        for (const auto& s : knownSpells)
            if (s.first == spell) return true;
        return false;
    }
};
