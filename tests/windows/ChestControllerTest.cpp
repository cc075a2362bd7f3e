// The chest window: which presses take a stack, which drag the window, and
// what a drop and its amount box send.

#include "windows/ChestController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ShopForm.h"

namespace {

using morvane::test::Frame;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::ShopForm;

constexpr int kCellX = 4, kCellY = 7;

struct ChestForm : ShopForm {
    ChestForm() {
        Chest().Open(0, kCellX, kCellY);
        // Seven stacks, more than the window draws, with swords in the even rows and potions in
        // the odd ones, so the item id sent shows which kind of row was hit.
        for (int k = 0; k < 7; ++k) Chest().AddItem(k % 2 == 0 ? kSword : kPotion, k + 1);
    }
    ChestController& Chest() { return *Flow().chest; }
    void PressAt(int x, int y, int button) {
        Mouse().SetPosition(x, y);
        Mouse().HandleMouseDown(x, y, button);
    }
};

TEST(ChestController, ARightPressOnAnyRowOffTheCloseButtonTakesItsStack) {
    struct Row {
        const char* name;
        int dx, dy;  // from the window's corner
        int button;
        int wantHovered;  // the row a move there lights, -1 for none
        int wantTaken;    // 0 for none
        bool wantDrag;
    };
    // The close button lies over parts of rows that are not drawn, and there it wins: at 120, 235
    // no row lights and a right press neither takes nor drags, while 200, 235 beside it still
    // takes row 5. A left press on a row drags even though the row is lit.
    const Row rows[] = {
        {"the first row", 120, 30, 1, 0, ShopForm::kSword, false},
        {"the second row", 120, 60, 1, 1, ShopForm::kPotion, false},
        {"the fifth row", 120, 170, 1, 4, ShopForm::kSword, false},
        {"the sixth row, not drawn", 50, 212, 1, 5, ShopForm::kPotion, false},
        {"the sixth row beside the close button", 200, 235, 1, 5, ShopForm::kPotion, false},
        {"the seventh row beside the close button", 60, 241, 1, 6, ShopForm::kSword, false},
        {"the sixth row over the close button", 120, 235, 1, -1, 0, false},
        {"the seventh row over the close button", 120, 241, 1, -1, 0, false},
        {"a left press on a row drags", 120, 30, 0, 0, 0, true},
        {"a right press above the list drags", 120, 10, 1, -1, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ChestForm s;
        s.Chest().MouseMove(s.Chest().left + r.dx, s.Chest().top + r.dy);
        EXPECT_EQ(s.Chest().hoveredRow, r.wantHovered);
        s.PressAt(s.Chest().left + r.dx, s.Chest().top + r.dy, r.button);
        const std::vector<Frame> sent = s.Sent();
        ASSERT_EQ(sent.size(), r.wantTaken != 0 ? 1u : 0u);
        if (r.wantTaken != 0) {
            EXPECT_EQ(sent[0].family, 33);
            EXPECT_EQ(sent[0].action, 9);
            // A take names the cell and the item id, with no row and no amount.
            EXPECT_EQ(sent[0].payload, N1(kCellX) + N1(kCellY) + N2(r.wantTaken));
        }
        EXPECT_EQ(s.Chest().drag.dragging != 0, r.wantDrag);
    }
}

TEST(ChestController, ATakePastTheMaximumWeightIsRefusedHere) {
    ChestForm s;
    // The weight is set so high that the sword in the first row no longer fits. The refusal comes
    // before any frame is sent, with a message box and a status line.
    s.Panels().status->weight = 95;
    s.PressAt(s.Chest().left + 120, s.Chest().top + 30, 1);
    EXPECT_TRUE(s.Sent().empty());
    EXPECT_EQ(s.Game().messageTitle.str(), "text 40");
    EXPECT_TRUE(s.StatusHas(86));
}

TEST(ChestController, ADroppedStackAsksHowManyAndTheBoxSendsThem) {
    ChestForm s;
    // The amount box is opened directly, skipping the drag that would lead to it, so the test
    // covers what OK sends: the cell, the item and the typed 3.
    s.Game().OpenAmountBox(ChestController::kPutAmountAction, 4, ShopForm::kPotion, 0);
    s.PressAmountOk("3");
    const std::vector<Frame> sent = s.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 33);
    EXPECT_EQ(sent[0].action, 7);
    EXPECT_EQ(sent[0].payload, N1(kCellX) + N1(kCellY) + N2(ShopForm::kPotion) + N3(3));
}

TEST(ChestController, TheCloseButtonClosesAndForgetsTheCell) {
    ChestForm s;
    s.PressAt(s.Chest().left + 100, s.Chest().top + 240, 0);
    s.Mouse().HandleMouseUp();
    EXPECT_EQ(s.Chest().open, 0);
    // Cell and value go back to -1, so a closed window no longer points at the chest it showed.
    EXPECT_EQ(s.Chest().cellX, -1);
    EXPECT_EQ(s.Chest().openValue, -1);
}

}  // namespace
