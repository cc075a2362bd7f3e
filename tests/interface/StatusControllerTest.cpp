/*
 * Tests the status panel and the top bars: which values they keep, what they show and what they
 * send. The panel's setters pass a change on to the bars, so several tests set a value on one
 * object and read the result from the other. StatusPanelTest gives each test its own connected
 * form in screen mode 3, the mode in which the panel's low health check runs. Static helpers such
 * as Segments and AlignmentName are tested without a form. Requests are taken from the bytes
 * written to the link and cut back into frames.
 */
#include "interface/StatusController.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "interface/GameBars.h"
#include "net/Client.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "windows/StatController.h"

namespace {

using morvane::test::Frame;
using morvane::test::HeadlessForm;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::RequestHarness;

// A connected form in game with the status panel and the bars.
class StatusPanelTest : public testing::Test {
protected:
    void SetUp() override {
        form.With<Config>().With<AnimationController>().With<Client>();
        form->client->SetActive(true);
        // The harness's own value, so that RequestHarness::Read can take the captured frames
        // apart.
        form->Client->sendMultiple = RequestHarness::kMultiple;
        form->AnimationController->SetScreenMode(3);
    }
    // Returns the frames sent since the last call and empties the buffer, so a test that skips a
    // call finds the older frames in the next one. A lone trailing byte ends the loop and is
    // dropped with the rest.
    std::vector<Frame> Sent() {
        std::vector<Frame> frames;
        const std::string& wire = form.Link().sent;
        std::size_t at = 0;
        while (at + 2 <= wire.size()) {
            const auto b0 = static_cast<unsigned char>(wire[at]);
            const auto b1 = static_cast<unsigned char>(wire[at + 1]);
            // The two length bytes hold base 253 digits, low one first, each stored plus one; 0xFE
            // in the second stands for zero. Bytes 5 and 0xFE give 4, and 5 and 2 give 4 + 253 =
            // 257. The length leaves out its own two bytes, hence the + 2 below.
            const std::size_t length = (b0 - 1u) + (b1 == 0xFE ? 0u : (b1 - 1u) * 253u);
            frames.push_back(RequestHarness::Read(wire.substr(at, length + 2)));
            at += length + 2;
        }
        form.Link().sent.clear();
        return frames;
    }
    StatusController& status() { return *form->AnimationController->panelOwner->status; }
    GameBars& bars() { return *form->AnimationController->panelOwner->bars; }
    GameController& game() { return *form->AnimationController->game; }

    HeadlessForm form;
};

// The percentage is cut to a whole number and divided by five: 98 gives 19, and 4.99 becomes 4 and
// gives 0. From 99 percent on the bar is full, though 99 / 5 is 19. A value or a maximum of zero
// gives an empty bar.
TEST(GameBarsSegments, PercentOfTheMaximumInFifths) {
    const struct {
        const char* name;
        long long value, maximum;
        int segments;
    } rows[] = {
        {"nothing", 0, 100, 0},
        {"negative", -5, 100, 0},
        {"no maximum", 5, 0, 0},
        {"just below five percent", 499, 10000, 0},
        {"five percent", 5, 100, 1},
        {"ninety eight percent", 98, 100, 19},
        {"ninety eight and a half percent", 985, 1000, 19},
        {"a hair below ninety nine percent", 98999, 100000, 19},
        {"ninety nine percent", 99, 100, 20},
        {"above the maximum", 150, 100, 20},
        {"far above the maximum", 2000000000LL, 1, 20},
        {"half", 50, 100, 10},
        {"beyond 32 bits", 3000000000LL, 6000000000LL, 10},
    };
    for (const auto& r : rows) EXPECT_EQ(GameBars::Segments(r.value, r.maximum), r.segments) << r.name;
}

// Health 50 of 200 is 25 percent, so 5 segments. Lowering a maximum below the current value leaves
// health at 150 and limits just what is shown, but cuts stamina from 20 to 8.
TEST_F(StatusPanelTest, SettersFeedTheBarsAndTheMaximaLimitOnlyStamina) {
    status().SetMaxHealth(200);
    status().SetHealth(50, 0);
    EXPECT_EQ(bars().GetHealthBarSegments(), 5);
    status().SetHealth(-3, 0);
    EXPECT_EQ(status().health, 0);
    EXPECT_EQ(bars().GetHealthBarSegments(), 0);
    status().SetHealth(150, 0);
    status().SetMaxHealth(100);
    EXPECT_EQ(status().health, 150) << "health above its maximum is kept";
    EXPECT_EQ(bars().GetHealthBarSegments(), 20);
    EXPECT_EQ(status().GetHealthPercent(), 100);
    status().SetStamina(20, 0);
    status().SetMaxStamina(8);
    EXPECT_EQ(status().stamina, 8);
    EXPECT_EQ(bars().GetStaminaBarSegments(), 20);
    EXPECT_EQ(StatusController::Percent(INT_MAX, INT_MAX - 1), 100) << "no wrap in the product";
    EXPECT_EQ(StatusController::Percent(INT_MAX / 2, INT_MAX), 49);
}

TEST_F(StatusPanelTest, NotifiedChangesShowTheBarNumberWhenTheSettingsAsk) {
    form->Config->SetAutoDropDamageBar(true);
    form->Config->SetAutoDropRecoverBar(false);
    status().SetMaxMana(100);
    // Silent, as the second argument is 0; it sets the value that the rise to 90 and the fall to
    // 60 are measured from.
    status().SetMana(80, 0);
    status().SetMana(90, 1);
    EXPECT_FALSE(bars().IsTextShown(GameBars::kMana)) << "recovery not asked for";
    status().SetMana(60, 1);
    EXPECT_TRUE(bars().IsTextShown(GameBars::kMana));
    EXPECT_EQ(bars().textCountdown[GameBars::kMana], 14);
    for (int step = 0; step < 14; ++step) bars().Tick();
    EXPECT_FALSE(bars().IsTextShown(GameBars::kMana));
}

TEST_F(StatusPanelTest, StaminaRegeneratesByATenthEveryFifteenStepsOrSevenSitting) {
    // Every 15 steps add a tenth of the maximum, cut to a whole number but at least 1: 5 / 10 is 0
    // and counts as 1, 95 / 10 is 9. Eleven rises of 9 would make 99, which is held at 95.
    const struct {
        const char* name;
        int maxStamina, steps, stamina;
        int from = 0;
    } rows[] = {
        {"small maximum, one step short", 5, 14, 0},
        {"small maximum rises by one", 5, 15, 1},
        {"large maximum rises by a tenth", 95, 15, 9},
        {"capped at the maximum", 95, 15 * 11, 95},
        {"capped without overflow at the int limit", INT_MAX, 15, INT_MAX, INT_MAX - 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one panel, and the first stops after 14 steps; without this the next rise
        // would come too early.
        status().regenerationCounter = 0;
        status().SetMaxStamina(r.maxStamina);
        status().SetStamina(r.from, 0);
        for (int step = 0; step < r.steps; ++step) status().Tick();
        EXPECT_EQ(status().stamina, r.stamina);
    }
}

TEST_F(StatusPanelTest, LowHealthPulsesAndCancelsTheFlash) {
    status().SetMaxHealth(100);
    status().SetHealth(18, 0);
    status().FlashScreen(0xD320D3);
    status().Tick();
    EXPECT_TRUE(status().IsLowHealth());
    EXPECT_EQ(status().GetFlashAlpha(), 0) << "a flash ends while health is low";
    // One pulse is 21 steps long, so entry 21 repeats entry 0. The alpha falls by 10 from 40,
    // jumps to 50, falls by 5 and rests at 0 for seven steps.
    const int alphas[] = {40, 30, 20, 10, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5, 0, 0, 0, 0, 0, 0, 0, 40};
    for (int n = 0; n < 22; ++n) {
        EXPECT_EQ(status().GetLowHealthAlpha(), alphas[n]) << "pulse step " << n;
        // Cleared before each step so that the flag tells of this one alone. The redraw goes by
        // the counter, 1 to 13, and pauses while the alpha rests at 0.
        form->viewportRedraw = 0;
        status().Tick();
        const int after = (n + 1) % 21;  // the pulse counter after this step
        const bool redraws = after >= 1 && after <= 13;
        EXPECT_EQ(form->viewportRedraw != 0, redraws) << "after pulse step " << n;
    }
    EXPECT_EQ(status().pulseCounter, 1) << "the pulse restarts after 21 steps";

    status().SetHealth(19, 0);
    status().Tick();
    EXPECT_FALSE(status().IsLowHealth());
    status().FlashScreen(0xAA0000);
    EXPECT_EQ(status().GetFlashColor(), 0xAA0000);
    for (int alpha = 48; alpha > 0; alpha -= 4) {
        EXPECT_EQ(status().GetFlashAlpha(), alpha);
        status().Tick();
    }
    EXPECT_EQ(status().GetFlashAlpha(), 0);

    // Outside mode 3 Tick does not judge health anew, so the result for 19 percent stands until
    // the mode returns.
    status().SetMaxHealth(0);
    form->AnimationController->SetScreenMode(2);
    status().Tick();
    EXPECT_FALSE(status().IsLowHealth()) << "outside the game the state is kept";
    form->AnimationController->SetScreenMode(3);
    status().Tick();
    EXPECT_TRUE(status().IsLowHealth()) << "no maximum counts as low";
}

TEST_F(StatusPanelTest, RaiseButtonsAskTheAmountAndTrainingSendsTheRequest) {
    status().statPoints = 0;
    status().MouseDown(215, 340, 0);
    EXPECT_EQ(status().selectedStat, 0) << "no points, no selection";

    status().statPoints = 3;
    status().MouseDown(215, 380, 0);
    EXPECT_EQ(status().selectedStat, 3);
    // The press asks for an amount instead of sending: the points held become the maximum and the
    // chosen stat goes along in amountDetail.
    EXPECT_EQ(game().amountAction, 12);
    EXPECT_EQ(game().amountMaximum, 3);
    EXPECT_EQ(game().amountDetail, 3);
    EXPECT_TRUE(Sent().empty());
    status().MouseDown(227, 380, 0);
    status().MouseDown(215, 354, 0);
    EXPECT_EQ(status().selectedStat, 3) << "beside and between the buttons";

    // One point has a request of its own, whose second number is the stat code. Three points go
    // out as a chat text with the stat's short name. An amount above the 3 points held, an amount
    // of 0 and a code of 7 send nothing.
    const struct {
        const char* name;
        int code, amount;
        int family, action;  // 0: nothing sent
        std::string payload;
    } rows[] = {
        {"one point", 1, 1, 16, 7, N1(1) + N2(1)}, {"several points go as a chat line", 3, 3, 18, 21, "#add wis 3"},
        {"more than held", 3, 4, 0, 0, ""},        {"none", 2, 0, 0, 0, ""},
        {"unknown stat", 7, 1, 0, 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        status().TrainStat(r.code, r.amount);
        const std::vector<Frame> frames = Sent();
        if (r.family == 0) {
            EXPECT_TRUE(frames.empty());
            continue;
        }
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].family, r.family);
        EXPECT_EQ(frames[0].action, r.action);
        EXPECT_EQ(frames[0].payload, r.payload);
    }
    EXPECT_EQ(status().statPoints, 3) << "the server changes the points";

    status().statPoints = 1;
    status().MouseDown(215, 430, 0);
    const std::vector<Frame> frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, N1(1) + N2(6)) << "one point is sent at once";
}

TEST_F(StatusPanelTest, ExperienceRecordsGainsAfterTheFirstReport) {
    form->Client->progressionFlag = 0;
    status().SetExperience(500);
    EXPECT_EQ(status().lastGain, 0) << "the first report only sets the value";
    // 133 (level 1) <= 500 < 1064 (level 2).
    EXPECT_EQ(status().levelSpan, StatusController::Threshold(2) - StatusController::Threshold(1));
    EXPECT_EQ(status().experienceToNext, StatusController::Threshold(2) - 500);
    // The gain is 700 - 500 = 200. The fall to 600 leaves the last gain and the session total as
    // they are.
    status().SetExperience(700);
    status().SetExperience(600);
    EXPECT_EQ(status().lastGain, 200);
    EXPECT_EQ(status().sessionTotal, 200u) << "a fall is no gain";
    status().SetExperience(INT_MAX);
    EXPECT_GT(status().experienceToNext, 0) << "the last threshold is above 32 bits";
    EXPECT_EQ(StatusController::Threshold(253), 2155458268LL);
    // The next report is treated as a first one again, so 800 records no gain.
    status().ResetExperienceRecords();
    status().SetExperience(800);
    EXPECT_EQ(status().lastGain, 0);

    status().SetProgression(5, 0, 0, 0);
    EXPECT_EQ(bars().GetExperienceBarSegments(), 20) << "no span shows a full bar";
    // With 300 to go in a span of 200 the progress would be negative, and the bar shows 0.
    status().SetProgression(5, 300, 200, 40);
    EXPECT_EQ(bars().GetExperienceBarSegments(), 0) << "more to go than the span";
    EXPECT_EQ(status().bestGain, 40);
    // Source 3 and the negative amount are both turned away and leave sourcesSeen at 0; source 2
    // adds to the quest total.
    status().RecordExperienceSource(3, 10);
    status().RecordExperienceSource(1, -1);
    EXPECT_EQ(status().sourcesSeen, 0);
    status().RecordExperienceSource(2, 10);
    EXPECT_EQ(status().questExperience, 10u);
    EXPECT_EQ(status().sourcesSeen, 1);
}

// Totals a server may send anywhere in 32 bits: the gain between two of
// them is taken whole, and what the panel keeps of it saturates.
TEST_F(StatusPanelTest, GainsBetweenTotalsFarApartAreTakenWithoutOverflow) {
    // From -722973948 to 1429708142 is a gain of 2152682090, past INT_MAX at 2147483647. The
    // difference has to be taken in a wider type; lastGain and bestGain are then held at INT_MAX
    // while sessionTotal keeps the full sum.
    form->Client->progressionFlag = 0;
    status().SetExperience(-722973948);
    status().SetExperience(1429708142);
    EXPECT_EQ(status().lastGain, INT_MAX) << "a gain past 32 bits is held at the largest";
    EXPECT_EQ(status().bestGain, INT_MAX);
    EXPECT_EQ(status().sessionTotal, 2152682090u) << "the session counts it whole";
    EXPECT_EQ(status().experience, 1429708142);
    status().SetExperience(INT_MIN);
    EXPECT_EQ(status().sessionTotal, 2152682090u) << "a fall is no gain";
    // The fall to INT_MIN still moved the base that gains are measured from, so this one spans the
    // whole range, 4294967295.
    status().SetExperience(INT_MAX);
    EXPECT_EQ(status().sessionTotal, 2152682090ULL + 4294967295ULL);
    EXPECT_EQ(status().experienceToNext, StatusController::Threshold(253) - INT_MAX);
    status().SetExperience(INT_MAX - 5);
    status().SetExperience(INT_MAX);
    EXPECT_EQ(status().lastGain, 5) << "a gain in range is kept as it is";
}

TEST(StatusNames, AlignmentsGuildsAndStats) {
    // The rows stand on both sides of several limits: -900 is Demonic and -899 Doomed, 499 is
    // Blessed and 500 Saint.
    const struct {
        int alignment;
        const char* name;
    } alignments[] = {
        {-900, "Demonic"}, {-899, "Doomed"}, {-500, "Doomed"}, {-250, "Cursed"}, {-100, "Evil"}, {-99, "Neutral"},
        {99, "Neutral"},   {100, "Good"},    {499, "Blessed"}, {500, "Saint"},   {899, "Saint"}, {900, "Pure"},
    };
    for (const auto& a : alignments)
        EXPECT_EQ(StatusController::AlignmentName(a.alignment).str(), a.name) << a.alignment;
    const struct {
        // One character is too short for a tag, and a leading 0 or a space among the first two
        // rules it out.
        const char* tag;
        bool inGuild;
    } tags[] = {{"ABC", true}, {"AB", true}, {"0AB", false}, {" AB", false}, {"A B", false}, {"A", false}};
    for (const auto& t : tags) {
        StatusController s;
        s.guildTag = t.tag;
        EXPECT_EQ(s.IsInGuild(), t.inGuild) << '"' << t.tag << '"';
    }
    EXPECT_EQ(StatusController::StatName(2).str(), "Intelligence");
    EXPECT_EQ(StatusController::StatName(0).str(), "");
    EXPECT_EQ(StatusController::StatName(7).str(), "");
    StatusController s;
    s.weight = 12;
    s.maxWeight = 90;
    EXPECT_EQ(s.GetWeightText().str(), "12 / 90 carried.");
}

TEST_F(StatusPanelTest, TopStripTogglesTextsAndAsksQuestProgressOnceACoolDown) {
    // The x position picks the part of the strip: 120 health, 500 experience, 80 quest progress,
    // 60 the stat window. A number shown by a press stays for 40 steps, against the 14 of a
    // notified change.
    bars().MouseDown(120, 5, 0);
    EXPECT_TRUE(bars().IsTextShown(GameBars::kHealth));
    EXPECT_EQ(bars().textCountdown[GameBars::kHealth], 40);
    bars().MouseDown(120, 5, 0);
    EXPECT_FALSE(bars().IsTextShown(GameBars::kHealth));
    bars().MouseDown(500, 5, 1);
    EXPECT_FALSE(bars().IsTextShown(GameBars::kExperience)) << "only the left button";
    bars().MouseDown(500, 11, 0);
    EXPECT_FALSE(bars().IsTextShown(GameBars::kExperience)) << "below the bars";

    bars().MouseDown(80, 5, 0);
    bars().MouseDown(80, 5, 0);
    std::vector<Frame> frames = Sent();
    ASSERT_EQ(frames.size(), 1u) << "the second press falls in the cool-down";
    EXPECT_EQ(frames[0].family, 50);
    EXPECT_EQ(frames[0].action, 18);
    // 20 steps are enough for the cool-down to pass. Sent was emptied above, so the single frame
    // counted next is the new request.
    for (int step = 0; step < 20; ++step) bars().Tick();
    bars().RequestQuestProgress(false);
    EXPECT_EQ(Sent().size(), 1u);

    bars().MouseDown(60, 5, 0);
    EXPECT_EQ(form->AnimationController->stat->open, 1);
}

}  // namespace
