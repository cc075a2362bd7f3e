#pragma once
// The blink of the raise buttons on the status, spell and skill panels: a
// phase 0..10 that one step moves on, eleven steps a cycle. The buttons look
// different from phase 6 on, so the panel is redrawn when the phase becomes 6
// and when it goes back to 0.

// One step; true when the buttons' look changes with it.
inline bool AdvanceBlink(int& phase) {
    if (phase >= 10) {
        phase = 0;
        return true;
    }
    return ++phase == 6;
}
