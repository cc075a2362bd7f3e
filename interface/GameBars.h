#pragma once
// The HUD bars: health, mana, stamina and experience along the top of the
// screen, with the statistics and quest-progress buttons and the numbers
// that show under the bars for a while.

#include <cstdint>

#include "interface/DirtyFlag.h"

class GameBars {
public:
    static constexpr int kFullBar = 20;
    enum Bar { kHealth, kMana, kStamina, kExperience, kBarCount };

    // 0..20 segments of value out of maximum.
    static int Segments(std::int64_t value, std::int64_t maximum);

    void SetHealthBar(std::int64_t value, std::int64_t maximum) { SetBar(kHealth, value, maximum); }
    void SetManaBar(std::int64_t value, std::int64_t maximum) { SetBar(kMana, value, maximum); }
    void SetStaminaBar(std::int64_t value, std::int64_t maximum) { SetBar(kStamina, value, maximum); }
    void SetExperienceBar(std::int64_t value, std::int64_t maximum) { SetBar(kExperience, value, maximum); }

    int GetHealthBarSegments() const { return healthSegments; }
    int GetManaBarSegments() const { return manaSegments; }
    int GetStaminaBarSegments() const { return staminaSegments; }
    int GetExperienceBarSegments() const { return experienceSegments; }

    // With force the number shows for steps; without, a shown one hides and a
    // hidden one shows for steps.
    void ToggleHealthTextFor(bool force, bool sound, int steps) { ToggleTextFor(kHealth, force, sound, steps); }
    void ToggleManaTextFor(bool force, bool sound, int steps) { ToggleTextFor(kMana, force, sound, steps); }
    void ToggleStaminaTextFor(bool force, bool sound, int steps) { ToggleTextFor(kStamina, force, sound, steps); }
    void ToggleExperienceTextFor(bool force, bool sound, int steps) { ToggleTextFor(kExperience, force, sound, steps); }
    void ShowAllTexts();
    bool IsTextShown(int bar) const { return textShown[bar] != 0; }
    bool AnyTextShown() const;

    void RequestQuestProgress(bool sound);
    void MouseDown(int x, int y, int button);
    void Tick();

    bool TestAndClearDirty() { return TestAndClear(dirty); }
    void MarkDirty() { dirty = 1; }

    int healthSegments = kFullBar;
    int manaSegments = kFullBar;
    int staminaSegments = kFullBar;
    int experienceSegments = kFullBar;
    unsigned char textShown[kBarCount] = {};
    int textCountdown[kBarCount] = {};
    int questCooldown = 0;
    // The bars are drawn on the first frame.
    unsigned char dirty = 1;

private:
    int& SegmentsOf(int bar);
    void SetBar(int bar, std::int64_t value, std::int64_t maximum);
    void ToggleTextFor(int bar, bool force, bool sound, int steps);
    void Changed();
};
