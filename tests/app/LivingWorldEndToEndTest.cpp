// The living town end to end: the real client, a copy of the synthetic data
// folder and the local test server with its scripted town. Entering shows
// the other players, the NPCs and the ground items each on the cell the
// projection puts it, in the colours of its synthetic art; then the server
// walks a player one cell on, and the next shot shows it there.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/EndToEndRun.h"
#include "tools/datagen/ArtWriter.h"
#include "tools/datagen/SyntheticWorld.h"
#include "tools/test-server/ServerWorld.h"
#include "tools/test-server/WorldStore.h"

namespace {

using morvane::test::EndToEndRun;
using morvane::test::Shot;
using testserver::ServerWorld;
using Cell = ServerWorld::Cell;

constexpr char kAccount[] = "tester";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Vesper";

// The town's script takes its first step this long after entering, which is
// well after the first shot and well before the second.
constexpr int kDemoStepMs = 6000;
constexpr int kUntilFirstShotMs = 5500;
constexpr int kUntilSecondShotMs = 7000;

// The graphics files the drawn things come from.
constexpr int kBodyFile = 8;
constexpr int kFirstHairFile = 9, kLastHairFile = 10;
constexpr int kNpcFile = 21;
constexpr int kItemFile = 23;

const std::regex kExitLine(R"(Morvane: exit 0 after [1-9]\d* frames\n)");

std::string LogInAndPlay() {
    return std::string("wait:700\nclick:120,340\nwait:1500\ntype:") + kAccount + "\nkey:Tab\ntype:" + kPassword +
           "\nwait:100\nclick:405,410\nwait:2000\nclick:535,106\n";
}

// Every colour the synthetic art of these files draws with.
std::vector<std::uint32_t> ArtColours(const std::vector<int>& files) {
    std::vector<std::uint32_t> colours;
    for (int f : files)
        for (std::uint32_t c : ArtWriter::Colours(f)) colours.push_back(c);
    return colours;
}

// The map's own graphics files (ground, objects, masks, walls, tops,
// shadows), whose colours lie under and around whatever stands there.
const std::vector<int> kMapFiles = {3, 4, 5, 6, 7, 22};

// Within what a 16-bit screen keeps of a colour.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 8 || d < -8) return false;
    }
    return true;
}

// The colours of the files' art that nothing else on the map comes near:
// a pixel of one of them is the art's, not the ground's below it.
std::vector<std::uint32_t> OwnColours(const std::vector<int>& files) {
    std::vector<std::uint32_t> others = ArtColours(kMapFiles);
    // The view's empty dark, and black.
    for (std::uint32_t shared : {0x080808u, 0u}) others.push_back(shared);
    std::vector<std::uint32_t> own;
    for (std::uint32_t c : ArtColours(files)) {
        bool alike = false;
        for (std::uint32_t o : others) alike = alike || Near(c, o);
        if (!alike) own.push_back(c);
    }
    return own;
}

// The screen point at the middle of a cell's ground with the own character,
// and so the view, centred on the entry cell.
struct Point {
    int x, y;
};
Point GroundCentre(Cell c) {
    const int dx = c.x - SyntheticWorld::kTownStart.x, dy = c.y - SyntheticWorld::kTownStart.y;
    return {32 * (dx - dy) + 319, 16 * (dx + dy) + 158};
}

// How many pixels of the art's colours lie in the box above a cell (where
// a character or an NPC stands) or on it (where an item lies).
enum class Where { Standing, Lying };
int ArtPixelsAt(const Shot& shot, Cell c, Where where, const std::vector<std::uint32_t>& colours) {
    const Point p = GroundCentre(c);
    const int top = where == Where::Standing ? p.y - 70 : p.y - 12;
    const int bottom = where == Where::Standing ? p.y + 4 : p.y + 12;
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = p.x - 12; x <= p.x + 12; ++x) {
            const std::uint32_t pixel = shot.Pixel(x, y);
            for (std::uint32_t colour : colours)
                if (Near(pixel, colour)) {
                    ++n;
                    break;
                }
        }
    return n;
}

// Enough of a picture to be the thing drawn there, not a stray pixel.
constexpr int kSeen = 40;

class LivingWorldEndToEnd : public ::testing::Test {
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

TEST_F(LivingWorldEndToEnd, TheTownsPeopleNpcsAndItemsStandOnTheirCellsAndAPlayerWalksOn) {
    ASSERT_TRUE(run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--demo-step-ms",
                                      std::to_string(kDemoStepMs)}))
        << run.ServerLog();
    const EndToEndRun::Outcome o =
        run.Run(LogInAndPlay() + "wait:" + std::to_string(kUntilFirstShotMs) +
                    "\nshot:entered\nwait:" + std::to_string(kUntilSecondShotMs) + "\nshot:walked\n",
                5000 + kUntilFirstShotMs + kUntilSecondShotMs + 2000);
    EXPECT_FALSE(o.timedOut) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(std::regex_search(o.err, kExitLine)) << o.err;
    EXPECT_EQ(o.err.find(kPassword), std::string::npos) << o.err;
    const std::string log = run.ServerLog();
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    ASSERT_NE(log.find("world enter-game character=Vesper map=1"), std::string::npos) << log;
    // Exactly one step of the script between the shots: the walker's first.
    ASSERT_NE(log.find("world demo step=0 walker x=13 y=9"), std::string::npos) << log;
    EXPECT_EQ(log.find("world demo step=1 "), std::string::npos) << "the second shot came late\n" << log;

    const std::vector<std::uint32_t> characters = OwnColours({kBodyFile, kFirstHairFile, kLastHairFile});
    const std::vector<std::uint32_t> npcs = OwnColours({kNpcFile});
    const std::vector<std::uint32_t> items = OwnColours({kItemFile});
    ASSERT_FALSE(characters.empty() || npcs.empty() || items.empty()) << "the art has colours of its own";
    const Shot entered = run.ShotOf("entered");
    const Shot walked = run.ShotOf("walked");
    ASSERT_TRUE(entered.Ok()) << entered.Problem();
    ASSERT_TRUE(walked.Ok()) << walked.Problem();

    struct Row {
        const char* what;
        Cell cell;
        Where where;
        const std::vector<std::uint32_t>& colours;
    };
    const Row rows[] = {
        {"the own character",
         {SyntheticWorld::kTownStart.x, SyntheticWorld::kTownStart.y},
         Where::Standing,
         characters},
        {"the walker at the start of its round", ServerWorld::kWalkerRound[0], Where::Standing, characters},
        {"the emoter", ServerWorld::kEmoterCell, Where::Standing, characters},
        {"the guard", ServerWorld::kGuardCell, Where::Standing, npcs},
        {"the merchant", ServerWorld::kMerchantCells[0], Where::Standing, npcs},
        {"the bread", ServerWorld::kBreadCell, Where::Lying, items},
        {"the coins", ServerWorld::kGoldCell, Where::Lying, items},
    };
    for (const Row& r : rows)
        EXPECT_GE(ArtPixelsAt(entered, r.cell, r.where, r.colours), kSeen)
            << r.what << " at " << r.cell.x << "," << r.cell.y;
    // Nobody stands on the cell the walker steps to, until it does.
    const Cell next = ServerWorld::kWalkerRound[1];
    EXPECT_LT(ArtPixelsAt(entered, next, Where::Standing, characters), kSeen / 4);

    EXPECT_GE(ArtPixelsAt(walked, next, Where::Standing, characters), kSeen) << "the walker on its next cell";
    EXPECT_LT(ArtPixelsAt(walked, ServerWorld::kWalkerRound[0], Where::Standing, characters), kSeen / 4)
        << "and gone from where it stood";
    EXPECT_GE(ArtPixelsAt(walked, ServerWorld::kGuardCell, Where::Standing, npcs), kSeen) << "the guard stays";
}

}  // namespace
