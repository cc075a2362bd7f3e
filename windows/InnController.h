#pragma once
// The inn keeper's window: a night's rest, the town's information pages and
// the citizenship of the town, asked for with three questions in the input
// box or given up.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "windows/PagedTextWindow.h"

class InnController {
public:
    using AnsiString = System::AnsiString;
    // The input box the router walks through the three questions.
    static constexpr int kCitizenshipInput = 11;
    // The message box whose confirmation pays for the night.
    static constexpr int kPayForNightAction = 24;
    // Steps between two sleep requests.
    static constexpr int kSleepCooldown = 20;

    InnController();

    void Open(int dialogId, int citizen);
    void Close();
    void AddText(AnsiString text, bool blankAfter) { window.AddText(text, blankAfter); }
    void ClearText() { window.ClearText(); }
    void Tick();
    void ScrollUp() { window.ScrollUp(); }
    void ScrollDown() { window.ScrollDown(); }
    int GetTopLine() const { return window.scroll.topRow; }
    int GetScrollThumbOffset() const { return window.scroll.thumbOffset; }
    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void UpdateScrollHover(int x, int y) { window.UpdateScrollHover(x, y); }
    void MouseUp() { window.MouseUp(); }
    // The router's buttons at the pointer, right after the press.
    void PressButtons(int px, int py);

    // The router's confirmation of a citizenship answer: false when the box
    // is to close, true when it was reopened for the next question.
    bool AnswerQuestion(const AnsiString& answer);
    // The input box's title for the question at `index`: "1. " and the
    // question, and so on.
    AnsiString QuestionTitle(int index) const;

    unsigned char open = 0;  // the window is shown
    AnsiString npcName;      // the caption: the inn keeper the window was asked of
    int dialogId = -1;
    int citizen = 0;  // not 0: the player is a citizen here already
    AnsiString questions[3];
    AnsiString answers[3];
    int questionIndex = 0;
    // Outlives the window's closing, so that a reopened inn does not take a
    // second request at once; Open starts it afresh.
    int sleepCooldown = 0;
    PagedTextWindow window;
    MoveTrace moves;  // the router's moves the window heard

private:
    void PressMenuRow(int row);
    void PressMarkedRow();
    void AskQuestion();
};
