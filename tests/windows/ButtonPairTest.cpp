/*
 * Checks how a Close button and an optional Back button are hit, hovered and picked from the
 * button sheet. Each call gets a screen point and the window's corner, and the hit sets the two
 * hover flags, which in turn choose each button's cell. The flags stay in the pair between calls,
 * so Hover can tell a change from a repeat.
 */
#include "windows/ButtonPair.h"

#include <gtest/gtest.h>

#include "windows/GameGraphics.h"

namespace {

using Hit = ButtonPair::Hit;

TEST(ButtonPair, HitsAndHoversByPageAndEdge) {
    constexpr int wx = 49, wy = 13;
    struct Row {
        const char* name;
        int dx, dy;
        bool withBack;
        Hit want;
    };
    const Row rows[] = {
        {"alone: Close's left edge", 92, 253, false, Hit::Close},
        {"alone: Close's right edge", 182, 279, false, Hit::Close},
        {"alone: just left of Close", 91, 260, false, Hit::None},
        {"alone: where Back would be", 60, 260, false, Hit::None},
        {"alone: above the band", 120, 252, false, Hit::None},
        {"alone: below the band", 120, 280, false, Hit::None},
        {"pair: Close's left edge", 144, 253, true, Hit::Close},
        {"pair: Close's right edge", 234, 279, true, Hit::Close},
        {"pair: past Close", 235, 260, true, Hit::None},
        {"pair: Back's edges", 48, 253, true, Hit::Back},
        {"pair: Back's right edge", 138, 279, true, Hit::Back},
        {"pair: between the two", 141, 260, true, Hit::None},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new pair has both flags clear, so Hover returns true here exactly when the point is on
        // a button.
        ButtonPair pair;
        EXPECT_EQ(pair.HitTest(wx + r.dx, wy + r.dy, wx, wy, r.withBack), r.want);
        EXPECT_EQ(pair.Hover(wx + r.dx, wy + r.dy, wx, wy, r.withBack), r.want != Hit::None);
        EXPECT_EQ(pair.closeHover, r.want == Hit::Close ? 1 : 0);
        EXPECT_EQ(pair.backHover, r.want == Hit::Back ? 1 : 0);
    }
}

TEST(ButtonPair, AHoverChangeIsReportedOnceAndPicksTheHoveredCell) {
    ButtonPair pair;
    EXPECT_EQ(pair.CloseCell(), GameGraphics::GetButtonRect(1, 0));
    EXPECT_EQ(pair.BackCell(), GameGraphics::GetButtonRect(5, 0));
    EXPECT_TRUE(pair.Hover(200, 260, 0, 0, true));
    EXPECT_FALSE(pair.Hover(201, 261, 0, 0, true));  // still on Close
    // The tops of the hovered cells fit 29 pixels a row: 1 * 29 = 29 for Close, 5 * 29 = 145 for
    // Back.
    EXPECT_EQ(pair.CloseCell(), (morvane::gfx::Rect{91, 29, 181, 57}));
    EXPECT_TRUE(pair.Hover(60, 260, 0, 0, true));  // onto Back
    EXPECT_EQ(pair.closeHover, 0);
    EXPECT_EQ(pair.BackCell(), (morvane::gfx::Rect{91, 145, 181, 173}));
    EXPECT_TRUE(pair.Hover(0, 0, 0, 0, true));
    EXPECT_FALSE(pair.Hover(0, 0, 0, 0, true));
}

}  // namespace
