#pragma once
// The skill panel. So far only what the screen flow calls of it: its timer step and the dragged-
// thing flag the drawing pass asks.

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
};
