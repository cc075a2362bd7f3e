/*
 * Keeps the state of the book window and turns mouse events into changes of it. Open fills the
 * fields and empties the list, so entries have to be added after it. MouseDown picks what a press
 * takes hold of, MouseMove carries that on, and MouseUp lets go; the three share scroll and drag.
 * Hit areas are offsets from left and top, so they travel with the window when it is dragged.
 * Nothing is painted here: Close and the mouse methods ask for a new picture through the main
 * form's viewportRedraw.
 */
#include "windows/BookController.h"

#include <algorithm>

#include "app/TMainForm.h"

using System::AnsiString;

// The scroll column: the arrows take x 190..205, the thumb one pixel less.
const ScrollNumbers BookController::kScroll{
    .visibleRows = kVisibleEntries,
    .thumbRange = 188,
    .repeatDelay = 4,
    .columnLeft = 190,
    .columnRight = 205,
    .upTop = 35,
    .upBottom = 50,
    .downTop = 255,
    .downBottom = 270,
    .thumbTop = 51,
    .thumbHeight = 15,
    .thumbDividesFirst = true,
    .follow = ThumbFollow::ColumnAndBand,
    .bandTop = 51,
    .bandBottom = 270,
};
// Keeps left within 10..223 and top within 8..19 while the window is dragged.
const DragLimits BookController::kDrag{10, 223, 8, 19};

namespace {

constexpr int kThumbRight = 204;
constexpr int kPressRight = 360, kPressBottom = 280;
constexpr int kCloseLeft = 277, kCloseRight = 367, kCloseTop = 254, kCloseBottom = 281;
// Counted in characters: a third text of three is blanked by Open, one of four is kept.
constexpr int kShortestThirdText = 4;

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

// Both ends count, so 190..205 covers 16 pixels.
bool Within(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

BookController::BookController() : scroll(kScroll), drag(kDrag) {}

void BookController::Open(int n1, const AnsiString& t1, const AnsiString& t2, const AnsiString& t3,
                          const AnsiString& t4, const AnsiString& cls, const AnsiString& t5, const AnsiString& t6,
                          int icon, int n2) {
    open = 1;
    entries.Clear();
    number1 = n1;
    text1 = t1;
    text2 = t2;
    text3 = t3.Length() < kShortestThirdText ? AnsiString() : t3;
    text4 = t4;
    className = cls;
    text5 = t5;
    text6 = t6;
    iconNumber = icon;
    number2 = n2;
    scroll.Reset();
}

void BookController::Close() {
    open = 0;
    Redraw();
}

// The thumb is tested first and returns, so a press on it never starts a window drag. An arrow
// press does not return and goes on to the drag test at the end.
void BookController::MouseDown(int x, int y, int) {
    const int n = EntryCount();
    const int thumbTop = top + kScroll.thumbTop + scroll.thumbOffset;
    if (Within(x, left + kScroll.columnLeft, left + kThumbRight) &&
        Within(y, thumbTop, thumbTop + kScroll.thumbHeight)) {
        scroll.thumbDragging = 1;
        // The grab is measured without taking off the track's top, so MouseMove can get the offset
        // back by plain subtraction. With top 16 and offset 20, a press at y 95 gives grab 59;
        // moving to y 105 gives 105 - 16 - 59 = 30, ten pixels further down.
        scroll.thumbGrab = y - (top + scroll.thumbOffset);
        scroll.thumbOffset = std::clamp(scroll.thumbOffset, 0, kScroll.thumbRange);
        scroll.ThumbToLine(n);
        Redraw();
        return;
    }
    if (scroll.InColumn(x, left)) {
        if (Within(y, top + kScroll.upTop, top + kScroll.upBottom)) {
            scroll.upHeld = 1;
            scroll.holdDelay = kScroll.repeatDelay;
            if (scroll.LineUp(n)) Redraw();
        } else if (Within(y, top + kScroll.downTop, top + kScroll.downBottom)) {
            scroll.downHeld = 1;
            scroll.holdDelay = kScroll.repeatDelay;
            if (scroll.LineDown(n)) Redraw();
        }
    }
    if (Within(x, left, left + kPressRight) && Within(y, top, top + kPressBottom)) drag.Start(x, y, left, top);
}

void BookController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    const int n = EntryCount();
    // The dragged thumb follows the pointer anywhere across, within the
    // track's rows.
    if (scroll.thumbDragging != 0 && Within(y, top + kScroll.bandTop, top + kScroll.bandBottom)) {
        scroll.thumbOffset = std::clamp(y - top - scroll.thumbGrab, 0, kScroll.thumbRange);
        scroll.ThumbToLine(n);
        Redraw();
    }
    if (drag.Follow(x, y, left, top)) Redraw();
    // Hovers are worked out after the drag step, against the corner the window has now. The old
    // flags are compared before they are overwritten, so a move that changes no hover asks for no
    // redraw here.
    const unsigned char close = OnClose(x, y) ? 1 : 0;
    const bool column = scroll.InColumn(x, left);
    const unsigned char up = column && Within(y, top + kScroll.upTop, top + kScroll.upBottom) ? 1 : 0;
    const unsigned char down = column && Within(y, top + kScroll.downTop, top + kScroll.downBottom) ? 1 : 0;
    if (close != closeHover || up != scroll.upHover || down != scroll.downHover) Redraw();
    closeHover = close;
    scroll.upHover = up;
    scroll.downHover = down;
}

void BookController::MouseUp() {
    drag.Stop();
    scroll.Release();
}

bool BookController::OnClose(int x, int y) const {
    return Within(x, left + kCloseLeft, left + kCloseRight) && Within(y, top + kCloseTop, top + kCloseBottom);
}
