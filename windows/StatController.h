#pragma once
// The statistics window: the session's experience figures, read from the
// status panel at every frame, and the ping measured when it opens. Each
// opening sends one ping; reopening measures again.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "runtime/system/DateTime.h"
#include "runtime/system/SteadyClock.h"
#include "windows/WindowDrag.h"

class StatusController;

class StatController {
public:
    static constexpr int kOwnPingId = 2;
    static constexpr int kRows = 9;
    static const DragLimits kDrag;

    StatController();

    // By the bars' statistics button; nothing while already open.
    void Open();
    void Close();
    // The server's answer to a ping with that id.
    void HandlePingReply(int id);

    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp();
    // The router's close button, offsets from the window's corner, edges included.
    bool OnClose(int x, int y) const { return x >= left + 92 && x <= left + 182 && y >= top + 213 && y <= top + 239; }

    // Row i's label and value from the status panel, with `seconds` of
    // session time.
    struct Row {
        System::AnsiString label, value;
    };
    Row GetRow(int i, const StatusController& status, long long seconds) const;
    // Whole seconds from `start` to `now`, by days and times of day.
    static long long SessionSeconds(System::TDateTime start, System::TDateTime now);

    unsigned char closeHover = 0;
    unsigned char open = 0;
    int left = 15, top = 53;  // kept across openings; only dragging moves it
    WindowDrag drag;
    int pingId = kOwnPingId;
    unsigned char pingPending = 0;
    int roundTrip = -1;       // milliseconds; -1 while unknown
    long long pingStart = 0;  // steady clock, nanoseconds
    MoveTrace moves;  // the router's moves the window heard

private:
    void StartPing();
};
