#pragma once
// The instrument window: twelve note cells in each of three rows. A press
// on a cell plays its note here, sends it, and swings the character as an
// attack does; the notes are spaced by a short cooldown.

#include "input/MoveTrace.h"
#include "windows/WindowDrag.h"

class MusicianController {
public:
    static constexpr int kColumns = 12, kRows = 3;
    static constexpr int kNoteCount = kColumns * kRows;
    static constexpr int kCooldownSteps = 2;
    static const DragLimits kDrag;

    MusicianController() : drag(kDrag) {}

    void Open();
    void Close();
    void Tick();

    // The note cell under a point of the window: false outside the grid.
    bool CellAt(int x, int y, int& column, int& row) const;
    // The note a cell plays, 1..36.
    static int NoteOf(int column, int row);
    // The equipped weapon's instrument, 0 when it is none.
    static int HeldInstrument();

    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp() { drag.Stop(); }
    // The router's close button, offsets from the window's corner, edges included.
    bool OnClose(int x, int y) const { return x >= left + 93 && x <= left + 181 && y >= top + 82 && y <= top + 108; }

    unsigned char closeHover = 0;
    unsigned char open = 0;
    int left = 15, top = 176;
    int hoveredColumn = -1, hoveredRow = -1;
    int cooldown = -1;  // steps before the next note may be played
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard
};
