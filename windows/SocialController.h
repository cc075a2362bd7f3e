#pragma once
// The friends and ignore lists window. So far only what the screen flow calls of it: its open
// flag, closing and its timer step.

class SocialController {
public:
    void OnTimer();
    void CloseWindow();

    unsigned char open = 0;  // the window is shown
};
