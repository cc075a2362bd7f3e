/*
 * Holds the state of a window that shows either menu rows or wrapped text lines, with page
 * deciding which. Text goes into the store through AddText, and an optional right column runs
 * parallel to its lines. Scrolling is fed by ScrolledLines, which is 0 on the menu pages of a
 * paged window, so the same calls serve both kinds of page. Mouse handlers take map view points
 * and subtract the window's corner.
 */
#include "windows/PagedTextWindow.h"

#include "app/TMainForm.h"

using System::AnsiString;

const ScrollNumbers PagedTextWindow::kScroll{
    kVisibleLines, kThumbRange, 4, 252, 267, 44, 59, 228, 243, 58, 15, true, ThumbFollow::ColumnAndBand, 58, 229};
const DragLimits PagedTextWindow::kDrag{10, 346, 8, 19};

namespace {

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

}  // namespace

PagedTextWindow::PagedTextWindow(int x, int y, const WrappedTextStore::Policy& policy)
    : x(x), y(y), text(policy), scroll(kScroll), drag(kDrag) {}

void PagedTextWindow::Reset(int first) {
    text.Clear();
    rightColumn.clear();
    scroll.Reset();
    scroll.Release();
    drag.Stop();
    hoveredRow = -1;
    page = first;
}

void PagedTextWindow::AddText(const AnsiString& line, bool blankAfter) {
    if (measure) {
        text.Add(line, blankAfter, measure);
    } else {
        text.Add(line, blankAfter);
    }
    Redraw();
}

void PagedTextWindow::AddText(const AnsiString& line, const AnsiString& right, bool blankAfter) {
    AddText(line, false);
    // The blank is held back until here so that resize fills only text lines: a line wrapped into
    // three gets the same right entry three times. Earlier lines without an entry receive it too.
    rightColumn.resize(static_cast<size_t>(LineCount()), right);
    if (blankAfter) {
        // Lines, tags and the right column grow by one together, as they share their index.
        text.lines.emplace_back();
        text.tags.push_back(0);
        rightColumn.emplace_back();
    }
}

void PagedTextWindow::ClearText() {
    text.Clear();
    rightColumn.clear();
    hoveredRow = 0;
    scroll.Reset();
}

void PagedTextWindow::ScrollUp() {
    if (scroll.LineUp(ScrolledLines())) Redraw();
}

void PagedTextWindow::ScrollDown() {
    if (scroll.LineDown(ScrolledLines())) Redraw();
}

void PagedTextWindow::Tick() {
    if (scroll.Tick(ScrolledLines())) Redraw();
}

int PagedTextWindow::MenuRowAt(int px, int py) const {
    if (!InRows(px, py)) return -1;
    return scroll.topRow + (py - y - kMenuRowsTop) / kMenuRowHeight;
}

int PagedTextWindow::TextRowAt(int px, int py) const {
    if (!InRows(px, py)) return -1;
    // The row area reaches a little past the lines, and the result is not checked against
    // LineCount: at depth 242 it is topRow + 195 / 16 = topRow + 12. Callers must check it before
    // indexing.
    return scroll.topRow + (py - y - kLinesTop) / kLineHeight;
}

void PagedTextWindow::PressScrollAndDrag(int px, int py) {
    bool changed = false;
    const bool thumb = scroll.Press(px, py, x, y, ScrolledLines(), changed);
    if (changed) Redraw();
    // A press that takes the thumb must not move the window as well.
    if (!thumb && Inside(px, py)) drag.Start(px, py, x, y);
}

void PagedTextWindow::UpdateScrollHover(int px, int py) {
    if (scroll.Hover(px, py, x, y, ScrolledLines())) Redraw();
}

void PagedTextWindow::MouseMove(int px, int py, int firstMenuReach) {
    UpdateScrollHover(px, py);
    // Read before Follow, so the hovered row stays put throughout a drag.
    const bool wasDragging = drag.dragging != 0;
    if (drag.Follow(px, py, x, y)) Redraw();
    if (!wasDragging) {
        int row = -1;
        const int menuDepth = py - y - kMenuRowsTop;
        if (InRows(px, py)) {
            if (page == kFirstMenu) {
                row = menuDepth <= firstMenuReach ? menuDepth / kMenuRowHeight : -1;
            } else if (page == kSecondMenu) {
                // A depth of 73 is the last of two 37-pixel rows: 73 / 37 = 1, while 74 would give
                // row 2.
                row = menuDepth <= 73 ? menuDepth / kMenuRowHeight : -1;
            } else if (page >= kFirstTextPage || scrollsAlways) {
                const int v = py - y - kLinesTop;
                // Counted from the top visible line, without topRow, unlike TextRowAt.
                row = v < kVisibleLines * kLineHeight && v / kLineHeight < LineCount() ? v / kLineHeight : -1;
            }
        }
        if (row != hoveredRow) {
            hoveredRow = row;
            Redraw();
        }
    }
    if (buttons.Hover(px, py, x, y, WithBack())) Redraw();
}

void PagedTextWindow::MouseUp() {
    drag.Stop();
    scroll.Release();
}

int PagedTextWindow::PageAbove(int page) {
    if (page == kSecondMenu) return kFirstMenu;
    if (page == kFirstTextPage || page == kSecondTextPage) return kSecondMenu;
    return page;
}

void PagedTextWindow::Back() {
    ClearText();
    page = PageAbove(page);
    Redraw();
}
