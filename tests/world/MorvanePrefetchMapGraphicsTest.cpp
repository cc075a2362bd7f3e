// What the prefetch asks for: the graphics of the map's layers, its NPCs and
// its ground items, file by file, and the maps its warps lead to.

#include "world/MorvanePrefetchMapGraphics.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/HeadlessForm.h"
#include "tests/world/WeaponDataFixture.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"

namespace {

using morvane::test::HeadlessForm;

// Each test builds a small world in the fixture's headless form, calls MorvaneCollectPrefetchLists
// and compares the returned ids with lists worked out by hand. The lists are vectors compared
// whole, so order and duplicates count as much as content. The collector takes no arguments and
// reads the form, so the world has to be filled in before the call.
std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int g = first; g <= last; ++g) out.push_back(g);
    return out;
}

class PrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.With<MapController>().With<Npcs>().With<MapItems>();
        // The form only borrows the item table, which belongs to the fixture, so TearDown takes
        // the pointer back.
        form->ItemValues = &data.items;
    }
    void TearDown() override { form->ItemValues = nullptr; }

    // A missing file and a file with nothing to load would both come back empty, so the missing
    // one is reported as a failure here.
    std::vector<int> FileList(const MorvanePrefetchLists& lists, int file) {
        for (const MorvanePrefetchLists::File& f : lists.files)
            if (f.file == file) return f.graphics;
        ADD_FAILURE() << "no list for file " << file;
        return {};
    }

    morvane::test::WeaponData data;  // item 3 has graphic 3, the others 0
    HeadlessForm form;
};

TEST_F(PrefetchTest, EveryFileIsListedInItsOrderEvenWhenNothingIsNeeded) {
    const MorvanePrefetchLists lists = MorvaneCollectPrefetchLists();
    std::vector<int> files;
    for (const MorvanePrefetchLists::File& f : lists.files) {
        files.push_back(f.file);
        EXPECT_TRUE(f.graphics.empty()) << f.file;
    }
    EXPECT_EQ(files, (std::vector<int>{3, 6, 4, 5, 7, 22, 21, 23}));
    EXPECT_TRUE(lists.maps.empty());
}

TEST_F(PrefetchTest, MapLayersGiveEachGraphicOnceOverTheWholeGrid) {
    MapController& map = *form->MapController;
    map.layers[MapController::kGroundLayer].fill(5);
    // Layer values are listed 100 higher: 5 becomes 105 and this 7 becomes 107. Both wall layers
    // feed file 6, where 102 from the second comes ahead of 107.
    map.layers[MapController::kWall1Layer][MapController::CellIndex(249, 249)] = 7;  // outside any map's size
    map.layers[MapController::kWall2Layer][MapController::CellIndex(0, 3)] = 2;
    map.layers[MapController::kShadowLayer][MapController::CellIndex(1, 1)] = 65535;  // no bitmap 65635
    const MorvanePrefetchLists lists = MorvaneCollectPrefetchLists();
    EXPECT_EQ(FileList(lists, 3), (std::vector<int>{105}));
    EXPECT_EQ(FileList(lists, 6), (std::vector<int>{102, 107}));
    EXPECT_TRUE(FileList(lists, 22).empty());
}

TEST_F(PrefetchTest, NpcsAndGroundItemsGiveTheirPictures) {
    // Graphic 2 gives the 40 ids from 40 * 2 + 61 = 141 to 180, once for both guards. Graphic 1636
    // starts at 65501, so 35 ids fit.
    form->Npcs->AddNpc(1, 1, 2, "Guard", 3, 3, 0);
    form->Npcs->AddNpc(2, 1, 2, "Guard", 4, 3, 0);
    form->Npcs->AddNpc(3, 1, 1636, "Last", 5, 3, 0);
    form->MapItems->AddItem(1, MapItems::kGold, 2, 2, 50);
    form->MapItems->AddItem(2, 2, 2, 3, 1);   // a record with graphic 0: nothing
    form->MapItems->AddItem(3, 77, 2, 4, 1);  // no record: nothing
    form->MapItems->AddItem(4, 3, 2, 5, 1);
    const MorvanePrefetchLists lists = MorvaneCollectPrefetchLists();
    std::vector<int> npcs = Range(141, 180);
    const std::vector<int> last = Range(40 * 1636 + 61, 65535);  // the rest would pass the 16-bit ids
    npcs.insert(npcs.end(), last.begin(), last.end());
    EXPECT_EQ(FileList(lists, 21), npcs);
    std::vector<int> items = {105, 106};
    const std::vector<int> gold = Range(369, 378);
    items.insert(items.end(), gold.begin(), gold.end());
    EXPECT_EQ(FileList(lists, 23), items);
}

TEST_F(PrefetchTest, WarpTargetsAreListedOnceWithoutTheCurrentMap) {
    MapController& map = *form->MapController;
    map.mapId = 3;
    // The third argument is the target map: 7 comes twice, 3 is the current map and 0 gives no
    // entry. 70000 shows that map ids are not cut to 16 bits.
    map.warps.emplace_back(1, 1, 7, 0, 0, 0);
    map.warps.emplace_back(2, 1, 7, 0, 0, 0);
    map.warps.emplace_back(3, 1, 3, 0, 0, 0);
    map.warps.emplace_back(4, 1, 0, 0, 0, 0);
    map.warps.emplace_back(5, 1, 70000, 0, 0, 0);
    EXPECT_EQ(MorvaneCollectPrefetchLists().maps, (std::vector<int>{7, 70000}));
    MorvanePrefetchMapGraphics();  // the hooks take the lists and do nothing
}

}  // namespace
