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

    // Stand-ins until the spell panel lands whole: the selection and the
    // cast the mouse router aims and the player's actions cancel.
    bool IsCasting() const { return castPending != 0; }
    void ClearSelection() { selected = 0; }
    void CancelCast() { castPending = 0; }
    // targetKind: 1 an NPC by index, 2 a player by id.
    void BeginCast(int spell, int targetKind, int target, bool flag);
    void MouseDown(int x, int y, int) { presses.Hear(x, y); }
    void MouseUp() { ++releases; }
    void MarkSelectionDirty() { selectionDirty = 1; }
    unsigned char selected = 0;
    int selectedSpell = 0;
    int selectedKind = 0;        // copied from the spell's data on selection
    int selectedTargetRule = 0;  // 0 or 2 lets NPCs be aimed at, 1 or 2 players
    unsigned char castPending = 0;
    int castSpell = 0, castTargetKind = 0, castTarget = 0;
    bool castFlag = false;
    unsigned char spellDragging = 0;
    int dragSpell = 0;
    unsigned char selectionDirty = 0;
    MoveTrace presses;
    int releases = 0;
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
