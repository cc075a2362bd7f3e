// The ground items: the list's order and look-ups, the drops protected for
// their owner, the expiry of items out of view and the hover label.

#include "world/MapItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/pub/ItemValues.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PubFileWriter.h"
#include "tests/support/TempFolder.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::PubFileWriter;

std::vector<int> Uids(const MapItems& items) {
    std::vector<int> uids;
    for (const MapItems::MapItem& item : items.ground) uids.push_back(item.uid);
    return uids;
}

TEST(MapItems, ListKeepsFirstOfAUidSortsByRowThenColumnAndAnswersTheTopItemOfACell) {
    MapItems items;
    items.AddItem(1, 5, 4, 2, 1);
    items.AddItem(2, 6, 3, 2, 1);
    items.AddItem(3, 7, 1, 1, 1);
    items.AddItem(4, 8, 4, 2, 9);  // same cell as uid 1: drawn after it
    items.AddItem(1, 9, 0, 0, 1);  // a uid already on the ground
    // The protected variant must turn away a known uid as well, and must do so before it records
    // the owner: uid 2 stays at (3, 2) and the protected list checked below stays empty.
    items.AddProtectedItem(2, 9, 0, 0, 1, 77, 5);
    items.SortByPosition();
    // Rows come first: uid 3 lies in row 1, the others in row 2. There column 3 puts uid 2 ahead
    // of uids 1 and 4 at column 4, and those two keep the order in which they were added, so the
    // later one ends up on top.
    EXPECT_EQ(Uids(items), (std::vector<int>{3, 2, 1, 4}));
    EXPECT_TRUE(items.protectedDrops.empty());
    EXPECT_EQ(items.FindItemAt(4, 2), 4);
    EXPECT_EQ(items.FindItemAt(0, 0), -1);
    EXPECT_TRUE(items.HasItemAt(3, 2));
    EXPECT_FALSE(items.HasItemAt(2, 3));
    EXPECT_EQ(items.GetItemId(4), 8);
    EXPECT_EQ(items.GetItemId(99), -1);
}

TEST(MapItems, RemovingAnItemKeepsTheOrderAndAsksForARedraw) {
    HeadlessForm form;
    MapItems items;
    for (int uid = 1; uid <= 3; ++uid) items.AddItem(uid, 2, uid, 0, 1);
    form->viewportRedraw = 0;
    items.RemoveItem(7);
    EXPECT_EQ(form->viewportRedraw, 0) << "nothing removed, nothing to redraw";
    items.RemoveItem(2);
    EXPECT_EQ(Uids(items), (std::vector<int>{1, 3}));
    EXPECT_EQ(form->viewportRedraw, 1);
}

TEST(MapItems, AProtectedDropAnswersForItsOwnerUntilItsProtectionRunsOut) {
    HeadlessForm form;
    MapItems items;
    // The last two arguments are the owner, 42, and the number of checks the protection lasts, 2.
    // The first call of RemoveDistantItems takes the timer to 1, the second to 0, and from then on
    // both look-ups answer -1.
    items.AddProtectedItem(10, 2, 5, 5, 1, 42, 2);
    EXPECT_EQ(items.GetProtectionOwnerAt(5, 5), 42);
    EXPECT_EQ(items.GetProtectionOwner(10), 42);
    items.ClearKeepingProtection();  // a refresh of the ground list
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_EQ(items.GetProtectionOwnerAt(5, 5), 42) << "the protected list still knows it";
    EXPECT_EQ(items.GetProtectionOwner(10), 42);
    items.RemoveDistantItems(5, 5);
    EXPECT_EQ(items.GetProtectionOwnerAt(5, 5), 42);
    items.RemoveDistantItems(5, 5);  // the last check of its protection
    EXPECT_EQ(items.GetProtectionOwnerAt(5, 5), -1);
    EXPECT_EQ(items.GetProtectionOwner(10), -1);
    // An expired entry is not erased at once. It stays in the list with no owner to report, and
    // the next check, finding no protection left, empties the list.
    ASSERT_EQ(items.protectedDrops.size(), 1u);
    items.RemoveDistantItems(5, 5);
    EXPECT_TRUE(items.protectedDrops.empty()) << "nothing protected is left: the list goes";

    items.AddItem(11, 2, 6, 6, 1);
    EXPECT_EQ(items.GetProtectionOwnerAt(6, 6), -1) << "an item dropped without protection";
    items.AddProtectedItem(12, 2, 7, 7, 1, 5, 1);
    items.ClearAll();
    EXPECT_EQ(items.GetProtectionOwnerAt(7, 7), -1) << "clearing a full ground empties both lists";
}

TEST(MapItems, AnItemOutOfViewGoesOnTheFifthCheckInARowButWaitsOutAWarp) {
    HeadlessForm form;
    form.With<MapController>();
    MapItems items;
    items.AddItem(1, 2, 13, 0, 1);  // 13 steps from (0, 0)
    items.AddItem(2, 2, 12, 0, 1);  // 12: in view
    for (int check = 1; check <= 4; ++check) {
        items.RemoveDistantItems(0, 0);
        ASSERT_EQ(items.GetCount(), 2) << "check " << check;
    }
    EXPECT_TRUE(items.GetItem(0).outOfView);
    EXPECT_FALSE(items.GetItem(1).outOfView);
    form->MapController->warpInProgress = 1;
    // Three more checks would carry uid 1 past its fifth if they counted. They must leave the
    // countdown where it was, so that the next check after the warp is the fifth and removes it.
    for (int check = 0; check < 3; ++check) items.RemoveDistantItems(0, 0);
    EXPECT_EQ(items.GetCount(), 2) << "the countdown pauses during a warp";
    form->MapController->warpInProgress = 0;
    items.RemoveDistantItems(0, 0);
    EXPECT_EQ(Uids(items), (std::vector<int>{2}));

    // Back in view before its time: it stays, and starts afresh when it
    // leaves again.
    items.AddItem(3, 2, 0, 20, 1);
    // Seen from (0, 0) uid 3 is 20 steps away and gets marked; from (0, 15) it is 5 steps away and
    // the mark must go. It sits at index 1 because uid 2 is still on the ground before it.
    items.RemoveDistantItems(0, 0);
    items.RemoveDistantItems(0, 15);
    EXPECT_FALSE(items.GetItem(1).outOfView);
}

TEST(MapItems, EachItemCountsDownOnceACheckWhenOthersLeave) {
    HeadlessForm form;
    MapItems items;
    for (int uid = 1; uid <= 3; ++uid) items.AddItem(uid, 2, 30 + uid, 0, 1);
    // The fields are set by hand to put two items at different points of their countdown. A pass
    // that started over after erasing uid 2 would count uid 1 twice, taking its countdown from 2
    // to 0 and its protection from 5 to 3.
    items.ground[0].outOfView = items.ground[1].outOfView = true;
    items.ground[0].outOfViewCountdown = 2;
    items.ground[1].outOfViewCountdown = 1;
    items.ground[0].protectionTimer = 5;
    items.RemoveDistantItems(0, 0);
    // uid 2 goes; uid 1, before it, counted once and stays for its last
    // check, and uid 3 after it is only marked.
    ASSERT_EQ(Uids(items), (std::vector<int>{1, 3}));
    EXPECT_EQ(items.GetItem(0).outOfViewCountdown, 1);
    EXPECT_EQ(items.GetItem(0).protectionTimer, 4);
    // The check that marks an item leaves it four more, which is why the fifth one in a row
    // removes it.
    EXPECT_EQ(items.GetItem(1).outOfViewCountdown, 4);
    items.RemoveDistantItems(0, 0);
    EXPECT_EQ(Uids(items), (std::vector<int>{3}));
}

// Label texts need item names, so the fixture writes a small item file into a temporary folder and
// loads it before each test. The records take their ids from their order, starting at 1: Gold is
// 1, Arrow 2 and Ring 3.
class MapItemsLabel : public ::testing::Test {
protected:
    void SetUp() override {
        const PubFileWriter writer = PubFileWriter::Items();
        writer.WritePart(folder.Path() + "/dat", 1,
                         writer.Part(1, 1, 3,
                                     {writer.Record({"Gold"}), writer.Record({"Arrow"}, {{ItemValue::kSpecial, 3}}),
                                      writer.Record({"Ring"})}));
        items.Load(nullptr);
    }

    // The folder has to be declared before the item values, whose initializer asks for its path;
    // members are built in order of declaration.
    morvane::test::TempFolder folder;
    ItemValues items{(folder.Path() + "/").c_str(), 0};
};

TEST_F(MapItemsLabel, TextPutsTheAmountFirstForGoldAndLastForTheRest) {
    ASSERT_TRUE(items.IsLoaded());
    struct Row {
        const char* name;
        int itemId, amount;
        const char* text;
    };
    const Row rows[] = {
        {"one_gold", 1, 1, "1 Gold"},
        {"no_gold_still_reads_one", 1, 0, "1 Gold"},
        {"a_heap_of_gold", 1, 2500, "2500 Gold"},
        {"one_arrow", 2, 1, "Arrow"},
        {"three_arrows", 2, 3, "Arrow x3"},
        {"unknown_id_has_no_label", 9, 3, ""},
        {"id_zero_has_no_label", 0, 1, ""},
    };
    for (const Row& row : rows) EXPECT_EQ(MapItems::LabelText(&items, row.itemId, row.amount), row.text) << row.name;
}

TEST(MapItems, TheTopItemOnTheCursorCellHoldsTheLabelUnlessACharacterHasIt) {
    HeadlessForm form;
    form.With<MapController>().With<Players>().With<Npcs>();
    MapItems items;
    items.AddItem(1, 2, 3, 3, 1);
    items.AddItem(2, 2, 3, 3, 1);
    items.AddItem(3, 2, 4, 4, 1);
    form->MapController->cursorX = 3;
    form->MapController->cursorY = 3;
    form->viewportRedraw = 0;
    items.UpdateHoverLabel();
    EXPECT_TRUE(items.itemHovered);
    EXPECT_FALSE(items.GetItem(0).hoverLabelShown);
    EXPECT_TRUE(items.GetItem(1).hoverLabelShown);
    EXPECT_EQ(form->viewportRedraw, 1);

    form->viewportRedraw = 0;
    items.UpdateHoverLabel();
    EXPECT_EQ(form->viewportRedraw, 0) << "the same label stays as it is";

    form->MapController->cursorX = 4;
    form->MapController->cursorY = 4;
    items.UpdateHoverLabel();
    EXPECT_FALSE(items.GetItem(1).hoverLabelShown);
    EXPECT_TRUE(items.GetItem(2).hoverLabelShown);

    form->Players->playerHovered = true;
    items.UpdateHoverLabel();
    EXPECT_FALSE(items.itemHovered);
    EXPECT_FALSE(items.GetItem(2).hoverLabelShown);
    // The player flag goes off before the NPC flag comes on, so each is shown to block the label
    // by itself.
    form->Players->playerHovered = false;
    form->Npcs->npcHovered = true;
    items.UpdateHoverLabel();
    EXPECT_FALSE(items.itemHovered);

    form->Npcs->npcHovered = false;
    form->MapController->cursorX = 9;
    items.UpdateHoverLabel();
    EXPECT_FALSE(items.itemHovered) << "nothing on the cursor cell";
}

}  // namespace
