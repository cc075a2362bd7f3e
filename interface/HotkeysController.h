#pragma once
// The hotkey bar's window. So far only its open flag and closing.

class HotkeysController {
public:
    void Close();
    void Open() { open = 1; }
    // n: 0 to 7; the second row with Shift or left Alt.
    void UseHotkey(int, bool) {}

    unsigned char open = 0;  // the window is shown
};
