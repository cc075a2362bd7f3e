/*
 * Decides which foot button a point falls on, remembers the hover and draws the cells to match.
 * Hover stores HitTest's answer in two flags, and Draw picks its cells from those flags. Callers
 * should pass the same corner and withBack to testing and drawing, or the tested areas will not
 * match the buttons shown.
 */
#include "windows/ButtonPair.h"

#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/GameGraphics.h"

using morvane::gfx::Rect;

ButtonPair::Hit ButtonPair::HitTest(int px, int py, int wx, int wy, bool withBack) const {
    if (!InBand(py, wy)) return Hit::None;
    // The layout changes the answer: with the text window's numbers, offset 100 is Close when
    // Close stands alone but Back when both show, and offset 140 falls in the gap between the
    // pair.
    if (!withBack) return InSpan(px, wx, numbers.singleCloseLeft, numbers.singleCloseRight) ? Hit::Close : Hit::None;
    if (InSpan(px, wx, numbers.closeLeft, numbers.closeRight)) return Hit::Close;
    if (InSpan(px, wx, numbers.backLeft, numbers.backRight)) return Hit::Back;
    return Hit::None;
}

bool ButtonPair::Hover(int px, int py, int wx, int wy, bool withBack) {
    const Hit hit = HitTest(px, py, wx, wy, withBack);
    const unsigned char close = hit == Hit::Close ? 1 : 0;
    const unsigned char back = hit == Hit::Back ? 1 : 0;
    const bool changed = close != closeHover || back != backHover;
    closeHover = close;
    backHover = back;
    return changed;
}

Rect ButtonPair::CloseCell() const { return GameGraphics::GetButtonRect(numbers.closeRow, closeHover != 0 ? 1 : 0); }
Rect ButtonPair::BackCell() const { return GameGraphics::GetButtonRect(numbers.backRow, backHover != 0 ? 1 : 0); }

void ButtonPair::Draw(TDx_DrawSurface* target, TDx_DrawSurface* buttonSheet, int wx, int wy, bool withBack) const {
    if (target == nullptr || buttonSheet == nullptr) return;
    const int y = wy + numbers.drawTop;
    const Rect close = CloseCell();
    target->BltFast(wx + (withBack ? numbers.closeDrawX : numbers.singleCloseDrawX), y, buttonSheet, &close,
                    kBltFastSourceKey | kBltFastWait);
    if (!withBack) return;
    const Rect back = BackCell();
    target->BltFast(wx + numbers.backDrawX, y, buttonSheet, &back, kBltFastSourceKey | kBltFastWait);
}
