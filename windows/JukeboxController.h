#pragma once
// The jukebox window: whether a song plays and who asked for it, the 20
// songs to step through, and the request of the shown one for a fixed
// price. The window is dragged by a press anywhere inside it.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "windows/WindowDrag.h"

class JukeboxController {
public:
    static constexpr int kSongCount = 20;
    static constexpr int kPrice = 25;
    static constexpr int kBusySteps = 800;
    static constexpr int kRequestConfirmAction = 16;
    static const DragLimits kDrag;

    JukeboxController() : drag(kDrag) {}

    // The third argument is not read.
    void Open(int id, unsigned char busy, int spare, System::AnsiString text);
    void Close();
    void Tick();
    // A song the server started shows as playing for the busy steps.
    void MarkBusy();

    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp() { drag.Stop(); }
    // The router's close button, offsets from the window's corner, edges included.
    bool OnClose(int x, int y) const { return x >= left + 93 && x <= left + 181 && y >= top + 155 && y <= top + 181; }

    unsigned char closeHover = 0;
    int hoveredRow = -1;       // 0 song row, 1 request row
    int left = 185, top = 53;  // kept across openings; only dragging moves it
    int jukeboxId = -1;
    unsigned char busy = 0;
    int busyTimer = 0;  // steps left of the busy state
    System::AnsiString playingText;
    int songIndex = 0;  // 0..19, the shown song
    unsigned char open = 0;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard

private:
    void PressRequest();
};
