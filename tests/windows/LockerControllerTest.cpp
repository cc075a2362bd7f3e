// The locker window: deposits held to the stack room, takes by a right press,
// the list kept by the server's answers, and the router's buttons and wheel.

#include "windows/LockerController.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "tests/support/ShopForm.h"

namespace {

using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::ShopForm;

// The two coordinates differ, so a payload that swapped them would not match.
constexpr int kCellX = 12, kCellY = 9;

struct LockerForm : ShopForm {
    LockerForm() { Locker().Open("Own's locker", 0, kCellX, kCellY); }
    LockerController& Locker() { return *Flow().locker; }
    // The pointer is moved before the button goes down and the button is released again, so each
    // call is one whole click. Button 0 is the left one and 1 the right.
    void PressAt(int x, int y, int button) {
        Mouse().SetPosition(x, y);
        Mouse().HandleMouseDown(x, y, button);
        Mouse().HandleMouseUp();
    }
    // A press in the middle of the cell of column c and visible row r.
    void PressCell(int c, int r, int button) {
        // Cells are 57 pixels wide and 37 high: column 1 of row 0 is pressed at left + 97, top +
        // 65.
        PressAt(Locker().left + 40 + 57 * c, Locker().top + 65 + 37 * r, button);
    }
    // A deposit request is seven bytes: one for each coordinate of the locker's cell, two for the
    // item and three for the amount.
    std::string Put(int item, int amount) { return N1(kCellX) + N1(kCellY) + N2(item) + N3(amount); }
};

// The room is the capacity less what is stored, never below 0. Several pieces open the amount box,
// a single one is sent at once, and no room gives a message instead.
TEST(LockerController, ADropIsHeldToTheRoomItsStackHasLeft) {
    struct Row {
        const char* name;
        int stored;  // potions already kept, 0 for none
        int limit;
        int item, held;
        int wantBoxMaximum;    // the amount box, 0 for none
        std::string wantSent;  // the request's payload, "" for none
        std::string wantText;  // the message box, "" for none
    };
    const std::string full = "This locker stack can hold 200 of this item. 0 can still be deposited.";
    // The box offers the smaller of room and held: with 150 of 200 stored, 80 held gives 50 and 20
    // held gives 20. At 250 of 200 the difference is -50, yet the text says 0. Gold is refused
    // though all 200 would be free. The word "put" just marks that a frame is expected; the bytes
    // are built below from the row.
    const Row rows[] = {
        {"part of a stack asks how many fit", 150, 200, ShopForm::kPotion, 80, 50, "", ""},
        {"fewer than the room ask for all", 150, 200, ShopForm::kPotion, 20, 20, "", ""},
        {"one piece goes at once", 150, 200, ShopForm::kPotion, 1, 0, "put", ""},
        {"a full stack is refused with its room", 200, 200, ShopForm::kPotion, 5, 0, "", full},
        {"a stack past the capacity has no room", 250, 200, ShopForm::kPotion, 5, 0, "", full},
        {"an absent item under a negative capacity has no room", 0, -1, ShopForm::kPotion, 5, 0, "",
         "This locker stack can hold -1 of this item. 0 can still be deposited."},
        {"gold is never kept", 0, 200, ShopForm::kGold, 500, 0, "", "body 60"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LockerForm s;
        s.Locker().stackLimit = r.limit;
        // With nothing stored no stack is added at all, so those rows test an item missing from
        // the list, not a stack of zero.
        if (r.stored > 0) s.Locker().AddItem(ShopForm::kPotion, r.stored);
        s.Locker().StartDeposit(r.item, r.held);
        EXPECT_EQ(s.Game().amountBoxOpen != 0, r.wantBoxMaximum > 0);
        if (r.wantBoxMaximum > 0) {
            EXPECT_EQ(s.Game().amountMaximum, r.wantBoxMaximum);
            EXPECT_EQ(s.Game().amountAction, LockerController::kDepositAmountAction);
        }
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), r.wantSent.empty() ? 0u : 1u);
        if (!r.wantSent.empty()) {
            EXPECT_EQ(sent[0].family, 37);
            EXPECT_EQ(sent[0].action, 7);
            EXPECT_EQ(sent[0].payload, s.Put(r.item, r.held));
        }
        EXPECT_EQ(s.Game().messageBoxOpen != 0, !r.wantText.empty());
        if (!r.wantText.empty()) {
            EXPECT_EQ(s.Game().messageText.str(), r.wantText);
            EXPECT_EQ(s.form->Edits->inputEnabled, 0) << "the box keeps the keys";
        }
    }
}

// 51 is within the 80 held, so it is the locker's room that turns it down, not the player's
// supply. For "30" the frame must carry the typed number, not the amount held.
TEST(LockerController, TheAmountBoxSendsWhatWasTypedWithinTheRoom) {
    struct Row {
        const char* typed;
        bool wantSent;
    };
    for (const Row& r : {Row{"30", true}, Row{"51", false}}) {
        SCOPED_TRACE(r.typed);
        LockerForm s;
        s.Locker().AddItem(ShopForm::kPotion, 150);
        s.Locker().StartDeposit(ShopForm::kPotion, 80);
        s.Sent();
        s.PressAmountOk(r.typed);
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), r.wantSent ? 1u : 0u);
        if (r.wantSent) {
            EXPECT_EQ(sent[0].payload, s.Put(ShopForm::kPotion, 30));
        }
    }
}

TEST(LockerController, ARightPressTakesTheStackUnderItAndALeftOneOnlyDrags) {
    struct Row {
        const char* name;
        int column, row, button;
        int weight;     // carried before the press, of 100
        int wantTaken;  // the item asked for, 0 for none
        bool wantRefusal;
    };
    // Four stacks fill a row, so column 0 of row 1 is index 4, the ring, and column 2 of row 1 is
    // index 6, past the five stacks. The weight check counts one sword, not the stack of three: 90
    // + 10 reaches 100 and passes, 91 + 10 does not.
    const Row rows[] = {
        {"a right press on the second stack", 1, 0, 1, 20, ShopForm::kSword, false},
        {"a right press on the fifth, second row", 0, 1, 1, 20, ShopForm::kRing, false},
        {"a left press takes nothing", 1, 0, 0, 20, 0, false},
        {"a right press past the stacks", 2, 1, 1, 20, 0, false},
        {"a sword of 10 would pass the maximum", 1, 0, 1, 91, 0, true},
        {"a sword of 10 just fits", 1, 0, 1, 90, ShopForm::kSword, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LockerForm s;
        // AddItem appends without merging equal ids. The three potions take three cells, which is
        // what puts the ring in the fifth.
        for (int id : {ShopForm::kPotion, ShopForm::kSword, ShopForm::kPotion, ShopForm::kPotion, ShopForm::kRing})
            s.Locker().AddItem(id, 3);
        s.Panels().status->weight = r.weight;
        s.PressCell(r.column, r.row, r.button);
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), r.wantTaken != 0 ? 1u : 0u);
        if (r.wantTaken != 0) {
            EXPECT_EQ(sent[0].family, 37);
            EXPECT_EQ(sent[0].action, 9);
            // A take names the cell and the item but no amount, so it is four bytes long.
            EXPECT_EQ(sent[0].payload, N1(kCellX) + N1(kCellY) + N2(r.wantTaken));
        }
        EXPECT_EQ(s.Game().messageBoxOpen != 0, r.wantRefusal);
        if (r.wantRefusal) {
            EXPECT_TRUE(s.StatusHas(86));
        }
    }
}

TEST(LockerController, AmountsShowFromTwoPiecesAndCapAt999) {
    struct Row {
        int amount;
        const char* wantText;
        int wantShift;  // with a "+" 5 pixels wide
    };
    // One digit is moved 2 pixels, two or three digits stay, and beyond 999 the text moves back by
    // the width given for the plus sign, here 5. INT_MAX shows that the cap holds at the largest
    // amount.
    const Row rows[] = {{0, "", 0},    {1, "", 0},      {2, "2", 2},        {9, "9", 2},
                        {10, "10", 0}, {999, "999", 0}, {1000, "999+", -5}, {INT_MAX, "999+", -5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.amount);
        const LockerController::AmountLabel label = LockerController::LabelAmount(r.amount, 5);
        EXPECT_EQ(label.text.str(), r.wantText);
        EXPECT_EQ(label.shift, r.wantShift);
    }
}

TEST(LockerController, AnswersKeepTheListAndItsScroll) {
    LockerForm s;
    LockerController& locker = s.Locker();
    // Thirty stacks at four a row make eight rows, of which five show, so the top row can reach 3
    // and no further.
    for (int k = 0; k < 30; ++k) locker.AddItem(100 + k, 5);  // eight rows
    for (int k = 0; k < 3; ++k) locker.ScrollDown();
    EXPECT_EQ(locker.GetTopRow(), 3);
    EXPECT_EQ(locker.GetScrollThumbOffset(), 152) << "3 of 3 hidden rows";
    locker.ScrollDown();
    EXPECT_EQ(locker.GetTopRow(), 3) << "the last rows are shown";

    // Taking out until five rows are left while scrolled down.
    locker.ClearList();
    for (int k = 0; k < 20; ++k) locker.AddItem(100 + k, 5);
    // Twenty stacks fill exactly five rows, so nothing is hidden, and the top row and the thumb
    // both have to be back at 0.
    locker.UpdateScrollThumb();
    EXPECT_EQ(locker.GetTopRow(), 0);
    EXPECT_EQ(locker.GetScrollThumbOffset(), 0);

    // A deposit answer: one item changed, one gone, the deposited one last.
    for (int k = 20; k < 30; ++k) locker.AddItem(100 + k, 5);
    // The order matters: clear the flags, update each stack the answer names, then remove those
    // not named. Removing before the updates would take out stacks that the answer still holds.
    locker.ClearSeenFlags();
    // Starting at 1 leaves item 100 unnamed, and item 107 alone gets a new amount, 9 instead of 5.
    for (int k = 1; k < 30; ++k) locker.UpdateItem(100 + k, k == 7 ? 9 : 5);
    // Item 200 is not in the list yet, so the update appends it. One stack gone and one added
    // keeps the count at 30.
    locker.UpdateItem(200, 1);
    locker.RemoveUnseenItems();
    // The new stack has index 29, in row 7. With five rows showing, the top row must be 3 for it
    // to be seen.
    locker.ScrollToItem(200);
    ASSERT_EQ(locker.items.size(), 30u);
    EXPECT_EQ(locker.items[0].itemId, 101) << "the unseen first stack went";
    // With item 100 gone the others move up one place, so index 6 is item 107.
    EXPECT_EQ(locker.items[6].countdown, 3) << "the changed amount is highlighted";
    EXPECT_EQ(locker.items[5].countdown, 0);
    EXPECT_EQ(locker.GetTopRow(), 3) << "the deposited item's row shows";
    // Each tick takes one off the countdown of 3. Once it has run out, the list's own mark for
    // changes is cleared as well.
    for (int step = 0; step < 3; ++step) locker.Tick();
    EXPECT_EQ(locker.items[6].countdown, 0);
    EXPECT_EQ(locker.anyItemChanged, 0);
}

TEST(LockerController, AnArrowsRowStepHidesTheTooltipAndAThumbPressKeepsIt) {
    LockerForm s;
    LockerController& locker = s.Locker();
    for (int k = 0; k < 30; ++k) locker.AddItem(ShopForm::kPotion, 5);
    // Both halves of the test start from a tooltip shown over the first cell. A failed ASSERT in
    // here leaves the lambda, not the test.
    const auto hoverFirst = [&] {
        locker.MouseMove(locker.left + 40, locker.top + 65);
        ASSERT_TRUE(locker.tooltip.IsVisible());
    };
    hoverFirst();
    locker.MouseDown(locker.left + 260, locker.top + 65, 0);  // on the thumb
    locker.MouseUp();
    EXPECT_TRUE(locker.tooltip.IsVisible());
    // Forgetting the hovered cell makes the next move over the same cell count as a new hover.
    locker.hoveredIndex = -1;
    hoverFirst();
    locker.MouseDown(locker.left + 260, locker.top + 235, 0);  // the down arrow
    locker.MouseUp();
    EXPECT_EQ(locker.GetTopRow(), 1);
    EXPECT_FALSE(locker.tooltip.IsVisible());
}

TEST(LockerController, TheRouterClosesScrollsAndHandsInventoryPressesOver) {
    LockerForm s;
    LockerController& locker = s.Locker();
    for (int k = 0; k < 30; ++k) locker.AddItem(100 + k, 5);
    s.Mouse().HandleWheel(Mouser::kWheelDown);
    EXPECT_EQ(locker.GetTopRow(), 1) << "the wheel scrolls the open locker";

    // The inventory's right press offers one piece of the stack under it.
    s.Panels().inventory->AddItemQuietly(ShopForm::kPotion, 4);
    const InventoryItem* potion = nullptr;
    // The inventory chooses where the stack goes, so its column and row are looked up instead of
    // assumed.
    for (const InventoryItem& it : s.Panels().inventory->items)
        if (it.itemId == ShopForm::kPotion) potion = &it;
    ASSERT_NE(potion, nullptr);
    s.Sent();
    // Inventory cells are 26 pixels square, counted from 114, 339; the extra 5 puts the press
    // inside the cell.
    s.Panels().inventory->MouseDown(114 + 26 * potion->column + 5, 339 + 26 * potion->row + 5, 1);
    const std::vector<Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Four potions are held but the right press offers one, so it is sent without an amount box.
    EXPECT_EQ(sent[0].payload, s.Put(ShopForm::kPotion, 1));

    s.PressAt(locker.left + 100, locker.top + 260, 0);
    EXPECT_EQ(locker.open, 0);
    EXPECT_EQ(locker.openValue, -1);
}

}  // namespace
