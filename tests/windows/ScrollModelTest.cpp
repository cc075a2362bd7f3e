/*
 * Drives the scroll model through tables of positions and steps, then through a held arrow and a
 * dragged thumb, and ends with the limits of a dragged window. The top row and the thumb are one
 * state seen twice: the last top row is the line count less the visible rows, and the thumb's
 * travel is shared over that range. A press has to come before the ticks or pointer moves that act
 * on it, and a window drag likewise needs its start before it can follow. Each case builds a new
 * object, so nothing carries over between rows.
 */
#include "windows/ScrollModel.h"

#include <gtest/gtest.h>

#include "windows/MemoController.h"
#include "windows/ShopController.h"
#include "windows/WindowDrag.h"

namespace {

// A text window of twelve rows whose dragged thumb follows only inside its
// column and band.
constexpr ScrollNumbers kTextWindow{12, 152, 4, 252, 267, 44, 59, 228, 243, 58, 15, true, ThumbFollow::ColumnAndBand, 58, 229};

enum class Step { kDown, kUp, kThumb };

TEST(ScrollModel, ArrowsAndThumbKeepTopRowAndThumbTogether) {
    struct Row {
        const char* name;
        const ScrollNumbers& numbers;
        int n, top, thumb;
        Step step;
        int thumbTo;  // for kThumb
        int wantTop, wantThumb;
        bool moved;
    };
    const ScrollNumbers& shop = ShopController::kScroll;
    const Row rows[] = {
        {"five shop rows do not scroll", shop, 5, 0, 0, Step::kDown, 0, 0, 0, false},
        {"six shop rows jump the thumb to its end", shop, 6, 0, 0, Step::kDown, 0, 1, 152, true},
        {"and back to its top", shop, 6, 1, 152, Step::kUp, 0, 0, 0, true},
        {"the last shop row stops the down arrow", shop, 8, 3, 152, Step::kDown, 0, 3, 152, false},
        {"the top stops the up arrow", shop, 8, 0, 0, Step::kUp, 0, 0, 0, false},
        {"a shop thumb halfway down seven rows", shop, 7, 0, 0, Step::kThumb, 76, 1, 76, false},
        {"twelve text lines do not scroll", kTextWindow, 12, 0, 0, Step::kDown, 0, 0, 0, false},
        {"the thirteenth line scrolls to the end", kTextWindow, 13, 0, 0, Step::kDown, 0, 1, 152, true},
        {"a text thumb halfway down thirty lines", kTextWindow, 30, 0, 0, Step::kThumb, 76, 9, 76, false},
        {"one line down from there", kTextWindow, 30, 9, 76, Step::kDown, 0, 10, 84, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScrollModel s(r.numbers);
        s.topRow = r.top;
        s.thumbOffset = r.thumb;
        bool moved = false;
        switch (r.step) {
            case Step::kDown:
                moved = s.LineDown(r.n);
                break;
            case Step::kUp:
                moved = s.LineUp(r.n);
                break;
            case Step::kThumb:
                // Puts the thumb where a drag would leave it. The line is then worked out from it,
                // but the thumb is not moved onto that line's exact place; moved stays false here
                // because this step reports nothing.
                s.thumbOffset = r.thumbTo;
                s.ThumbToLine(r.n);
                break;
        }
        EXPECT_EQ(s.topRow, r.wantTop);
        EXPECT_EQ(s.thumbOffset, r.wantThumb);
        EXPECT_EQ(moved, r.moved);
    }
}

TEST(ScrollModel, AHeldArrowMovesOnThePressWaitsFourStepsThenEveryStep) {
    ScrollModel s(kTextWindow);
    bool changed = false;
    // An arrow press returns false, where grabbing the thumb returns true; the move itself is told
    // through changed.
    EXPECT_FALSE(s.Press(260, 230, 0, 0, 20, changed));
    EXPECT_TRUE(changed);
    std::vector<int> tops;
    for (int step = 0; step < 7; ++step) {
        s.Tick(20);
        tops.push_back(s.topRow);
    }
    EXPECT_EQ(tops, (std::vector<int>{1, 1, 1, 1, 2, 3, 4}));
    s.Release();
    s.Tick(20);
    EXPECT_EQ(s.topRow, 4);
}

// The thumb moves by the pointer's distance from the press: 120 - 60 = 60. Past the end of the
// travel the shop's is held at 152, while the text window's ignores a pointer outside its bounds
// and stays at 0.
TEST(ScrollModel, ADraggedThumbFollowsWithinItsBandOrEverywhere) {
    struct Row {
        const char* name;
        const ScrollNumbers& numbers;
        int x, y;
        int wantThumb;
    };
    const Row rows[] = {
        {"the text thumb follows in its column", kTextWindow, 260, 120, 60},
        {"and stays when the pointer leaves the column", kTextWindow, 300, 120, 0},
        {"and below its band", kTextWindow, 260, 240, 0},
        {"the shop thumb follows off the column", ShopController::kScroll, 300, 120, 60},
        {"held at the end of its travel", ShopController::kScroll, 300, 400, 152},
        {"the information thumb follows off the column", MemoController::kScroll, 300, 120, 60},
        {"but not below its band", MemoController::kScroll, 300, 240, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScrollModel s(r.numbers);
        bool changed = false;
        ASSERT_TRUE(s.Press(260, 60, 0, 0, 30, changed));  // grabbed 60 below the thumb travel's top
        s.Hover(r.x, r.y, 0, 0, 30);
        EXPECT_EQ(s.thumbOffset, r.wantThumb);
    }
}

TEST(WindowDrag, TheWindowStaysInsideTheMapView) {
    struct Row {
        const char* name;
        int px, py;
        int wantX, wantY;
    };
    const Row rows[] = {
        {"a free move", 120, 30, 110, 15},
        {"held at the left and the top", 0, 0, 10, 8},
        {"held at the right and the bottom", 600, 300, 346, 19},
    };
    // The grip is kept during the move: 120 - 10 and 30 - 15 give 110 and 15. The pointer at 0, 0
    // would put the corner at -10, -15, which is held at 10, 8; Follow returns true there as well.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WindowDrag d(ShopController::kDrag);
        int x = 49, y = 13;
        d.Start(59, 28, x, y);  // grabbed 10 right and 15 below the corner
        EXPECT_TRUE(d.Follow(r.px, r.py, x, y));
        EXPECT_EQ(x, r.wantX);
        EXPECT_EQ(y, r.wantY);
    }
    WindowDrag d(ShopController::kDrag);
    int x = 49, y = 13;
    EXPECT_FALSE(d.Follow(200, 200, x, y)) << "no drag without a press";
    EXPECT_EQ(x, 49);
}

}  // namespace
