// Walking in the town end to end: the real client, a copy of the synthetic
// data folder and the local test server. Arrow keys walk the own
// character; the server's log shows each step it took, in the direction
// and onto the cell the keys asked for, and the view follows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/EndToEndRun.h"
#include "tests/support/QuietWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "tools/test-server/WorldStore.h"

namespace {

using morvane::test::EndToEndRun;
using morvane::test::Shot;
using testserver::ServerWorld;

constexpr char kAccount[] = "walker";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Roamer";

const std::regex kExitLine(R"(Morvane: exit 0 after [1-9]\d* frames\n)");

// Presses of one arrow key, each after the last step has ended.
std::string Presses(const char* key, int count) {
    std::string steps;
    for (int i = 0; i < count; ++i) steps += std::string("key:") + key + "\nwait:600\n";
    return steps;
}

std::string LogInAndPlay() {
    return std::string("wait:700\nclick:120,340\nwait:1500\ntype:") + kAccount + "\nkey:Tab\ntype:" + kPassword +
           "\nwait:100\nclick:405,410\nwait:2000\nclick:535,106\nwait:4000\n";
}

class WalkingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        testserver::WorldStore store(run.WorldFolder());
        testserver::WorldAccount& account = store.AddAccount(kAccount, kPassword, "walker@example.org");
        store.AddCharacter(account, {0, kCharacter, 0, 1, 1, 0});
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
    }

    EndToEndRun run{MORVANE_EXECUTABLE, MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(WalkingEndToEnd, ArrowKeysWalkTheCharacterAndTheViewFollows) {
    ASSERT_TRUE(
        run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms", "0"}))
        << run.ServerLog();
    // Each press a while after the last step ends, so that it is one of its own.
    std::string steps = LogInAndPlay() + "shot:before\n";
    for (int i = 0; i < 3; ++i) steps += "key:Down\nwait:700\n";
    for (int i = 0; i < 3; ++i) steps += "key:Right\nwait:700\n";
    steps += "wait:500\nshot:after\n";
    const EndToEndRun::Outcome o = run.Run(steps, 25000);
    EXPECT_FALSE(o.timedOut) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(std::regex_search(o.err, kExitLine)) << o.err;
    const std::string log = run.ServerLog();
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    ASSERT_NE(log.find("world enter-game character=Roamer map=1"), std::string::npos) << log;
    // From the entry at 10,10, facing down (the training dummy stands east
    // of it): each press down walks a cell; the first press of a new
    // direction turns the character, each further one walks.
    std::size_t at = 0;
    for (const char* step :
         {"world walk dir=0 x=10 y=11", "world walk dir=0 x=10 y=12", "world walk dir=0 x=10 y=13",
          "client 7/8 name=SendFace seq=", "world walk dir=3 x=11 y=13", "world walk dir=3 x=12 y=13"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << " in order\n" << log;
    }
    EXPECT_EQ(log.find("walk refused"), std::string::npos) << log;

    const Shot before = run.ShotOf("before");
    const Shot after = run.ShotOf("after");
    ASSERT_TRUE(before.Ok()) << before.Problem();
    ASSERT_TRUE(after.Ok()) << after.Problem();
    // The view scrolled with the character: most of the map area changed.
    EXPECT_GT(before.Differences(after, 0, 0, 640, 300), 640 * 300 / 4);
}

TEST_F(WalkingEndToEnd, WalkingIntoTheDoorOpensItAndOntoTheWarpCellWarpsToTheWood) {
    ASSERT_TRUE(
        run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms", "0"}))
        << run.ServerLog();
    // Around the player standing west of the entry cell: down a row, west
    // to the wall, up beside the door and into it; back down, east and
    // north up the road onto the warp. A turn before each leg but the
    // first: the character enters facing down.
    const std::string steps = LogInAndPlay() + Presses("Down", 1) + Presses("Left", 10) + Presses("Up", 2) +
                              Presses("Left", 2) + Presses("Down", 2) + Presses("Right", 10) + Presses("Up", 10) +
                              "wait:3000\n";
    const EndToEndRun::Outcome o = run.Run(steps, 50000);
    EXPECT_FALSE(o.timedOut) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    const std::string log = run.ServerLog();
    std::size_t at = 0;
    for (const char* step :
         {"world walk dir=1 x=1 y=11", "world walk dir=2 x=1 y=10", "client 34/13 ", "world door x=0 y=10",
          "world walk dir=3 x=10 y=11", "world walk dir=2 x=10 y=2", "world warp map=2", "world warp-done map=2"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << " in order\n" << log;
    }
    EXPECT_EQ(log.find("walk refused"), std::string::npos) << log;
    EXPECT_EQ(log.find("world door refused"), std::string::npos) << log;
}

// Up the road and west to the wall, a while there with the town living,
// and back: the walker's round and the priest fall out of the view's reach
// on the way. Nothing that moves out there is asked after, and back on the
// entry cell the priest stands where he stood.
TEST_F(WalkingEndToEnd, TheTownsFolkOutOfReachAreNotAskedAfterAndStandAgainOnTheWayBack) {
    ASSERT_TRUE(
        run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms", "700"}))
        << run.ServerLog();
    const std::string steps = LogInAndPlay() + "shot:entered\n" + Presses("Up", 7) + Presses("Left", 10) +
                              "wait:6000\n" + Presses("Right", 10) + Presses("Down", 7) + "wait:1500\nshot:back\n";
    const EndToEndRun::Outcome o = run.Run(steps, 45000);
    EXPECT_FALSE(o.timedOut) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    const std::string log = run.ServerLog();
    std::size_t at = 0;
    for (const char* step : {"world walk dir=2 x=10 y=4", "world walk dir=1 x=1 y=4", "world walk dir=3 x=10 y=4",
                             "world walk dir=0 x=10 y=10"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << " in order\n" << log;
    }
    EXPECT_EQ(log.find("walk refused"), std::string::npos) << log;
    EXPECT_EQ(log.find("client 27/1 "), std::string::npos) << "a player asked after\n" << log;
    EXPECT_EQ(log.find("client 28/1 "), std::string::npos) << "an NPC asked after\n" << log;

    // The priest's figure over his ground, the view centred on the entry.
    const auto [groundX, groundY] = morvane::test::GroundPointOf(ServerWorld::kPriestCell);
    const Shot entered = run.ShotOf("entered");
    const Shot back = run.ShotOf("back");
    ASSERT_TRUE(entered.Ok() && back.Ok()) << entered.Problem() << back.Problem();
    // He idles in two frames, the second with an arm raised (some 70
    // pixels of the box), and the shots catch either; gone, his figure and
    // shadow would change some 800.
    EXPECT_LT(back.Differences(entered, groundX - 20, groundY - 60, 40, 60), 200) << "the priest stands again";
}

}  // namespace
