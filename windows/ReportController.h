#pragma once
// The report window: text with up to three marked rows, which open the
// game's web page, a form to report a player, and a box for a question to
// the staff.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "windows/PagedTextWindow.h"

class ReportController {
public:
    using AnsiString = System::AnsiString;
    static constexpr int kReportForm = 5, kQuestionInput = 10;

    ReportController();

    void Open(AnsiString title);
    void Close();
    // A text beginning with `*` takes the first free of the three marked
    // rows; the right-column text goes with every line it wraps into.
    void AddText(AnsiString text, AnsiString rightText, bool blankAfter) {
        window.AddText(text, rightText, blankAfter);
    }
    void Tick() { window.Tick(); }
    void ScrollUp() { window.ScrollUp(); }
    void ScrollDown() { window.ScrollDown(); }
    int GetTopLine() const { return window.scroll.topRow; }
    int GetScrollThumbOffset() const { return window.scroll.thumbOffset; }
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void UpdateScrollHover(int x, int y) { window.UpdateScrollHover(x, y); }
    void MouseUp() { window.MouseUp(); }
    // The router's close button at the pointer, right after the press.
    void PressButtons(int px, int py);
    // The marked row of the three (0..2), or -1.
    int MarkOf(int row) const;
    // The web page as it is opened.
    static AnsiString Address();

    unsigned char open = 0;  // the window is shown
    AnsiString title;
    PagedTextWindow window;
    MoveTrace moves;  // the router's moves the window heard
};
