#pragma once
// The status panel. So far only what the screen flow calls of it (its timer
// step), the guild question of the chat line, answered for no guild, and
// the play time the chat line's command reports.

#include "runtime/system/DateTime.h"

class StatusController {
public:
    void Tick();

    bool IsInGuild() const { return false; }

    // The own character's progression. The panel and the HUD bars that show
    // these values come with the status panel; the setters keep the values.
    // While the server sends extended progression, level and experience come
    // only from it, and these two ignore their calls.
    void SetLevel(int value);
    void SetExperience(int value);
    void SetMaxHealth(int value) { maxHealth = value; }
    void SetMaxMana(int value) { maxMana = value; }
    void SetMaxStamina(int value);
    void SetProgression(int newLevel, int newExperience, int nextLevel, int gain);
    void RecordExperienceSource(int source, int amount);

    int level = 0;
    int experience = 0;
    int nextLevelExperience = 0;
    int lastGain = 0;
    int maxHealth = 0;
    int maxMana = 0;
    int stamina = 0;
    int maxStamina = 0;
    int statPoints = 0;   // unspent
    int skillPoints = 0;  // unspent
    int lastExperienceSource = 0;
    int lastExperienceAmount = 0;

    System::TDateTime playStart;  // when this session's play time began
    int minutesPlayedBefore = 0;  // play time of the sessions before it
    System::TDateTime pingStart;
};
