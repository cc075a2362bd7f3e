#pragma once
// The ground items. So far only the steps the timers and the teardown call.

#include "input/MoveTrace.h"

class MapItems {
public:
    // The pointer over the map view; for now it only notes what it heard.
    void SetMousePosition(int x, int y) { moves.Hear(x, y); }
    void UpdateHoverLabel();
    void RemoveDistantItems(int cx, int cy);
    void ClearKeepingProtection();

    MoveTrace moves;  // the router's moves the ground items heard
};
