#pragma once
// The scrollbar of the bottom panel's lists: seven rows of 14 px from y 350,
// arrows and a thumb in the column x 569..585. The owner keeps the line
// count and its two dirty bytes; the scrollbar keeps the top line, the thumb
// and what the mouse holds of it.

class ListScrollbar {
public:
    static constexpr int kRows = 7;
    static constexpr int kRowHeight = 14;
    static constexpr int kFirstRowY = 350;
    static constexpr int kLeft = 569, kRight = 585;
    static constexpr int kUpTop = 350, kUpBottom = 365;
    static constexpr int kDownTop = 432, kDownBottom = 447;
    static constexpr int kThumbTop = 366, kThumbHeight = 15, kThumbRange = 50;
    static constexpr int kRepeatDelay = 4;  // steps before a held arrow repeats

    // The owner's dirty bytes: the list (each scroll step redraws the rows)
    // and the scrollbar.
    ListScrollbar(unsigned char& listDirty, unsigned char& scrollDirty)
        : listDirty_(listDirty), scrollDirty_(scrollDirty) {}

    // Back to the top with nothing held or hovered.
    void Reset();
    // A press in the scroll column; true when it hit the thumb or an arrow of
    // a list long enough to scroll.
    bool MouseDown(int x, int y, int lines);
    // A thumb drag follows the pointer wherever it is; with `dragLow` and
    // `dragHigh`, only while its y lies in that range.
    void MouseMove(int x, int y, int lines);
    void MouseMove(int x, int y, int lines, int dragLow, int dragHigh);
    void MouseUp();
    void Tick(int lines);
    void ScrollUp(int lines) { Step(-1, lines); }
    void ScrollDown(int lines) { Step(1, lines); }

    static bool InColumn(int x) { return x >= kLeft && x <= kRight; }
    static bool Scrolls(int lines) { return lines > kRows; }

    int topLine = 0;
    int thumbOffset = 0;  // 0..50 below the thumb's top place
    unsigned char upHover = 0, downHover = 0;
    unsigned char upHeld = 0, downHeld = 0;
    unsigned char dragging = 0;
    int grab = 0;  // the pointer's y less the thumb offset when the drag began
    int repeatDelay = 0;

private:
    void Step(int by, int lines);
    void Follow(int y, int lines);

    unsigned char& listDirty_;
    unsigned char& scrollDirty_;
};
