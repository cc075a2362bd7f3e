#pragma once
// The skill panel. So far only what the screen flow calls of it: its timer step and the dragged-
// thing flag the drawing pass asks.

#include "input/MoveTrace.h"

class SkillController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();
    bool TestAndClearDragDirty();

    unsigned char dragDirty = 0;  // the dragged thing moved since the last ask
    MoveTrace moves;              // the router's moves the panel heard
    // Stand-ins until the panel lands whole: its drag and its presses.
    void MouseDown(int x, int y, int) { presses.Hear(x, y); }
    void MouseUp() {}
    void MarkDirty() { dirty = 1; }
    void MarkSelectionDirty() { selectionDirty = 1; }
    unsigned char skillDragging = 0;
    unsigned char dirty = 0, selectionDirty = 0;
    MoveTrace presses;
};
