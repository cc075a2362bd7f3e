/*
 * Checks with tables of cases the whole-number factor by which a 640 by 480 game screen is
 * enlarged for a desktop, and the conversion of a mouse position in the window back to game
 * coordinates. A row's name is printed when its check fails.
 */
#include "runtime/host/WindowGeometry.h"

#include <gtest/gtest.h>

namespace morvane::host {
namespace {

TEST(WindowGeometry, ScaleFitsTheDesktopWithAMargin) {
    struct Row {
        const char* name;
        int w, h, want;
    };
    // Factor 2 needs 2 * 640 + 64 = 1344 by 2 * 480 + 64 = 1024; one pixel less gives 1, which is
    // also the floor.
    static const Row rows[] = {
        {"full HD with a task bar", 1920, 1040, 2},
        {"height limits", 1366, 728, 1},
        {"exactly two with margin", 1344, 1024, 2},
        {"one short of two", 1343, 1024, 1},
        {"4K", 3840, 2100, 4},
        {"tiny desktop still 1", 300, 200, 1},
        {"dummy driver desktop", 1024, 768, 1},
    };
    for (const Row& r : rows) EXPECT_EQ(WindowScale(r.w, r.h), r.want) << r.name;
}

TEST(WindowGeometry, MousePositionsStretchToTheGameScreen) {
    struct Row {
        const char* name;
        int x, y, ww, wh;
        double wantX, wantY;
    };
    // Each axis has its own ratio: 300 * 640 / 1920 = 100 in x, while y stays 300.
    static const Row rows[] = {
        {"same size", 10, 20, 640, 480, 10, 20},
        {"double size, right edge", 1279, 959, 1280, 960, 639.5, 479.5},
        {"wide window stretches only x", 300, 300, 1920, 480, 100, 300},
        {"zero-sized window is left unscaled", 30, 40, 0, 0, 30, 40},
        {"negative height is left unscaled", 30, 40, 640, -1, 30, 40},
        {"outside on the left stays negative", -2, 5, 1280, 960, -1, 2.5},
    };
    for (const Row& r : rows) {
        const GamePoint p = ToGameCoordinates(r.x, r.y, r.ww, r.wh);
        EXPECT_DOUBLE_EQ(p.x, r.wantX) << r.name;
        EXPECT_DOUBLE_EQ(p.y, r.wantY) << r.name;
    }
}

}  // namespace
}  // namespace morvane::host
