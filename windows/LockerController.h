#pragma once
// The locker window. So far only what the screen flow calls of it: its open flag, closing and its
// timer step.

#include <utility>
#include <vector>

#include "input/MoveTrace.h"

class LockerController {
public:
    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();
    void Close();

    unsigned char open = 0;  // the window is shown
    MoveTrace moves;         // the router's moves the window heard
    int stackLimit = 200;    // the most of one item a deposit may leave in the locker
    // Stand-ins until the window lands whole: what a drop on it reads and
    // the deposit it starts (item, amount held).
    void MouseUp() {}
    void StartDeposit(int item, int amountHeld) { deposits.emplace_back(item, amountHeld); }
    int left = 0, top = 0;
    std::vector<std::pair<int, int>> deposits;
};
