#pragma once
// The status panel. So far only what the screen flow calls of it (its timer
// step), the guild question of the chat line, answered for no guild, and
// the play time the chat line's command reports.

#include "input/MoveTrace.h"
#include <cstdint>

#include "runtime/system/AnsiString.h"
#include "runtime/system/DateTime.h"
#include "interface/DirtyFlag.h"

class StatusController {
public:
    // Every game step: the blink of the raise buttons.
    void Tick();

    // What the bottom panel repaints: the values (every setter marks them).
    bool TestAndClearDirty() { return TestAndClear(dirty); }
    void MarkDirty() { dirty = 1; }
    // 0..10; the raise buttons show bright above 5.
    int GetBlinkPhase() const { return blinkPhase; }
    // At logout: the experience gains of this login are forgotten.
    void ResetExperienceRecords();
    unsigned char dirty = 0;
    int blinkPhase = 0;

    bool IsInGuild() const { return false; }

    // The own character's progression. The panel and the HUD bars that show
    // these values come with the status panel; the setters keep the values.
    // While the server sends extended progression, level and experience come
    // only from it, and these two ignore their calls.
    void SetLevel(int value);
    void SetExperience(int value);
    void SetMaxHealth(int value) {
        maxHealth = value;
        dirty = 1;
    }
    void SetMaxMana(int value) {
        maxMana = value;
        dirty = 1;
    }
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

    // The character as the welcome payload gives it; the panel draws these.
    void SetHealth(int value, char) {
        health = value < 0 ? 0 : value;
        dirty = 1;
    }
    void SetMana(int value, char) {
        mana = value < 0 ? 0 : value;
        dirty = 1;
    }
    void SetStamina(int value, char) {
        stamina = value < 0 ? 0 : value;
        dirty = 1;
    }
    System::AnsiString name;
    System::AnsiString title;  // drawn under the name
    System::AnsiString guildName;
    System::AnsiString guildRankName;
    System::AnsiString guildTag;  // three characters
    int guildRankNumber = 0;      // 1 the leader, 9 a new member
    int classId = 0;
    int health = 0;
    int mana = 0;
    int karma = 0;
    // Strength, Intelligence, Wisdom, Agility, Constitution, Charisma: the
    // order TrainStat numbers them in, from 1.
    int stats[6] = {};
    int rangeLow = 0;  // row 3 of the middle column, drawn low "-" high
    int rangeHigh = 0;
    int middleRow4 = 0;
    int middleRow5 = 0;
    int middleRow6 = 0;
    int weight = 0;
    int maxWeight = 0;
    int gold = 0;
    // Stand-ins until the panel lands whole.
    void MouseDown(int x, int y, int) { presses.Hear(x, y); }
    MoveTrace presses;

    // Stand-in until the status panel lands; drop at merge. The flash keeps
    // its colour and 12 steps; the percentages are worked in 64 bits, since
    // health times 100 overflows 32 bits for the largest values a packet holds.
    void FlashScreen(int colour) {
        flashColour = colour;
        flashSteps = 12;
    }
    int GetHealthPercent() const { return Percent(health, maxHealth); }
    int GetManaPercent() const { return Percent(mana, maxMana); }
    static int Percent(int value, int maximum) {
        if (value <= 0 || maximum <= 0) return 0;
        const std::int64_t p = std::int64_t{value} * 100 / maximum;
        return p > 100 ? 100 : static_cast<int>(p);
    }
    int flashColour = 0;
    int flashSteps = 0;
};
