// The own character's experience, level, points and stats as the server
// reports them, with the lengths that guard the level-up and the maxima, and
// a player's recovery over the player.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ChatController.h"
#include "tests/dispatch/EntryForm.h"
#include "tests/dispatch/OwnPlayerForm.h"

namespace {

using morvane::test::kOtherId;
using morvane::test::kOwnId;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;
using morvane::test::OwnPlayerForm;

// Starts the own character from values the packets in these tests mostly do not repeat, so a field
// left alone can be told from one that was written. Each test sends a family, an action and a
// payload through the form, then reads the status or the player entries that the handler changed.
// The payloads are cut at chosen lengths to show which fields a short packet may still set.
struct StatsForm : OwnPlayerForm {
    StatsForm() {
        StatusController& s = Status();
        s.level = 5;
        s.experience = 100;
        s.statPoints = 9;
        s.skillPoints = 9;
        s.maxHealth = 100;
        s.maxMana = 50;
        s.maxStamina = 40;
    }
};

// Lays out experience (4 bytes), karma (2), level (1), stat points (2), skill points (2) and the
// maxima of health, mana and stamina (2 each). Karma travels with 1000 added, so 900 is read as
// -100.
std::string Experience(unsigned level) {
    return N4(1234) + N2(900) + N1(level) + N2(3) + N2(2) + N2(120) + N2(60) + N2(45);
}

TEST(LevelAndStats, ExperienceAndLevelUpAreGuardedByLengthAndLevel) {
    struct Row {
        const char* name;
        std::string payload;
        bool extended;
        int experience, karma, level, statPoints, maxHealth, maxStamina;
        // True where a level-up is expected. It also decides the skill points looked for below: 2
        // from the packet, or the 9 the form began with.
        bool effect;
    };
    const std::string full = Experience(6);
    // The rows cut this text by byte count, so their names hold only while it is 17 bytes long.
    // The level is byte 7 and the points end at byte 11, which is why ten bytes carry a level but
    // no complete level-up.
    ASSERT_EQ(full.size(), 17u);
    const std::vector<Row> rows = {
        {"six bytes: experience and karma", full.substr(0, 6), false, 1234, -100, 5, 9, 100, 40, false},
        {"karma missing reads as none", N4(1234), false, 1234, -1000, 5, 9, 100, 40, false},
        {"karma at the bias is 0", N4(7) + N2(1000), false, 7, 0, 5, 9, 100, 40, false},
        {"ten bytes hold no level-up", full.substr(0, 10), false, 1234, -100, 5, 9, 100, 40, false},
        {"level 0 is no level-up", Experience(0), false, 1234, -100, 5, 9, 100, 40, false},
        {"sixteen bytes: the level-up without maxima", full.substr(0, 16), false, 1234, -100, 6, 3, 100, 40, true},
        {"seventeen bytes: the maxima too", full, false, 1234, -100, 6, 3, 120, 45, true},
        {"extended progression keeps level and experience", full, true, 100, -100, 5, 3, 120, 45, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StatsForm f;
        // With the flag set, the level and experience from the packet are left out, so 5 and 100
        // stay, while the points, maxima and level-up effect still apply.
        f.Connection().progressionFlag = row.extended ? 1 : 0;
        // Cleared first, so the 1 expected at the end must come from this packet. Rows without a
        // level-up expect it too.
        f.Status().dirty = 0;
        f.Send(42, 3, row.payload);
        const StatusController& s = f.Status();
        EXPECT_EQ(s.experience, row.experience);
        EXPECT_EQ(s.karma, row.karma);
        EXPECT_EQ(s.level, row.level);
        EXPECT_EQ(s.statPoints, row.statPoints);
        EXPECT_EQ(s.skillPoints, row.effect ? 2 : 9);
        EXPECT_EQ(s.maxHealth, row.maxHealth);
        // The maxima are taken together or not at all: at sixteen bytes health and mana are
        // complete, yet both keep their old values because stamina lacks a byte.
        EXPECT_EQ(s.maxMana, row.maxHealth == 120 ? 60 : 50);
        EXPECT_EQ(s.maxStamina, row.maxStamina);
        EXPECT_EQ(f.Own().levelUpPending, row.effect);
        EXPECT_FALSE(f.Other().levelUpPending);
        EXPECT_EQ(s.dirty, 1);
    }
}

// Four-byte experience past what an int holds: the status would show it
// negative and take the next kill's total as a gain of billions. It is held
// at the largest int, whichever packet brings it.
TEST(LevelAndStats, AnExperiencePastTheIntRangeIsHeldAtTheTop) {
    struct Row {
        const char* name;
        int family, action;
        std::string payload;
    };
    // Carries the same 3000000000 as the other rows. Forced into a 32-bit int it would become
    // -1294967296, while the expected result is 2147483647.
    morvane::test::Accepted welcome;
    welcome.welcome = morvane::test::Welcome("Aria", morvane::test::WelcomeBlock().Set(7, 4, 3000000000u).bytes);
    const std::vector<Row> rows = {
        {"the welcome", 5, 3, welcome.Payload()},
        {"experience and level", 42, 3, N4(3000000000u) + N2(1000)},
        {"a captcha's reward", 249, 14, N4(3000000000u)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StatsForm f;
        f.Status().firstReportPending = 0;
        f.Send(249, 13, N2(1) + N3(50));
        testing::internal::CaptureStderr();  // the welcome's map has no file here
        f.Send(row.family, row.action, row.payload);
        // Ends the capture begun above. Googletest allows one stderr capture at a time, so leaving
        // it open would abort the next row.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(f.Status().experience, INT32_MAX);
        // A kill then reports a total below it: no gain, and the total is kept.
        f.Panels().chat->added.clear();
        // The last four bytes are the new total. 2000000000 less the held 2147483647 is
        // -147483647, which must not be reported as a gain.
        f.Send(26, 16, N2(0) + N1(0) + N2(1) + N2(0) + N2(0) + N1(0) + N1(0) + N4(0) + N3(5) + N4(2000000000u));
        EXPECT_EQ(f.Status().experience, 2000000000);
        EXPECT_TRUE(f.Panels().chat->added.empty());
    }
}

TEST(LevelAndStats, APlayersRecoveryShowsOnlyAnAmountAboveZero) {
    StatsForm f;
    // An amount of 0 suppresses the number and the health bar alike, even though the payload
    // carries a valid 80 percent.
    f.Send(42, 5, N2(kOtherId) + N4(0) + N1(80));
    EXPECT_FALSE(f.Other().damageRequested);
    EXPECT_FALSE(f.Other().barRequested);
    f.Send(42, 5, N2(kOwnId) + N4(25) + N1(50));
    // A copy taken at this moment, so the checks below describe the own player as this packet left
    // it.
    const Players::Player own = f.Own();
    EXPECT_TRUE(own.damageRequested);
    EXPECT_EQ(own.damageAmount, 25);
    EXPECT_EQ(own.damageKind, 1);
    EXPECT_TRUE(own.barRequested);
    EXPECT_EQ(own.barKind, 0);
    EXPECT_EQ(own.barTimer, 8);
    EXPECT_EQ(own.barFill[0], 18);
    f.Send(42, 5, N2(99) + N4(25) + N1(50));  // nobody known: nothing to show
    f.Send(42, 5, N2(kOtherId) + N4(25));     // no percent: an empty bar
    EXPECT_EQ(f.Other().barFill[0], 0);
    // The missing percent affects the bar alone; the amount of 25 was complete and is still shown.
    EXPECT_TRUE(f.Other().damageRequested);
}

// Health and mana are two bytes each. A payload that ends after health sets mana to 0 and does not
// keep the earlier 30, unlike the longer stats packet, which leaves missing values as they were.
TEST(LevelAndStats, OwnRecoverySetsHealthAndMana) {
    StatsForm f;
    f.Send(42, 8, N2(70) + N2(30) + N2(1));
    EXPECT_EQ(f.Status().health, 70);
    EXPECT_EQ(f.Status().mana, 30);
    f.Send(42, 8, N2(65));
    EXPECT_EQ(f.Status().health, 65);
    EXPECT_EQ(f.Status().mana, 0);
}

TEST(LevelAndStats, OwnStatsWriteEveryValueAndKeepWhatACutPayloadLacks) {
    std::string payload;
    // Each value is ten times its position in the packet, so a field read from the wrong place
    // shows which position it came from.
    for (unsigned v = 1; v <= 16; ++v) payload += N2(10 * v);
    StatsForm f;
    f.Send(42, 18, payload);
    // A reference, so the checks after the second packet see the updated status without fetching
    // it again.
    const StatusController& s = f.Status();
    EXPECT_EQ(s.classId, 10);
    EXPECT_EQ(std::vector<int>(s.stats, s.stats + 6), (std::vector<int>{20, 30, 40, 50, 60, 70}));
    EXPECT_EQ(s.maxHealth, 80);
    EXPECT_EQ(s.maxMana, 90);
    EXPECT_EQ(s.maxStamina, 100);
    EXPECT_EQ(s.maxWeight, 110);
    EXPECT_EQ(s.rangeLow, 120);
    EXPECT_EQ(s.rangeHigh, 130);
    EXPECT_EQ(s.middleRow4, 140);
    // The packet's order differs from the field names: the fifteenth value goes to middleRow6 and
    // the sixteenth to middleRow5.
    EXPECT_EQ(s.middleRow6, 150);
    EXPECT_EQ(s.middleRow5, 160);

    // Twenty bytes hold ten values: the class, six stats and three maxima. The weight, the range
    // and the middle rows must survive from the first packet.
    f.Send(42, 18, payload.substr(0, 20));  // cut after the maxima: the rest stays
    EXPECT_EQ(s.maxStamina, 100);
    EXPECT_EQ(s.maxWeight, 110);
    EXPECT_EQ(s.rangeLow, 120);
    EXPECT_EQ(s.rangeHigh, 130);
    EXPECT_EQ(s.middleRow4, 140);
    EXPECT_EQ(s.middleRow5, 160);
    EXPECT_EQ(s.middleRow6, 150);
}

TEST(LevelAndStats, PointsAndMaximaKeepAMaximumOfZero) {
    StatsForm f;
    // Stat points, skill points, then the maxima of health, mana and stamina. The 0 for mana is
    // skipped, so the form's 50 stays while its neighbours change.
    f.Send(42, 33, N2(4) + N2(5) + N2(150) + N2(0) + N2(60));
    const StatusController& s = f.Status();
    EXPECT_EQ(s.statPoints, 4);
    EXPECT_EQ(s.skillPoints, 5);
    EXPECT_EQ(s.maxHealth, 150);
    EXPECT_EQ(s.maxMana, 50);
    EXPECT_EQ(s.maxStamina, 60);
    // The stat points are complete here, but both point values must be present before either is
    // stored, so the 1 is not taken.
    f.Send(42, 33, N2(1));  // cut in the points: nothing changes
    EXPECT_EQ(s.statPoints, 4);
    EXPECT_EQ(s.skillPoints, 5);
    EXPECT_EQ(s.maxHealth, 150);
    EXPECT_EQ(s.maxStamina, 60);
}

}  // namespace
