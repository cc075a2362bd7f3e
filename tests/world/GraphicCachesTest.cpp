// The ten caches over real graphics files: what each loads from which
// bitmaps, how missing ones are counted and given up, and how the resources
// cut their pictures into frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "world/EffectGraphics.h"
#include "world/IconGraphics.h"
#include "world/ItemGraphics.h"
#include "world/NpcGraphics.h"
#include "world/Npcs.h"
#include "world/ObjectGraphics.h"
#include "world/TileGraphics.h"
#include "world/WallGraphics.h"

namespace {

using morvane::gfx::Rect;
using morvane::test::HeadlessForm;

constexpr std::uint32_t kRed = 0xFF0000;

using Bitmap = morvane::test::GraphicsFiles::Bitmap;

// A form with surfaces whose graphics files are the ones a test writes.
class CachesOnFiles : public testing::Test {
protected:
    void SetUp() override { form.WithSurfaces(); }
    // A test may write the same file again, and later loads then find the new bitmaps.
    void WriteFile(int n, const std::map<int, Bitmap>& bitmaps) { files.Write(n, bitmaps); }
    // The top byte is masked off, so that pixels compare by colour alone.
    static std::uint32_t At(const TDx_DrawSurface* s, int x, int y) { return s->Buffer->Get(x, y) & 0xFFFFFF; }

    // Must stay ahead of the files, which are constructed with a reference to it.
    HeadlessForm form;
    morvane::test::GraphicsFiles files{form};
};

// The 18 bitmaps of NPC graphic g but those at the offsets given.
std::map<int, Bitmap> NpcBitmaps(int g, const std::set<int>& missing) {
    // For graphic 5 the ids run from 261, so an offset of 4 leaves out bitmap 265. Those present
    // are default bitmaps with visible pixels.
    std::map<int, Bitmap> bitmaps;
    for (int k = 0; k < NpcResource::kBitmaps; ++k)
        if (missing.count(k) == 0) bitmaps[NpcGraphics::FirstBitmap(g) + k] = Bitmap{};
    return bitmaps;
}

TEST_F(CachesOnFiles, NpcStagesWithMissingFrames) {
    constexpr int kGiven = kGivenUpAttempts;
    struct Row {
        const char* what;
        std::set<int> missing;  // bitmap offsets from 40g + 61
        bool animatedIdle;
        int steps;
        int stage;
        int failedAttempts;
        bool loaded;
        int pending;
    };
    // The stage tells how far an entry got: 0 without sheets, 1 with sheets but no standing
    // frames, 2 with standing frames, 3 after the walk frames and 5 when loaded. The walk step
    // moves on even if frames are missing and counts one failure for each. A single one stays
    // under the bound of two and is cleared by the load, while three lead to giving up on the next
    // step.
    const Row rows[] = {
        {"the first step makes the sheets and the standing frames", {}, false, 1, 2, 0, false, 1},
        {"the second the walk frames", {}, false, 2, 3, 0, false, 1},
        {"the third the attack frames, and the graphic is loaded", {}, false, 3, 5, 0, true, 0},
        {"without animated idle frame 1 is not needed", {1, 3}, false, 3, 5, 0, true, 0},
        {"with animated idle it is", {1}, true, 1, 1, 1, false, 1},
        {"which fails twice and is given up", {1}, true, 3, 1, kGiven, false, 0},
        {"one missing walk frame is tolerated", {4}, false, 3, 5, 0, true, 0},
        {"three missing walk frames count three failures", {4, 5, 6}, false, 2, 3, 3, false, 1},
        {"and are given up on the next step, leaving the count", {4, 5, 6}, false, 3, 3, kGiven, false, 0},
        {"frame 8 repeats the wind-up without its own bitmaps", {16, 17}, false, 3, 5, 0, true, 0},
        {"a missing attack frame fails the third stage", {13}, false, 3, 3, 1, false, 1},
        {"without its first bitmap no sheets are made", {0}, false, 1, 0, 1, false, 1},
        {"and the entry is given up on the third step", {0}, false, 3, 0, kGiven, false, 0},
    };
    form.With<Npcs>();
    constexpr int g = 5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Set before the loading steps, because they read it to decide whether the extra standing
        // frame is required.
        form->Npcs->placements[g].animated_idle = row.animatedIdle;
        WriteFile(NpcGraphics::kGraphicsFile, NpcBitmaps(g, row.missing));
        NpcGraphics cache;
        EXPECT_FALSE(cache.RequestGraphic(g));
        for (int i = 0; i < row.steps; ++i) cache.LoadPendingGraphic();
        const NpcWrapper& entry = *cache.FindGraphic(g);
        EXPECT_EQ(entry.loadStage, row.stage);
        EXPECT_EQ(entry.failedAttempts, row.failedAttempts);
        EXPECT_EQ(entry.loaded != 0, row.loaded);
        // The request comes after the steps and must not queue a given-up graphic anew, which the
        // entry count below confirms.
        EXPECT_EQ(cache.RequestGraphic(g), row.loaded);
        EXPECT_EQ(cache.PendingCount(), row.pending);
        EXPECT_EQ(cache.GetGraphicCount(), 1);
        if (row.failedAttempts == kGiven) {
            EXPECT_FALSE(entry.ResourceCreated()) << "a given-up entry frees its sheets";
        }
    }
}

TEST_F(CachesOnFiles, GivenUpNpcsDoNotBlockTheOnesQueuedAfterThem) {
    form.With<Npcs>();
    // Only graphic 3 has bitmaps. The two queued ahead of it lack even their first one, so they
    // fail without sheets and must end up given up instead of holding the front of the queue.
    WriteFile(NpcGraphics::kGraphicsFile, NpcBitmaps(3, {}));
    NpcGraphics cache;
    for (int g : {1, 2, 3}) cache.RequestGraphic(g);
    for (int step = 0; step < 5; ++step) cache.LoadPendingGraphic();
    EXPECT_EQ(cache.FindGraphic(1)->failedAttempts, kGivenUpAttempts);
    EXPECT_EQ(cache.FindGraphic(2)->failedAttempts, kGivenUpAttempts);
    EXPECT_TRUE(cache.RequestGraphic(3));
    EXPECT_EQ(cache.PendingCount(), 0);
}

TEST_F(CachesOnFiles, NpcFramesSitCentredAndBottomAlignedAndMirror) {
    form.With<Npcs>();
    constexpr int g = 4;
    std::map<int, Bitmap> bitmaps = NpcBitmaps(g, {});
    // Black counts as transparent, so the bounds below can come from the one red pixel alone.
    for (auto& [id, b] : bitmaps) b.fill = 0;  // black: nothing visible
    const int b0 = NpcGraphics::FirstBitmap(g);
    bitmaps[b0] = Bitmap{8, 10, 0, 1, 2, kRed};  // one visible pixel
    // The cell takes the size of the largest bitmap. This one is a walk frame, so the sizes are
    // gathered before the walk stage loads.
    bitmaps[b0 + 5] = Bitmap{12, 16, 0};         // sets the cell's size
    WriteFile(NpcGraphics::kGraphicsFile, bitmaps);
    NpcGraphics cache;
    // Loads at once, without a request, but goes no further than the standing frames.
    ASSERT_TRUE(cache.LoadGraphicNow(0, g));
    const NpcResource& sheets = *cache.FindGraphic(g)->resource;
    EXPECT_EQ(sheets.cellWidth, 12);
    EXPECT_EQ(sheets.cellHeight, 16);
    // The 8 by 10 bitmap is shifted by (12/2 - 8/2, 16 - 10) = (2, 6).
    EXPECT_EQ(sheets.GetVisibleBounds(0, true, false), (Rect{3, 8, 4, 9}));
    // Mirroring happens within the 12 pixel cell: column 3 becomes 12 - 1 - 3 = 8, and the row
    // stays the same.
    EXPECT_EQ(sheets.GetVisibleBounds(0, true, true), (Rect{8, 8, 9, 9}));
    EXPECT_EQ(At(sheets.front.Surface(), 3, 8), kRed);
    EXPECT_EQ(At(sheets.mirroredFront.Surface(), 8, 8), kRed);
    EXPECT_EQ(At(sheets.mirroredFront.Surface(), 3, 8), 0u);
    // Frames lie side by side in the sheet, so frame 2 starts at 2 * 12 = 24.
    EXPECT_EQ(sheets.GetFrameRect(2), (Rect{24, 0, 36, 16}));
    EXPECT_EQ(cache.FindGraphic(g)->loadStage, 2) << "the later stages come from the loading steps";
    EXPECT_FALSE(cache.RequestGraphic(g));
}

TEST_F(CachesOnFiles, AnImmediateWallLoadThatFailsStillWaitsAsPending) {
    // Wall g is bitmap g + 100, so walls 2 and 3 are ordinary, 4 is one pixel high, and 9 is
    // absent.
    WriteFile(WallGraphics::kGraphicsFile, {{102, Bitmap{}}, {103, Bitmap{}}, {104, Bitmap{8, 1}}});
    WallGraphics cache;
    cache.LoadGraphicNow(2);
    EXPECT_TRUE(cache.RequestGraphic(2)) << "loaded at once";
    EXPECT_EQ(cache.PendingCount(), 0);
    cache.LoadGraphicNow(2);
    EXPECT_EQ(cache.GetGraphicCount(), 1) << "an existing entry is left alone";

    cache.LoadGraphicNow(9);  // missing from the file
    EXPECT_FALSE(cache.RequestGraphic(9));
    EXPECT_EQ(cache.PendingCount(), 1) << "the failed entry is counted";
    // Queued behind the failed entry, to show that 9 uses up its remaining try and then lets 3
    // through in the same step that gives it up.
    cache.RequestGraphic(3);
    EXPECT_EQ(cache.PendingCount(), 2);
    cache.LoadPendingGraphic();  // the second failure of 9
    cache.LoadPendingGraphic();  // gives 9 up, then loads 3
    EXPECT_TRUE(cache.RequestGraphic(3));
    EXPECT_EQ(cache.FindGraphic(9)->failedAttempts, kGivenUpAttempts);
    EXPECT_EQ(cache.PendingCount(), 0);

    cache.LoadGraphicNow(4);
    EXPECT_FALSE(cache.RequestGraphic(4)) << "a wall one pixel high is not taken at once";
    EXPECT_EQ(cache.PendingCount(), 1);
    cache.LoadPendingGraphic();
    EXPECT_TRUE(cache.RequestGraphic(4)) << "the loading step takes it";
}

TEST_F(CachesOnFiles, TheImmediateInventoryLoad) {
    // Inventory picture n is bitmap 2n + 102, so the file holds 104 for picture 1 and 106 for
    // picture 2.
    WriteFile(ItemGraphics::kGraphicsFile, {{2 * 1 + 102, Bitmap{}}, {2 * 2 + 102, Bitmap{}}});
    ItemGraphics cache;
    cache.RequestSubItemGraphic(1);
    EXPECT_TRUE(cache.LoadSubItemGraphicNow(2)) << "ahead of the waiting picture of 1";
    EXPECT_EQ(cache.InventoryPendingCount(), 1);
    EXPECT_EQ(cache.GetSubItemGraphic(1), nullptr);
    EXPECT_EQ(cache.GetSubItemGraphic(2)->width, 8);

    EXPECT_FALSE(cache.LoadSubItemGraphicNow(7)) << "missing";
    EXPECT_EQ(cache.FindSubItemGraphic(7)->failedAttempts, 1);
    // Three steps are needed: the first loads the waiting picture 1, the second fails on 7 for the
    // second time, and the third gives 7 up.
    for (int step = 0; step < 3; ++step) cache.LoadPendingGraphics();
    ASSERT_EQ(cache.FindSubItemGraphic(7)->failedAttempts, kGivenUpAttempts);
    EXPECT_EQ(cache.InventoryPendingCount(), 0);
    // A direct load does try a given-up entry again, but another failure must leave both its
    // marker and the pending count as they were.
    EXPECT_FALSE(cache.LoadSubItemGraphicNow(7));
    EXPECT_EQ(cache.FindSubItemGraphic(7)->failedAttempts, kGivenUpAttempts) << "stays given up";
    EXPECT_EQ(cache.InventoryPendingCount(), 0);

    // The picture turns up (a patched file): the given-up entry loads, and
    // the count it already left is not lowered again.
    WriteFile(ItemGraphics::kGraphicsFile, {{2 * 7 + 102, Bitmap{}}});
    EXPECT_TRUE(cache.LoadSubItemGraphicNow(7));
    EXPECT_EQ(cache.InventoryPendingCount(), 0);
    // Had the late load lowered the count to -1, this new entry would bring it to 0 instead of 1.
    cache.RequestSubItemGraphic(8);
    EXPECT_EQ(cache.InventoryPendingCount(), 1);
}

TEST_F(CachesOnFiles, WideTilesAndWallsAreCutIntoQuarters) {
    struct Row {
        const char* what;
        int file;
        int width;
        bool animated;
        Rect frame1;
    };
    // Being animated and being cut have separate bounds. A tile of 250 is already animated, but
    // quarters start at 251, where 251 / 4 rounds down to 62 and frame 1 covers 62 to 124. Walls
    // have lower bounds, and 124 gives 31.
    const Row rows[] = {
        {"a tile 250 wide is animated but drawn whole", TileGraphics::kGraphicsFile, 250, true, {0, 0, 250, 32}},
        {"a tile 251 wide gives quarters of 62", TileGraphics::kGraphicsFile, 251, true, {62, 0, 124, 32}},
        {"a tile 249 wide is still", TileGraphics::kGraphicsFile, 249, false, {0, 0, 249, 32}},
        {"a wall 120 wide is animated but drawn whole", WallGraphics::kGraphicsFile, 120, true, {0, 0, 120, 32}},
        {"a wall 124 wide gives quarters of 31", WallGraphics::kGraphicsFile, 124, true, {31, 0, 62, 32}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WriteFile(row.file, {{101, Bitmap{row.width, 32}}});
        // The two caches are unrelated types, so the shared checks are a generic lambda that takes
        // either.
        auto check = [&](auto& cache) {
            cache.RequestGraphic(1);
            cache.LoadPendingGraphic();
            const auto* entry = cache.GetGraphic(1);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->resource->animated != 0, row.animated);
            EXPECT_EQ(entry->resource->GetFrameRect(1), row.frame1);
            EXPECT_TRUE(entry->resource->picture.Surface()->ColorKeySet) << "black is keyed";
        };
        if (row.file == TileGraphics::kGraphicsFile) {
            TileGraphics cache;
            check(cache);
        } else {
            WallGraphics cache;
            check(cache);
        }
    }
}

TEST_F(CachesOnFiles, EffectsLoadTheirMarkedLayersAndSliceFrames) {
    struct Row {
        const char* what;
        int effect;
        std::set<int> layers;  // bitmaps present, 0..2 from 3e + 101
        int width;
        bool loaded;
        int frameWidth;
        Rect frame1;
    };
    // The frame width is the bitmap's width divided by the effect's frame count: 96 / 4 is 24, and
    // 160 / 8 is 20. At 80 wide the reported width is still 20, but the frame rectangle covers the
    // whole picture.
    const Row rows[] = {
        {"96 wide with 4 frames gives frames of 24", 0, {0, 1, 2}, 96, true, 24, {24, 0, 48, 20}},
        {"80 wide is drawn whole whatever its frames", 0, {0, 1, 2}, 80, true, 20, {0, 0, 80, 20}},
        {"8 frames of effect 2, which has layers 2 and 3 only", 2, {1, 2}, 160, true, 20, {20, 0, 40, 20}},
        {"a marked layer missing fails the effect", 0, {0, 2}, 96, false, 0, {}},
        {"an effect with no layer marked fails", 34, {0, 1, 2}, 96, false, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::map<int, Bitmap> bitmaps;
        // Each effect owns three bitmap ids in a row. Effect 2 starts at 107, and its first id is
        // left out on purpose, since it has no such layer.
        for (int k : row.layers) bitmaps[3 * row.effect + 101 + k] = Bitmap{row.width, 20};
        WriteFile(EffectGraphics::kGraphicsFile, bitmaps);
        EffectGraphics cache;
        cache.RequestGraphic(row.effect);
        cache.LoadPendingGraphic();
        const EffectWrapper* entry = cache.GetGraphic(row.effect);
        ASSERT_EQ(entry != nullptr, row.loaded);
        // A failed effect has no entry to read, so the size and frame checks would use a null
        // pointer.
        if (!row.loaded) continue;
        EXPECT_EQ(cache.GetGraphicSize(row.effect), (std::pair<int, int>{row.frameWidth, 20}));
        EXPECT_EQ(entry->resource->GetFrameRect(1), row.frame1);
    }
}

TEST_F(CachesOnFiles, DamagedBitmapsAreMissingPictures) {
    struct Row {
        const char* what;
        Bitmap bitmap;
        bool loads;
    };
    // Each of these differs from a default bitmap in one property, so a failure points at that
    // property.
    Bitmap cut;
    cut.droppedRows = 3;
    Bitmap paletted;
    paletted.bits = 8;
    Bitmap empty;
    empty.width = 0;
    const Row rows[] = {
        {"a whole bitmap loads", Bitmap{}, true},
        {"rows cut off", cut, false},
        {"8 bits a pixel", paletted, false},
        {"no width", empty, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WriteFile(TileGraphics::kGraphicsFile, {{101, row.bitmap}});
        TileGraphics cache;
        cache.RequestGraphic(1);
        // Three steps cover both outcomes: a good bitmap loads on the first, a damaged one fails
        // twice and is given up on the third. The pending count is therefore 0 in every row.
        for (int step = 0; step < 3; ++step) cache.LoadPendingGraphic();
        EXPECT_EQ(cache.RequestGraphic(1), row.loads);
        EXPECT_EQ(cache.PendingCount(), 0);
    }
}

TEST(IconResource, OnlyTheFirstTwoCellsAreToldApart) {
    // Cells are 34 by 32 and lie side by side. Icon 1 takes the second cell, while 2 and 9 fall
    // back to the first instead of reaching past it.
    const std::pair<int, Rect> rows[] = {
        {0, {0, 0, 34, 32}}, {1, {34, 0, 68, 32}}, {2, {0, 0, 34, 32}}, {9, {0, 0, 34, 32}}};
    for (const auto& [icon, rect] : rows) EXPECT_EQ(IconResource::GetIconRect(icon), rect) << icon;
}

TEST_F(CachesOnFiles, AnimatedObjectsKeepInkedFramesOfTheFirstFramesSize) {
    // Animated objects start at 20000 and own twelve bitmap ids each, so 20000 begins at 101 and
    // 20001 at 113. Static object 7 is bitmap 107 in the other file.
    std::map<int, Bitmap> frames;
    frames[101] = Bitmap{10, 12, 0};        // all black: dropped by the ink test
    // The size to match comes from the first frame that passes the ink test, not from 101. So 102,
    // 103 and 105 stay, and 104 with its width of 11 goes.
    frames[102] = Bitmap{10, 12, 0, 3, 3};  // one red dot: the first frame
    frames[103] = Bitmap{10, 12};
    frames[104] = Bitmap{11, 12};  // another size: dropped
    frames[105] = Bitmap{10, 12};
    for (int k = 0; k < 12; ++k) frames[113 + k] = Bitmap{10, 12, 0};  // object 20001: all black
    WriteFile(ObjectGraphics::kAnimatedFile, frames);
    WriteFile(ObjectGraphics::kStaticFile, {{107, Bitmap{6, 6, 0}}});
    ObjectGraphics cache;
    for (int g : {20000, 20001, 7}) cache.RequestGraphic(g);
    // One object is loaded in each step, across both files.
    for (int step = 0; step < 3; ++step) cache.LoadPendingGraphic();
    EXPECT_EQ(cache.GetGraphic(20000)->frames.size(), 3u);
    // An object without frames still has to count as loaded. Otherwise it would be tried again and
    // given up, and this call would answer none.
    EXPECT_TRUE(cache.GetGraphic(20001)->frames.empty()) << "loaded, with nothing to draw";
    EXPECT_EQ(cache.GetGraphic(7)->frames.size(), 1u) << "a static object has no ink test";
    EXPECT_EQ(cache.PendingCount(), 0);
}

}  // namespace
