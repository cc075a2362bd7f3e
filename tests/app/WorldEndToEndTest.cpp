// Into the demo world end to end: the real client, a copy of the synthetic
// data folder and the local test server serving the world from the
// synthetic folder's own maps and data files. A first entry with empty
// maps/ and pub/ downloads them all and shows the town; the server then
// warps the character to the wood, whose map the client fetches too; a
// second entry on the files the first one saved downloads nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/EndToEndRun.h"
#include "tools/datagen/ArtWriter.h"
#include "tools/datagen/SyntheticWorld.h"
#include "tools/test-server/WorldStore.h"

namespace {

using morvane::test::EndToEndRun;
using morvane::test::Shot;

constexpr char kAccount[] = "tester";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Vesper";

constexpr char kClickLogin[] = "click:120,340\n";
constexpr char kClickLoginOk[] = "click:405,410\n";
// The first slot's play button on the character select.
constexpr char kClickPlaySlot1[] = "click:535,106\n";

// The part of the game screen above the bottom panel, where the map is drawn
// around the own character.
struct Box {
    int x, y, w, h;
};
constexpr Box kMapView{0, 0, 640, 300};
constexpr int kGroundTileFile = 3;
// Ground graphic g is bitmap g + 100 of the ground-tile file.
constexpr int kGraphicIdOffset = 100;

// The wait from the play button until the first shot takes the whole
// download at the menus' request pace; the warp comes after the shot and the
// second shot after the warp and its map download.
constexpr int kWarpAfterMs = 9000;
constexpr int kUntilTownMs = 9000;
constexpr int kUntilWoodMs = 12000;

const std::regex kExitLine(R"(Morvane: exit 0 after [1-9]\d* frames\n)");

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string LogInAndPlay() {
    return std::string("wait:700\n") + kClickLogin + "wait:900\ntype:" + kAccount + "\nkey:Tab\ntype:" + kPassword +
           "\nwait:100\n" + kClickLoginOk + "wait:1200\n" + kClickPlaySlot1;
}

// The two colours of a ground tile's checker.
std::vector<std::uint32_t> GroundColours(std::initializer_list<int> graphics) {
    std::vector<std::uint32_t> colours;
    for (int g : graphics) {
        colours.push_back(ArtWriter::BaseColour(kGroundTileFile, g + kGraphicIdOffset));
        colours.push_back(ArtWriter::CellColour(kGroundTileFile, g + kGraphicIdOffset, 0));
    }
    return colours;
}

// Within what a 16-bit screen keeps of a colour.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 8 || d < -8) return false;
    }
    return true;
}

int PixelsOf(const Shot& shot, const std::vector<std::uint32_t>& colours) {
    int n = 0;
    for (int y = kMapView.y; y < kMapView.y + kMapView.h; ++y) {
        for (int x = kMapView.x; x < kMapView.x + kMapView.w; ++x) {
            const std::uint32_t p = shot.Pixel(x, y);
            for (std::uint32_t c : colours) {
                if (Near(p, c)) {
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
}

std::vector<std::string> WorldFiles() {
    return {"maps/00001.mmf", "maps/00002.mmf", "pub/dat001.mif", "pub/dat002.mif",
            "pub/dtn001.mnf", "pub/dsl001.msf", "pub/dat001.mcf"};
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WorldEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        testserver::WorldStore store(run.WorldFolder());
        testserver::WorldAccount& account = store.AddAccount(kAccount, kPassword, "tester@example.org");
        store.AddCharacter(account, {0, kCharacter, 1, 2, 3, 0});
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
    }

    void EmptyTheClientsWorldFiles() {
        for (const char* folder : {"/maps", "/pub"}) {
            std::filesystem::remove_all(run.DataFolder() + folder);
            std::filesystem::create_directories(run.DataFolder() + folder);
        }
    }

    bool StartServer(int warpAfterMs) {
        return run.StartWorldServer(
            {"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", std::to_string(warpAfterMs)});
    }

    void ExpectCleanEnd(const EndToEndRun::Outcome& o) {
        EXPECT_FALSE(o.timedOut) << o.err;
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_TRUE(std::regex_search(o.err, kExitLine)) << o.err;
        EXPECT_FALSE(Has(o.err, kPassword)) << o.err;
        EXPECT_FALSE(Has(run.ServerLog(), kPassword));
    }

    // The client's copy of every world file is the server's, byte for byte.
    void ExpectTheServersFiles() {
        for (const std::string& file : WorldFiles()) {
            const std::string served = ReadFile(std::string(MORVANE_SYNTHETIC_DATA) + "/" + file);
            ASSERT_FALSE(served.empty()) << file;
            EXPECT_EQ(ReadFile(run.DataFolder() + "/" + file), served) << file;
        }
    }

    EndToEndRun run{MORVANE_EXECUTABLE, MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(WorldEndToEnd, EntryDownloadsWhatIsMissingAndTheServerWarpsToTheWood) {
    const std::vector<std::uint32_t> town = GroundColours({SyntheticWorld::kTownFill, 2});
    const std::vector<std::uint32_t> wood = GroundColours({SyntheticWorld::kWoodFill, 6});

    EmptyTheClientsWorldFiles();
    ASSERT_TRUE(StartServer(kWarpAfterMs)) << run.ServerLog();
    const std::string steps = LogInAndPlay() + "wait:" + std::to_string(kUntilTownMs) + "\nshot:town\nwait:" +
                              std::to_string(kUntilWoodMs) + "\nshot:wood\n";
    ExpectCleanEnd(run.Run(steps, 4000 + kUntilTownMs + kUntilWoodMs + 2000));
    std::string log = run.ServerLog();
    std::string missing;
    for (const char* step : {"world enter account=tester character=Vesper", "world download map=1 ",
                             "world download kind=2 part=1 of 2", "world download kind=2 part=2 of 2",
                             "world download kind=3 part=1 of 1", "world download kind=4 part=1 of 1",
                             "world download kind=5 part=1 of 1", "world enter-game character=Vesper map=1",
                             "world warp map=2 ", "world warp-map map=2 ", "world warp-done map=2 "})
        if (!Has(log, step)) missing += std::string(step) + "\n";
    EXPECT_EQ(missing, "") << log;
    EXPECT_FALSE(Has(log, "refused")) << log;
    ExpectTheServersFiles();

    // The town's ground fills the map's part of the screen, then the wood's.
    const Shot inTown = run.ShotOf("town");
    const Shot inWood = run.ShotOf("wood");
    ASSERT_TRUE(inTown.Ok()) << inTown.Problem();
    ASSERT_TRUE(inWood.Ok()) << inWood.Problem();
    const int view = kMapView.w * kMapView.h;
    EXPECT_GT(PixelsOf(inTown, town), view / 4);
    EXPECT_LT(PixelsOf(inTown, wood), view / 20);
    EXPECT_GT(PixelsOf(inWood, wood), view / 4);
    EXPECT_LT(PixelsOf(inWood, town), view / 20);
    EXPECT_GT(inTown.Differences(inWood, kMapView.x, kMapView.y, kMapView.w, kMapView.h), view / 2);

    // Again on the files just saved: nothing to download, the town again.
    ASSERT_TRUE(StartServer(0)) << run.ServerLog();
    ExpectCleanEnd(run.Run(LogInAndPlay() + "wait:5000\nshot:again\n", 4000 + 5000 + 2000));
    log = run.ServerLog();
    EXPECT_TRUE(Has(log, "world enter-game character=Vesper map=1")) << log;
    EXPECT_FALSE(Has(log, "world download")) << log;
    ExpectTheServersFiles();
    const Shot again = run.ShotOf("again");
    ASSERT_TRUE(again.Ok()) << again.Problem();
    EXPECT_GT(PixelsOf(again, town), view / 4);
}

}  // namespace
