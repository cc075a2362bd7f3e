/*
 * Drives a scrollbar with mouse positions and ticks and checks the top line, the thumb's offset
 * and the hover for a view of seven lines. The bar reports what needs redrawing through two flags
 * that the fixture owns and can reset. A held arrow repeats through Tick, so the tests step time
 * by hand.
 */
#include "interface/ListScrollbar.h"

#include <gtest/gtest.h>

namespace {

struct Bar : testing::Test {
    unsigned char list = 0, scroll = 0;
    // Bound to the two flags above, which must therefore be declared before it.
    ListScrollbar bar{list, scroll};
    void Clean() { list = scroll = 0; }
};

TEST_F(Bar, SevenLinesOrFewerDoNotScroll) {
    for (int lines : {0, 7}) {
        EXPECT_FALSE(bar.MouseDown(575, 440, lines)) << lines;
        EXPECT_FALSE(bar.MouseDown(575, 370, lines)) << lines;
        bar.ScrollDown(lines);
        EXPECT_EQ(bar.topLine, 0);
        EXPECT_EQ(list, 0);
    }
}

TEST_F(Bar, EightLinesJumpTheThumbBetweenItsEnds) {
    EXPECT_TRUE(bar.MouseDown(575, 440, 8));
    EXPECT_EQ(bar.topLine, 1);
    EXPECT_EQ(bar.thumbOffset, 50);
    EXPECT_EQ(list, 1);
    EXPECT_EQ(scroll, 1);
    bar.ScrollDown(8);  // already at the end
    EXPECT_EQ(bar.topLine, 1);
    bar.ScrollUp(8);
    EXPECT_EQ(bar.thumbOffset, 0);
}

TEST_F(Bar, AHeldArrowRepeatsOnceAStepAfterTheDelay) {
    const int lines = 30;
    bar.MouseDown(575, 440, lines);
    std::string tops;
    for (int step = 0; step < 6; ++step) {
        bar.Tick(lines);
        tops += std::to_string(bar.topLine);
    }
    // The press itself scrolls to 1, three ticks pass without a step, and from the fourth on each
    // tick adds a line.
    EXPECT_EQ(tops, "111234");
    bar.MouseMove(575, 400, lines, 0, 1000);  // off the arrow: the hold ends
    bar.Tick(lines);
    EXPECT_EQ(bar.topLine, 4);
    bar.MouseDown(575, 355, lines);
    bar.MouseUp();
    // Four ticks would be enough for a repeat if the release had not ended the hold; the top stays
    // at 3, where the press moved it from 4.
    bar.Tick(lines);
    bar.Tick(lines);
    bar.Tick(lines);
    bar.Tick(lines);
    EXPECT_EQ(bar.topLine, 3);
}

TEST_F(Bar, HoverChangesRedrawTheBarOnce) {
    bar.MouseMove(575, 355, 20, 0, 1000);
    EXPECT_EQ(bar.upHover, 1);
    EXPECT_EQ(scroll, 1);
    Clean();
    bar.MouseMove(576, 356, 20, 0, 1000);
    EXPECT_EQ(scroll, 0);
    bar.MouseMove(600, 356, 20, 0, 1000);  // out of the column
    EXPECT_EQ(bar.upHover, 0);
    EXPECT_EQ(scroll, 1);
}

TEST_F(Bar, TheDragKeepsTheGrabAndClampsTheThumb) {
    const int lines = 57;            // the top runs 0..50, one line a pixel of thumb
    bar.MouseDown(575, 370, lines);  // 4 px into the thumb
    // The grab stays 4 px into the thumb, so its top goes to 386, 20 px below its rest at 366.
    bar.MouseMove(575, 390, lines, 365, 432);
    EXPECT_EQ(bar.thumbOffset, 20);
    EXPECT_EQ(bar.topLine, 20);
    // Unclamped, this would put the thumb at -70, and the move to 470 below at 100.
    bar.MouseMove(575, 300, lines, -1000, 1000);
    EXPECT_EQ(bar.thumbOffset, 0);
    bar.MouseMove(575, 470, lines, -1000, 1000);
    EXPECT_EQ(bar.thumbOffset, 50);
    EXPECT_EQ(bar.topLine, 50);
}

}  // namespace
