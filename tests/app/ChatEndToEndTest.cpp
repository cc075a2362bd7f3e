// Talking in the town end to end: the real client, a copy of the synthetic
// data folder and the local test server. A line typed into the chat box and
// sent with Enter reaches the server as public chat; the town player beside
// the entry answers, the town crier's notice follows, and the chat panel
// shows the line and what came back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/EndToEndRun.h"
#include "tools/test-server/WorldStore.h"

namespace {

using morvane::test::EndToEndRun;
using morvane::test::Shot;

constexpr char kAccount[] = "talker";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Chatter";

const std::regex kExitLine(R"(Morvane: exit 0 after [1-9]\d* frames\n)");

std::string LogInAndPlay() {
    return std::string("wait:700\nclick:120,340\nwait:1500\ntype:") + kAccount + "\nkey:Tab\ntype:" + kPassword +
           "\nwait:100\nclick:405,410\nwait:2000\nclick:535,106\nwait:4000\n";
}

// Rows of the chat panel's text (seven of 14 px from y 332) in which the
// two shots differ.
int ChangedRows(const Shot& before, const Shot& after) {
    int rows = 0;
    for (int row = 0; row < 7; ++row)
        if (before.Differences(after, 124, 332 + 14 * row, 436, 14) > 0) ++rows;
    return rows;
}

class ChatEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        testserver::WorldStore store(run.WorldFolder());
        testserver::WorldAccount& account = store.AddAccount(kAccount, kPassword, "talker@example.org");
        store.AddCharacter(account, {0, kCharacter, 0, 1, 1, 0});
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
    }

    EndToEndRun run{MORVANE_EXECUTABLE, MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(ChatEndToEnd, ALineSaidAloudIsAnsweredInTheChatPanel) {
    ASSERT_TRUE(
        run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms", "0"}))
        << run.ServerLog();
    // The chat panel's button, then the line.
    const std::string steps = LogInAndPlay() + "click:80,419\nwait:800\nshot:before\ntype:hello town\nkey:Enter\n" +
                              "wait:1500\nshot:after\n";
    const EndToEndRun::Outcome o = run.Run(steps, 25000);
    EXPECT_FALSE(o.timedOut) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(std::regex_search(o.err, kExitLine)) << o.err;
    const std::string log = run.ServerLog();
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    ASSERT_NE(log.find("world enter-game character=Chatter map=1"), std::string::npos) << log;
    EXPECT_NE(log.find("client 18/21 name=SendPublicChat"), std::string::npos) << log;
    EXPECT_NE(log.find("world chat public 'hello town'"), std::string::npos) << log;

    const Shot before = run.ShotOf("before");
    const Shot after = run.ShotOf("after");
    ASSERT_TRUE(before.Ok()) << before.Problem();
    ASSERT_TRUE(after.Ok()) << after.Problem();
    // The own line, the answer and the crier's notice: three new rows.
    EXPECT_GE(ChangedRows(before, after), 3);
}

}  // namespace
