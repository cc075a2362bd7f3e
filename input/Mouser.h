#pragma once
// The mouse router, in 640 x 480 game coordinates. So far only the position
// with its pending move and the entry points the main form calls; routing to
// boxes, windows, the map and the menus comes later.

class Mouser {
public:
    // HandleMouseDown's button: the left one or any other.
    static constexpr int kLeftButton = 0;
    static constexpr int kOtherButton = 1;
    // HandleWheel's directions.
    static constexpr int kWheelUp = 1;
    static constexpr int kWheelDown = 2;

    // Stores the position and marks a move pending.
    void SetPosition(int x, int y);
    // Applies a pending move; nothing when none is pending.
    void HandleMove();
    // nonLeft: kLeftButton or kOtherButton.
    void HandleMouseDown(int x, int y, int nonLeft);
    void HandleMouseUp();
    // kWheelUp or kWheelDown.
    void HandleWheel(int direction);
    void OpenLoginScreen();
    void ToggleMinimap() {}  // the minimap comes with the mouse router

    int x = 0;
    int y = 0;
    unsigned char movePending = 0;
};
