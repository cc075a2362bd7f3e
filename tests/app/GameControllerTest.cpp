/*
 * Checks the boxes that GameController opens over the game: message boxes, the input and amount
 * boxes, the scrolling input form and the player menu. Opening a box creates edit fields in the
 * shared Edits, and closing it removes them and gives the focus back to the chat field. Field 12
 * belongs to the input box, 13 to the amount box and 14 to 18 to the five visible rows of the
 * form, so the ids present tell which box is there. Mouse calls need a press before a move and a
 * release at the end, as the drag state lives in the controller between them.
 */
#include "app/GameController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "tests/support/HeadlessForm.h"

namespace {

using morvane::test::HeadlessForm;

// A headless form with just the controllers the boxes need. The accessors reach through f, so what
// they return is valid only while this object lives.
struct Boxes {
    Boxes() {
        f.With<AnimationController>().With<Edits>();
        // The chat field has to exist before a box opens, as it is where the focus goes when the
        // box closes.
        f->Edits->AddEdit(GameController::kChatEdit, 3, 10, 10, 100, 14);
    }
    GameController& game() { return *f->AnimationController->game; }
    Edits& edits() { return *f->Edits; }
    // The cast picks the const Find. The result is null when no field has that id, which the tests
    // use to see that a box has gone.
    const Edit* box(int id) { return static_cast<const Edits&>(edits()).Find(id); }
    std::string text(int id) { return std::string(edits().GetText(id).view()); }
    // Lists the box fields present, in rising order. The chat field lies outside 12 to 18, so an
    // empty list means no box field is left.
    std::vector<int> ids() {
        std::vector<int> list;
        for (int id = 12; id <= 18; ++id)
            if (box(id) != nullptr) list.push_back(id);
        return list;
    }
    HeadlessForm f;
};

// Three boxes are opened in turn. The message box replaces the large one but leaves the input box
// open, with its field hidden, and makes the board's subject field read-only.
TEST(GameControllerBoxes, AMessageBoxHidesTheFieldsBeneathItWithoutClosingTheirBoxes) {
    Boxes b;
    b.edits().AddEdit(GameController::kBoardSubjectEdit, 3, 0, 0, 10, 10);
    b.game().OpenInputBox(2, "Guild?", 0, 12);
    b.game().ShowLargeMessageBox(1, 0, "Large", "text");
    // Filled beforehand to show that a new message box does not keep the third line of an earlier
    // one.
    b.game().messageThirdLine = "stale";
    b.f->viewportRedraw = 0;
    b.game().ShowMessageBox(3, 2, "Leave?", "Really leave?");
    EXPECT_EQ(b.game().messageBoxOpen, 1);
    EXPECT_EQ(b.game().largeBoxOpen, 0);
    EXPECT_EQ(b.game().inputBoxOpen, 1);
    ASSERT_NE(b.box(GameController::kInputEdit), nullptr);
    EXPECT_EQ(b.box(GameController::kInputEdit)->visible, 0);
    EXPECT_EQ(b.box(GameController::kBoardSubjectEdit)->editable, 0);
    EXPECT_EQ(b.game().messageThirdLine.Length(), 0);
    EXPECT_EQ(b.f->viewportRedraw, 1);

    // The input box can be closed from beneath the message box; its field goes and the chat field
    // gets the focus.
    b.game().CloseInputBox();
    EXPECT_EQ(b.ids(), std::vector<int>{});
    EXPECT_EQ(b.edits().focusedId, GameController::kChatEdit);
}

TEST(GameControllerBoxes, EscapeOnAMessageBoxGivesBackTheFieldsOfTheBoxBeneath) {
    const struct {
        const char* name;
        // Chooses which box lies beneath: the input form with two rows, or the input box with its
        // single field.
        bool form;
        std::vector<int> fields;
    } rows[] = {
        {"InputBox", false, {GameController::kInputEdit}},
        {"InputForm", true, {GameController::kFirstFormEdit, GameController::kFirstFormEdit + 1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Boxes b;
        if (r.form) {
            b.game().OpenInputForm(3, 2, 0, 20, "Form", "text");
        } else {
            b.game().OpenInputBox(2, "Friend?", 0, 14);
        }
        b.game().ShowMessageBox(1, 0, "Notice", "added");
        // Closes the topmost box alone, so the fields beneath must be the same ones as before,
        // visible again and accepting input.
        b.f->AnimationController->CloseTopWindow();
        EXPECT_EQ(b.game().messageBoxOpen, 0);
        EXPECT_EQ(b.ids(), r.fields);
        for (int id : r.fields) EXPECT_EQ(b.box(id)->visible, 1) << id;
        EXPECT_EQ(b.edits().inputEnabled, 1);
        b.f->AnimationController->CloseTopWindow();
        EXPECT_EQ(b.ids(), std::vector<int>{}) << "the second Escape closes the box beneath";
    }
}

TEST(GameControllerBoxes, EscapeOnTheAmountBoxRedrawsTheInventoryWithoutItsHover) {
    Boxes b;
    InventoryController& inventory = *b.f->AnimationController->panelOwner->inventory;
    inventory.ready = 0;  // as for a stack the box was opened for
    inventory.hoverColumn = 2;
    inventory.hoverRow = 1;
    b.game().OpenAmountBox(1, 10, 0, 0);
    // Reading these flags also clears them. Marks made while opening the box are used up here, so
    // the checks at the end see only what closing it has marked.
    inventory.TestAndClearItemsDirty();
    inventory.TestAndClearHoverDirty();
    b.f->AnimationController->CloseTopWindow();
    EXPECT_EQ(b.game().amountBoxOpen, 0);
    EXPECT_EQ(b.box(GameController::kAmountEdit), nullptr);
    EXPECT_EQ(b.edits().focusedId, GameController::kChatEdit);
    EXPECT_EQ(inventory.ready, 1);
    // -1 stands for no cell under the pointer; a kept 2,1 would still draw the old hover.
    EXPECT_EQ(inventory.hoverColumn, -1);
    EXPECT_EQ(inventory.hoverRow, -1);
    EXPECT_TRUE(inventory.TestAndClearItemsDirty());
    EXPECT_TRUE(inventory.TestAndClearHoverDirty());
}

TEST(GameControllerBoxes, OpeningAgainLeavesOneFieldAndANameRefusesSpaces) {
    Boxes b;
    b.game().OpenInputBox(6, "Partner?", 2, 14);
    b.game().OpenInputBox(6, "Partner?", 2, 14);
    EXPECT_EQ(b.ids(), std::vector<int>{12});
    const Edit& field = *b.box(12);
    // The box opens at 175,95 and its field sits 43 to the right and 73 down from that corner.
    EXPECT_EQ(field.left, 175 + 43);
    EXPECT_EQ(field.top, 95 + 73);
    EXPECT_EQ(field.charFilter, 5);
    EXPECT_EQ(field.allowSpaces, 0);
    EXPECT_EQ(field.backgroundVisible, 0);
}

// The row count is held between 2 and 25, with at most five fields shown. Beyond five rows a
// scroll bar appears and narrows the fields from 170 to 145.
TEST(GameControllerInputForm, RowCountsGiveTheirFieldsAndScrolling) {
    struct Row {
        const char* name;
        int rows, expectedRows;
        std::vector<int> fields;
        int width;
        int top;  // the form's top after opening at 140
    };
    const Row rows[] = {
        {"one row is two", 1, 2, {14, 15}, 170, 138},
        {"three rows", 3, 3, {14, 15, 16}, 170, 115},
        {"five rows, no scroll bar", 5, 5, {14, 15, 16, 17, 18}, 170, 69},
        {"seven rows scroll", 7, 7, {14, 15, 16, 17, 18}, 145, 69},
        {"more than the form holds", 40, 25, {14, 15, 16, 17, 18}, 145, 69},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Boxes b;
        // Lower than any of these forms may lie, so opening pulls it up. The limit is 184 less 23
        // for each visible row: two rows give 138, three give 115 and five give 69.
        b.game().inputFormTop = 140;
        b.game().OpenInputForm(1, r.rows, 0, 20, "Title", "Text");
        EXPECT_EQ(b.game().inputFormRows, r.expectedRows);
        EXPECT_EQ(b.ids(), r.fields);
        EXPECT_EQ(b.box(14)->width, r.width);
        EXPECT_EQ(b.game().inputFormTop, r.top);
        EXPECT_EQ(b.box(15)->top, r.top + 93);
        EXPECT_EQ(b.edits().focusedId, 14);
        // Scrolls further than there are rows, to show that the top row stops at the row count
        // less five: 2 for seven rows and 20 for twenty-five.
        for (int i = 0; i < r.expectedRows + 3; ++i) b.game().InputFormScrollDown();
        EXPECT_EQ(b.game().GetInputFormTopRow(), r.expectedRows > 5 ? r.expectedRows - 5 : 0);
        // The thumb ends at 60 whatever the row count, and stays at 0 when nothing scrolls.
        EXPECT_EQ(b.game().GetInputFormThumbOffset(), r.expectedRows > 5 ? 60 : 0);
        b.game().CloseInputForm();
        EXPECT_EQ(b.ids(), std::vector<int>{});
    }
}

// Five fields show a window onto the rows, so text typed into a field has to be stored with its
// row before the window moves.
TEST(GameControllerInputForm, RowsFillInOrderAndTypedTextSurvivesScrolling) {
    Boxes b;
    GameController& g = b.game();
    g.OpenInputForm(3, 7, 0, 20, "Ranks", "Names");
    // Labels count from 1 and values from 0, so "Rank 1" starts with r0.
    for (int i = 0; i < 7; ++i)
        g.AddInputFormRow(("Rank " + std::to_string(i + 1)).c_str(), ("r" + std::to_string(i)).c_str(), 0, 12, 0, 0);
    EXPECT_EQ(b.text(14), "r0") << "the first five show at once";
    EXPECT_EQ(b.text(18), "r4");
    b.edits().SetText(14, "typed");
    g.InputFormScrollDown();
    EXPECT_EQ(b.text(14), "r1");
    // Seven rows leave two scroll positions below the top, so one step moves the thumb half of its
    // 60.
    EXPECT_EQ(g.GetInputFormThumbOffset(), 30);
    // Dragging the thumb to the bottom shows the last rows, keeping what was
    // typed into the ones that scroll away.
    b.edits().SetText(15, "also typed");
    // Sets the drag state directly instead of pressing on the thumb. The drag then goes to the
    // last position, top row 7 - 5 = 2.
    g.formThumbDrag = 1;
    g.formThumbGrab = 0;
    g.InputFormDragThumb(g.inputFormTop + 60);
    EXPECT_EQ(g.GetInputFormTopRow(), 2);
    EXPECT_EQ(g.rowValues[0].str(), "typed");
    // Field 15 showed row 2 when it was typed into, because the top row was 1 at that moment.
    EXPECT_EQ(g.rowValues[2].str(), "also typed");
    g.InputFormScrollUp();
    g.InputFormScrollUp();
    EXPECT_EQ(b.text(14), "typed");

    // Adds rows 7 to 24, which fills all 25 places. The next row has nowhere to go and must not
    // overwrite the last one.
    for (int i = 7; i < 25; ++i) g.AddInputFormRow("x", "", 0, 3, 0, 0);
    g.AddInputFormRow("one too many", "lost", 0, 3, 0, 0);
    EXPECT_EQ(g.rowLabels[24].str(), "x");
    // Row 7 is the first of the short rows; the seven before it were added with a length of 12.
    g.ShowInputFormRows(7);
    EXPECT_EQ(b.box(14)->allowSpaces, 0) << "a row of three characters takes no spaces";
}

TEST(GameControllerInputForm, AHeldArrowRepeatsAfterItsDelay) {
    Boxes b;
    // Tick does nothing outside the game screen, so the arrow would never repeat without this.
    b.f->AnimationController->SetScreenMode(AnimationController::kGame);
    GameController& g = b.game();
    // Nine rows allow a top row of up to 4, so stopping at 3 is due to the release and not to the
    // end of the list.
    g.OpenInputForm(3, 9, 0, 20, "Ranks", "Names");
    g.inputFormLeft = 100;
    g.inputFormTop = 50;
    // The press itself scrolls one row. After four idle steps each further Tick scrolls one more,
    // which gives 1 + 2 = 3.
    g.MouseDown(100 + 290, 50 + 170);  // the down arrow
    EXPECT_EQ(g.GetInputFormTopRow(), 1);
    for (int step = 0; step < 4; ++step) g.Tick();
    EXPECT_EQ(g.GetInputFormTopRow(), 1) << "four steps of delay";
    g.Tick();
    g.Tick();
    EXPECT_EQ(g.GetInputFormTopRow(), 3);
    g.MouseUp();
    g.Tick();
    EXPECT_EQ(g.GetInputFormTopRow(), 3);
}

TEST(GameControllerAmountBox, TheSliderSetsTheAmount) {
    struct Row {
        const char* name;
        // How far the pointer moves from the knob's place at 0; the track is 107 long. For a
        // maximum of 100, 53 is about half way and gives 50, while 0 still gives 1, the least
        // amount.
        int maximum, knob;
        const char* amount;
    };
    // In the last row 2000000000 times 107 does not fit in 32 bits, so a plain int product of
    // maximum and knob would overflow.
    const Row rows[] = {
        {"one at most", 1, 107, "1"},      {"knob at the end", 100, 107, "100"},
        {"knob half way", 100, 53, "50"},  {"knob at the start", 100, 0, "1"},
        {"past the end", 100, 400, "100"}, {"a huge maximum does not overflow", 2000000000, 107, "2000000000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Boxes b;
        GameController& g = b.game();
        g.OpenAmountBoxAtTile(1, r.maximum, 5, 0, 60, 61);
        EXPECT_EQ(b.text(13), "1");
        EXPECT_EQ(g.amountTileX, 60);
        g.MouseDown(190 + 30, 70 + 100);  // on the knob at 0
        ASSERT_EQ(g.sliderDrag, 1);
        g.MouseMove(190 + 30 + r.knob, 70 + 100);
        // The field is updated during the move, before the button is released.
        EXPECT_EQ(b.text(13), r.amount);
        g.MouseUp();
        EXPECT_EQ(g.sliderDrag, 0);
    }
}

TEST(GameControllerDrag, BoxesMoveWithThePointerInsideTheirBounds) {
    struct Row {
        const char* name;
        void (*open)(GameController&);
        // Pointers to members let one loop read the corner of whichever box the row opens.
        int GameController::*left;
        int GameController::*top;
        int toX, toY;  // where the pointer goes from the box's corner
        int left2, top2;
    };
    // The message box starts at 190,100, so moving by 50,20 gives 240,120. The other rows aim far
    // outside and stop at the box's bounds, which for the message box are 10 to 340 across and 8
    // to 184 down.
    const Row rows[] = {
        {"message box", [](GameController& g) { g.ShowMessageBox(1, 0, "t", "x"); }, &GameController::messageBoxLeft,
         &GameController::messageBoxTop, 50, 20, 240, 120},
        {"message box, clamped low", [](GameController& g) { g.ShowMessageBox(1, 0, "t", "x"); },
         &GameController::messageBoxLeft, &GameController::messageBoxTop, -300, -300, 10, 8},
        {"message box, clamped high", [](GameController& g) { g.ShowMessageBox(1, 0, "t", "x"); },
         &GameController::messageBoxLeft, &GameController::messageBoxTop, 400, 400, 340, 184},
        {"large box", [](GameController& g) { g.ShowLargeMessageBox(1, 0, "t", "x"); }, &GameController::largeBoxLeft,
         &GameController::largeBoxTop, 400, 400, 340, 120},
        {"input box", [](GameController& g) { g.OpenInputBox(0, "p", 0, 10); }, &GameController::inputBoxLeft,
         &GameController::inputBoxTop, 400, 400, 365, 161},
        {"amount box", [](GameController& g) { g.OpenAmountBox(2, 10, 1, 0); }, &GameController::amountBoxLeft,
         &GameController::amountBoxTop, 400, 400, 365, 139},
        {"form of three rows", [](GameController& g) { g.OpenInputForm(1, 3, 0, 10, "t", "x"); },
         &GameController::inputFormLeft, &GameController::inputFormTop, 400, 400, 300, 115},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Boxes b;
        GameController& g = b.game();
        r.open(g);
        // Grabs the box 5 inside its corner. That distance is kept during the drag, so the corner
        // moves by exactly toX and toY until a bound stops it.
        const int x = g.*r.left + 5, y = g.*r.top + 5;
        g.MouseDown(x, y);
        g.MouseMove(x + r.toX, y + r.toY);
        EXPECT_EQ(g.*r.left, r.left2);
        EXPECT_EQ(g.*r.top, r.top2);
        g.MouseUp();
        g.MouseMove(x, y);
        EXPECT_EQ(g.*r.left, r.left2) << "no drag after the release";
    }
    Boxes b;
    b.game().OpenInputBox(0, "p", 0, 10);
    // The box opens at 175,95, so this presses 5 inside its corner. The move of 20,10 takes it to
    // 195,105, and its field has to go along to 195 + 43 = 238.
    b.game().MouseDown(180, 100);
    b.game().MouseMove(200, 110);
    EXPECT_EQ(b.box(12)->left, b.game().inputBoxLeft + 43) << "the field follows its box";
}

TEST(GameControllerPlayerMenu, OpensBesideThePointerInsideTheView) {
    struct Row {
        const char* name;
        int x, y;
        int menuX, menuY;
    };
    // The menu normally opens 20 right of the pointer and 20 above it. At 0,0 the top would be -20
    // and is held at 12; at y 300 it would be 280 and is held at 160; at x 560 the left edge comes
    // to 446 instead of 580.
    const Row rows[] = {
        {"in the open", 200, 100, 220, 80},
        {"at the top left", 0, 0, 20, 12},
        {"near the right edge", 560, 100, 446, 80},
        {"near the bottom", 200, 300, 220, 160},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Boxes b;
        b.game().OpenPlayerMenu(r.x, r.y, 42, "Ada");
        EXPECT_EQ(b.game().playerMenuX, r.menuX);
        EXPECT_EQ(b.game().playerMenuY, r.menuY);
        EXPECT_EQ(b.game().playerMenuPlayer, 42);
    }
    Boxes b;
    GameController& g = b.game();
    g.OpenPlayerMenu(200, 100, 42, "Ada");
    // Rows start 17 below the menu's top and are 15 high, so 17 + 45 + 2 lies in row 3.
    g.MouseMove(g.playerMenuX + 50, g.playerMenuY + 17 + 15 * 3 + 2);
    EXPECT_EQ(g.playerMenuRow, 3);
    // The height would fit row 2, but 92 across is already past the rows, so none is marked.
    g.MouseMove(g.playerMenuX + 92, g.playerMenuY + 50);
    EXPECT_EQ(g.playerMenuRow, -1);
    g.ClosePlayerMenu();
    EXPECT_EQ(g.playerMenuOpen, 0);
    EXPECT_EQ(g.playerMenuPlayer, -1);
}

}  // namespace
