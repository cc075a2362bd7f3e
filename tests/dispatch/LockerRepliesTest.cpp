// The chest and locker packets: the windows' contents, the answers to moving
// items in and out with the gold and weight they carry, and the notices.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "dispatch/PacketProcessor.h"
#include "tests/support/ShopForm.h"
#include "windows/BankController.h"
#include "windows/ChestController.h"
#include "windows/LockerController.h"

namespace {

using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;
using morvane::test::ShopForm;

// Sends chest packets (family 33) and locker packets (family 37) through the client's dispatcher
// and reads the results from the two window controllers. Items come back as pairs of id and
// amount, so a test can compare a window's whole contents, order included, in one step. The move
// tests open a window with action 13 first, since a reply to a move belongs to a window already
// showing.
struct Replies : ShopForm {
    void Send(int family, int action, const std::string& payload) {
        // The dispatcher takes the action before the family, the reverse of this helper's own
        // order. Swapping them here would misroute the packets these tests send.
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
    // Five bytes: a two-byte id and a three-byte amount. The lengths in the rows below count in
    // these units.
    static std::string Record(int id, int amount) { return N2(id) + N3(amount); }
    ChestController& Chest() { return *Flow().chest; }
    LockerController& Locker() { return *Flow().locker; }
    std::vector<std::pair<int, int>> ChestItems() {
        std::vector<std::pair<int, int>> out;
        for (const InventoryItem& it : Chest().items) out.emplace_back(it.itemId, it.amount);
        return out;
    }
    std::vector<std::pair<int, int>> LockerItems() {
        std::vector<std::pair<int, int>> out;
        for (const LockerItem& it : Locker().items) out.emplace_back(it.itemId, it.amount);
        return out;
    }
};

using Items = std::vector<std::pair<int, int>>;

// An opening reply starts with two bytes for the cell, and the records follow. With fewer than
// those two bytes the window stays shut and its list empty.
TEST(LockerReplies, OpeningReadsOnlyWholeRecords) {
    struct Row {
        const char* name;
        int family;
        std::string payload;
        bool wantOpen;
        Items wantItems;
    };
    const std::string rec = Replies::Record(ShopForm::kPotion, 12);
    // The stray-bytes row is 2 + 5 + 2 bytes long: after the cell and one record, two bytes
    // remain, too few for another record, and are dropped.
    const Row rows[] = {
        {"a chest with its cell only", 33, N1(4) + N1(5), true, {}},
        {"a chest with one record and two stray bytes", 33, N1(4) + N1(5) + rec + "\x01\x01", true, {{3, 12}}},
        {"a chest reply too short", 33, N1(4), false, {}},
        {"a locker with two records", 37, N1(4) + N1(5) + rec + Replies::Record(2, 1), true, {{3, 12}, {2, 1}}},
        {"a locker reply too short", 37, "", false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Replies s;
        s.Send(r.family, 13, r.payload);
        if (r.family == 33) {
            EXPECT_EQ(s.Chest().open != 0, r.wantOpen);
            EXPECT_EQ(s.ChestItems(), r.wantItems);
            if (r.wantOpen) {
                // The chest announces its opening in the status line, while the locker shows its
                // owner in the window title.
                EXPECT_TRUE(s.StatusHas(111, " " + s.Text(116)));
            }
        } else {
            EXPECT_EQ(s.Locker().open != 0, r.wantOpen);
            EXPECT_EQ(s.LockerItems(), r.wantItems);
            if (r.wantOpen) {
                EXPECT_EQ(s.Locker().title.str(), "Own's " + s.Text(146));
            }
        }
        if (r.wantOpen) {
            // The first byte of the cell is x, so the 4 must land in cellX. The second byte is not
            // checked here.
            EXPECT_EQ(r.family == 33 ? s.Chest().cellX : s.Locker().cellX, 4);
        }
    }
}

TEST(LockerReplies, MoveAnswersSetTheGoldTheInventoryAndTheWeight) {
    struct Row {
        const char* name;
        int family, action;
        std::string payload;
        // Gold is kept in two places, as item 1 in the inventory and as a figure in the status. A
        // reply has to update both, or the windows would disagree.
        int wantHeldGold, wantStatusGold;
        int wantWeight;
    };
    // A put carries the amount still held in four bytes and replaces the old figure, while a take
    // carries the amount moved in three bytes and adds it: 500 + 30 gives 530. The weight follows
    // in both. A whole take head is 2 + 3 + 1 + 1 = 7 bytes, so the six-byte row is ignored and
    // the starting 500 and 20 remain.
    const Row rows[] = {
        {"a chest put leaves 500 gold held", 33, 3, N2(1) + N4(500) + N1(30) + N1(90), 500, 500, 30},
        {"a chest take adds 30 to 500", 33, 27, N2(1) + N3(30) + N1(31) + N1(90), 530, 530, 31},
        {"a locker put of potions leaves the gold", 37, 3, N2(3) + N4(2) + N1(25) + N1(90), 500, 500, 25},
        // Mended: a held figure past the largest int read negative.
        {"a held figure past 32 bits is held to the largest", 33, 3, N2(1) + std::string(4, '\xFC') + N1(1) + N1(2),
         INT_MAX, INT_MAX, 1},
        {"a head one byte short changes nothing", 37, 27, N2(1) + N3(30) + N1(31), 500, 500, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Replies s;
        // Opens the window with a cell and no records, so the move reply meets an open but empty
        // chest or locker.
        s.Send(r.family, 13, N1(1) + N1(1));
        s.Send(r.family, r.action, r.payload);
        EXPECT_EQ(s.Panels().inventory->GetItemAmount(1), r.wantHeldGold);
        EXPECT_EQ(s.Panels().status->gold, r.wantStatusGold);
        EXPECT_EQ(s.Panels().status->weight, r.wantWeight);
    }
}

TEST(LockerReplies, ContentsAreRefilledAndTheLockerKeepsWhatItShowed) {
    Replies s;
    s.Send(33, 13, N1(1) + N1(1) + Replies::Record(2, 1));
    // The message replaces the list instead of adding to it: the earlier item 2 is gone
    // afterwards.
    s.Send(33, 5, Replies::Record(3, 4) + Replies::Record(4, 1));
    EXPECT_EQ(s.ChestItems(), (Items{{3, 4}, {4, 1}}));
    s.Send(33, 5, "\x01");
    EXPECT_TRUE(s.ChestItems().empty()) << "a one-byte message empties the list";
    s.Chest().Close();
    s.Send(33, 5, Replies::Record(3, 4));
    EXPECT_TRUE(s.ChestItems().empty()) << "a closed chest is not filled";

    s.Send(37, 13, N1(1) + N1(1) + Replies::Record(2, 5) + Replies::Record(3, 7) + Replies::Record(4, 1));
    // The new contents start after the eight-byte head of id, held amount and two weight bytes.
    // Item 2 is missing from them and leaves the list, while items 3 and 4 take their new amounts.
    s.Send(37, 3, N2(4) + N4(0) + N1(20) + N1(100) + Replies::Record(3, 9) + Replies::Record(4, 2));
    EXPECT_EQ(s.LockerItems(), (Items{{3, 9}, {4, 2}})) << "the sword is gone";
    EXPECT_EQ(s.Locker().items[0].countdown, 3);
    // Mended: a kept amount past the largest int read negative.
    s.Send(37, 27, N2(2) + N3(1) + N1(21) + N1(100) + N2(3) + std::string(3, '\x00'));
    ASSERT_EQ(s.Locker().items.size(), 1u);
    EXPECT_GE(s.Locker().items[0].amount, 0);
}

// Mended: the tooltip went on describing the stack taken out, and a move
// within the same cell, still "hovered", never looked at what lies there now.
TEST(LockerReplies, ATakeForgetsTheHoveredStack) {
    Replies s;
    s.Send(37, 13, N1(1) + N1(1) + Replies::Record(ShopForm::kPotion, 12) + Replies::Record(ShopForm::kRing, 2));
    LockerController& locker = s.Locker();
    // Measured from the window's own corner, so the point stays in the first cell wherever the
    // window is placed.
    const int x = locker.left + 40, y = locker.top + 65;  // the first cell
    locker.MouseMove(x, y);
    ASSERT_EQ(locker.hoveredIndex, 0);
    ASSERT_EQ(locker.tooltip.shownId, ShopForm::kPotion);

    // Takes the full stack of 12, leaving the ring as the one record. It moves from the second
    // cell to the first, under a pointer that has not moved.
    s.Send(37, 27, N2(ShopForm::kPotion) + N3(12) + N1(21) + N1(100) + Replies::Record(ShopForm::kRing, 2));
    EXPECT_EQ(locker.hoveredIndex, -1);
    EXPECT_FALSE(locker.tooltip.IsVisible());

    // The same point as before. It is looked up again because the take reset the hovered index to
    // -1; with 0 still stored, the move would count as staying in the cell.
    locker.MouseMove(x, y);
    EXPECT_TRUE(locker.tooltip.IsVisible());
    EXPECT_EQ(locker.tooltip.shownId, ShopForm::kRing) << "the stack that moved up into the cell";
}

TEST(LockerReplies, LimitsNoticesAndTheUpgrade) {
    Replies s;
    s.Send(37, 220, N3(300));
    EXPECT_EQ(s.Locker().stackLimit, 300);
    // Both payloads carry 50, in two and in four bytes, so a handler that accepted either length
    // would replace the 300.
    s.Send(37, 220, N2(50));
    s.Send(37, 220, N4(50));
    EXPECT_EQ(s.Locker().stackLimit, 300) << "only a 3-byte limit counts";

    s.Send(37, 16, N1(3));
    EXPECT_EQ(s.Game().messageText.str(), "40body 59") << "no 25 in the body: the number goes in front";
    // The same text goes to the status line as well as to the message box.
    EXPECT_NE(s.Status().find("40body 59"), std::string::npos);

    // Four bytes of remaining gold, then the new upgrade level. The gold is set in the inventory
    // and the status alike.
    s.Send(37, 11, N4(4000) + N1(2));
    EXPECT_EQ(s.Flow().bank->upgradeLevel, 2);
    EXPECT_EQ(s.Panels().inventory->GetItemAmount(1), 4000);
    EXPECT_EQ(s.Panels().status->gold, 4000);
    EXPECT_TRUE(s.StatusHas(434));

    // This notice needs no payload: the family and action alone select both the status line and
    // the box.
    s.Send(33, 14, "");
    EXPECT_TRUE(s.StatusHas(112));
    EXPECT_EQ(s.Game().messageTitle.str(), "title 45");
}

}  // namespace
