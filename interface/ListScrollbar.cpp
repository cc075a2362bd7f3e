/*
 * Ties a list's top line to the thumb's offset, and either can lead: an arrow moves the line and
 * Step derives the thumb, a drag moves the thumb and Follow derives the line. MouseDown records
 * what is held, MouseMove and Tick act on it, and MouseUp lets go.
 */
#include "interface/ListScrollbar.h"

#include <limits>

namespace {

bool Between(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

void ListScrollbar::Reset() {
    topLine = 0;
    thumbOffset = 0;
    upHover = downHover = 0;
    upHeld = downHeld = 0;
    dragging = 0;
    grab = 0;
    repeatDelay = 0;
}

bool ListScrollbar::MouseDown(int x, int y, int lines) {
    if (!InColumn(x) || !Scrolls(lines)) return false;
    if (Between(y, kThumbTop + thumbOffset, kThumbTop + kThumbHeight + thumbOffset)) {
        dragging = 1;
        // Follow subtracts this again: gripped at y 380 with offset 10, grab is 370, and a move to
        // 385 gives offset 15.
        grab = y - thumbOffset;
        return true;
    }
    const bool up = Between(y, kUpTop, kUpBottom);
    const bool down = Between(y, kDownTop, kDownBottom);
    if (!up && !down) return false;
    Step(up ? -1 : 1, lines);
    (up ? upHeld : downHeld) = 1;
    repeatDelay = kRepeatDelay;
    return true;
}

void ListScrollbar::MouseMove(int x, int y, int lines) {
    MouseMove(x, y, lines, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void ListScrollbar::MouseMove(int x, int y, int lines, int dragLow, int dragHigh) {
    if (dragging != 0 && Between(y, dragLow, dragHigh)) Follow(y, lines);
    const unsigned char before[] = {upHover, downHover, upHeld, downHeld};
    const bool column = InColumn(x);
    upHover = column && Between(y, kUpTop, kUpBottom);
    downHover = column && Between(y, kDownTop, kDownBottom);
    // Leaving an arrow releases it, so coming back with the button still down does not resume the
    // repeat.
    if (upHover == 0) upHeld = 0;
    if (downHover == 0) downHeld = 0;
    const unsigned char after[] = {upHover, downHover, upHeld, downHeld};
    for (int i = 0; i < 4; ++i)
        if (before[i] != after[i]) scrollDirty_ = 1;
}

void ListScrollbar::MouseUp() {
    upHeld = downHeld = 0;
    dragging = 0;
}

// After a press three ticks pass idle; the fourth steps, and so does each later one while the
// arrow is held.
void ListScrollbar::Tick(int lines) {
    if (repeatDelay > 0) --repeatDelay;
    if (repeatDelay > 0) return;
    if (upHeld != 0) Step(-1, lines);
    if (downHeld != 0) Step(1, lines);
}

void ListScrollbar::Step(int by, int lines) {
    if (!Scrolls(lines)) return;
    const int last = lines - kRows;
    const int top = topLine + by;
    if (top < 0 || top > last) return;
    topLine = top;
    thumbOffset = topLine * kThumbRange / last;
    listDirty_ = 1;
    scrollDirty_ = 1;
}

void ListScrollbar::Follow(int y, int lines) {
    if (!Scrolls(lines)) return;
    int offset = y - grab;
    offset = offset < 0 ? 0 : offset > kThumbRange ? kThumbRange : offset;
    if (offset != thumbOffset) scrollDirty_ = 1;
    thumbOffset = offset;
    // Rounds down, so the last line is reached only at offset 50: with 12 lines, 49 gives 5 * 49 /
    // 50 = 4.
    const int top = (lines - kRows) * offset / kThumbRange;
    if (top == topLine) return;
    topLine = top;
    listDirty_ = 1;
}
