/*
 * Runs a map controller inside a headless form: a test writes a map file into a scratch folder,
 * loads it and reads back cells, doors, music or view state. Time passes only when Animate or
 * AdvanceTileFrame is called, so timers are measured in steps and not in milliseconds. Warp
 * requests are placed in pendingData by hand, and the answers are collected from the link's send
 * buffer, split into frames and compared. Captured stderr shows which bad files are reported and
 * which are accepted in silence.
 */
#include "world/MapController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SfxController.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "runtime/forms/MainLoop.h"
#include "runtime/forms/TApplication.h"
#include "runtime/forms/TMouse.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/MapFileWriter.h"
#include "tests/support/MusicOn.h"
#include "tests/support/PubFileWriter.h"
#include "tests/support/RequestHarness.h"
#include "world/Players.h"

namespace {

using morvane::host::Event;
using morvane::host::EventType;
using morvane::test::Frame;
using morvane::test::HeadlessForm;
using morvane::test::MapFileWriter;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::PubFileWriter;
using morvane::test::RequestHarness;

// A main form in a scratch folder (the current directory) with the map and
// what the map asks about: the own character, the socket and the boxes.
class MapTest : public ::testing::Test {
protected:
    // The client's player id and the character added by StandAt share this value, which is how the
    // map can tell that the character is the own one.
    static constexpr int kOwnId = 5;

    // The controllers have to be attached before their fields are set below. The client sends with
    // the harness's own multiple so that RequestHarness::Read can decode the frames in Sent.
    void SetUp() override {
        form.With<MapController>().With<Players>().With<Edits>().With<Client>();
        form->client->SetActive(true);
        form->Client->sendMultiple = RequestHarness::kMultiple;
        form->Client->SetPlayerId(kOwnId);
    }

    MapController& map() { return *form->MapController; }
    void Write(int id, const std::string& bytes) { form.Folder().Write(MapName(id), bytes); }
    // Drops the leading "./", so "./maps/00007.mmf" becomes "maps/00007.mmf" inside the scratch
    // folder. The id must not be negative: its file name is empty, and substr(2) on an empty
    // string throws.
    static std::string MapName(int id) { return MapController::MapFileName(id).substr(2); }
    // Writes the map as map 7 and loads it.
    void Load(const MapFileWriter& writer) {
        Write(7, writer.Bytes());
        map().LoadMap(7);
    }
    // Clears the list first, so repeated calls move the own character instead of adding a second
    // one with the same id.
    void StandAt(int x, int y) {
        form->Players->list.clear();
        form->Players->list.emplace_back(kOwnId, "me", x, y, 0, 0, 0, 0);
    }
    // Cuts the raw bytes sent so far into frames and empties the buffer, so that a later call
    // returns only what was sent in between.
    std::vector<Frame> Sent() {
        std::vector<Frame> frames;
        const std::string& wire = form.Link().sent;
        std::size_t at = 0;
        while (at + 2 <= wire.size()) {
            const auto b0 = static_cast<unsigned char>(wire[at]);
            const auto b1 = static_cast<unsigned char>(wire[at + 1]);
            // The length is a two-digit number in base 253 with each byte stored one higher, and
            // 0xFE as the second byte stands for zero. Bytes 6 and 0xFE give 5; bytes 6 and 2 give
            // 5 + 253 = 258. The two length bytes are not counted, hence the + 2 below.
            const std::size_t length = (b0 - 1u) + (b1 == 0xFE ? 0u : (b1 - 1u) * 253u);
            frames.push_back(RequestHarness::Read(wire.substr(at, length + 2)));
            at += length + 2;
        }
        form.Link().sent.clear();
        return frames;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) map().Animate();
    }

    HeadlessForm form;
};

// Five digits are a minimum width, so 123456 keeps its six. Id 0 still names a file; only the
// negative ids give an empty name.
TEST(MapFileName, PadsToFiveDigitsAndNamesNoFileForNegativeIds) {
    const struct {
        int id;
        const char* name;
    } rows[] = {{7, "./maps/00007.mmf"},
                {42, "./maps/00042.mmf"},
                {123456, "./maps/123456.mmf"},
                {0, "./maps/00000.mmf"},
                {-1, ""},
                {-3, ""}};
    for (const auto& row : rows) EXPECT_EQ(MapController::MapFileName(row.id), row.name) << row.id;
}

// --- reading ------------------------------------------------------------------

TEST_F(MapTest, TheHeaderAndEveryLayerLandWhereTheyBelong) {
    MapFileWriter w;
    w.name = "Aeven";
    w.mapType = 3;
    w.mapAttribute = 2;
    w.ambientSound1 = 300;
    w.ambientSound2 = 12;
    w.width = 24;
    w.height = 9;
    w.fillTile = 1000;
    w.minimapAllowed = 0;
    w.type4Allowed = 0;
    // Each layer gets one cell in a column of its own with a value of its own, for example layer 3
    // puts 503 at (4, 2). Two swapped layers would then miss in both places.
    for (int layer = 0; layer < 9; ++layer) w.layers[layer] = {{layer + 1, 2, 500 + layer}};
    Load(w);

    EXPECT_EQ(map().GetMapId(), 7);
    EXPECT_EQ(map().GetName(), "Aeven");
    EXPECT_EQ(map().GetMapType(), 3);
    EXPECT_EQ(map().GetMapAttribute(), 2);
    EXPECT_EQ(map().ambientSound1, 300);
    EXPECT_EQ(map().ambientSound2, 12);
    EXPECT_EQ(map().GetWidth(), 24);
    EXPECT_EQ(map().GetHeight(), 9);
    // The file says what is allowed and the controller keeps what is refused, so the two zeros
    // written above come back as true and 1.
    EXPECT_TRUE(map().IsMinimapDisabled());
    EXPECT_EQ(map().itemType4Refused, 1);
    // Cell (200, 200) lies far outside this 24 by 9 map, so the fill tile must cover the whole
    // grid and not just the map's own area.
    EXPECT_EQ(map().layers[MapController::kGroundLayer][MapController::CellIndex(200, 200)], 1000);
    // File layers 0..8 go to ground, object, overlay, wall 1, wall 2, top, ground 2, shadow, overlay 2.
    const MapController::Layer expected[] = {
        MapController::kGroundLayer,  MapController::kObjectLayer, MapController::kOverlayLayer,
        MapController::kWall1Layer,   MapController::kWall2Layer,  MapController::kTopLayer,
        MapController::kGround2Layer, MapController::kShadowLayer, MapController::kOverlay2Layer};
    for (int layer = 0; layer < 9; ++layer)
        EXPECT_EQ(map().layers[expected[layer]][MapController::CellIndex(layer + 1, 2)], 500 + layer) << layer;
}

TEST_F(MapTest, TheNameEndsAtItsFirstFillByteAndKeepsAtMost23Letters) {
    // The 24-letter field loses its last letter. The literal beginning with \xFF is split in two
    // because a hex escape takes in as many hex digits as follow, and the A and e of "Aeven" are
    // hex digits.
    const struct {
        const char* field;
        const char* name;
    } rows[] = {
        {"Aeven", "Aeven"},
        {"ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVW"},
        {"\xFF"
         "Aeven",
         ""},
    };
    for (const auto& row : rows) {
        MapFileWriter w;
        w.name = row.field;
        Load(w);
        EXPECT_EQ(map().GetName(), row.name) << row.field;
    }
}

TEST_F(MapTest, TileSpecsDoorsWarpsAndSignsMakeTheCellsAnswer) {
    MapFileWriter w;
    w.width = 30;
    w.height = 30;
    // Door keys are read before the specs and warps can change them: (8, 8) is named here and
    // again by spec 8 below, yet counts as one door.
    w.doorKeys = {{5, 6, 17}, {8, 8, 4}, {9, 9, 17}};
    w.chestKeys = {{3, 3, 40}};
    // A spec written as n is answered as n - 1: 12 reads back as 11, 8 as 7, and the chairs 3 and
    // 6 as 2 and 5.
    w.specs = {{1, 1, 12}, {2, 2, 1}, {3, 3, 9}, {4, 4, 8}, {8, 8, 8}, {10, 1, 3}, {10, 1, 6}, {12, 12, 0}};
    // The last number of a warp is its door number and the one before it is its level. The third
    // warp has door number 0, which makes it a plain warp.
    w.warps = {{5, 6, 2, 10, 11, 0, 1}, {9, 9, 2, 1, 1, 0, 3}, {12, 12, 4, 1, 1, 20, 0}};
    w.signs = {{6, 7, "Welcome"}};
    Load(w);
    MapController& m = map();

    // Passable spec 12: blocking is set, the object lets walkers through.
    EXPECT_EQ(m.blocking[MapController::CellIndex(1, 1)], 1);
    EXPECT_FALSE(m.IsBlocked(1, 1));
    EXPECT_EQ(m.GetUsableTileSpec(1, 1), 11);
    EXPECT_TRUE(m.IsBlocked(2, 2));
    EXPECT_EQ(m.GetChestKey(3, 3), 40);
    // -1 means that the cell has no chest, which keeps it apart from a key of 0.
    EXPECT_EQ(m.GetChestKey(2, 2), -1);
    // A spec-8 door: key 0 unless the door keys named the cell first.
    EXPECT_EQ(m.GetDoorKey(4, 4), 0);
    EXPECT_EQ(m.GetDoorKey(8, 8), 4);
    EXPECT_EQ(m.doors.size(), 4u);  // (5,6), (8,8), (9,9), (4,4)
    // Door warps: number 1 keeps the listed key, a larger one becomes the key.
    EXPECT_EQ(m.GetDoorKey(5, 6), 17);
    EXPECT_EQ(m.GetDoorKey(9, 9), 3);
    EXPECT_EQ(m.GetTileSpec(5, 6), 7);
    EXPECT_TRUE(m.IsBlocked(5, 6));
    // The mark tells what lies on the cell: 1 for a warp behind a door, 2 for a plain warp and 3
    // for a sign, as the checks below show.
    EXPECT_EQ(m.cellMark[MapController::CellIndex(5, 6)], 1);
    // A warp over a wall leaves the cell walkable and marks its level.
    EXPECT_FALSE(m.IsBlocked(12, 12));
    EXPECT_EQ(m.GetWarpLevel(12, 12), 20);
    EXPECT_EQ(m.cellMark[MapController::CellIndex(12, 12)], 2);
    // A cell without a warp gives -1, so that a warp with level 0 can still be told from no warp.
    EXPECT_EQ(m.GetWarpLevel(1, 1), -1);
    // Two chairs on one cell: the first object answers, the last chair sits.
    EXPECT_EQ(m.GetTileSpec(10, 1), 2);
    EXPECT_EQ(m.GetChairSpec(10, 1), 5);
    ASSERT_EQ(m.signs.size(), 1u);
    EXPECT_EQ(m.signs[0].text, "Welcome");
    EXPECT_EQ(m.cellMark[MapController::CellIndex(6, 7)], 3);
}

TEST_F(MapTest, ASpawnOfABossNpcMarksTheMap) {
    const PubFileWriter writer = PubFileWriter::Npcs();
    form.Folder().MakeFolder("npcdata");
    writer.WritePart(
        form.Folder().Path() + "/npcdata/dtn", 1,
        writer.Part(1, 1, 2, {writer.Record({"Rat"}, {}), writer.Record({"Ogre"}, {{NpcValue::kBoss, 1}})}));
    // The part file has to be on disk before this object loads it. Ids follow the record order, so
    // Rat is 1 and Ogre, the boss, is 2.
    NpcValues npcs((form.Folder().Path() + "/npcdata/").c_str(), 0);
    ASSERT_EQ(npcs.Load(nullptr), 2);
    form->NpcValues = &npcs;
    // The ids 0, 3 and 200 name no loaded record and must be passed over. As that row follows the
    // boss row, it also shows that a new load clears the old boss mark.
    const struct {
        std::vector<int> spawns;
        bool boss;
    } rows[] = {{{1}, false}, {{1, 2}, true}, {{0, 3, 200}, false}};
    for (const auto& row : rows) {
        MapFileWriter w;
        w.npcIds = row.spawns;
        Load(w);
        EXPECT_EQ(map().HasBoss(), row.boss) << row.spawns.size();
    }
    // The form belongs to the fixture and outlives the local npcs object, so its pointer must be
    // cleared before this body ends.
    form->NpcValues = nullptr;
}

TEST_F(MapTest, AChairIsUsedOnlyFromItsOwnSides) {
    MapFileWriter w;
    w.width = 20;
    w.height = 20;
    w.specs = {{10, 10, 5}};  // chair kind 4
    Load(w);
    // The chair at (10, 10) answers only to a character one cell further along x or along y. The
    // opposite sides and a cell two away on both axes give -1.
    const struct { int x, y, answer; } rows[] = {{10, 11, 4}, {11, 10, 4}, {9, 10, -1}, {10, 9, -1}, {12, 12, -1}};
    for (const auto& row : rows) {
        StandAt(row.x, row.y);
        EXPECT_EQ(map().GetUsableTileSpec(10, 10), row.answer) << row.x << "," << row.y;
    }
    // Column 250 and column -1 are off the grid, so both calls must answer -1 without touching a
    // cell.
    EXPECT_EQ(map().GetUsableTileSpec(250, 10), -1);
    EXPECT_EQ(map().GetChairSpec(-1, 10), -1);
}

TEST_F(MapTest, CellsPastTheMapAreNotBlockedAndItsEdgesAreMarked) {
    MapFileWriter w;
    // Width and height are the last column and row that belong to the map: column 24 and row 9 are
    // still inside, 25 and 10 are past it.
    w.width = 24;
    w.height = 9;
    w.specs = {{5, 5, 18}, {5, 4, 0}};
    Load(w);
    MapController& m = map();
    // A false from IsBlocked does not prove that a cell is on the map, since it is also the answer
    // for cells past its edge.
    EXPECT_FALSE(m.IsBlocked(25, 0));
    EXPECT_FALSE(m.IsBlocked(0, 10));
    EXPECT_FALSE(m.IsWallOrSpecTile(-1, 0));
    EXPECT_TRUE(m.IsBlocked(5, 4));
    EXPECT_TRUE(m.IsWallOrSpecTile(5, 5));
    for (int y = 0; y <= 9; ++y) EXPECT_EQ(m.edgeXPlus[MapController::CellIndex(24, y)], 1) << y;
    // Only the outermost column carries the mark; its inner neighbour has no void beside it and
    // stays 0.
    EXPECT_EQ(m.edgeXPlus[MapController::CellIndex(23, 3)], 0);
    // Around the void cell (5, 5): its neighbours face it, it has no marks.
    EXPECT_EQ(m.edgeYPlus[MapController::CellIndex(5, 4)], 1);
    EXPECT_EQ(m.edgeXMinus[MapController::CellIndex(6, 5)], 1);
    EXPECT_EQ(m.edgeXPlus[MapController::CellIndex(4, 5)], 1);
    EXPECT_EQ(m.edgeYMinus[MapController::CellIndex(5, 5)], 0);
}

TEST_F(MapTest, ASizePastTheGridIsCutAndCellsOffTheGridAreSkipped) {
    MapFileWriter w;
    w.width = 252;
    w.height = 251;
    // One entry here is off the grid and one is on it, which shows that a bad cell is skipped
    // alone and the rest of its section is still read.
    w.doorKeys = {{251, 3, 2}, {3, 3, 2}};
    w.specs = {{250, 1, 0}, {1, 252, 0}, {2, 2, 0}};
    w.layers[0] = {{252, 0, 77}};
    w.signs = {{250, 250, "x"}};
    testing::internal::CaptureStderr();
    Load(w);
    const std::string err = testing::internal::GetCapturedStderr();
    MapController& m = map();
    // Grid coordinates run from 0 to 249, so 249 is the largest size that still fits.
    EXPECT_EQ(m.GetWidth(), 249);
    EXPECT_EQ(m.GetHeight(), 249);
    EXPECT_EQ(m.doors.size(), 1u);
    EXPECT_TRUE(m.IsBlocked(2, 2));
    EXPECT_FALSE(m.IsBlocked(249, 249));
    EXPECT_TRUE(m.signs.empty());
    EXPECT_EQ(m.edgeXPlus[MapController::CellIndex(249, 0)], 1);
    EXPECT_NE(err.find("Morvane: ./maps/00007.mmf gives the size 252 by 251"), std::string::npos) << err;
    // The five are the door at (251, 3), the specs at (250, 1) and (1, 252), the layer cell at
    // (252, 0) and the sign at (250, 250).
    EXPECT_NE(err.find("names 5 cells off the grid"), std::string::npos) << err;
}

TEST_F(MapTest, AForeignShortOrMissingFileKeepsThePreviousMap) {
    MapFileWriter good;
    good.name = "Home";
    good.width = 12;
    Load(good);
    MapFileWriter foreign;
    foreign.magic = "XYZ";
    const struct {
        const char* name;
        bool write;
        std::string bytes;
        const char* message;
    } rows[] = {
        {"foreign", true, foreign.Bytes(), "is no map file"},
        {"empty", true, "", "is empty"},
        {"missing", false, "", "could not read"},
    };
    int id = 20;
    for (const auto& row : rows) {
        // A fresh id for each row keeps the files apart, so the missing row asks for a name that
        // no earlier row has written.
        ++id;
        if (row.write) Write(id, row.bytes);
        testing::internal::CaptureStderr();
        map().LoadMap(id);
        const std::string err = testing::internal::GetCapturedStderr();
        // The id moves on to the map asked for even when its file is refused, while name and size
        // stay those of the previous map. A matching id therefore does not prove that this map's
        // content was loaded.
        EXPECT_EQ(map().GetMapId(), id) << row.name;
        EXPECT_EQ(map().GetName(), "Home") << row.name;
        EXPECT_EQ(map().GetWidth(), 12) << row.name;
        EXPECT_NE(err.find("Morvane: "), std::string::npos) << row.name;
        EXPECT_NE(err.find(row.message), std::string::npos) << row.name << ": " << err;
    }
}

// The three magic bytes decide: once they are there, the file replaces the old map however short
// it is. Without them, as in the test before, the old map stays.
TEST_F(MapTest, AFileCutShortReadsItsMissingBytesAsNothing) {
    MapFileWriter home;
    home.name = "Home";
    home.width = 30;
    home.doorKeys = {{4, 4, 9}};
    MapFileWriter w;
    w.name = "Cut";
    w.width = 20;
    w.height = 9;
    w.doorKeys = {{1, 1, 5}, {2, 2, 6}};
    w.specs = {{3, 3, 0}};
    const std::string whole = w.Bytes();
    struct Row {
        const char* name;
        std::string bytes;
        const char* mapName;
        int width;
        // The minimap byte lies between bytes 39 and 46. Cut off, it reads as not allowed, which
        // is why the first two rows expect false.
        bool minimap;           // the minimap allowed
        // The last row ends after the second door's two coordinates, so that door is kept and its
        // missing key reads as 0.
        std::vector<int> keys;  // the doors' keys, in order
    };
    // 46 header bytes, the NPC count, the door count, then 4 bytes a door.
    const Row rows[] = {
        {"the magic alone", whole.substr(0, 3), "", 0, false, {}},
        {"a header cut after the size", whole.substr(0, 39), "Cut", 20, false, {}},
        {"a header whole, no sections", whole.substr(0, 46), "Cut", 20, true, {}},
        {"cut inside the second door", whole.substr(0, 46 + 1 + 1 + 4 + 2), "Cut", 20, true, {5, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The home map is loaded again for each row, so a name, width or door of it that survived
        // the short file would be noticed.
        Load(home);
        Write(8, row.bytes);
        testing::internal::CaptureStderr();
        map().LoadMap(8);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a short file is no error";
        EXPECT_EQ(map().GetMapId(), 8);
        EXPECT_EQ(map().GetName(), row.mapName) << "the new map replaces the old";
        EXPECT_EQ(map().GetWidth(), row.width);
        EXPECT_EQ(map().IsMinimapDisabled(), !row.minimap);
        std::vector<int> keys;
        for (const MapDoor& door : map().doors) keys.push_back(door.key);
        EXPECT_EQ(keys, row.keys);
        EXPECT_FALSE(map().IsBlocked(3, 3)) << "the sections after the end are empty";
    }
}

// A zero byte inside the file is not treated like a missing byte: here the second door vanishes,
// while a door whose key was cut off stays with key 0.
TEST_F(MapTest, FromAZeroByteOnTheFileReadsAsZeros) {
    MapFileWriter w;
    w.width = 20;
    w.doorKeys = {{1, 1, 5}, {2, 2, 6}};
    w.specs = {{3, 3, 0}};
    // Counts of -1 from there on: empty sections.
    std::string zeroed = w.Bytes();
    // Offset 52 is the first byte of the second door: 46 header bytes, the NPC count, the door
    // count and 4 bytes for the first door. The door with key 5 before it is still whole.
    zeroed[46 + 1 + 1 + 4] = '\0';
    Write(7, zeroed);
    map().LoadMap(7);
    EXPECT_EQ(map().doors.size(), 1u);
    EXPECT_EQ(map().GetDoorKey(1, 1), 5);
    EXPECT_FALSE(map().IsBlocked(3, 3));
}

// --- the map's music ------------------------------------------------------------

TEST_F(MapTest, TheMapsMusicStartsByItsMusicMode) {
    // Without music the rows below could not tell a song left playing from one that never started,
    // so the test stops here if that fails.
    ASSERT_TRUE(morvane::test::WithMusicOn(form, {3, 4}));
    SfxController& sfx = *form->SfxController;
    struct Row {
        const char* name;
        int music, mode;
        // Modes 0 and 3 compare the file's song with this id and with what is playing. Song 3 with
        // id 3 is left alone while it plays, but is queued again once it has ended.
        int queuedBefore;  // the map music last queued
        bool playing;      // song 3 plays when the map loads
        // Queuing does not switch the music at once: right after the load the old song still plays
        // in the queued rows that began with it.
        bool queued, stillPlaying;
        int modeAfter;
    };
    const Row rows[] = {
        {"mode 0, the same song on: it plays on", 3, 0, 3, true, false, true, 0},
        {"mode 3, the same song on: not restarted", 3, 3, 3, true, false, true, 3},
        {"mode 0, the same song ended: queued", 3, 0, 3, false, true, false, 0},
        {"mode 0, another song: queued", 4, 0, 3, true, true, true, 0},
        {"mode 1 restarts the same song", 3, 1, 3, true, true, true, 1},
        {"mode 4 restarts the same song", 3, 4, 3, true, true, true, 4},
        {"mode 2 waits for the music playing", 4, 2, 3, true, false, true, 2},
        {"mode 5 with no music playing: queued", 4, 5, 3, false, true, false, 5},
        {"a mode past 5 stops the music", 4, 6, 3, true, false, false, 0},
        {"no music and a mode past 5 stops it", 0, 7, 3, true, false, false, 0},
        {"no music: the song plays on, no longer repeated", 0, 3, 3, true, false, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sfx.StopMusic();
        // Taking the pending mark also clears it. Without this call a song queued by the previous
        // row would be counted as queued by this one.
        sfx.TakeMusicPending();
        if (row.playing) sfx.PlayMusic(3);
        ASSERT_EQ(sfx.IsMusicPlaying(), row.playing);
        map().queuedMusicId = row.queuedBefore;
        MapFileWriter w;
        w.musicId = row.music;
        w.musicMode = row.mode;
        Load(w);
        const bool queued = sfx.TakeMusicPending();
        EXPECT_EQ(queued, row.queued);
        if (row.queued) {
            EXPECT_EQ(sfx.GetQueuedMusic(), row.music);
        }
        // The id changes only when a song is really queued, so waiting or stopping keeps the old
        // one.
        EXPECT_EQ(map().queuedMusicId, row.queued ? row.music : row.queuedBefore);
        EXPECT_EQ(sfx.IsMusicPlaying(), row.stillPlaying);
        EXPECT_EQ(map().GetMusicMode(), row.modeAfter);
    }
}

// --- checksums and saving -------------------------------------------------------

TEST_F(MapTest, TheChecksumReaderTellsSizeAndBothNumbers) {
    MapFileWriter w;
    w.checksum1 = 700;
    w.checksum2 = 60000;
    MapFileWriter foreign;
    foreign.magic = "ABC";
    const struct {
        const char* name;
        int id;
        // Only null or not null matters here; the bytes to write are in content.
        const char* bytes;  // null: no file
        std::string content;
        int size, checksum1, checksum2;
    } rows[] = {
        {"map file", 1, "", w.Bytes(), static_cast<int>(w.Bytes().size()), 700, 60000},
        {"foreign", 2, "", foreign.Bytes(), static_cast<int>(foreign.Bytes().size()), 0, 0},
        {"empty keeps the numbers", 3, "", "", 0, 9, 9},
        {"missing", 4, nullptr, "", -1, 9, 9},
        {"id 0", 0, nullptr, "", -1, 9, 9},
    };
    for (const auto& row : rows) {
        if (row.bytes != nullptr) Write(row.id, row.content);
        // 9 is a starting value that no file here contains. It shows whether a read left the
        // numbers alone, as for an empty or missing file, or set them to 0, as for a foreign one.
        map().fileChecksum1 = 9;
        map().fileChecksum2 = 9;
        map().ReadMapChecksum(row.id);
        // A size of 0 is an empty file and -1 is no file at all, so callers can tell the two
        // apart.
        EXPECT_EQ(map().fileSize, row.size) << row.name;
        EXPECT_EQ(map().fileChecksum1, row.checksum1) << row.name;
        EXPECT_EQ(map().fileChecksum2, row.checksum2) << row.name;
    }
}

TEST_F(MapTest, AReceivedFileIsSavedWholeAndInPlace) {
    MapFileWriter w;
    w.width = 20;
    w.specs = {{3, 3, 0}};
    std::string received = w.Bytes();
    received[50] = '\0';  // the reader stops there, but the size must still match
    // An older file under the same name must be replaced completely, and the temporary file must
    // be gone afterwards.
    Write(9, "old");
    map().pendingData = received;
    EXPECT_TRUE(map().SaveMapFile(9));
    EXPECT_EQ(form.Folder().Read(MapName(9)), received);
    EXPECT_FALSE(form.Folder().Exists(MapName(9) + ".tmp"));
    // Saving leaves the received bytes in place, whereas AcceptPendingWarp empties the same
    // buffer.
    EXPECT_EQ(map().pendingData, received);
    map().ReadMapChecksum(9);
    EXPECT_EQ(map().fileSize, static_cast<int>(received.size()));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(map().SaveMapFile(-1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Morvane: "), std::string::npos);
    // This is the name that plain zero padding would give to -1; a refused save must not create
    // it.
    EXPECT_FALSE(form.Folder().Exists("maps/-0001.mmf"));
}

// --- screen points -----------------------------------------------------------------

TEST_F(MapTest, ScreenPointsFindTheObjectWhoseBoxHoldsThem) {
    MapFileWriter w;
    w.width = 20;
    w.height = 20;
    // Neighbours in this row are anchored only 32 pixels across and 16 down from each other, less
    // than the size of a door's box. The boxes overlap, so each finder may answer only for its own
    // kind of object.
    w.specs = {{2, 1, 8}, {3, 1, 9}, {4, 1, 16}, {5, 1, 15}, {6, 1, 23}, {7, 1, 28}};
    w.signs = {{8, 1, "Hello"}};
    Load(w);
    // Offsets (0, 0): the anchor of (x, y) is (32 (x - y), 16 (x + y)).
    const auto anchor = [](int x, int y) { return std::make_pair(32 * (x - y), 16 * (x + y)); };
    const auto [dx, dy] = anchor(2, 1);
    // The anchor of (2, 1) is (32, 48), so this point is (320, 94). Both corners of the box belong
    // to it, and one pixel further right finds nothing.
    EXPECT_EQ(map().FindDoorAt(dx + 288, dy + 46), std::make_pair(2, 1));
    EXPECT_EQ(map().FindDoorAt(dx + 345, dy + 169), std::make_pair(2, 1));
    EXPECT_EQ(map().FindDoorAt(dx + 346, dy + 169), std::make_pair(-1, -1));
    const auto [cx, cy] = anchor(3, 1);
    EXPECT_EQ(map().FindChestAt(cx + 298, cy + 118), std::make_pair(3, 1));
    EXPECT_EQ(map().FindChestAt(cx + 298, cy + 117), std::make_pair(-1, -1));
    const auto [lx, ly] = anchor(4, 1);
    EXPECT_EQ(map().FindLockerAt(lx + 295, ly + 86), std::make_pair(4, 1));
    const auto [bx, by] = anchor(5, 1);
    EXPECT_EQ(map().FindBoardAt(bx + 292, by + 92), std::make_pair(5, 1));
    const auto [b2x, b2y] = anchor(6, 1);
    EXPECT_EQ(map().FindBoardAt(b2x + 343, b2y + 168), std::make_pair(6, 1));
    const auto [jx, jy] = anchor(7, 1);
    EXPECT_EQ(map().FindJukeboxAt(jx + 300, jy + 100), std::make_pair(7, 1));
    const auto [sx, sy] = anchor(8, 1);
    EXPECT_EQ(map().FindSignTextAt(sx + 333, sy + 164), "Hello");
    EXPECT_EQ(map().FindSignTextAt(sx + 334, sy + 164), "");
    // An open door is not found.
    map().OpenDoor(2, 1);
    EXPECT_EQ(map().FindDoorAt(dx + 300, dy + 100), std::make_pair(-1, -1));
}

// --- view ------------------------------------------------------------------------

TEST_F(MapTest, TheViewRestsOnItsCentreAndGlidesOneCellInFourSteps) {
    MapController& m = map();
    m.SetCenterX(10);
    m.SetCenterY(20);
    m.Animate();
    // The offsets move the centre cell's anchor to zero: 32 * (20 - 10) = 320 and -16 * (10 + 20)
    // = -480.
    EXPECT_EQ(m.GetScrollOffsetX(), 320);
    EXPECT_EQ(m.GetScrollOffsetY(), -480);
    // Cell (12, 20) is anchored at (64, 32).
    EXPECT_EQ(m.GetScrollOffsetX() + 32 * (12 - 20), 64);
    EXPECT_EQ(m.GetScrollOffsetY() + 16 * (12 + 20), 32);

    m.StartScroll(0);
    EXPECT_TRUE(m.IsScrolling());
    // One cell further in y moves the view by 32 across and 16 up, so each of the four steps adds
    // 8 and -4. The last step lands on 352 and -496, the resting offsets of centre (10, 21).
    const struct {
        int x, y, step;
        bool scrolling;
    } steps[] = {{328, -484, 2, true}, {336, -488, 3, true}, {344, -492, 4, true}, {352, -496, 0, false}};
    for (const auto& s : steps) {
        m.Animate();
        // The centre is already the new cell at the first step; only the picture still has to
        // catch up.
        EXPECT_EQ(m.GetCenterY(), 21);
        EXPECT_EQ(m.GetScrollOffsetX(), s.x);
        EXPECT_EQ(m.GetScrollOffsetY(), s.y);
        EXPECT_EQ(m.GetScrollStep(), s.step);
        EXPECT_EQ(m.IsScrolling(), s.scrolling);
    }
}

TEST_F(MapTest, EachDirectionMovesTheCentreAndShiftsByAQuarter) {
    const struct {
        int direction, dx, dy, shiftX, shiftY;  // shifts at the second step
    } rows[] = {{0, 0, 1, -4, 2}, {1, -1, 0, -4, -2}, {2, 0, -1, 4, -2}, {3, 1, 0, 4, 2}};
    for (const auto& row : rows) {
        MapController& m = map();
        m.SetCenterX(50);
        m.SetCenterY(50);
        // This step lets the view settle on the new centre before the scroll starts, because the
        // rows share one controller.
        m.Animate();
        m.StartScroll(row.direction);
        m.Animate();
        m.Animate();
        EXPECT_EQ(m.GetCenterX(), 50 + row.dx) << row.direction;
        EXPECT_EQ(m.GetCenterY(), 50 + row.dy) << row.direction;
        EXPECT_EQ(m.GetScrollShiftX(), row.shiftX) << row.direction;
        EXPECT_EQ(m.GetScrollShiftY(), row.shiftY) << row.direction;
        // Two steps would finish the scroll; the other two show that the shifts stay at zero, and
        // the next row begins at rest.
        Steps(4);
        EXPECT_EQ(m.GetScrollShiftX(), 0);
        EXPECT_EQ(m.GetScrollShiftY(), 0);
    }
}

TEST_F(MapTest, TheCursorCellComesFromTheCentreAndThePoint) {
    // The point (310, 150) falls on the centre cell. Going 32 right and 16 down from it adds one
    // to x only. The second row shows that the cell is not held to the map and may be negative.
    const struct {
        int centerX, centerY, mx, my, x, y;
    } rows[] = {{10, 20, 310, 150, 10, 20}, {0, 0, 0, 0, -10, 0}, {10, 20, 342, 166, 11, 20}};
    for (const auto& row : rows) {
        map().SetCenterX(row.centerX);
        map().SetCenterY(row.centerY);
        map().UpdateCursorTile(row.mx, row.my);
        EXPECT_EQ(map().GetCursorX(), row.x) << row.mx << "," << row.my;
        EXPECT_EQ(map().GetCursorY(), row.y) << row.mx << "," << row.my;
    }
    // Reading the flag clears it. The moves above have set it, so it is taken here to make the
    // next false mean that the cell did not change.
    map().ConsumeCursorMoved();
    map().UpdateCursorTile(343, 166);  // the same cell
    EXPECT_FALSE(map().ConsumeCursorMoved());
    map().UpdateCursorTile(310, 150);
    EXPECT_TRUE(map().ConsumeCursorMoved());
}

TEST_F(MapTest, AFinishedScrollFindsTheCellUnderTheMouseAgain) {
    // The mouse comes in as the window reports it, to a form with a caption
    // away from the screen's corner: read as a screen point, the game point
    // (310, 160) would lie two cells further down.
    Forms::MainLoop loop(Forms::Application);
    form->SetLeft(30);
    form->SetTop(40);
    form->SetBorderStyle(Forms::bsSizeable);
    Event move;
    move.type = EventType::MouseMove;
    move.x = 310;
    move.y = 160;
    form.Host().Script(move);
    // One pass of the loop delivers the scripted move to the form before any scrolling begins.
    loop.RunPass();

    MapController& m = map();
    m.SetCenterX(10);
    m.SetCenterY(20);
    m.StartScroll(3);
    // The fourth step ends the scroll and only leaves a note that the cell must be looked up; the
    // step after it does the lookup with the new centre (11, 20).
    Steps(4);
    EXPECT_TRUE(m.IsCursorUpdatePending());
    m.Animate();
    EXPECT_FALSE(m.IsCursorUpdatePending());
    EXPECT_EQ(m.GetCursorX(), 11);
    EXPECT_EQ(m.GetCursorY(), 20);
    EXPECT_TRUE(m.ConsumeCursorMoved());
    // The mouse position is not part of the fixture's form, so it is put back for the tests that
    // follow.
    Controls::TMouse::SetCursorPos(Windows::TPoint{0, 0});
}

TEST_F(MapTest, MarkerAndBriefBlockRunOutByAnimationSteps) {
    MapController& m = map();
    m.SetPathMarker(3, 4);
    // The marker starts at 7 and loses one per step, so it is still there before the seventh step
    // and gone after it.
    for (int timer = 7; timer >= 1; --timer) {
        EXPECT_TRUE(m.HasPathMarker());
        EXPECT_EQ(m.GetPathMarkerTimer(), timer);
        m.Animate();
    }
    EXPECT_FALSE(m.HasPathMarker());

    m.BlockActionsBriefly();
    // The block outlasts the first step and ends with the second, so an action started within the
    // same step is still held off.
    m.Animate();
    EXPECT_TRUE(m.IsActionBlocked());
    m.Animate();
    EXPECT_FALSE(m.IsActionBlocked());
    // A waiting warp counts as an action block too, by way of its own delay and not the brief
    // timer above.
    m.DelayWarp();
    EXPECT_TRUE(m.IsActionBlocked());
}

// --- doors, traps, frames ----------------------------------------------------------

TEST_F(MapTest, AnOpenDoorShowsTheNextGraphicAndClosesAfter24Steps) {
    MapFileWriter w;
    w.width = 20;
    w.specs = {{2, 2, 8}, {4, 4, 8}};
    // The two doors have their graphic in different wall layers, so that opening is tried on both.
    w.layers[4] = {{2, 2, 300}};  // wall 2
    w.layers[3] = {{4, 4, 500}};  // wall 1
    Load(w);
    MapController& m = map();
    const int a = MapController::CellIndex(2, 2);
    const int b = MapController::CellIndex(4, 4);
    m.OpenDoor(2, 2);
    m.OpenDoor(4, 4);
    // A second call must not push the graphic on to 302, which closing would then not bring back
    // to 300.
    m.OpenDoor(2, 2);  // already open: nothing
    EXPECT_EQ(m.layers[MapController::kWall2Layer][a], 301);
    EXPECT_EQ(m.layers[MapController::kWall1Layer][b], 501);
    EXPECT_FALSE(m.IsBlocked(2, 2));
    Steps(23);
    EXPECT_EQ(m.doors[0].open + m.doors[1].open, 2);
    m.Animate();
    EXPECT_EQ(m.layers[MapController::kWall2Layer][a], 300);
    // Both doors were opened without a step between them, yet they close one after the other: the
    // first at step 24, the second at step 25.
    EXPECT_EQ(m.layers[MapController::kWall1Layer][b], 501);
    EXPECT_TRUE(m.IsBlocked(2, 2));
    m.Animate();
    EXPECT_EQ(m.layers[MapController::kWall1Layer][b], 500);
    EXPECT_EQ(m.GetTileSpec(4, 4), 7);
}

TEST_F(MapTest, TheNearestTrapSetsTheTrapVolume) {
    const struct {
        std::vector<MapFileWriter::Cell> traps;
        int volume;
    } rows[] = {
        {{{13, 10, 34}, {15, 10, 34}}, -1480},
        {{{23, 10, 34}}, -3000},
        {{}, -3000},
        {{{10, 10, 34}}, -1000},
    };
    for (const auto& row : rows) {
        MapFileWriter w;
        w.width = 40;
        w.specs = row.traps;
        Load(w);
        map().SetCenterX(10);
        map().SetCenterY(10);
        // Despite its name the call returns a volume, not a yes or no, and it measures from the
        // view's centre.
        EXPECT_EQ(map().IsNearTrap(), row.volume);
    }
}

TEST_F(MapTest, AnAmbientSoundIsHeardUpTo24CellsFromItsSource) {
    form.With<SfxController>();
    MapFileWriter w;
    w.width = 60;
    w.height = 60;
    w.ambientSound1 = 5;
    w.ambientSound2 = 6;
    w.specs = {{34, 10, 33}, {10, 35, 14}};  // a first-sound source 24 cells away, a second one 25
    Load(w);
    // The distance to an ambient source is taken from the own character, so moving one cell to x =
    // 9 makes the first source 25 cells away and starts its fading.
    StandAt(10, 10);
    map().Animate();
    EXPECT_FALSE(form->SfxController->GetAmbientSlot(0).fading);
    EXPECT_TRUE(form->SfxController->GetAmbientSlot(1).fading);
    StandAt(9, 10);
    map().Animate();
    EXPECT_TRUE(form->SfxController->GetAmbientSlot(0).fading);
}

TEST_F(MapTest, TheFrameCounterWrapsAtFour) {
    MapController& m = map();
    for (int i = 1; i <= 9; ++i) {
        m.AdvanceTileFrame();
        EXPECT_EQ(m.tileFrame, i % 4);
        // The object frame does not wrap with the tile frame; it is still counting at 9.
        EXPECT_EQ(m.objectFrame, i);
    }
    // The flash timer runs down with the tile frames: the first call brings no redraw, the second
    // uses up the timer and asks for one.
    m.trapFlashTimer = 2;
    form->viewportRedraw = 0;
    m.AdvanceTileFrame();
    EXPECT_EQ(form->viewportRedraw, 0);
    m.AdvanceTileFrame();
    EXPECT_EQ(form->viewportRedraw, 1);
}

// --- warps -------------------------------------------------------------------------

std::string WithinMap(int target, int request) { return N1(1) + N2(target) + N2(request); }
// A request into another map carries what is needed to judge the local copy: both checksums and
// the file size in three bytes. The request within the map above has only the target and the
// request id.
std::string ToMap(int target, int checksum1, int checksum2, int size, int request) {
    return N1(2) + N2(target) + N2(checksum1) + N2(checksum2) + N3(size) + N2(request);
}

TEST_F(MapTest, AWarpIsAcceptedOrItsMapFetchedByTheLocalFile) {
    MapFileWriter w;
    w.checksum1 = 11;
    w.checksum2 = 22;
    const std::string file = w.Bytes();
    const int size = static_cast<int>(file.size());
    Write(8, file);
    const struct {
        const char* name;
        std::string request;
        // At most one of these holds: either the accept is sent at once, or the map has to be
        // fetched first and nothing is sent yet. The local file is used only if its size and both
        // checksums agree.
        bool accepted, download;
        int target;
    } rows[] = {
        {"within the map", WithinMap(3, 77), true, false, 3},
        {"file matches", ToMap(8, 11, 22, size, 77), true, false, 8},
        {"size one byte off", ToMap(8, 11, 22, size + 1, 77), false, true, 8},
        {"checksum differs", ToMap(8, 11, 23, size, 77), false, true, 8},
        {"no file", ToMap(9, 11, 22, size, 77), false, true, 9},
    };
    for (const auto& row : rows) {
        MapController& m = map();
        // The rows share one controller, so what the previous warp left behind is cleared before
        // the next request.
        m.warpInProgress = m.mapDownloading = m.mapRequestPending = m.frozen = 0;
        form->Edits->inputEnabled = 1;
        m.pendingData = row.request;
        m.AcceptPendingWarp();
        const std::vector<Frame> sent = Sent();
        EXPECT_TRUE(m.pendingData.empty()) << row.name;
        EXPECT_EQ(m.targetMapId, row.target) << row.name;
        EXPECT_EQ(m.warpRequestId, 77) << row.name;
        EXPECT_EQ(m.warpTimeoutAction, 1) << row.name;
        EXPECT_EQ(m.warpInProgress, 1) << row.name;
        EXPECT_EQ(m.frozen, 1) << row.name;
        EXPECT_EQ(m.mapDownloading, row.download ? 1 : 0) << row.name;
        EXPECT_EQ(m.mapRequestPending, row.download ? 1 : 0) << row.name;
        // Input is switched off only for a download; a warp that is accepted at once leaves it on.
        EXPECT_EQ(form->Edits->inputEnabled, row.download ? 0 : 1) << row.name;
        EXPECT_TRUE(m.IsLoading()) << row.name;
        ASSERT_EQ(sent.size(), row.accepted ? 1u : 0u) << row.name;
        if (row.accepted) {
            EXPECT_EQ(sent[0].family, 19);
            EXPECT_EQ(sent[0].action, 2);
            // The answer repeats the target map and the id of the request, here 77.
            EXPECT_EQ(sent[0].payload, N2(row.target) + N2(77)) << row.name;
        }
    }
}

TEST_F(MapTest, RequestsThatCannotBeAnsweredSendNothing) {
    const struct {
        const char* name;
        std::string request;
        // An unknown or too short request stays in the buffer, while a kind 2 request that breaks
        // off is used up. Neither starts a warp.
        bool kept;
    } rows[] = {
        {"unknown kind", N1(3) + N2(4) + N2(5), true},
        {"one byte", N1(1), true},
        {"kind 2 cut short", N1(2) + N2(8) + N2(1), false},
    };
    for (const auto& row : rows) {
        MapController& m = map();
        m.pendingData = row.request;
        // The capture only keeps messages out of the test output; their text is not checked.
        testing::internal::CaptureStderr();
        m.AcceptPendingWarp();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(m.pendingData.empty(), !row.kept) << row.name;
        EXPECT_EQ(m.warpInProgress, 0) << row.name;
        EXPECT_TRUE(Sent().empty()) << row.name;
    }
    // Target 0: the flags are set, nothing is sent.
    map().pendingData = WithinMap(0, 5);
    map().AcceptPendingWarp();
    EXPECT_EQ(map().warpInProgress, 1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MapTest, AWarpDelayHoldsTheAnswerAndStopsTheTimeOut) {
    MapController& m = map();
    m.DelayWarp();
    m.pendingData = WithinMap(3, 9);
    m.StartWarpTimeout();
    // The delay lasts ten steps. During the first nine the request waits and the time-out stands
    // still at 20.
    Steps(9);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(m.warpTimeout, 20);
    m.Animate();
    EXPECT_EQ(m.warpDelay, -1);
    EXPECT_EQ(Sent().size(), 1u);
    // The time-out counts again in the very step that ends the delay, hence 19 and not 20.
    EXPECT_EQ(m.warpTimeout, 19);
}

TEST_F(MapTest, TheTimeOutSendsTheAcceptAgainOnceTheFileCame) {
    MapController& m = map();
    // The target and the request id are set by hand, because no request was accepted before; the
    // repeated answer is built from these two.
    m.targetMapId = 8;
    m.warpRequestId = 31;
    m.SetWarpTimeoutAction(2);
    m.StartWarpTimeout();
    Steps(19);
    EXPECT_TRUE(Sent().empty());
    m.Animate();
    const std::vector<Frame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, N2(8) + N2(31));
    EXPECT_EQ(m.warpTimeout, -1);
    // At -1 the time-out is off, so the accept is repeated once and not every 20 steps.
    Steps(30);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MapTest, AWarpDuringAScrollIsAnsweredWhenTheScrollEnds) {
    MapController& m = map();
    m.StartScroll(0);
    m.pendingData = WithinMap(3, 9);
    // A scroll takes four steps. The request is held for three of them and answered in the fourth,
    // the same step that ends the scroll.
    Steps(3);
    EXPECT_TRUE(Sent().empty());
    m.Animate();
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(MapTest, TheArrivalClearsTheLoadingScreenAtTheNextStep) {
    MapController& m = map();
    m.warpInProgress = 1;
    // A countdown of 1 runs out in the next step, which must end the loading state and ask for a
    // redraw together, or the old picture would stay.
    m.arrivalCountdown = 1;
    EXPECT_TRUE(m.IsLoading());
    MainForm->viewportRedraw = 0;
    m.Animate();
    EXPECT_FALSE(m.IsLoading());
    EXPECT_EQ(MainForm->viewportRedraw, 1);
}

TEST_F(MapTest, TheMapMusicModeIsResetWithoutMusicOrForUnknownModes) {
    // Mode 0 is the fallback when there is no song or the mode is past 5. Known modes such as 3
    // and 5 are kept with a song, and the song id is reported as the file gives it even when the
    // mode is reset.
    const struct { int music, mode, afterMode; } rows[] = {{0, 3, 0}, {0, 9, 0}, {4, 7, 0}, {4, 3, 3}, {4, 5, 5}};
    for (const auto& row : rows) {
        MapFileWriter w;
        w.musicId = row.music;
        w.musicMode = row.mode;
        Load(w);
        EXPECT_EQ(map().GetMusicMode(), row.afterMode) << row.music << "/" << row.mode;
        EXPECT_EQ(map().GetMusicId(), row.music);
    }
}

}  // namespace
