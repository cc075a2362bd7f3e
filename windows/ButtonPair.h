#pragma once
// The Close and Back buttons at the foot of a window: Close alone, centred,
// on a window's first page, or Back on the left and Close on the right on
// the pages under it. Positions are offsets from the window's corner, edges
// included; the cells come from the button sheet.

#include "runtime/gfx/Rect.h"

class GameGraphics;
class TDx_DrawSurface;

struct ButtonPairNumbers {
    int bandTop, bandBottom;                // the rows a press or hover counts in
    int singleCloseLeft, singleCloseRight;  // Close alone
    int closeLeft, closeRight;              // Close beside Back
    int backLeft, backRight;
    int drawTop;  // where the cells are drawn
    int singleCloseDrawX, closeDrawX, backDrawX;
    int closeRow, backRow;  // rows of the button sheet
};

class ButtonPair {
public:
    enum class Hit { None, Close, Back };

    // The text windows' pair, which the shop and its kin share.
    static constexpr ButtonPairNumbers kTextWindow{253, 279, 92, 182, 144, 234, 48, 138, 252, 96, 144, 48, 1, 5};

    explicit ButtonPair(const ButtonPairNumbers& numbers = kTextWindow) : numbers(numbers) {}

    // withBack: the page shows both buttons.
    Hit HitTest(int px, int py, int wx, int wy, bool withBack) const;
    // The hovers after a move; true when either changed.
    bool Hover(int px, int py, int wx, int wy, bool withBack);
    void Clear() { closeHover = backHover = 0; }

    // The cell of a button, hovered or not.
    morvane::gfx::Rect CloseCell() const;
    morvane::gfx::Rect BackCell() const;
    // Both cells keyed onto the target at screen coordinates.
    void Draw(TDx_DrawSurface* target, TDx_DrawSurface* buttonSheet, int wx, int wy, bool withBack) const;

    const ButtonPairNumbers numbers;
    unsigned char closeHover = 0, backHover = 0;

private:
    bool InBand(int py, int wy) const { return py >= wy + numbers.bandTop && py <= wy + numbers.bandBottom; }
    static bool InSpan(int px, int wx, int left, int right) { return px >= wx + left && px <= wx + right; }
};
