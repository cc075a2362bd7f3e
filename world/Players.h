#pragma once
// The players in view. So far only the list of redraw flags the drawing
// pass and the draw-rate unit use, and the steps the timers call.

#include <vector>

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class Players {
public:
    struct Player {
        unsigned char redraw = 0;
    };

    explicit Players(char preloadGraphics);

    // The pointer over the map view; for now it only notes what it heard.
    void SetMousePosition(int x, int y) { moves.Hear(x, y); }
    void Animate();
    void LoadPendingGraphics();
    void RemoveExpiredPlayers(int cx, int cy);
    void Clear();
    // True when any player's redraw flag was set; clears them all.
    bool ConsumeRedraw();
    int GetCount() const { return static_cast<int>(list.size()); }
    // Names and speech balloons come with the players themselves.
    System::AnsiString GetName(int) const { return {}; }
    void ShowBalloon(int, System::AnsiString, int) {}

    unsigned char preloadGraphics;
    std::vector<Player> list;
    MoveTrace moves;  // the router's moves the players heard
};
