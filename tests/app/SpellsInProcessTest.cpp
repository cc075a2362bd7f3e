// Casting in the demo town, in process: the real main form against the local
// test server. A right press on a spell's cell of the spell panel aims the
// spell and the status line asks for its target; a click on the target casts
// it. The fire bolt strikes the training dummy, the heal mends the own
// character, and the mana they take comes back on the server's clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/test-server/ServerWorld.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kPassword[] = "Secret12";
// The spell panel's tab, and the cells of a fresh layout: the heal first,
// the fire bolt second.
constexpr int kSpellTabX = 80, kSpellTabY = 379;
constexpr int kHealCellX = 220, kFireBoltCellX = 265, kCellY = 360;
constexpr int kSpellPanel = 8;

class SpellsInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {"caster", kPassword, "caster@example.org"}, {0, "Maren", 0, 1, 1, 0}));
    }
    InterfaceController& Panels() { return *game.Form().AnimationController->panelOwner; }
    SpellController& Spells() { return *Panels().spells; }
    // A right press on the spell's cell, then the click on the target.
    void AimAndCast(int cellX, ServerWorld::Cell target, const std::string& prompt) {
        game.Hover(cellX, kCellY);
        game.Click(cellX, kCellY, InProcessGame::kRight);
        ASSERT_EQ(Spells().selected, 1) << "waiting for a target";
        EXPECT_NE(Panels().GetStatusMessage().str().find(prompt), std::string::npos)
            << Panels().GetStatusMessage().str();
        morvane::test::ClickBodyOnCell(game, target);
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(SpellsInProcess, ARightPressAimsASpellAndAClickOnItsTargetCastsIt) {
    game.Click(kSpellTabX, kSpellTabY);
    ASSERT_TRUE(game.RunUntil([&] { return game.Form().AnimationController->GetSubState() == kSpellPanel; }, 2000));
    StatusController& status = *Panels().status;

    ASSERT_NO_FATAL_FAILURE(
        AimAndCast(kFireBoltCellX, ServerWorld::kDummyCell, "Fire Bolt is ready: click on its target"));
    ASSERT_TRUE(game.RunUntilLog("world cast spell=2 dummy damage=", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntilLog("world dummy hits back", 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return status.health < ServerWorld::kStartHp; }, 3000));

    game.Run(500);  // past the use cool-down
    ASSERT_NO_FATAL_FAILURE(AimAndCast(kHealCellX, {ServerWorld::kEntryX, ServerWorld::kEntryY}, "Heal is ready"));
    ASSERT_TRUE(game.RunUntilLog("world cast spell=1 player=", 5000)) << game.ServerLog();
    EXPECT_TRUE(game.RunUntil([&] { return status.health == ServerWorld::kStartHp; }, 3000)) << "mended";
    // Below what the bolt left, however much of it came back meanwhile.
    ASSERT_TRUE(game.RunUntil([&] { return status.mana < ServerWorld::kStartMp - ServerWorld::kFireBoltMana; }, 3000))
        << status.mana;
    const int low = status.mana;
    EXPECT_TRUE(game.RunUntil([&] { return status.mana > low; }, 2 * ServerWorld::kManaRegenMs)) << "mana comes back";
}

}  // namespace
