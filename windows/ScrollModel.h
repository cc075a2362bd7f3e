#pragma once
// The scroll bar every scrolling window shares: a top row, a thumb offset that
// follows it, arrows that repeat while held, and a thumb that can be dragged.
// Positions are offsets from the window's top-left corner; each window hands
// in its own numbers, since the windows differ in rows shown, formulas and
// where a dragged thumb may follow the pointer.

// Where a dragged thumb follows the pointer.
enum class ThumbFollow {
    ColumnAndBand,  // only while the pointer stays in the column and the band
    BandAnyX,       // within the band, whatever the x
    Anywhere,       // on every move
};

struct ScrollNumbers {
    int visibleRows;  // rows shown at once; scrolling needs more than these
    int thumbRange;   // the thumb's travel in pixels below its top
    int repeatDelay;  // steps a held arrow waits before it repeats
    int columnLeft;   // the scroll column, both edges included
    int columnRight;
    int upTop;  // the up arrow's rows
    int upBottom;
    int downTop;  // the down arrow's rows
    int downBottom;
    int thumbTop;     // the thumb's press band starts this far below its offset
    int thumbHeight;  // and is this many rows tall, edges included
    // The thumb-to-row rule: rows x (offset / range) in floating point when
    // true, else rows x offset / range in whole numbers.
    bool thumbDividesFirst;
    ThumbFollow follow;
    int bandTop;
    int bandBottom;
};

class ScrollModel {
public:
    explicit ScrollModel(const ScrollNumbers& numbers) : numbers(numbers) {}

    // One row up or down for a list of n rows; true when the top row moved.
    bool LineUp(int n);
    bool LineDown(int n);
    // The top row from the thumb offset.
    void ThumbToLine(int n);
    // The thumb offset from the top row, as the arrows leave it.
    void LineToThumb(int n);
    // After the list changed under it: the top row kept within the list and
    // the thumb at trunc(top x range / (n - rows)).
    void Fit(int n);
    void Reset();

    // A press at (x, y) with the window at (wx, wy): the arrows and the thumb.
    // True when the press started a thumb drag. changed tells whether
    // anything the drawing shows moved.
    bool Press(int x, int y, int wx, int wy, int n, bool& changed);
    // A move: the dragged thumb and the arrows' hover; true when anything
    // the drawing shows changed.
    bool Hover(int x, int y, int wx, int wy, int n);
    // One game step: a held arrow's repeat; true when the top row moved.
    bool Tick(int n);
    void Release();

    bool InColumn(int x, int wx) const { return x >= wx + numbers.columnLeft && x <= wx + numbers.columnRight; }

    const ScrollNumbers numbers;
    int topRow = 0;
    int thumbOffset = 0;
    unsigned char upHover = 0, downHover = 0;
    unsigned char upHeld = 0, downHeld = 0;
    unsigned char thumbDragging = 0;
    int thumbGrab = 0;
    int holdDelay = 0;
};
