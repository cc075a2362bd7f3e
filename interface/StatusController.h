#pragma once
// The status panel's model: the own character's vitals, progression, values
// and guild identity, the stat-point spending of the panel, and three small
// effects the frame reads (stamina regeneration, the low-health pulse and a
// coloured screen flash).

#include <cstdint>

#include "interface/DirtyFlag.h"
#include "runtime/system/AnsiString.h"
#include "runtime/system/DateTime.h"

class StatusController {
public:
    // Every game step: regeneration, the raise buttons' blink, the pulse.
    void Tick();

    bool TestAndClearDirty() { return TestAndClear(dirty); }
    void MarkDirty() { dirty = 1; }
    // 0..10; the raise buttons show bright above 5.
    int GetBlinkPhase() const { return blinkPhase; }
    // At logout: the experience gains of this login are forgotten.
    void ResetExperienceRecords();

    bool IsInGuild() const;
    System::AnsiString GetWeightText() const;
    static System::AnsiString StatName(int code);
    static System::AnsiString AlignmentName(int alignment);

    // With notify, a rise or fall shows the bar's number for a moment when
    // the settings ask for it. A negative value is kept as 0.
    void SetHealth(int value, char notify);
    void SetMana(int value, char notify);
    void SetStamina(int value, char notify);
    void SetMaxHealth(int value);
    void SetMaxMana(int value);
    // Also lowers a stamina above the new maximum.
    void SetMaxStamina(int value);

    // While the server sends extended progression, level and experience come
    // only from SetProgression, and these two ignore their calls.
    void SetLevel(int value);
    void SetExperience(int total);
    void SetProgression(int newLevel, int toNext, int span, int gain);
    void RecordExperienceSource(int kind, int amount);

    // The percentages are worked in 64 bits and held to 0..100: health times
    // 100 overflows 32 bits for the largest values a packet holds, and a
    // health above its maximum would otherwise read above 100.
    int GetHealthPercent() const { return Percent(health, maxHealth); }
    int GetManaPercent() const { return Percent(mana, maxMana); }
    static int Percent(int value, int maximum);

    bool IsLowHealth() const { return lowHealth != 0; }
    int GetLowHealthAlpha() const;
    int GetFlashAlpha() const { return static_cast<unsigned char>(flashCountdown * 4); }
    int GetFlashColor() const { return flashColour; }
    void FlashScreen(int colour);

    // The raise buttons of the panel.
    void MouseDown(int x, int y, int button);
    // The amount box's answer: how many points go to the stat.
    void TrainStat(int code, int amount);

    // Experience needed for a level, in 64 bits: from level 253 on it no
    // longer fits 32 bits.
    static std::int64_t Threshold(int level);

    System::AnsiString name;
    System::AnsiString title;  // drawn under the name
    System::AnsiString guildName;
    System::AnsiString guildRankName;
    System::AnsiString guildTag;  // three characters
    int guildRankNumber = 0;      // 1 the leader, 9 a new member
    int classId = 0;
    int weight = 0;
    int maxWeight = 0;

    int level = 0;
    std::int64_t experienceToNext = 0;
    std::int64_t levelSpan = 0;
    unsigned char firstReportPending = 1;
    int lastGain = 0;
    int bestGain = 0;
    std::uint64_t sessionTotal = 0;
    unsigned char sourcesSeen = 0;
    std::uint64_t combatExperience = 0;
    std::uint64_t questExperience = 0;
    std::uint64_t otherExperience = 0;

    int health = 0;
    int maxHealth = 0;
    int mana = 0;
    int maxMana = 0;
    int stamina = 20;
    int maxStamina = 20;
    int experience = 0;  // the total
    int gold = 0;
    int karma = 0;  // the alignment
    int skillPoints = 0;
    int statPoints = 0;
    int selectedStat = 0;
    // Strength, Intelligence, Wisdom, Agility, Constitution, Charisma: the
    // order TrainStat numbers them in, from 1.
    int stats[6] = {};
    int rangeLow = 0;  // row 3 of the middle column, drawn low "-" high
    int rangeHigh = 0;
    int middleRow4 = 0;
    int middleRow5 = 0;
    int middleRow6 = 0;

    unsigned char lowHealth = 0;
    unsigned char pulseCounter = 0;
    unsigned char flashCountdown = 0;
    int flashColour = 0;
    unsigned char dirty = 0;
    int regenerationCounter = 0;
    int blinkPhase = 0;

    System::TDateTime playStart;  // when this session's play time began
    int minutesPlayedBefore = 0;  // play time of the sessions before it
    System::TDateTime pingStart;
    long long pingStartSteady = 0;  // the same moment on the steady clock, nanoseconds

private:
    void TickRegeneration();
    void TickBlink();
    void TickLowHealth();
    void RecordGain(std::int64_t gain);
};
