/*
 * Turns raw values into bar segments and runs the short-lived numbers under the bars. Setters and
 * clicks change the state, and Tick counts the shown numbers and the quest wait down, so it has to
 * be called regularly. Changes end in Changed, which raises the dirty flag for the bars and asks
 * the main form for a viewport redraw.
 */
#include "interface/GameBars.h"

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "windows/StatController.h"

namespace {

constexpr int kClickSound = 13;
constexpr int kClickTextSteps = 40;
constexpr int kQuestCooldownSteps = 20;

// Top-strip places: x from, x to, y from, y to.
struct StripPlace {
    int left, right, top, bottom;
};
constexpr StripPlace kStatisticsButton = {55, 74, 0, 13};
constexpr StripPlace kQuestButton = {75, 94, 0, 13};
constexpr StripPlace kBarTexts[GameBars::kBarCount] = {
    {99, 213, 0, 10},
    {214, 322, 0, 10},
    {325, 433, 0, 10},
    {434, 542, 0, 10},
};

// Both ends of a range count as inside: x 74 belongs to the statistics button and x 75 to the
// quest button, while 95 to 98 hits nothing.
bool Inside(const StripPlace& p, int x, int y) { return x >= p.left && x <= p.right && y >= p.top && y <= p.bottom; }

void Sound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlayEffectSound(n);
}

void RequestViewportRedraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

}  // namespace

// Each segment stands for five whole percent, rounded down: 37 of 50 is 74 % and gives 14. A zero
// or negative value or maximum gives an empty bar, which also keeps the division away from zero.
int GameBars::Segments(std::int64_t value, std::int64_t maximum) {
    if (value <= 0 || maximum <= 0) return 0;
    const double percent = static_cast<double>(value) / static_cast<double>(maximum) * 100;
    // The whole percent decides: 98.9 % is 98 and so 19 segments. Tested on
    // the double first, as a value far above its maximum has no int percent.
    if (percent >= 99) return kFullBar;
    const int p = static_cast<int>(percent);
    return p <= 4 ? 0 : p / 5;
}

int& GameBars::SegmentsOf(int bar) {
    switch (bar) {
        case kHealth:
            return healthSegments;
        case kMana:
            return manaSegments;
        case kStamina:
            return staminaSegments;
        default:
            return experienceSegments;
    }
}

void GameBars::Changed() {
    dirty = 1;
    RequestViewportRedraw();
}

void GameBars::SetBar(int bar, std::int64_t value, std::int64_t maximum) {
    SegmentsOf(bar) = Segments(value, maximum);
    Changed();
}

void GameBars::ToggleTextFor(int bar, bool force, bool sound, int steps) {
    if (sound) Sound(kClickSound);
    // Force restarts the countdown of a number already on show, so one with 5 steps left gets the
    // full steps again. Without force that number hides at once.
    if (force || textShown[bar] == 0) {
        textShown[bar] = 1;
        textCountdown[bar] = steps;
    } else {
        textShown[bar] = 0;
        textCountdown[bar] = 0;
    }
    Changed();
}

void GameBars::ShowAllTexts() {
    for (int bar = 0; bar < kBarCount; ++bar) ToggleTextFor(bar, true, false, kClickTextSteps);
}

bool GameBars::AnyTextShown() const {
    for (unsigned char shown : textShown)
        if (shown != 0) return true;
    return false;
}

void GameBars::RequestQuestProgress(bool sound) {
    if (sound) Sound(kClickSound);
    if (questCooldown <= 0) {
        if (MainForm != nullptr && MainForm->Client != nullptr) MainForm->Client->Requests().RequestQuestProgress();
        // The wait starts even when there was no client to ask; until Tick has brought it to zero,
        // further calls send nothing.
        questCooldown = kQuestCooldownSteps;
    }
    if (sound) Sound(kClickSound);
}

void GameBars::MouseDown(int x, int y, int button) {
    if (button != 0) return;
    if (Inside(kStatisticsButton, x, y)) {
        Sound(kClickSound);
        if (MainForm != nullptr && MainForm->AnimationController != nullptr &&
            MainForm->AnimationController->stat != nullptr)
            MainForm->AnimationController->stat->Open();
    } else if (Inside(kQuestButton, x, y)) {
        RequestQuestProgress(true);
    } else {
        int bar = 0;
        while (bar < kBarCount && !Inside(kBarTexts[bar], x, y)) ++bar;
        if (bar == kBarCount) return;
        ToggleTextFor(bar, false, true, kClickTextSteps);
    }
    Changed();
}

void GameBars::Tick() {
    for (int bar = 0; bar < kBarCount; ++bar) {
        if (textShown[bar] == 0) continue;
        // A number shown for 40 steps hides on the 40th tick, and one given zero steps hides on
        // the first.
        if (--textCountdown[bar] <= 0) {
            textShown[bar] = 0;
            textCountdown[bar] = 0;
            Changed();
        }
    }
    if (questCooldown > 0) --questCooldown;
}
