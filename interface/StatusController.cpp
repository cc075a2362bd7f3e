/*
 * Keeps the player's health, mana, stamina, level and experience, pushes changes to the on-screen
 * bars, and handles stat training. Setters store a value, mark the panel dirty and then redraw the
 * matching bar, so the state stays current even when no bars exist. Experience arrives by one of
 * two routes: SetLevel and SetExperience work from totals and a threshold formula, while
 * SetProgression takes ready figures; both feed gains into RecordGain. Tick advances stamina
 * regeneration and blinking, and on the game screen the low-health pulse and screen flash.
 */
#include "interface/StatusController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "interface/Blink.h"
#include "interface/GameBars.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "world/Players.h"

namespace {

constexpr int kGameScreen = 3;
constexpr int kWarningSound = 61;
constexpr int kLowHealthPercent = 18;
constexpr int kNotifySteps = 14;
constexpr int kFlashSteps = 12;
constexpr int kRegenerationSteps = 15;
constexpr int kSittingRegenerationSteps = 7;
constexpr int kPulseCycle = 21;
constexpr int kPulseRedrawUntil = 13;
// Upper end of the search in SetExperience. Threshold(253) is about 2.155 billion, more than an
// int total can reach, so the search needs no further level.
constexpr int kLastThresholdLevel = 253;
constexpr int kAmountBoxTrainStat = 12;

// Stat codes start at 1, so the empty first entry lets a code index both tables directly.
constexpr const char* kStatNames[] = {"", "Strength", "Intelligence", "Wisdom", "Agility", "Constitution", "Charisma"};
constexpr const char* kStatCodes[] = {"", "str", "int", "wis", "agi", "con", "cha"};

// The raise buttons: x range, then the y range of each stat code from 1.
constexpr int kRaiseLeft = 209, kRaiseRight = 226;
struct RaiseRow {
    int top, bottom;
};
// Both ends of a range are inclusive, and the two pixels between rows, such as 354 and 355, belong
// to no button.
constexpr RaiseRow kRaiseRows[] = {
    {338, 353}, {356, 371}, {374, 389}, {392, 407}, {410, 425}, {428, 443},
};

// Alignment names by their lowest alignment, highest first.
struct AlignmentRow {
    int from;
    const char* name;
};
// The order matters: AlignmentName takes the first row whose lower bound is reached, so the bounds
// must keep falling.
constexpr AlignmentRow kAlignments[] = {
    {900, "Pure"},    {500, "Saint"}, {250, "Blessed"}, {100, "Good"},
    {-99, "Neutral"}, {-249, "Evil"}, {-499, "Cursed"}, {-899, "Doomed"},
};

// While the client's flag is set, SetLevel and SetExperience do nothing, which keeps them from
// overwriting what SetProgression stored. A missing client counts as the flag being off.
bool ExtendedProgression() {
    return MainForm != nullptr && MainForm->Client != nullptr && MainForm->Client->progressionFlag != 0;
}

// Returns null when any link of the chain is absent, so callers must test the result before
// drawing.
GameBars* Bars() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    InterfaceController* panels = MainForm->AnimationController->panelOwner;
    return panels != nullptr ? panels->bars : nullptr;
}

// Takes a pointer to a Config getter so one null check serves each setting; with no configuration
// a setting reads as off.
bool ConfigSays(bool (Config::*setting)() const) {
    return MainForm != nullptr && MainForm->Config != nullptr && (MainForm->Config->*setting)();
}

void Sound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlayEffectSound(n);
}

void RequestViewportRedraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

PacketOperator* Requests() {
    return MainForm != nullptr && MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr;
}

// Rises and falls have separate settings. An unchanged value satisfies neither branch and shows
// nothing.
bool ShowChange(int before, int after) {
    return (after > before && ConfigSays(&Config::GetAutoDropRecoverBar)) ||
           (after < before && ConfigSays(&Config::GetAutoDropDamageBar));
}

}  // namespace

// Total experience at which a level begins, cut to a whole number: level 1 gives 133 and level 2
// gives 1064. Levels of zero or less start at 0.
std::int64_t StatusController::Threshold(int level) {
    if (level <= 0) return 0;
    return static_cast<std::int64_t>(std::pow(1.1 * level, 3) * 100);
}

// Rounds down and stays within 0 to 100, so 189 of 1000 gives 18. The product is formed in 64 bits
// because value * 100 could overflow an int.
int StatusController::Percent(int value, int maximum) {
    if (value <= 0 || maximum <= 0) return 0;
    const std::int64_t p = std::int64_t{value} * 100 / maximum;
    return static_cast<int>(std::min<std::int64_t>(p, 100));
}

void StatusController::SetHealth(int value, char notify) {
    GameBars* bars = Bars();
    // This must run before the new value is stored, since ShowChange compares it with the old
    // health.
    if (notify != 0 && bars != nullptr && ShowChange(health, value))
        bars->ToggleHealthTextFor(true, false, kNotifySteps);
    health = std::max(value, 0);
    dirty = 1;
    if (bars != nullptr) bars->SetHealthBar(health, maxHealth);
}

void StatusController::SetMana(int value, char notify) {
    GameBars* bars = Bars();
    if (notify != 0 && bars != nullptr && ShowChange(mana, value)) bars->ToggleManaTextFor(true, false, kNotifySteps);
    mana = std::max(value, 0);
    dirty = 1;
    if (bars != nullptr) bars->SetManaBar(mana, maxMana);
}

void StatusController::SetStamina(int value, char notify) {
    GameBars* bars = Bars();
    if (notify != 0 && bars != nullptr && ShowChange(stamina, value))
        bars->ToggleStaminaTextFor(true, false, kNotifySteps);
    stamina = std::max(value, 0);
    dirty = 1;
    if (bars != nullptr) bars->SetStaminaBar(stamina, maxStamina);
}

void StatusController::SetMaxHealth(int value) {
    maxHealth = value;
    dirty = 1;
    if (GameBars* bars = Bars()) bars->SetHealthBar(health, maxHealth);
}

void StatusController::SetMaxMana(int value) {
    maxMana = value;
    dirty = 1;
    if (GameBars* bars = Bars()) bars->SetManaBar(mana, maxMana);
}

void StatusController::SetMaxStamina(int value) {
    maxStamina = value;
    // Unlike the health and mana maximums, a lowered stamina maximum also pulls the current value
    // down.
    if (stamina > value) stamina = value;
    dirty = 1;
    if (GameBars* bars = Bars()) bars->SetStaminaBar(stamina, maxStamina);
}

void StatusController::SetLevel(int value) {
    if (ExtendedProgression()) return;
    level = static_cast<std::int16_t>(value);
    dirty = 1;
}

// Callers pass positive gains only, which keeps the unsigned addition to the session total from
// wrapping.
void StatusController::RecordGain(std::int64_t gain) {
    // Two totals a server sends can lie more than the int range apart: the
    // session counts the gain whole, the last and best gains hold at the largest.
    const int held = static_cast<int>(std::min<std::int64_t>(gain, std::numeric_limits<int>::max()));
    lastGain = held;
    sessionTotal += static_cast<std::uint64_t>(gain);
    bestGain = std::max(bestGain, held);
    if (ConfigSays(&Config::GetAutoDropExpBar))
        if (GameBars* bars = Bars()) bars->ToggleExperienceTextFor(true, false, kNotifySteps);
}

void StatusController::SetExperience(int total) {
    if (ExtendedProgression()) return;
    // The first total after a reset only sets the baseline; otherwise the whole stored experience
    // would count as one gain. The comparison needs the old experience, so it precedes the
    // assignment.
    if (firstReportPending == 0 && total > experience) RecordGain(std::int64_t{total} - experience);
    firstReportPending = 0;
    experience = total;
    // The thresholds are 64-bit: the last one searched is above the 32-bit range.
    int next = 1;
    while (next < kLastThresholdLevel && Threshold(next) < total) ++next;
    // The search stops at the first threshold not below the total. A total of 500 at level 1 stops
    // at 2: low is 133, high 1064, so the bar shows 367 of 931 with 564 to go.
    const std::int64_t low = Threshold(next - 1);
    // When the known level is ahead of the one found from the total, the goal is the end of the
    // known level. An exact total of 133 finds level 0, yet at level 1 the goal is still 1064.
    const std::int64_t high = next - 1 < level ? Threshold(level + 1) : Threshold(next);
    levelSpan = high - low;
    experienceToNext = high - total;
    if (GameBars* bars = Bars()) bars->SetExperienceBar(total - low, levelSpan);
    dirty = 1;
}

// Does not touch the stored experience total. A span of 0 draws a full bar; otherwise the fill is
// span minus what remains, so 1000 with 300 to go shows 700, held at 0 if the remainder exceeds
// the span.
void StatusController::SetProgression(int newLevel, int toNext, int span, int gain) {
    level = static_cast<std::int16_t>(newLevel);
    experienceToNext = toNext;
    levelSpan = span;
    if (gain > 0) RecordGain(gain);
    if (GameBars* bars = Bars()) {
        if (span == 0)
            bars->SetExperienceBar(1, 1);
        else
            bars->SetExperienceBar(std::max<std::int64_t>(std::int64_t{span} - toNext, 0), span);
    }
    dirty = 1;
}

void StatusController::RecordExperienceSource(int kind, int amount) {
    if (kind < 0 || amount < 0 || kind >= 3) return;
    // Kind 1 is combat, 2 is quest and 0 falls through to other; the guard above has dropped the
    // rest.
    std::uint64_t& counter = kind == 1 ? combatExperience : kind == 2 ? questExperience : otherExperience;
    counter += static_cast<std::uint64_t>(amount);
    sourcesSeen = 1;
    RequestViewportRedraw();
}

void StatusController::ResetExperienceRecords() {
    // Makes the next SetExperience call a baseline instead of a gain.
    firstReportPending = 1;
    sessionTotal = 0;
    lastGain = 0;
    bestGain = 0;
    sourcesSeen = 0;
    combatExperience = questExperience = otherExperience = 0;
    dirty = 1;
}

void StatusController::FlashScreen(int colour) {
    flashColour = colour;
    flashCountdown = kFlashSteps;
}

// Gives two fading beats per cycle: 40 down to 10 for counts 0 to 3, then 50 down to 5 for counts
// 4 to 13, then nothing until the count restarts.
int StatusController::GetLowHealthAlpha() const {
    const int n = pulseCounter;
    if (n <= 3) return (4 - n) * 10;
    if (n <= 13) return (14 - n) * 5;
    return 0;
}

void StatusController::Tick() {
    TickRegeneration();
    TickBlink();
    if (MainForm != nullptr && MainForm->AnimationController != nullptr &&
        MainForm->AnimationController->GetScreenMode() == kGameScreen)
        TickLowHealth();
}

void StatusController::TickRegeneration() {
    if (stamina >= maxStamina) return;
    ++regenerationCounter;
    const bool sitting = MainForm != nullptr && MainForm->Players != nullptr && MainForm->Client != nullptr &&
                         MainForm->Players->IsSittingOnFloor(MainForm->Client->GetPlayerId());
    // Stamina rises on the 15th count, or on the 7th when sitting. The test is for equality, so a
    // player who sits down after count 7 waits for 15 that round.
    if (regenerationCounter != kRegenerationSteps && !(sitting && regenerationCounter == kSittingRegenerationSteps))
        return;
    regenerationCounter = 0;
    // A tenth of the maximum, but at least 1, because the division gives 0 for maximums below 10.
    const int rise = maxStamina < 10 ? 1 : maxStamina / 10;
    // In 64 bits: a stamina near the int limit plus its rise would overflow.
    stamina = static_cast<int>(std::min<std::int64_t>(std::int64_t{stamina} + rise, maxStamina));
    if (GameBars* bars = Bars()) bars->SetStaminaBar(stamina, maxStamina);
    dirty = 1;
}

void StatusController::TickBlink() {
    if (AdvanceBlink(blinkPhase)) dirty = 1;
}

void StatusController::TickLowHealth() {
    const bool low = health == 0 || maxHealth == 0 || GetHealthPercent() <= kLowHealthPercent;
    if (!low) {
        if (flashCountdown != 0) {
            --flashCountdown;
            RequestViewportRedraw();
        }
        lowHealth = 0;
        return;
    }
    // Low health takes priority and drops a running flash, which therefore does not resume after
    // recovery.
    flashCountdown = 0;
    // Entering the low state sounds the warning at once and starts the pulse from 0; later ticks
    // sound it again every 21 counts.
    if (lowHealth == 0) {
        lowHealth = 1;
        pulseCounter = 0;
        Sound(kWarningSound);
        return;
    }
    ++pulseCounter;
    if (pulseCounter <= kPulseRedrawUntil) {
        RequestViewportRedraw();
    } else if (pulseCounter >= kPulseCycle) {
        pulseCounter = 0;
        Sound(kWarningSound);
    }
}

// A click at y 360 within the button columns hits the second row, code 2. A single point is
// requested directly, while several open the amount box with statPoints as its limit. The points
// are not deducted here.
void StatusController::MouseDown(int x, int y, int) {
    if (statPoints <= 0 || x < kRaiseLeft || x > kRaiseRight) return;
    int code = 0;
    for (int row = 0; row < 6; ++row)
        if (y >= kRaiseRows[row].top && y <= kRaiseRows[row].bottom) code = row + 1;
    if (code == 0) return;
    selectedStat = code;
    if (statPoints == 1) {
        if (PacketOperator* requests = Requests()) requests->SendTrainStat(code);
    } else if (MainForm != nullptr && MainForm->AnimationController != nullptr &&
               MainForm->AnimationController->game != nullptr) {
        MainForm->AnimationController->game->OpenAmountBox(kAmountBoxTrainStat, statPoints, 0, code);
    }
}

// One point uses the dedicated request; larger amounts go out as a chat command, for example "#add
// str 5". Amounts above the points held are dropped.
void StatusController::TrainStat(int code, int amount) {
    if (amount <= 0 || code < 1 || code > 6 || amount > statPoints) return;
    PacketOperator* requests = Requests();
    if (requests == nullptr) return;
    if (amount == 1)
        requests->SendTrainStat(code);
    else
        requests->SendPublicChat(System::AnsiString("#add ") + kStatCodes[code] + " " + System::AnsiString(amount));
}

System::AnsiString StatusController::StatName(int code) {
    return code >= 1 && code <= 6 ? System::AnsiString(kStatNames[code]) : System::AnsiString();
}

// An alignment of -99 is still Neutral and -100 is Evil; anything below -899 matches no row and
// becomes Demonic.
System::AnsiString StatusController::AlignmentName(int alignment) {
    for (const AlignmentRow& row : kAlignments)
        if (alignment >= row.from) return row.name;
    return "Demonic";
}

System::AnsiString StatusController::GetWeightText() const {
    return System::AnsiString(weight) + " / " + System::AnsiString(maxWeight) + " carried.";
}

bool StatusController::IsInGuild() const {
    // AnsiString counts characters from 1, so the length check must come first for positions 1 and
    // 2 to exist. A tag starting with '0' or with a space in either position means no guild.
    if (guildTag.Length() < 2) return false;
    return guildTag[1] != '0' && guildTag[1] != ' ' && guildTag[2] != ' ';
}
