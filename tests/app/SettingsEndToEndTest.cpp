// The settings, news and help panels and the screenshot key end to end: the
// real client against the local test server on a copy of the synthetic data
// folder. A setting changed by clicks in the settings panel is in setup.ini
// after the run; in process, the news shown at entry, a help page opened
// from the settings panel and followed by a link, and a Scroll Lock
// screenshot written into the screen folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "tests/support/EndToEndRun.h"
#include "tests/support/InProcessGame.h"
#include "tools/test-server/WorldStore.h"

namespace {

using morvane::test::EndToEndRun;
using morvane::test::InProcessGame;

constexpr char kAccount[] = "tinker";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Fiddler";

// The HUD's settings button, and the settings panel's buttons.
constexpr int kSettingsButtonX = 600, kSettingsButtonY = 438;
constexpr int kShadowsX = 566, kShadowsY = 380;
constexpr int kSmoothWalkingX = 566, kSmoothWalkingY = 362;
constexpr int kHelpButtonX = 573, kHelpButtonY = 340;
constexpr int kScrollLock = 71;

void MakeWorld(const std::string& folder) {
    testserver::WorldStore store(folder);
    testserver::WorldAccount& account = store.AddAccount(kAccount, kPassword, "tinker@example.org");
    store.AddCharacter(account, {0, kCharacter, 0, 1, 1, 0});
    std::string error;
    ASSERT_TRUE(store.Save(error)) << error;
}

std::string LogInAndPlay() {
    return std::string("wait:700\nclick:120,340\nwait:1500\ntype:") + kAccount + "\nkey:Tab\ntype:" + kPassword +
           "\nwait:100\nclick:405,410\nwait:2000\nclick:535,106\nwait:4000\n";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Click(int x, int y) { return "click:" + std::to_string(x) + "," + std::to_string(y) + "\nwait:400\n"; }

// Whether a line of the settings text sets the key to the value, the key
// compared as the settings reader compares it.
bool Holds(const std::string& setup, const std::string& key, const std::string& value) {
    const std::regex line("(^|\\n) *" + key + " *=" + value + "\\r?(\\n|$)", std::regex::icase);
    return std::regex_search(setup, line);
}

TEST(SettingsEndToEnd, ClicksInTheSettingsPanelAreKeptInSetupIni) {
    if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
    EndToEndRun run{MORVANE_EXECUTABLE, MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
    MakeWorld(run.WorldFolder());
    ASSERT_TRUE(
        run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms", "0"}))
        << run.ServerLog();
    const std::string steps = LogInAndPlay() + Click(kSettingsButtonX, kSettingsButtonY) + Click(kShadowsX, kShadowsY) +
                              Click(kSmoothWalkingX, kSmoothWalkingY) + "wait:300\n";
    const EndToEndRun::Outcome o = run.Run(steps, 25000);
    EXPECT_FALSE(o.timedOut) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    ASSERT_NE(run.ServerLog().find("world enter-game character=Fiddler"), std::string::npos) << run.ServerLog();
    const std::string setup = ReadFile(run.DataFolder() + "/config/setup.ini");
    // Shadows are on and smooth walking off by default: one click each.
    EXPECT_TRUE(Holds(setup, "ShowShadows", "0")) << setup;
    EXPECT_TRUE(Holds(setup, "SmoothWalking", "1")) << setup;
    // What the file held before stays as it was.
    EXPECT_TRUE(Holds(setup, "Server", "2")) << setup;
    EXPECT_EQ(o.err.find("Could not save"), std::string::npos) << o.err;
}

class SettingsInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        MakeWorld(game.WorldFolder());
        // The client looks for the screen folder once, at start.
        std::filesystem::create_directories(game.DataFolder() + "/screen");
        ASSERT_TRUE(game.StartWorldServer(
            {"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms", "0"}))
            << game.ServerLog();
        ASSERT_TRUE(game.EnterWorld(kAccount, kPassword)) << game.ServerLog();
    }
    InterfaceController& Panels() { return *game.Form().AnimationController->panelOwner; }
    int SubState() { return game.Form().AnimationController->GetSubState(); }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(SettingsInProcess, TheNewsThenAHelpPageFromTheSettingsAndItsLink) {
    // The demo world's news does not fit the panel: it wraps and hints.
    EXPECT_EQ(SubState(), 18);
    const NewslistController& news = *Panels().newslist;
    EXPECT_GE(news.GetLineCount(), 8);
    EXPECT_EQ(news.hintRunning, 1);
    const morvane::gfx::PixelBuffer newsShot = game.Shot();

    game.Click(kSettingsButtonX, kSettingsButtonY);
    ASSERT_EQ(SubState(), 15);
    game.Run(300);
    EXPECT_GT(InProcessGame::Differences(newsShot, game.Shot(), 102, 330, 485, 119), 0) << "the panel changed";

    game.Click(kHelpButtonX, kHelpButtonY);
    ASSERT_EQ(SubState(), 16);
    const HelpController& help = *Panels().help;
    EXPECT_EQ(help.pageName.str(), "index");
    ASSERT_GE(help.GetLineCount(), 4);
    ASSERT_EQ(help.links[3].str(), "walking");
    game.Click(200, 350 + 14 * 3 + 6);
    EXPECT_EQ(help.pageName.str(), "walking");
    ASSERT_GE(help.GetLineCount(), 1);
    EXPECT_EQ(help.texts[0].str(), "Walking about the town");
}

TEST_F(SettingsInProcess, ScrollLockWritesTheFrameIntoTheScreenFolder) {
    const std::string shot = game.DataFolder() + "/screen/MORV001.BMP";
    ASSERT_FALSE(std::filesystem::exists(shot));
    game.Key(kScrollLock);
    ASSERT_TRUE(game.RunUntil([&] { return std::filesystem::exists(shot); }, 3000));
    game.Run(200);
    const std::string bytes = ReadFile(shot);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // 640 by 480 at 32 bits after the two headers.
    EXPECT_EQ(bytes.size(), 54u + 640u * 480u * 4u);
    EXPECT_FALSE(std::filesystem::exists(game.DataFolder() + "/screen/MORV002.BMP")) << "one key, one shot";
}

}  // namespace
