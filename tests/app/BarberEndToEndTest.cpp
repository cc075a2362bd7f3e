// The barber end to end, in process: the real main form against the local
// test server. A click on the barber opens the window with its page of
// styles in the character's own hair colour and the figure; a style is
// chosen and bought, the server takes the gold and logs the haircut, and the
// character is drawn with the new hair once the window has closed.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tools/datagen/ArtWriter.h"
#include "tools/test-server/ServerWorld.h"
#include "windows/BarberController.h"
#include "world/Players.h"

namespace {

using morvane::test::InProcessGame;
using testserver::ServerWorld;

constexpr char kAccount[] = "barbered";
constexpr char kPassword[] = "Secret12";
constexpr int kGender = 0, kHairStyle = 1, kHairColour = 1;
constexpr int kChosenStyle = 5;

class BarberEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "barbered@example.org"},
                                    {0, "Tobin", kGender, kHairStyle, kHairColour, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    BarberController& Barber() { return *Form().AnimationController->barber; }
    GameController& Boxes() { return *Form().AnimationController->game; }
    void ClickAt(int x, int y) {
        game.Hover(x, y);
        game.Run(100);
        game.Click(x, y);
    }
    // The middle of the front hair of a style cell of the page, on the
    // screen, where the window's corner puts it.
    std::uint32_t HairPixel(const morvane::gfx::PixelBuffer& shot, int column) {
        return InProcessGame::Pixel(shot, Barber().left + 26 + 31 * column + 19, Barber().top + 32 + 7);
    }
    static std::uint32_t HairColour(int style, int colour) {
        return ArtWriter::HairColour(style, colour);
    }
    // How many pixels of an area show the colour.
    static int Count(const morvane::gfx::PixelBuffer& shot, int x0, int y0, int w, int h, std::uint32_t colour) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += InProcessGame::Pixel(shot, x, y) == colour ? 1 : 0;
        return n;
    }
    // The pointer parked in a corner of the view, so that no tile cursor
    // lands in what the shots compare.
    void Park() {
        game.Hover(600, 30);
        game.Run(300);
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(BarberEndToEnd, AHaircutBoughtFromTheBarberShowsOnTheCharacter) {
    Park();
    const auto before = game.Shot();
    // The character's head, over its cell in the middle of the view.
    constexpr int kHeadX = 289, kHeadY = 70, kHeadW = 60, kHeadH = 100;
    ASSERT_GT(Count(before, kHeadX, kHeadY, kHeadW, kHeadH, HairColour(kHairStyle, kHairColour)), 10)
        << "the character wears its own hair";
    const ServerWorld::Cell barber = ServerWorld::kBarberCell;
    const int dx = barber.x - ServerWorld::kEntryX, dy = barber.y - ServerWorld::kEntryY;
    ClickAt(32 * (dx - dy) + 319, 16 * (dx + dy) + 158 - 24);
    ASSERT_TRUE(game.RunUntil([&] { return Barber().open != 0; }, 5000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntilLog("world barber open dialog=77", 3000)) << game.ServerLog();
    EXPECT_EQ(Barber().barberId, ServerWorld::kBarberDialog);
    EXPECT_EQ(Barber().selectedStyle, kHairStyle);
    EXPECT_EQ(Barber().selectedColour, kHairColour);
    EXPECT_EQ(Barber().price, ServerWorld::kHaircutBase + ServerWorld::kHaircutPerLevel);
    game.Run(300);
    const auto opened = game.Shot();
    EXPECT_GT(InProcessGame::Differences(before, opened, Barber().left, Barber().top, 425, 193), 425 * 193 / 4)
        << "the window is drawn";
    for (int column : {0, 4, 7})
        EXPECT_EQ(HairPixel(opened, column), HairColour(column + 1, kHairColour)) << "style " << column + 1;
    ASSERT_NE(Form().Players->GetBarberPreview(), nullptr);
    // The figure stands on the window's back, about the preview area's middle.
    const std::uint32_t back = ArtWriter::CellColour(2, 156, 0);
    const int figureX = Barber().left + 350, figureY = Barber().top + 50;
    int inked = 0;
    for (int y = figureY - 10; y < figureY + 60; ++y)
        for (int x = figureX - 20; x < figureX + 20; ++x) inked += InProcessGame::Pixel(opened, x, y) != back ? 1 : 0;
    EXPECT_GT(inked, 300) << "the figure is drawn";
    EXPECT_GT(Count(opened, figureX - 20, figureY - 10, 40, 70, HairColour(kHairStyle, kHairColour)), 10)
        << "the figure wears the character's hair";

    ClickAt(Barber().left + 45 + 31 * (kChosenStyle - 1), Barber().top + 48);
    EXPECT_EQ(Barber().selectedStyle, kChosenStyle);
    EXPECT_EQ(Form().Players->GetBarberPreview()->hairStyle, kChosenStyle);
    ClickAt(Barber().left + 250, Barber().top + 160);  // buy
    ASSERT_TRUE(game.RunUntil([&] { return Boxes().messageBoxOpen != 0; }, 2000));
    ClickAt(Boxes().messageBoxLeft + 100, Boxes().messageBoxTop + 90);  // yes
    const int price = ServerWorld::kHaircutBase + ServerWorld::kHaircutPerLevel;
    ASSERT_TRUE(game.RunUntilLog("world haircut style=5 colour=1 price=" + std::to_string(price) +
                                     " gold=" + std::to_string(ServerWorld::kStartGold - price),
                                 3000))
        << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Barber().open == 0; }, 3000)) << "the answer closes the window";
    EXPECT_EQ(Form().AnimationController->panelOwner->status->gold, ServerWorld::kStartGold - price);
    EXPECT_EQ(Form().Players->GetHairStyle(Form().Client->GetPlayerId()), kChosenStyle);
    EXPECT_EQ(Form().Players->GetBarberPreview(), nullptr);
    Park();
    const auto after = game.Shot();
    EXPECT_GT(Count(after, kHeadX, kHeadY, kHeadW, kHeadH, HairColour(kChosenStyle, kHairColour)), 10)
        << "the new hair shows";
    EXPECT_EQ(Count(after, kHeadX, kHeadY, kHeadW, kHeadH, HairColour(kHairStyle, kHairColour)), 0)
        << "the old hair is gone";

    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
