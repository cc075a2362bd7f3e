#pragma once
// The hotkey-use notification. So far only its place and its timer step.

class Notification {
public:
    Notification(int x, int y);
    void Tick();

    int x;
    int y;
};
