#pragma once
// The skill panel. So far only what the screen flow calls of it: its timer step and the dragged-
// thing flag the drawing pass asks.

class SkillController {
public:
    void Tick();
    bool TestAndClearDragDirty();

    unsigned char dragDirty = 0;  // the dragged thing moved since the last ask
};
