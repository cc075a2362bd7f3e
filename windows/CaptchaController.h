#pragma once
// The captcha window. So far only what the screen flow calls of it: its open flag, closing and its
// timer step.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class CaptchaController {
public:
    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Update();
    void Close();
    void Open(int id, System::AnsiString answer, int reward);
    // Opens the window with an answer of its own (local mode).
    void Show(int id, int reward) { Open(id, System::AnsiString(), reward); }
    void SetAnswer(int id, System::AnsiString answer);
    // The answer typed in its box is checked once the window draws its
    // letters; until then Enter only counts the attempt.
    void Submit() { ++submitted; }

    int captchaId = 0;
    System::AnsiString answer;
    int reward = 0;  // the experience promised when the window opened
    int submitted = 0;

    unsigned char open = 0;  // the window is shown
    MoveTrace moves;         // the router's moves the window heard
    // Ends the window's own drags, which come with the window.
    void MouseUp() {}
};
