#pragma once
// What a hover target of the mouse router heard while its own hover is still
// to be built: how many moves reached it and the last point. It lets the
// router's order (which target hears a move, and how often) be checked
// against the real objects before their hover exists.

struct MoveTrace {
    void Hear(int px, int py) {
        ++count;
        x = px;
        y = py;
    }

    int count = 0;
    int x = -1;
    int y = -1;
};
