// Extended progression, the server's notices, the captcha window and the boss
// bars.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "interface/BossBar.h"
#include "interface/BossBars.h"
#include "interface/ChatController.h"
#include "interface/StatusController.h"
#include "tests/dispatch/DispatchForm.h"
#include "windows/CaptchaController.h"
#include "world/MapController.h"
#include "world/Players.h"

namespace {

using morvane::test::Bytes;
using morvane::test::DispatchForm;
using morvane::test::FF;
using morvane::test::N;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N4;

// These tests send packets by family and action into a form that is already in the game, then read
// the controllers to see what changed. InGame supplies the game screen, player 31 as the own
// player and extended progression switched on; a test that needs the ordinary experience path has
// to switch that flag off itself. Payloads are joined from fixed-width numbers, text and FF
// separators. Where one fixture takes several packets the later expectations build on the earlier
// ones, so the order of sends and of table rows matters there; loops that make a fixture per row
// start afresh.
struct InGame : DispatchForm {
    InGame() {
        Flow().SetScreenMode(AnimationController::kGame);
        Connection().SetPlayerId(31);
        Connection().progressionFlag = 1;
    }
    StatusController& Status() { return *Panels().status; }
    ChatController& Chat() { return *Panels().chat; }
    CaptchaController& Captcha() { return *Flow().captcha; }
    BossBars& Bars() { return *Flow().bossBars; }
};

// Builds the body of 53/3 in wire order: a two-byte level, three four-byte numbers and five
// two-byte ones, 2 + 12 + 10 = 24 bytes. The five constants come back as stat points 4, skill
// points 6 and the maxima 500, 260 and 90 for health, mana and stamina.
std::string Progression(unsigned level, unsigned experience, unsigned next, unsigned gain) {
    return N2(level) + N4(experience) + N4(next) + N4(gain) + N2(4) + N2(6) + N2(500) + N2(260) + N2(90);
}

TEST(InGameReplies, OwnProgressionNeedsItsExactLength) {
    InGame f;
    // Starts above the maximum of 90 that the packet brings, so that the later check for 90 proves
    // the current stamina is cut down to the new maximum.
    f.Status().stamina = 200;
    const std::string full = Progression(120, 3000000000u, 3100000000u, 0);
    ASSERT_EQ(full.size(), 24u);
    // One byte short and one byte long are both refused; the level still at 0 shows that nothing
    // of the body was applied.
    f.Send(53, 3, full.substr(0, 23));
    EXPECT_EQ(f.Status().level, 0);
    f.Send(53, 3, full + N1(1));
    EXPECT_EQ(f.Status().level, 0);
    f.Send(53, 3, full);
    EXPECT_EQ(f.Status().level, 120);
    // Four-byte values above the signed range arrive as the signed number.
    EXPECT_EQ(f.Status().experienceToNext, static_cast<int>(3000000000u));
    EXPECT_EQ(f.Status().levelSpan, static_cast<int>(3100000000u));
    EXPECT_EQ(f.Status().statPoints, 4);
    EXPECT_EQ(f.Status().skillPoints, 6);
    EXPECT_EQ(f.Status().maxHealth, 500);
    EXPECT_EQ(f.Status().maxMana, 260);
    EXPECT_EQ(f.Status().maxStamina, 90);
    EXPECT_EQ(f.Status().stamina, 90);
    // No gain: no status line and no chat line.
    EXPECT_EQ(f.Panels().statusKind, 0);
    EXPECT_TRUE(f.Chat().added.empty());
    // While extended progression is on the ordinary setters keep away.
    f.Status().SetLevel(3);
    // With the flag on, this call must leave both the remaining experience from the packet and the
    // plain experience field alone, hence the 0 below.
    f.Status().SetExperience(5);
    EXPECT_EQ(f.Status().level, 120);
    EXPECT_EQ(f.Status().experienceToNext, static_cast<int>(3000000000u));
    EXPECT_EQ(f.Status().experience, 0);
}

TEST(InGameReplies, AGainGoesToTheStatusLineAndTheSystemTabQuietly) {
    InGame f;
    // A gain of 150 is enough to cause both lines; the test before sends 0 and gets neither.
    f.Send(53, 3, Progression(2, 900, 1000, 150));
    const std::string line = f.Text(87) + " 150 EXP";
    EXPECT_EQ(f.Panels().statusKind, 4);
    // The status line carries the bracketed label of text 41 in front, while the chat gets the
    // same line without it.
    EXPECT_EQ(f.Panels().statusText.str(), "[ " + f.Text(41) + " ] " + line);
    ASSERT_EQ(f.Chat().added.size(), 1u);
    EXPECT_EQ(f.Chat().added[0].tab, ChatController::kSystemTab);
    EXPECT_EQ(f.Chat().added[0].text.str(), line);
    EXPECT_TRUE(f.Chat().added[0].quiet);
}

// The rows run against one fixture, so each row also states what must have survived from the rows
// before it. The second row, for example, carries 78 with a byte too many and player 5 keeps the
// 77 of the first.
TEST(InGameReplies, LevelsSourcesAndDisplayNumbersTakeTheirLengthsOnly) {
    InGame f;
    f.form->Players->list.push_back(Players::Player(5, "mira", 10, 10, 0, 0, 0, 0));
    // The own player needs an entry in the list as well, because 53/3 also sets the number
    // displayed for player 31, here 64.
    f.form->Players->list.push_back(Players::Player(31, "own", 12, 12, 0, 0, 0, 0));
    const struct {
        const char* name;
        int action;
        std::string payload;
        int shownOf5, shownOfOwn, sourceAmount;
    } cases[] = {
        {"level_of_another", 8, N2(5) + N2(77), 77, 0, 0},
        {"level_too_long", 8, N2(5) + N2(78) + N1(1), 77, 0, 0},
        {"own_progression", 3, Progression(64, 1, 2, 0), 77, 64, 0},
        {"source", 16, N1(1) + N4(12345), 77, 64, 12345},
        {"source_short", 16, N1(4) + N2(1), 77, 64, 12345},
    };
    for (const auto& c : cases) {
        f.Send(53, c.action, c.payload);
        EXPECT_EQ(f.form->Players->GetPlayerById(5).displayNumber, c.shownOf5) << c.name;
        EXPECT_EQ(f.form->Players->GetPlayerById(31).displayNumber, c.shownOfOwn) << c.name;
        EXPECT_EQ(f.Status().combatExperience, static_cast<unsigned>(c.sourceAmount)) << c.name;
    }
    // Two source packets were sent, but the three-byte one was dropped against the required 1 + 4
    // bytes, so it must not be counted either.
    EXPECT_EQ(f.Status().sourcesSeen, 1);
    f.Connection().characterOverrides[5] = 6;
    // Action 18 clears the overrides only with an empty body; seven stray bytes leave the entry in
    // place.
    f.Send(53, 18, std::string(7, '\x02'));
    EXPECT_EQ(f.Connection().characterOverrides.size(), 1u);
    f.Send(53, 18, "");
    EXPECT_TRUE(f.Connection().characterOverrides.empty());
}

TEST(InGameReplies, PrizeLinesNameTheCountFromTwoOn) {
    const struct {
        const char* name;
        int count;
        bool countShown;
    } cases[] = {{"one", 1, false}, {"three", 3, true}};
    // A fixture per row keeps the chat at exactly the four lines of one packet: the prize line
    // first, then the notice on three tabs.
    for (const auto& c : cases) {
        InGame f;
        f.Send(45, 2, std::string("Well done") + FF + N1(static_cast<unsigned>(c.count)) + FF + "Sword" + FF + "mira");
        ASSERT_EQ(f.Chat().added.size(), 4u) << c.name;
        // The name arrives as "mira" and is shown with a capital. For a count of 3 the item is
        // named twice, the second time with the number between texts 315 and 316; for 1 the line
        // stops after the first "Sword".
        std::string expected = "Mira " + f.Text(314) + "Sword";
        if (c.countShown) expected += ", Sword " + f.Text(315) + "3" + f.Text(316);
        EXPECT_EQ(f.Chat().added[0].tab, ChatController::kSystemTab);
        EXPECT_EQ(f.Chat().added[0].icon, 20);
        EXPECT_EQ(f.Chat().added[0].text.str(), expected) << c.name;
        const std::string notice = "Well done" + f.Text(312);
        const ChatController::Tab tabs[] = {ChatController::kLocalTab, ChatController::kGlobalTab,
                                            ChatController::kSystemTab};
        const int colours[] = {2, 4, 2};
        for (int i = 0; i < 3; ++i) {
            // Index 0 is the prize line, so the notices for tabs 0 to 2 sit at 1 to 3.
            const auto& line = f.Chat().added[static_cast<std::size_t>(i + 1)];
            EXPECT_EQ(line.tab, tabs[i]) << c.name;
            EXPECT_EQ(line.icon, 21) << c.name;
            EXPECT_EQ(line.colour, colours[i]) << c.name;
            EXPECT_EQ(line.text.str(), notice) << c.name;
        }
    }
}

TEST(InGameReplies, AnotherPlayersActionGivesThePrizeLine) {
    InGame f;
    // Unlike 45/2 this packet has no notice text, so one chat line is all it adds. A count of 2 is
    // the smallest that gets the second half of the line.
    f.Send(45, 16, N2(5) + FF + N1(2) + FF + N1(2) + FF + "Shield" + FF + "orin");
    ASSERT_EQ(f.Chat().added.size(), 1u);
    EXPECT_EQ(f.Chat().added[0].text.str(),
              "Orin " + f.Text(314) + "Shield, Shield " + f.Text(315) + "2" + f.Text(316));
}

TEST(InGameReplies, ACountdownNeedsItsByteAndStartsAtTheOwnCell) {
    InGame f;
    f.form.With<MapController>();
    f.form->Players->list.emplace_back(31, "own", 4, 6, 0, 0, 0, 0);
    f.form->MapController->SetTileSpec(4, 7, 31);  // a spot tile beside the own cell
    // Capturing has to begin before the send, since the complaint about the empty body is written
    // to stderr while the packet is dispatched.
    testing::internal::CaptureStderr();
    f.Send(45, 10, "");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Morvane: dropped malformed packet 45/10 (0 bytes)\n");
    EXPECT_TRUE(f.Chat().added.empty());
    EXPECT_EQ(f.Flow().game->spotCountdown, 0);
    f.Send(45, 10, N1(30));
    ASSERT_EQ(f.Chat().added.size(), 3u);
    EXPECT_EQ(f.Chat().added[0].text.str(), "30" + f.Text(313));
    // A byte of 30 is announced as 30 but stored as 130, so the field is not the number of the
    // chat line.
    EXPECT_EQ(f.Flow().game->spotCountdown, 130);
    // The start is the own cell (4, 6), not the spot tile at (4, 7).
    EXPECT_EQ(f.Flow().game->spotX, 4);
    EXPECT_EQ(f.Flow().game->spotY, 6);
    f.Send(45, 24, Bytes({1, 2, 3}));
    EXPECT_EQ(f.Chat().added.back().text.str(), f.Text(311));
}

// The body is a two-byte id, a reward of three or four bytes and an answer of five characters or
// none. Only the total length tells the reward width: 10 = 2 + 3 + 5, 11 = 2 + 4 + 5, 5 = 2 + 3
// and 6 = 2 + 4. Seven bytes fit none of these, so the window stays shut.
TEST(InGameReplies, CaptchaOpensWithTheRewardWidthItsLengthGives) {
    const struct {
        const char* name;
        std::string payload;
        bool opened;
        int reward;
        const char* answer;
    } cases[] = {
        {"ten_bytes", N2(7) + N(2000, 3) + "ABCDE", true, 2000, "ABCDE"},
        {"eleven_bytes", N2(7) + N4(70000) + "ABCDE", true, 70000, "ABCDE"},
        {"five_bytes", N2(7) + N(9, 3), true, 9, ""},
        {"six_bytes", N2(7) + N4(9), true, 9, ""},
        {"seven_bytes", N2(7) + N(9, 3) + "AB", false, 0, ""},
    };
    for (const auto& c : cases) {
        InGame f;
        f.Send(249, 13, c.payload);
        EXPECT_EQ(f.Captcha().open, c.opened ? 1 : 0) << c.name;
        if (!c.opened) continue;
        EXPECT_EQ(f.Captcha().captchaId, 7) << c.name;
        EXPECT_EQ(f.Captcha().reward, c.reward) << c.name;
        // Without an answer the window makes up one of its own.
        EXPECT_EQ(f.Captcha().FromServer(), *c.answer != 0) << c.name;
        // For rows without an answer the window's own text is not predictable here, so only
        // FromServer is checked.
        if (*c.answer != 0) {
            EXPECT_EQ(f.Captcha().answer.str(), c.answer) << c.name;
        }
    }
}

TEST(InGameReplies, CaptchaAnswersAndRewardsOnlyWhileOpen) {
    InGame f;
    // With extended progression on, SetExperience leaves the experience alone, as the first test
    // shows. This test reads that field after a reward, so it runs with the flag off.
    f.Connection().progressionFlag = 0;
    // Both packets are well formed, as the same bodies work further down; they do nothing here
    // because no window is open.
    f.Send(249, 5, N2(8) + "VWXYZ");
    f.Send(249, 14, N4(5000));
    EXPECT_EQ(f.Captcha().answer.str(), "");
    EXPECT_EQ(f.Status().experience, 0);
    f.Send(249, 13, N2(7) + N(120, 3) + "ABCDE");
    // A three-character answer is refused whole: the old answer stays, and the id 8 must arrive
    // with the full five characters.
    f.Send(249, 5, N2(8) + "VWX");
    EXPECT_EQ(f.Captcha().answer.str(), "ABCDE");
    f.Send(249, 5, N2(8) + "VWXYZ");
    EXPECT_EQ(f.Captcha().captchaId, 8);
    EXPECT_EQ(f.Captcha().answer.str(), "VWXYZ");
    f.Send(249, 14, N4(5000));
    EXPECT_EQ(f.Status().experience, 5000);
    EXPECT_EQ(f.Panels().statusKind, 3);
    // The 120 is the reward remembered from the opening packet 249/13, whereas the 5000 of 249/14
    // goes into the experience field. The reward must therefore be kept until the window closes.
    EXPECT_EQ(f.Panels().statusText.str(), "[ " + f.Text(40) + " ] You earned 120 exp for solving the captcha challenge.");
    EXPECT_EQ(f.Captcha().open, 0);
}

TEST(InGameReplies, BossBarsClampTheirPercentAndKeepTheirKey) {
    InGame f;
    // The record number is sent as 40 and held as index 39, one lower. The three bytes of 1
    // between it and the percent only fill their places in the layout; no check reads them.
    const auto boss = [](unsigned key, unsigned percent, unsigned defeated) {
        return N2(key) + N2(40) + Bytes({1, 1, 1}) + N1(percent) + N1(defeated);
    };
    // Sent in this order to one fixture, the rows show that a key seen before returns to its bar
    // and a new key takes the next: 11, 12, 11, 12, 13 land on 0, 1, 0, 1, 2. A percent of 150 is
    // held at 100, a defeated byte of 1 forces 80 to 0, and a byte of 2 does not count as
    // defeated.
    const struct {
        const char* name;
        std::string payload;
        int bar, key, percent;
        bool defeated;
    } cases[] = {
        {"first_key_first_bar", boss(11, 150, 0), 0, 11, 100, false},
        {"second_key_next_bar", boss(12, 40, 0), 1, 12, 40, false},
        {"same_key_same_bar", boss(11, 60, 0), 0, 11, 60, false},
        {"defeated_shows_zero", boss(12, 80, 1), 1, 12, 0, true},
        {"third_key", boss(13, 5, 2), 2, 13, 5, false},
    };
    for (const auto& c : cases) {
        f.Send(52, 240, c.payload);
        const BossBar& bar = *f.Bars().bars[c.bar];
        EXPECT_TRUE(bar.visible) << c.name;
        EXPECT_EQ(bar.npcIndex, c.key) << c.name;
        EXPECT_EQ(bar.recordIndex, 39) << c.name;
        EXPECT_EQ(bar.health, c.percent) << c.name;
        EXPECT_EQ(bar.dying != 0, c.defeated) << c.name;
    }
    // With every bar taken another boss finds none.
    f.Send(52, 240, boss(14, 50, 0));
    // No bar may be taken over for key 14, not even the one whose boss was defeated.
    for (const auto& bar : f.Bars().bars) EXPECT_NE(bar->npcIndex, 14);
}

}  // namespace
