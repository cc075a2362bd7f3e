// A whole session in a real X window, as a player plays it: the real client
// under Xvfb against the test server's town, logging in, saying a line,
// walking, fighting the training dummy, buying from the merchant, taking the
// old woman's quest, trading a sword for the scripted player's gold and
// logging out. The steps file gives the keys and left clicks; the right
// press on the scripted player and the drag of the sword into the trade come
// from the display's own pointer (tests/support/x-session), as a hand gives
// them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/EndToEndRun.h"
#include "tools/test-server/ServerWorld.h"
#include "tools/test-server/WorldStore.h"

namespace {

using morvane::test::EndToEndRun;
using morvane::test::Shot;
using testserver::ServerWorld;

constexpr char kAccount[] = "wanderer";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Elowen";

const std::regex kExitLine(R"(Morvane: exit 0 after [1-9]\d* frames\n)");

struct Point {
    int x, y;
};

// Where a body standing on a cell is pressed, the view centred on the entry.
constexpr Point BodyOf(ServerWorld::Cell c) {
    const int dx = c.x - ServerWorld::kEntryX, dy = c.y - ServerWorld::kEntryY;
    return {32 * (dx - dy) + 319, 16 * (dx + dy) + 158 - 24};
}

std::string Click(Point p) { return "click:" + std::to_string(p.x) + "," + std::to_string(p.y) + "\n"; }
std::string Wait(int ms) { return "wait:" + std::to_string(ms) + "\n"; }

// The screen's fixed places this run presses.
constexpr Point kLogOut{608, 341}, kLogOutYes{300, 195};
constexpr Point kChatTab{80, 419}, kInventoryTab{80, 360};
constexpr Point kShopBuy{169, 73}, kShopManaPotion{169, 110}, kBoxYes{324, 196};
constexpr Point kDialogNext{269, 280}, kFirstAnswerOnPage2{109, 213};
// The trade: the scripted player's menu opens beside it, the window at its
// first place; the sword lies where the character's bag keeps it.
constexpr Point kTradeEntry{252, 102}, kSword{179, 352}, kOwnOffers{449, 153}, kTradeAgree{449, 278};

std::string Steps() {
    std::string s = "wait:700\nclick:120,340\nwait:1500\ntype:" + std::string(kAccount) +
                    "\nkey:Tab\ntype:" + kPassword + "\nwait:100\nclick:405,410\nwait:2000\nclick:535,106\n" +
                    Wait(5500) + "shot:entered\n";
    s += Click(kChatTab) + Wait(800) + "type:hello town\nkey:Enter\n" + Wait(900) + "shot:chat\n";
    // Two cells down and back: the first press up only turns the character.
    s += "key:Down\n" + Wait(700) + "key:Down\n" + Wait(900) + "shot:walked\n";
    s += "key:Up\n" + Wait(700) + "key:Up\n" + Wait(700) + "key:Up\n" + Wait(900);
    const Point dummy = BodyOf(ServerWorld::kDummyCell);
    s += Click(dummy) + Wait(1200) + Click(dummy) + Wait(1200) + "shot:fought\n";
    s += Click(BodyOf(ServerWorld::kMerchantCells[0])) + Wait(1500) + "shot:shop\n" + Click(kShopBuy) + Wait(600) +
         Click(kShopManaPotion) + Wait(900) + Click(kBoxYes) + Wait(1200) + "shot:bought\nkey:Escape\n" + Wait(700);
    s += Click(BodyOf(ServerWorld::kQuestGiverCell)) + Wait(1500) + "shot:dialog\n" + Click(kDialogNext) + Wait(600) +
         Click(kFirstAnswerOnPage2) + Wait(1500) + "shot:quest\n";
    // The pointer trades while the bag is shown (the actions below).
    s += Click(kInventoryTab) + Wait(15000) + "shot:traded\nkey:Escape\n" + Wait(700);
    s += Click(kLogOut) + Wait(900) + Click(kLogOutYes) + Wait(2500) + "shot:menu\n";
    return s;
}

std::string At(const char* verb, Point p) {
    return std::string(verb) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

std::string PointerActions() {
    const ServerWorld::Cell b = ServerWorld::kScriptedPlayerCell;
    const Point brannoc{32 * (b.x - ServerWorld::kEntryX - (b.y - ServerWorld::kEntryY)) + 319,
                        16 * (b.x - ServerWorld::kEntryX + (b.y - ServerWorld::kEntryY)) + 158 - 26};
    return "until world quest taken quest=1\nwait 3000\n" + At("right", brannoc) + "wait 1000\n" +
           At("click", kTradeEntry) + "until world trade request to=2004 accepted\nwait 1500\ndrag " +
           std::to_string(kSword.x) + " " + std::to_string(kSword.y) + " " + std::to_string(kOwnOffers.x) + " " +
           std::to_string(kOwnOffers.y) + "\nuntil world trade add item=3 amount=1\nwait 2500\n" +
           At("click", kTradeAgree) + "wait 1000\n" + At("click", kBoxYes);
}

bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

class SessionEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        for (const char* program : {"xvfb-run", "xdotool"})
            if (!Installed(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
        testserver::WorldStore store(run.WorldFolder());
        testserver::WorldAccount& account = store.AddAccount(kAccount, kPassword, "wanderer@example.org");
        store.AddCharacter(account, {0, kCharacter, 1, 2, 3, 0});
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
    }

    EndToEndRun run{MORVANE_EXECUTABLE, MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(SessionEndToEnd, AWholeSessionInARealWindow) {
    ASSERT_TRUE(
        run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms", "0"}))
        << run.ServerLog();
    const std::string actions = run.Scratch().PathOf("pointer.txt");
    std::ofstream(actions) << PointerActions();
    // SDL loads X libraries of its own and unloads them at shutdown, which a
    // sanitised build cannot tell from leaks.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck = std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0";
    const EndToEndRun::Outcome o = run.Run(Steps(), 75000, {{"SDL_VIDEODRIVER", "x11"}, {"ASAN_OPTIONS", noLeakCheck}},
                                           {"xvfb-run", "-a", "-s", "-screen 0 1400x1100x24", MORVANE_X_SESSION,
                                            actions, run.Scratch().PathOf("server.log"), "--"});
    EXPECT_FALSE(o.timedOut) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(std::regex_search(o.err, kExitLine)) << o.err;
    EXPECT_EQ(o.err.find("x-session:"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find(kPassword), std::string::npos) << o.err;

    const std::string log = run.ServerLog();
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    std::size_t from = 0;
    for (const char* step :
         {"world enter-game character=Elowen map=1", "world chat public 'hello town'", "world walk dir=0 x=10 y=11",
          "world walk dir=0 x=10 y=12", "world walk dir=2 x=10 y=11", "world walk dir=2 x=10 y=10",
          "world attack dummy damage=4 hp=16", "world attack dummy damage=4 hp=12", "world buy item=7 amount=1",
          "world quest taken quest=1", "world trade request to=2004 accepted", "world trade add item=3 amount=1",
          "world trade agree", "world trade done gave 3x1 got 1x30", "server disconnect"}) {
        const std::size_t found = log.find(step, from);
        ASSERT_NE(found, std::string::npos) << step << " in order\n" << log;
        from = found;
    }
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;

    // Each shot shows what the step before it changed.
    const char* names[] = {"entered", "chat",   "walked", "fought", "shop",
                           "bought",  "dialog", "quest",  "traded", "menu"};
    for (const char* name : names) {
        const Shot shot = run.ShotOf(name);
        ASSERT_TRUE(shot.Ok()) << name << ": " << shot.Problem();
    }
    const Shot entered = run.ShotOf("entered");
    EXPECT_GT(run.ShotOf("chat").Differences(entered, 0, 330, 640, 150), 50) << "the line in the chat panel";
    EXPECT_GT(run.ShotOf("walked").Differences(entered, 0, 0, 640, 310), 5000) << "the view moved";
    EXPECT_GT(run.ShotOf("shop").Differences(run.ShotOf("fought"), 49, 13, 200, 200), 10000) << "the shop window";
    EXPECT_GT(run.ShotOf("dialog").Differences(run.ShotOf("bought"), 49, 115, 284, 190), 284 * 190 / 2)
        << "the quest dialog";
    EXPECT_GT(run.ShotOf("traded").Differences(run.ShotOf("quest"), 0, 330, 640, 150), 50)
        << "the bag without the sword";
    EXPECT_GT(run.ShotOf("menu").Differences(run.ShotOf("traded"), 0, 0, 640, 480), 640 * 480 / 2)
        << "back at the main menu";
}

}  // namespace
