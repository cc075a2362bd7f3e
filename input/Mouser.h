#pragma once
// The mouse router, in 640 x 480 game coordinates. So far only the position
// with its pending move and the entry points the main form calls; routing to
// boxes, windows, the map and the menus comes later.

class Mouser {
public:
    // Stores the position and marks a move pending.
    void SetPosition(int x, int y);
    // Applies a pending move; nothing when none is pending.
    void HandleMove();
    void HandleMouseDown(int x, int y, int nonLeft);
    void HandleMouseUp();
    // 1 up, 2 down.
    void HandleWheel(int direction);
    void OpenLoginScreen();

    int x = 0;
    int y = 0;
    unsigned char movePending = 0;
};
