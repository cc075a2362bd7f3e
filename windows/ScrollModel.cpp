/*
 * Keeps a top row and a thumb offset in step, computing one from the other. Arrow steps change the
 * row and derive the thumb; a dragged thumb changes the offset and derives the row. Press sets the
 * held and dragging flags, Tick and Hover act on them, and Release clears them. The list itself is
 * not stored, so the caller passes its current length n and must call Fit after the list shrinks.
 */
#include "windows/ScrollModel.h"

#include <algorithm>

bool ScrollModel::LineUp(int n) {
    if (n <= numbers.visibleRows || topRow <= 0) return false;
    --topRow;
    LineToThumb(n);
    return true;
}

bool ScrollModel::LineDown(int n) {
    // The last top row is n - visibleRows: with 8 rows and 5 shown, scrolling stops at 3. A list
    // that fits gives zero or less and does not move.
    if (topRow >= n - numbers.visibleRows) return false;
    ++topRow;
    LineToThumb(n);
    return true;
}

void ScrollModel::LineToThumb(int n) {
    const int hidden = n - numbers.visibleRows;
    if (hidden <= 0) {
        thumbOffset = 0;
        return;
    }
    // Divided before it is multiplied, in floating point, as the bar has
    // always placed its thumb.
    thumbOffset = static_cast<int>(static_cast<double>(topRow) / hidden * numbers.thumbRange);
}

void ScrollModel::ThumbToLine(int n) {
    const int hidden = n - numbers.visibleRows;
    if (hidden <= 0) return;
    if (numbers.thumbDividesFirst) {
        topRow = static_cast<int>(hidden * (static_cast<double>(thumbOffset) / numbers.thumbRange));
    } else {
        // Truncation means the last row needs the full travel: with 3 hidden rows and a range of
        // 152, offset 151 gives 2 and 152 gives 3.
        topRow = static_cast<int>(static_cast<long long>(hidden) * thumbOffset / numbers.thumbRange);
    }
}

void ScrollModel::Fit(int n) {
    const int hidden = n - numbers.visibleRows;
    if (hidden <= 0) {
        topRow = 0;
        thumbOffset = 0;
        return;
    }
    topRow = std::min(topRow, hidden);
    thumbOffset = static_cast<int>(static_cast<long long>(topRow) * numbers.thumbRange / hidden);
}

void ScrollModel::Reset() {
    topRow = 0;
    thumbOffset = 0;
}

bool ScrollModel::Press(int x, int y, int wx, int wy, int n, bool& changed) {
    changed = false;
    if (!InColumn(x, wx)) return false;
    const int thumbTop = wy + thumbOffset + numbers.thumbTop;
    // Tested before the arrows, as the bands can overlap: with the thumb at 58 and the up arrow
    // ending at 59, a press at 58 with offset 0 takes the thumb.
    if (y >= thumbTop && y <= thumbTop + numbers.thumbHeight) {
        thumbDragging = 1;
        // Keeps the pointer's distance from the offset, which Hover subtracts again, so the thumb
        // does not jump to the pointer.
        thumbGrab = y - thumbOffset - wy;
        thumbOffset = std::clamp(thumbOffset, 0, numbers.thumbRange);
        ThumbToLine(n);
        changed = true;
        return true;
    }
    if (y >= wy + numbers.upTop && y <= wy + numbers.upBottom) {
        upHeld = 1;
        holdDelay = numbers.repeatDelay;
        changed = LineUp(n);
    } else if (y >= wy + numbers.downTop && y <= wy + numbers.downBottom) {
        downHeld = 1;
        holdDelay = numbers.repeatDelay;
        changed = LineDown(n);
    }
    return false;
}

bool ScrollModel::Hover(int x, int y, int wx, int wy, int n) {
    bool changed = false;
    const bool column = InColumn(x, wx);
    const bool inBand = y >= wy + numbers.bandTop && y <= wy + numbers.bandBottom;
    const bool follows = numbers.follow == ThumbFollow::Anywhere ||
                         (numbers.follow == ThumbFollow::BandAnyX && inBand) || (column && inBand);
    if (thumbDragging != 0 && follows) {
        thumbOffset = std::clamp(y - wy - thumbGrab, 0, numbers.thumbRange);
        ThumbToLine(n);
        changed = true;
    }
    const unsigned char up = column && y >= wy + numbers.upTop && y <= wy + numbers.upBottom;
    const unsigned char down = column && y >= wy + numbers.downTop && y <= wy + numbers.downBottom;
    changed = changed || up != upHover || down != downHover;
    upHover = up;
    downHover = down;
    return changed;
}

bool ScrollModel::Tick(int n) {
    // The press has already moved one row. A delay of 4 then uses up four ticks, and from the
    // fifth on each tick moves a row while the arrow is held.
    if (holdDelay > 0) {
        --holdDelay;
        return false;
    }
    bool moved = false;
    if (upHeld != 0) moved = LineUp(n) || moved;
    if (downHeld != 0) moved = LineDown(n) || moved;
    return moved;
}

void ScrollModel::Release() {
    upHeld = 0;
    downHeld = 0;
    thumbDragging = 0;
}
