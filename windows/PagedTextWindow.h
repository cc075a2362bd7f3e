#pragma once
// The shape the law office, the inn and the report window share: a 284 x 290
// window over the map view with two menu pages of 37-pixel rows and text
// pages of 16-pixel lines, a scroll bar, row hover, Close and Back at its
// foot, and dragging held inside the map view. Each window keeps one and adds
// its own menus and actions.

#include "runtime/system/AnsiString.h"
#include "windows/ButtonPair.h"
#include "windows/ScrollModel.h"
#include "windows/WindowDrag.h"
#include "windows/WrappedTextStore.h"

class PagedTextWindow {
public:
    using AnsiString = System::AnsiString;

    static constexpr int kFirstMenu = 0, kSecondMenu = 1, kFirstTextPage = 6, kSecondTextPage = 7;
    static constexpr int kVisibleLines = 12, kThumbRange = 152;
    static constexpr int kWidth = 284, kHeight = 290;
    static constexpr int kMenuRowHeight = 37, kMenuRowsTop = 50;
    static constexpr int kLineHeight = 16, kLinesTop = 47;
    static const ScrollNumbers kScroll;
    static const DragLimits kDrag;

    PagedTextWindow(int x, int y, const WrappedTextStore::Policy& policy = {});

    // What Open does to the window itself: the text goes, page 0.
    void Reset(int page = kFirstMenu);
    void AddText(const AnsiString& text, bool blankAfter);
    void AddText(const AnsiString& text, const AnsiString& rightColumn, bool blankAfter);
    // The text, its marks and the scroll go; the hovered row becomes 0.
    void ClearText();

    int LineCount() const { return text.Count(); }
    // Scrolling acts on the text pages only.
    int ScrolledLines() const { return scrollsAlways || page >= 4 ? LineCount() : 0; }
    void ScrollUp();
    void ScrollDown();
    void Tick();

    bool InRows(int px, int py) const { return px > x + 17 && px < x + 252 && py > y + 43 && py < y + 243; }
    bool Inside(int px, int py) const { return px >= x && px <= x + kWidth && py >= y && py <= y + kHeight; }
    // The row a press inside the row area falls on, counted from the top
    // line; -1 outside it.
    int MenuRowAt(int px, int py) const;
    int TextRowAt(int px, int py) const;
    // The arrows and the thumb, then the drag start for a press inside.
    void PressScrollAndDrag(int px, int py);
    // firstMenuReach: how far below the first row's top a hover on page 0
    // still counts.
    void MouseMove(int px, int py, int firstMenuReach);
    void UpdateScrollHover(int px, int py);
    void MouseUp();

    bool WithBack() const { return hasBack && page != kFirstMenu; }
    ButtonPair::Hit ButtonAt(int px, int py) const { return buttons.HitTest(px, py, x, y, WithBack()); }
    // Back: the text goes and the page steps up one level.
    void Back();
    static int PageAbove(int page);

    int x, y;  // kept across opens
    int hoveredRow = -1;
    int page = kFirstMenu;
    bool hasBack = true;
    bool scrollsAlways = false;  // a window without pages scrolls on every page
    WrappedTextStore text;
    std::vector<AnsiString> rightColumn;  // one entry per line, or none at all
    ScrollModel scroll;
    WindowDrag drag;
    ButtonPair buttons;
    // The line width in the window's font; the game's fonts when unset.
    WrappedTextStore::TextWidth measure;
};
