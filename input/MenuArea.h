#pragma once
// The rectangles of the pre-game screens' buttons, with both edges of each
// range included, and the corner back button's slanted shape.

struct MenuArea {
    int left, right, top, bottom;
    constexpr bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    // The same rectangle placed relative to a movable window's corner.
    constexpr bool HoldsAt(int originX, int originY, int x, int y) const { return Holds(x - originX, y - originY); }
};

// The corner back button at the top right is drawn as a 50 x 53 picture at
// (589, 0) whose lower-left edge is a diagonal; only the part above that
// edge answers.
constexpr bool IsOnCornerButton(int x, int y) {
    if (y >= 11 && y <= 16) return x >= 594 && x < 3 * y + 560;
    if (y >= 17 && y <= 30) return x >= 594 && x <= 624 && x < y + 594;
    return false;
}
