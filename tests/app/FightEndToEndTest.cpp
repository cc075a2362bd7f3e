// A fight end to end: the real client, a copy of the synthetic data folder
// and the local test server's town with its training dummy beside the entry
// cell. Clicks on the dummy attack it; the server's log shows each blow and
// its answer, the shot after the first shows the damage over the dummy, and
// the last blow kills it and brings the character a new level.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/EndToEndRun.h"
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

// Entered and drawn well before this; the town's own steps stay away.
constexpr int kUntilEnteredMs = 5500;
// Long enough for one attack's swing to end before the next.
constexpr int kBetweenBlowsMs = 1200;
constexpr int kBlowsToKill = (ServerWorld::kDummyHp + ServerWorld::kAttackDamage - 1) / ServerWorld::kAttackDamage;

const std::regex kExitLine(R"(Morvane: exit 0 after [1-9]\d* frames\n)");

std::string LogInAndPlay() {
    return std::string("wait:700\nclick:120,340\nwait:1500\ntype:") + kAccount + "\nkey:Tab\ntype:" + kPassword +
           "\nwait:100\nclick:405,410\nwait:2000\nclick:535,106\n";
}

// The middle of the dummy's ground, with the view centred on the entry cell.
struct Point {
    int x, y;
};
constexpr Point kDummyGround{32 * (ServerWorld::kDummyCell.x - SyntheticWorld::kTownStart.x -
                                   (ServerWorld::kDummyCell.y - SyntheticWorld::kTownStart.y)) +
                                 319,
                             16 * (ServerWorld::kDummyCell.x - SyntheticWorld::kTownStart.x +
                                   (ServerWorld::kDummyCell.y - SyntheticWorld::kTownStart.y)) +
                                 158};

class FightEndToEnd : public ::testing::Test {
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

TEST_F(FightEndToEnd, BlowsOnTheDummyShowTheirDamageAndTheKillBringsALevel) {
    ASSERT_TRUE(
        run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms", "0"}))
        << run.ServerLog();
    // On its body: its ground lies under the merchant's picture.
    const std::string click =
        "click:" + std::to_string(kDummyGround.x) + "," + std::to_string(kDummyGround.y - 24) + "\n";
    std::string steps = LogInAndPlay() + "wait:" + std::to_string(kUntilEnteredMs) + "\nshot:entered\n" + click +
                        "wait:300\nshot:hit\n";
    for (int i = 1; i < kBlowsToKill; ++i) steps += "wait:" + std::to_string(kBetweenBlowsMs) + "\n" + click;
    // Then the status panel, and its raise press on strength spends the
    // level's stat point.
    steps += "wait:1500\nshot:killed\nclick:80,439\nwait:600\nshot:status\nclick:215,345\nwait:900\nshot:trained\n";
    const EndToEndRun::Outcome o = run.Run(steps, 5000 + kUntilEnteredMs + kBlowsToKill * kBetweenBlowsMs + 7000);
    EXPECT_FALSE(o.timedOut) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(std::regex_search(o.err, kExitLine)) << o.err;
    EXPECT_EQ(o.err.find(kPassword), std::string::npos) << o.err;

    const std::string log = run.ServerLog();
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    ASSERT_NE(log.find("world enter-game character=Vesper map=1"), std::string::npos) << log;
    EXPECT_NE(log.find("world attack dummy damage=4 hp=16"), std::string::npos) << log;
    EXPECT_NE(log.find("world dummy hits back damage=1 hp=9"), std::string::npos) << log;
    EXPECT_NE(log.find("world attack dummy killed exp=60 level=2"), std::string::npos) << log;
    EXPECT_NE(log.find("world train stat=1 now=2 points=0"), std::string::npos) << log;
    EXPECT_EQ(log.find("misses"), std::string::npos) << "every blow faced the dummy\n" << log;

    const Shot entered = run.ShotOf("entered");
    const Shot hit = run.ShotOf("hit");
    const Shot killed = run.ShotOf("killed");
    ASSERT_TRUE(entered.Ok() && hit.Ok() && killed.Ok()) << entered.Problem() << hit.Problem() << killed.Problem();
    // The damage number and the health bar over the dummy.
    EXPECT_GT(hit.Differences(entered, kDummyGround.x - 40, kDummyGround.y - 120, 80, 60), 20);
    // Fallen: where it stood differs from the shot with it standing.
    EXPECT_GT(killed.Differences(entered, kDummyGround.x - 20, kDummyGround.y - 60, 40, 60), 20);

    const Shot status = run.ShotOf("status");
    const Shot trained = run.ShotOf("trained");
    ASSERT_TRUE(status.Ok() && trained.Ok()) << status.Problem() << trained.Problem();
    // The raise buttons go with the last point.
    EXPECT_GT(trained.Differences(status, 206, 336, 24, 108), 20) << "the raise buttons";
}

// The spell panel's cells and buttons: the fire bolt takes the second cell
// of a fresh layout, the heal the first.
constexpr char kSpellTab[] = "click:80,379\n";
constexpr char kFireBoltCell[] = "click:265,360\n";
constexpr char kRaiseButton[] = "click:180,412\n";
constexpr char kBoxYes[] = "click:324,196\n";

TEST_F(FightEndToEnd, AFireBoltFromTheSpellPanelStrikesTheDummyAndASkillPointTrainsIt) {
    ASSERT_TRUE(
        run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms", "0"}))
        << run.ServerLog();
    const std::string click =
        "click:" + std::to_string(kDummyGround.x) + "," + std::to_string(kDummyGround.y - 24) + "\n";
    // Selected by one press, lifted by the next, and a third within two
    // steps casts it and puts it back; the press on the dummy aims it.
    std::string steps = LogInAndPlay() + "wait:" + std::to_string(kUntilEnteredMs) + "\n" + kSpellTab +
                        "wait:600\nshot:spells\n" + kFireBoltCell + "wait:300\n" + kFireBoltCell + "wait:60\n" +
                        kFireBoltCell + "wait:300\n" + click + "wait:900\nshot:cast\n";
    // Blows bring the level and its skill point; the bolt, selected again,
    // is trained after the question.
    const int blows = (ServerWorld::kDummyHp - ServerWorld::kSpellDamage + ServerWorld::kAttackDamage - 1) /
                      ServerWorld::kAttackDamage;
    for (int i = 0; i < blows; ++i) steps += "wait:" + std::to_string(kBetweenBlowsMs) + "\n" + click;
    steps += std::string("wait:1500\n") + kFireBoltCell + "wait:600\nshot:levelled\n" + kRaiseButton + "wait:600\n" +
             kBoxYes + "wait:900\nshot:trained\n";
    const EndToEndRun::Outcome o = run.Run(steps, 5000 + kUntilEnteredMs + blows * kBetweenBlowsMs + 9000);
    EXPECT_FALSE(o.timedOut) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(std::regex_search(o.err, kExitLine)) << o.err;

    const std::string log = run.ServerLog();
    ASSERT_NE(log.find("world enter-game character=Vesper map=1"), std::string::npos) << log;
    EXPECT_NE(log.find("world cast spell=2 dummy damage=7"), std::string::npos) << log;
    EXPECT_NE(log.find("world train skill=2 level=2 points=0"), std::string::npos) << log;

    const Shot spells = run.ShotOf("spells");
    const Shot cast = run.ShotOf("cast");
    ASSERT_TRUE(spells.Ok() && cast.Ok()) << spells.Problem() << cast.Problem();
    // The bolt's effect and its damage over the dummy.
    EXPECT_GT(cast.Differences(spells, kDummyGround.x - 40, kDummyGround.y - 120, 80, 100), 20);
    const Shot levelled = run.ShotOf("levelled");
    const Shot trained = run.ShotOf("trained");
    ASSERT_TRUE(levelled.Ok() && trained.Ok()) << levelled.Problem() << trained.Problem();
    // The bolt's level and the points left change, and the raise buttons go
    // with the last point.
    EXPECT_GT(trained.Differences(levelled, 134, 408, 14, 13), 0) << "the level";
    EXPECT_GT(trained.Differences(levelled, 172, 405, 22, 40), 20) << "the raise buttons";
}

// Two sessions on one server: the first wins the level and logs out, the
// second spends the level's point, which only a kept level still has.
TEST_F(FightEndToEnd, TheLevelWonIsThereAtTheNextLogin) {
    ASSERT_TRUE(
        run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms", "0"}))
        << run.ServerLog();
    const std::string click =
        "click:" + std::to_string(kDummyGround.x) + "," + std::to_string(kDummyGround.y - 24) + "\n";
    std::string fight = LogInAndPlay() + "wait:" + std::to_string(kUntilEnteredMs) + "\n" + click;
    for (int i = 1; i < kBlowsToKill; ++i) fight += "wait:" + std::to_string(kBetweenBlowsMs) + "\n" + click;
    fight += "wait:1500\n";
    const EndToEndRun::Outcome first = run.Run(fight, 5000 + kUntilEnteredMs + kBlowsToKill * kBetweenBlowsMs + 3000);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(run.WaitForServerLog("world attack dummy killed exp=60 level=2", 3000)) << run.ServerLog();
    ASSERT_TRUE(run.WaitForServerLog("server disconnect", 3000)) << run.ServerLog();

    const std::string train = LogInAndPlay() + "wait:" + std::to_string(kUntilEnteredMs) +
                              "\nclick:80,439\nwait:600\nclick:215,345\nwait:900\n";
    const EndToEndRun::Outcome second = run.Run(train, 5000 + kUntilEnteredMs + 4000);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(std::regex_search(second.err, kExitLine)) << second.err;
    const std::string log = run.ServerLog();
    EXPECT_NE(log.find("world train stat=1 now=2 points=0"), std::string::npos) << log;
    EXPECT_EQ(log.find("train stat=1 refused"), std::string::npos) << log;
}

}  // namespace
