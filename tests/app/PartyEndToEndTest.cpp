// The party and the player list end to end, in process: the real main form
// against the local test server. The scripted player is invited from the
// player menu and accepts; the party panel then shows both members, and the
// player list panel who is online.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/GroupController.h"
#include "interface/PlayerlistController.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "world/MapController.h"
#include "world/Players.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "partygoer";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Ysolde";
constexpr int kPlayerListPanel = 12, kPartyPanel = 13;
constexpr int kInviteEntry = 3;
// The full health bar's colour, 0xRRGGBB.
constexpr std::uint32_t kHealthyBar = 0x3C8200;

class PartyEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "party@example.org"}, {0, kCharacter, 1, 2, 1, 0}));
    }
    void TearDown() override {
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_EQ(game.ServerLog().find(kPassword), std::string::npos);
    }

    TMainForm& Form() { return game.Form(); }
    GameController& Boxes() { return *Form().AnimationController->game; }
    InterfaceController& Panels() { return *Form().AnimationController->panelOwner; }
    // Pixels of the row's text band that differ from the band of an empty row.
    static int RowInk(const morvane::gfx::PixelBuffer& shot, int row, int emptyRow) {
        int ink = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 124; x < 240; ++x)
                if (InProcessGame::Pixel(shot, x, 350 + 14 * row + y) !=
                    InProcessGame::Pixel(shot, x, 350 + 14 * emptyRow + y))
                    ++ink;
        return ink;
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(PartyEndToEnd, TheScriptedPlayerAcceptsAnInvitationAndBothPanelsShowWhoIsThere) {
    const int partner = ServerWorld::kScriptedPlayerId;
    const Players& players = *Form().Players;
    ASSERT_TRUE(game.RunUntil([&] { return players.HasPlayer(partner); }, 3000)) << game.ServerLog();
    const MapController& map = *Form().MapController;
    const int sx = map.GetScrollOffsetX() + 32 * (players.GetX(partner) - players.GetY(partner));
    const int sy = map.GetScrollOffsetY() + 16 * (players.GetX(partner) + players.GetY(partner));
    // The menu answers only once the pointer has rested on the player and its name shows.
    game.Hover(sx + 319, sy + 130);
    game.Run(300);
    game.Click(sx + 319, sy + 130, InProcessGame::kRight);
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().playerMenuOpen != 0; }, 2000)) << game.ServerLog();
    const int x = Boxes().playerMenuX + 50, y = Boxes().playerMenuY + 17 + 15 * kInviteEntry + 5;
    game.Hover(x, y);
    ASSERT_EQ(Boxes().playerMenuRow, kInviteEntry);
    game.Click(x, y);
    ASSERT_TRUE(game.RunUntilLog("party invite to=" + std::to_string(partner) + " accepted", 3000)) << game.ServerLog();
    GroupController& party = *Panels().group;
    ASSERT_TRUE(game.RunUntil([&] { return party.GetMemberCount() == 2; }, 3000));

    game.Click(611, 419);  // the party button
    ASSERT_TRUE(game.RunUntil([&] { return Form().AnimationController->GetSubState() == kPartyPanel; }, 2000));
    ASSERT_TRUE(game.RunUntilLog("party list sent", 3000)) << game.ServerLog();
    game.Run(300);
    const morvane::gfx::PixelBuffer partyShot = game.Shot();
    EXPECT_EQ(party.GetMemberCount(), 2) << "the panel's list replaced the invitation's";
    EXPECT_TRUE(party.ownIsLeader);
    for (int row = 0; row < 2; ++row) {
        const int b = 360 + 14 * row;
        EXPECT_EQ(InProcessGame::Pixel(partyShot, 400, b - 4), kHealthyBar) << "row " << row;
        EXPECT_GT(RowInk(partyShot, row, 6), 10) << "row " << row << " names a member";
    }
    EXPECT_NE(InProcessGame::Pixel(partyShot, 400, 360 + 28 - 4), kHealthyBar) << "no third member";

    game.Click(611, 399);  // the player list button
    ASSERT_TRUE(game.RunUntilLog("online list players=", 3000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Form().AnimationController->GetSubState() == kPlayerListPanel; }, 2000));
    game.Run(300);
    const morvane::gfx::PixelBuffer listShot = game.Shot();
    const int online = Panels().playerlist->GetShownCount();
    ASSERT_EQ(online, 5);
    for (int row = 0; row < online; ++row) EXPECT_GT(RowInk(listShot, row, 6), 10) << "row " << row;
    EXPECT_EQ(RowInk(listShot, 5, 6), 0) << "nobody past the list";
}

}  // namespace
