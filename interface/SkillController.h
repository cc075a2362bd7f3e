#pragma once
// The skill panel. So far only what the screen flow calls of it: its timer step and the dragged-
// thing flag the drawing pass asks.

#include <utility>
#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"

class SkillController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();
    bool TestAndClearDragDirty();
    // At logout: no skills known, none selected.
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
    // Stand-ins until the panel lands whole: its drag and its presses.
    void MouseDown(int x, int y, int) { presses.Hear(x, y); }
    void MouseUp() {}
    void MarkSelectionDirty() { selectionDirty = 1; }
    unsigned char skillDragging = 0;
    unsigned char selectionDirty = 0;
    MoveTrace presses;

    // Until the skill panel lands whole, the known skills
    // (skill id, level) stand for the panel's list.
    std::vector<std::pair<int, int>> knownSkills;
    void SetSkillLevel(int skill, int level) {
        for (auto& [id, held] : knownSkills)
            if (id == skill) held = level;
    }
    void RemoveSkill(int skill) { std::erase_if(knownSkills, [skill](const auto& s) { return s.first == skill; }); }
    bool HasSkill(int skill) const {
        for (const auto& s : knownSkills)
            if (s.first == skill) return true;
        return false;
    }
};
