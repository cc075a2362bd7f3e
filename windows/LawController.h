#pragma once
// The law office: two menus of the office's services, two text pages whose
// marked row asks for a player's name, and the name sent with one of the
// office's two requests.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "windows/PagedTextWindow.h"

class LawController {
public:
    using AnsiString = System::AnsiString;
    // The input boxes whose name the router sends with the office's requests.
    static constexpr int kOption1Input = 7, kOption2Input = 8;

    LawController();

    void Open(int dialogId);
    void Close();
    void AddText(AnsiString text, bool blankAfter) { window.AddText(text, blankAfter); }
    void ClearText() { window.ClearText(); }
    void Tick() { window.Tick(); }
    void ScrollUp() { window.ScrollUp(); }
    void ScrollDown() { window.ScrollDown(); }
    int GetTopLine() const { return window.scroll.topRow; }
    int GetScrollThumbOffset() const { return window.scroll.thumbOffset; }
    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void UpdateScrollHover(int x, int y) { window.UpdateScrollHover(x, y); }
    void MouseUp() { window.MouseUp(); }
    // The router's buttons at the pointer, right after the press.
    void PressButtons(int px, int py);

    unsigned char open = 0;  // the window is shown
    AnsiString npcName;      // the caption: the clerk the window was asked of
    int dialogId = -1;
    PagedTextWindow window;
    MoveTrace moves;  // the router's moves the window heard
};
