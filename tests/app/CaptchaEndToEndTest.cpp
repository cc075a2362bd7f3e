// The captcha end to end, in process: the real main form against the local
// test server. The character says "captcha" in the town, the window opens
// with the server's reward and draws its letters; the answer typed into its
// box and sent with Enter is checked by the server, which grants the reward
// and closes the window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "windows/CaptchaController.h"

namespace {

using morvane::test::InProcessGame;

constexpr char kAccount[] = "solver";
constexpr char kPassword[] = "Secret12";
constexpr std::uint32_t kInk = 0xE6E6E6;  // the synthetic letters' grey

class CaptchaEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "solver@example.org"}, {0, "Quill", 0, 1, 1, 0}));
    }

    CaptchaController& Captcha() { return *game.Form().AnimationController->captcha; }
    // Pixels of the letters' grey in the row the letters sway in.
    int InkInLetterRow(const morvane::gfx::PixelBuffer& shot) {
        int ink = 0;
        for (int y = Captcha().y + 70; y < Captcha().y + 115; ++y)
            for (int x = Captcha().x + 20; x < Captcha().x + 205; ++x) ink += InProcessGame::Pixel(shot, x, y) == kInk;
        return ink;
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(CaptchaEndToEnd, SayingCaptchaOpensTheWindowAndTheTypedAnswerEarnsTheReward) {
    game.Steps("type:captcha\nkey:Enter\n");
    ASSERT_TRUE(game.RunUntilLog("world captcha offered id=41 reward=150 answer=TOWER", 3000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Captcha().open != 0; }, 3000));
    EXPECT_EQ(Captcha().reward, 150);
    EXPECT_EQ(Captcha().graphicsFailed, 0) << "the synthetic folder's picture file is read";
    game.Run(300);
    const auto shot = game.Shot();
    // Three letters at least: two of the five may be hidden at any time.
    EXPECT_GT(InkInLetterRow(shot), 3 * 150) << "the letters are drawn";

    game.Run(1000);  // past the chat line's Enter delay
    game.Steps("type:tower\nkey:Enter\n");
    ASSERT_TRUE(game.RunUntilLog("world captcha id=41 answer=TOWER right", 3000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Captcha().open == 0; }, 3000));
    EXPECT_NE(game.Form().AnimationController->panelOwner->GetStatusMessage().Pos(
                  "You earned 150 exp for solving the captcha challenge."),
              0);
    const std::string log = game.ServerLog();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

}  // namespace
