// The overlays over the town end to end: the real client, a copy of the
// synthetic data folder and the local test server. The town guard is a
// boss, so its bar stands in the upper right of the view from the entry on,
// its health unknown; when the merchant or the guard speaks, the words stand
// in a balloon above the speaker.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/EndToEndRun.h"
#include "tools/datagen/ArtWriter.h"
#include "tools/datagen/SyntheticWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "tools/test-server/WorldStore.h"

namespace {

using morvane::test::EndToEndRun;
using morvane::test::Shot;
using testserver::ServerWorld;

constexpr char kAccount[] = "tester";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Vesper";

// One step of the town's script a second: the merchant calls at the first
// step, the guard speaks at the fifth, and each balloon stays about four
// seconds.
constexpr int kDemoStepMs = 1000;
constexpr int kUntilEnteredMs = 3500;
constexpr int kUntilSpokenMs = 3500;

const std::regex kExitLine(R"(Morvane: exit 0 after [1-9]\d* frames\n)");

std::string LogInAndPlay() {
    return std::string("wait:700\nclick:120,340\nwait:1500\ntype:") + kAccount + "\nkey:Tab\ntype:" + kPassword +
           "\nwait:100\nclick:405,410\nwait:2000\nclick:535,106\n";
}

// Within what a 16-bit screen keeps of a colour.
bool Near(std::uint32_t a, std::uint32_t b, int within) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > within || d < -within) return false;
    }
    return true;
}

// The boss bar's track: 200 pixels from screen x 414 on row 47, here the
// grey line of a health not known yet, the popup-icon sheet's seventh box.
int GreyLinePixels(const Shot& shot) {
    const std::uint32_t grey = ArtWriter::CellColour(2, 171, 6);
    int n = 0;
    for (int x = 414; x < 614; ++x) n += Near(shot.Pixel(x, 47), grey, 8) ? 1 : 0;
    return n;
}

// The balloon's outline and lines: ink of 0x101010, which no synthetic art
// draws (its own ink is 0x181818). Left and right end of that ink in the
// view above the guard's ground.
struct Ink {
    int count = 0, left = 640, right = -1;
};
Ink BalloonInk(const Shot& shot, int bottom) {
    Ink ink;
    for (int y = 8; y < bottom; ++y)
        for (int x = 9; x < 629; ++x)
            if (Near(shot.Pixel(x, y), 0x101010, 3)) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

class OverlaysEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        testserver::WorldStore store(run.WorldFolder());
        testserver::WorldAccount& account = store.AddAccount(kAccount, kPassword, "tester@example.org");
        store.AddCharacter(account, {0, kCharacter, 1, 2, 3, 0});
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
    }

    EndToEndRun run{MORVANE_EXECUTABLE, MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(OverlaysEndToEnd, TheGuardsBossBarAndTheNpcsSpeechBalloonsShowOverTheTown) {
    ASSERT_TRUE(run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms",
                                      std::to_string(kDemoStepMs)}))
        << run.ServerLog();
    const EndToEndRun::Outcome o =
        run.Run(LogInAndPlay() + "wait:" + std::to_string(kUntilEnteredMs) +
                    "\nshot:entered\nwait:" + std::to_string(kUntilSpokenMs) + "\nshot:spoken\n",
                5000 + kUntilEnteredMs + kUntilSpokenMs + 2000);
    EXPECT_FALSE(o.timedOut) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(std::regex_search(o.err, kExitLine)) << o.err;
    const std::string log = run.ServerLog();
    ASSERT_NE(log.find("world enter-game character=Vesper map=1"), std::string::npos) << log;

    const Shot entered = run.ShotOf("entered");
    const Shot spoken = run.ShotOf("spoken");
    ASSERT_TRUE(entered.Ok()) << entered.Problem();
    ASSERT_TRUE(spoken.Ok()) << spoken.Problem();

    EXPECT_GE(GreyLinePixels(entered), 190) << "the guard's bar, its health unknown";
    EXPECT_GE(GreyLinePixels(spoken), 190) << "the bar stays while the guard is in view";

    // A balloon of the NPCs' talk, the guard's or the merchant's, centred
    // over the speaker's column and above its ground.
    const auto column = [](ServerWorld::Cell c) {
        return 32 * ((c.x - SyntheticWorld::kTownStart.x) - (c.y - SyntheticWorld::kTownStart.y)) + 319;
    };
    const auto ground = [](ServerWorld::Cell c) {
        return 16 * ((c.x - SyntheticWorld::kTownStart.x) + (c.y - SyntheticWorld::kTownStart.y)) + 158;
    };
    const ServerWorld::Cell speakers[] = {ServerWorld::kGuardCell, ServerWorld::kMerchantCells[0],
                                          ServerWorld::kMerchantCells[1]};
    int lowest = 0;
    for (const ServerWorld::Cell& c : speakers) lowest = std::max(lowest, ground(c));
    const Ink ink = BalloonInk(spoken, lowest);
    EXPECT_GE(ink.count, 60) << "a balloon over the town";
    bool over = false;
    for (const ServerWorld::Cell& c : speakers) over = over || std::abs((ink.left + ink.right) / 2 - column(c)) <= 6;
    EXPECT_TRUE(over) << "centred over a speaker, not at " << (ink.left + ink.right) / 2;
}

}  // namespace
