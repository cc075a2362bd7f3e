// Into the demo world end to end: the real client, a copy of the synthetic
// data folder and the local test server serving the world from the
// synthetic folder's own maps and data files. A first entry with empty
// maps/ and pub/ downloads what it needs and shows the town, and a second
// entry on the files the first one saved downloads nothing; the server
// warps a character in the town to the wood, whose map the client fetches.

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

// From the play button: the town with the whole download at the menus'
// request pace; without a download, the town before the warp comes, and the
// wood after the warp and its map download.
constexpr int kUntilTownMs = 9000;
constexpr int kWarpAfterMs = 6000;
constexpr int kUntilWarpedTownMs = 4000;
constexpr int kUntilWoodMs = 9000;

const std::regex kExitLine(R"(Morvane: exit 0 after [1-9]\d* frames\n)");

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The waits leave room for a loaded machine: a login typed before its
// screen is up goes nowhere.
std::string LogInAndPlay() {
    return std::string("wait:700\n") + kClickLogin + "wait:1500\ntype:" + kAccount + "\nkey:Tab\ntype:" + kPassword +
           "\nwait:100\n" + kClickLoginOk + "wait:2000\n" + kClickPlaySlot1;
}

// The colours of ground tiles' pictures.
std::vector<std::uint32_t> GroundColours(std::initializer_list<int> graphics) {
    std::vector<std::uint32_t> colours;
    for (int g : graphics)
        for (std::uint32_t c : ArtWriter::ColoursOf(kGroundTileFile, g + kGraphicIdOffset)) colours.push_back(c);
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

std::vector<std::uint32_t> TownColours() { return GroundColours({SyntheticWorld::kTownFill, 2}); }
std::vector<std::uint32_t> WoodColours() { return GroundColours({SyntheticWorld::kWoodFill, 6}); }

// The town's ground fills the map's part of the screen, none of the wood's.
void ExpectTown(const Shot& shot) {
    ASSERT_TRUE(shot.Ok()) << shot.Problem();
    const int view = kMapView.w * kMapView.h;
    // The town folk stand on part of it.
    EXPECT_GT(PixelsOf(shot, TownColours()), view / 5);
    EXPECT_LT(PixelsOf(shot, WoodColours()), view / 20);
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
    void ExpectTheServersFiles(const std::vector<std::string>& maps) {
        std::vector<std::string> files = maps;
        for (const char* set :
             {"pub/dat001.mif", "pub/dat002.mif", "pub/dtn001.mnf", "pub/dsl001.msf", "pub/dat001.mcf"})
            files.push_back(set);
        for (const std::string& file : files) {
            const std::string served = ReadFile(std::string(MORVANE_SYNTHETIC_DATA) + "/" + file);
            ASSERT_FALSE(served.empty()) << file;
            EXPECT_EQ(ReadFile(run.DataFolder() + "/" + file), served) << file;
        }
    }

    EndToEndRun run{MORVANE_EXECUTABLE, MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(WorldEndToEnd, AFirstEntryDownloadsTheWorldAndTheNextDownloadsNothing) {
    EmptyTheClientsWorldFiles();
    ASSERT_TRUE(StartServer(0)) << run.ServerLog();
    ExpectCleanEnd(
        run.Run(LogInAndPlay() + "wait:" + std::to_string(kUntilTownMs) + "\nshot:town\n", 5000 + kUntilTownMs + 2000));
    std::string log = run.ServerLog();
    std::string missing;
    for (const char* step :
         {"world enter account=tester character=Vesper", "world download map=1 ", "world download kind=2 part=1 of 2",
          "world download kind=2 part=2 of 2", "world download kind=3 part=1 of 1", "world download kind=4 part=1 of 1",
          "world download kind=5 part=1 of 1", "world enter-game character=Vesper map=1"})
        if (!Has(log, step)) missing += std::string(step) + "\n";
    EXPECT_EQ(missing, "") << log;
    EXPECT_FALSE(Has(log, "refused")) << log;
    EXPECT_FALSE(Has(log, "download map=2")) << "only the map entered";
    ExpectTheServersFiles({"maps/00001.mmf"});
    EXPECT_FALSE(std::filesystem::exists(run.DataFolder() + "/maps/00002.mmf"));
    ExpectTown(run.ShotOf("town"));

    // Again on the files just saved: nothing to download, the town again.
    ASSERT_TRUE(StartServer(0)) << run.ServerLog();
    ExpectCleanEnd(run.Run(LogInAndPlay() + "wait:5000\nshot:again\n", 5000 + 5000 + 2000));
    log = run.ServerLog();
    EXPECT_TRUE(Has(log, "world enter-game character=Vesper map=1")) << log;
    EXPECT_FALSE(Has(log, "world download")) << log;
    ExpectTheServersFiles({"maps/00001.mmf"});
    ExpectTown(run.ShotOf("again"));
}

// The folder's own files but the wood's map: the entry needs nothing, the
// warp needs the wood's map and gets it from the server.
TEST_F(WorldEndToEnd, TheServerWarpsTheCharacterToTheWood) {
    std::filesystem::remove(run.DataFolder() + "/maps/00002.mmf");
    ASSERT_TRUE(StartServer(kWarpAfterMs)) << run.ServerLog();
    ExpectCleanEnd(run.Run(LogInAndPlay() + "wait:" + std::to_string(kUntilWarpedTownMs) +
                               "\nshot:town\nwait:" + std::to_string(kUntilWoodMs) + "\nshot:wood\n",
                           5000 + kUntilWarpedTownMs + kUntilWoodMs + 2000));
    const std::string log = run.ServerLog();
    std::string missing;
    for (const char* step : {"world enter-game character=Vesper map=1", "world warp map=2 ", "world warp-map map=2 ",
                             "world warp-done map=2 "})
        if (!Has(log, step)) missing += std::string(step) + "\n";
    EXPECT_EQ(missing, "") << log;
    EXPECT_FALSE(Has(log, "world download")) << log;
    ExpectTheServersFiles({"maps/00002.mmf"});

    // The town's ground fills the map's part of the screen, then the wood's.
    const Shot inTown = run.ShotOf("town");
    const Shot inWood = run.ShotOf("wood");
    ExpectTown(inTown);
    ASSERT_TRUE(inWood.Ok()) << inWood.Problem();
    const int view = kMapView.w * kMapView.h;
    // The wood's trees stand over much of its ground.
    EXPECT_GT(PixelsOf(inWood, WoodColours()), view / 8);
    EXPECT_LT(PixelsOf(inWood, TownColours()), view / 20);
    EXPECT_GT(inTown.Differences(inWood, kMapView.x, kMapView.y, kMapView.w, kMapView.h), view / 2);
}

}  // namespace
