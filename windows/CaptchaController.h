#pragma once
// The captcha window. So far only what the screen flow calls of it: its open flag, closing and its
// timer step.

class CaptchaController {
public:
    void Update();
    void Close();

    unsigned char open = 0;  // the window is shown
};
