// The map overlays and the spell panel's tooltip end to end, in process: the
// real main form on the fake host's real clock against the local test
// server, driven by pointer events, checked by the presented frames.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/BossBars.h"
#include "interface/InterfaceGraphics.h"
#include "interface/Minimap.h"
#include "interface/SpellController.h"
#include "interface/Tooltip.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "world/GfxController.h"

namespace {

using morvane::test::InProcessGame;

constexpr char kAccount[] = "mapper";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Surveyor";

// The bottom panel's minimap and spell buttons, and the spell grid's first
// cell.
constexpr int kMinimapButtonX = 80, kMinimapButtonY = 339;
constexpr int kSpellButtonX = 80, kSpellButtonY = 379;
constexpr int kFirstSpellX = 222, kFirstSpellY = 358;

// Channels summed: a blended dark back lowers them all.
int Brightness(uint32_t rgb) { return static_cast<int>((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)); }

class MapsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "mapper@example.org"}, {0, kCharacter, 0, 1, 1, 0}));
    }
    InterfaceGraphics& Hud() { return *game.Form().GfxController->interfaceGraphics; }
    SpellController& Spells() { return *game.Form().AnimationController->panelOwner->spells; }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(MapsEndToEnd, HoveringASpellShowsItsTooltip) {
    game.Click(kSpellButtonX, kSpellButtonY);
    game.Run(600);
    ASSERT_FALSE(Spells().grid.empty()) << "the town's character knows its spells";
    const morvane::gfx::PixelBuffer before = game.Shot();
    game.Hover(kFirstSpellX, kFirstSpellY);
    ASSERT_TRUE(game.RunUntil([&] { return Spells().IsTooltipShown(); }, 3000));
    const Tooltip& tip = Spells().tooltip;
    EXPECT_EQ(std::string(tip.lines[0].c_str()), "Heal");
    EXPECT_EQ(std::string(tip.lines[1].c_str()), "type : heal +10");
    const Tooltip::Box box = tip.Place();
    ASSERT_GT(box.w, 20);
    // The frame shows it once the panel has been repainted and presented.
    auto shown = [&] {
        return InProcessGame::Differences(before, game.Shot(), box.x, box.y, box.w, box.h) > box.w * box.h / 2;
    };
    EXPECT_TRUE(game.RunUntil(shown, 3000)) << "the tooltip shows over the panel";
    const morvane::gfx::PixelBuffer after = game.Shot();
    // Its back is darker than what was there, away from the text.
    const int x = box.x + box.w - 3, y = box.y + box.h - 2;
    EXPECT_LT(Brightness(InProcessGame::Pixel(after, x, y)), Brightness(InProcessGame::Pixel(before, x, y)));
    EXPECT_EQ(game.ServerLog().find(kPassword), std::string::npos);
}

TEST_F(MapsEndToEnd, TheMinimapButtonShowsTheFullMapThenTheRadar) {
    game.MoveTo(320, 460);  // off the map view, so that no hover changes it
    game.Run(300);
    const morvane::gfx::PixelBuffer plain = game.Shot();
    game.Click(kMinimapButtonX, kMinimapButtonY);
    ASSERT_EQ(Hud().overlayMode, 1) << "full map first";
    // The full map is centred on the view: the cells round its middle.
    EXPECT_TRUE(game.RunUntil(
        [&] { return InProcessGame::Differences(plain, game.Shot(), 9 + 296 - 100, 8 + 140 - 50, 200, 100) > 2000; },
        3000));
    const morvane::gfx::PixelBuffer fullMap = game.Shot();

    game.Click(kMinimapButtonX, kMinimapButtonY);
    ASSERT_EQ(Hud().overlayMode, 2) << "then the radar";
    // The radar's diamond in the view's bottom left corner, its base at
    // (104, 192) of the view, or in the top left while the town guard's boss
    // bar holds the top right; and the full map gone from the middle (the
    // town's walkers and balloons change the rest of the view meanwhile).
    const auto [baseX, baseY] = Minimap::RadarBase(0, game.Form().AnimationController->bossBars->IsAnyVisible());
    EXPECT_TRUE(game.RunUntil(
        [&, baseX = baseX, baseY = baseY] {
            const morvane::gfx::PixelBuffer now = game.Shot();
            return InProcessGame::Differences(plain, now, 9 + baseX - 80, 8 + baseY + 10, 160, 80) > 1000 &&
                   InProcessGame::Differences(fullMap, now, 9 + 296 - 100, 8 + 140 - 50, 200, 100) > 2000;
        },
        3000));

    game.Click(kMinimapButtonX, kMinimapButtonY);
    game.Run(400);
    EXPECT_EQ(Hud().overlayMode, 0) << "and off again";
}

}  // namespace
