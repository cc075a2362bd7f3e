#pragma once
// The hotkey bar's window. So far only its open flag and closing.

class HotkeysController {
public:
    void Close();

    unsigned char open = 0;  // the window is shown
};
