#pragma once
// The captcha window's picture, made by the graphics controller while the
// window is open. It comes from no graphics file; its drawing comes with
// the captcha window.

class CaptchaGraphics {
public:
    void Load(int) {}
};
