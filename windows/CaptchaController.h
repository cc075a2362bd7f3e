#pragma once
// The captcha window: five letters to type, shown swaying in a strip of
// noise with two of them hidden at a time and a faint decoy letter now and
// then. The server opens it with a reward and its answer; the chat line's
// practice command opens one whose answer the window makes up itself. It has
// no close button and is not closed by Escape: a right answer, the server's
// confirmation or a disconnect closes it.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "windows/WindowDrag.h"

class CaptchaController {
public:
    static constexpr int kAnswerLength = 5;
    static constexpr int kJitterEntries = 7;
    static constexpr int kEditId = 23;
    static constexpr int kWidth = 225, kHeight = 185;
    static constexpr int kSwayPeriod = 140;
    static constexpr int kHideSteps = 11;
    static constexpr unsigned char kServerAnswer = 1, kLocalAnswer = 2;
    static const DragLimits kDrag;

    CaptchaController();

    void Open(int id, System::AnsiString answer, int reward);
    // Opens the window with an answer of its own (local mode).
    void Show(int id, int reward) { Open(id, System::AnsiString(), reward); }
    void SetAnswer(int id, System::AnsiString answer);
    void Submit();
    void Close();
    void Update();
    // The noise, the letters and the decoy, between the frame and the button.
    void Draw();
    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp();

    // Five letters A..X: the answer of a local captcha.
    static System::AnsiString RandomAnswer();
    // The text with its first five characters lowered by shift.
    static System::AnsiString Lowered(System::AnsiString text, unsigned char shift);
    // Whether the typed text is the answer.
    bool Matches(const System::AnsiString& typed) const;
    // How many letters of the answer are drawn: never more than five, since
    // each reads the jitter entry after its own place.
    int LetterCount() const;
    // The row's sway for a sway counter: -1 up to 6 pixels and back.
    static int SwayOffset(int sway);
    bool FromServer() const { return answerSource == kServerAnswer; }
    bool OnSubmit(int x, int y) const;

    unsigned char submitHover = 0;
    unsigned char open = 0;  // the window is shown
    int x = 190, y = 80;
    unsigned char jitter[kJitterEntries] = {};
    unsigned char sway = 0;
    unsigned char hidden[2] = {1, 1};  // places 1..5 not drawn now; may be equal
    unsigned char hideCounter = 0;
    unsigned char decoyCounter = 0;
    int captchaId = 0;
    System::AnsiString answer;       // upper case
    System::AnsiString compareCopy;  // the answer lowered by the shift
    int reward = 0;                  // the experience promised; 0 for a local captcha
    unsigned char shift = 0;
    unsigned char answerSource = kLocalAnswer;
    unsigned char misses = 0;  // wrong answers since the last new captcha
    unsigned char graphicsFailed = 0;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard

private:
    void PickHidden();
    void PickJitter();
    void PlaceBox();
    // Takes the window down: the box, the pictures, the flag.
    void TakeDown();
};
