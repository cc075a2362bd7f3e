#pragma once
// Draws NPCs and their quest markers. So far only the redraw question of the drawing pass.

class NpcGlobalGraphics {
public:
    bool QuestMarkersNeedRedraw() const;
};
