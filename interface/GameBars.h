#pragma once
// The HUD bars: health, mana, stamina and experience along the top of the
// screen. So far the segment counts they show, their redraw flag and the
// screen flow's timer step; the setters and the drawing come with the
// status panel.

#include "interface/DirtyFlag.h"

class GameBars {
public:
    static constexpr int kFullBar = 20;

    void Tick();
    void ShowAllTexts() {}
    void RequestQuestProgress(bool) {}

    // 0..20 segments each.
    int GetHealthBarSegments() const { return healthSegments; }
    int GetManaBarSegments() const { return manaSegments; }
    int GetStaminaBarSegments() const { return staminaSegments; }
    int GetExperienceBarSegments() const { return experienceSegments; }

    bool TestAndClearDirty() { return TestAndClear(dirty); }
    void MarkDirty() { dirty = 1; }

    int healthSegments = kFullBar;
    int manaSegments = kFullBar;
    int staminaSegments = kFullBar;
    int experienceSegments = kFullBar;
    // The bars are drawn on the first frame.
    unsigned char dirty = 1;
};
