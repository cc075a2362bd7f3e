#pragma once
// The credits roll of the menus: the whole roll built from the credits texts
// (and the loaded theme's authors), and the lines on screen, which enter at
// the bottom one after another, rise and leave at the top. The menu frame
// draws the shown lists.

#include "runtime/classes/TStringList.h"

class CreditsController {
public:
    CreditsController();
    ~CreditsController();
    CreditsController(const CreditsController&) = delete;
    CreditsController& operator=(const CreditsController&) = delete;

    // Builds the roll and starts it from its first line.
    void Start();
    // Ends the roll and empties the screen at once.
    void Stop();
    // One 60 ms step of the roll; nothing while it is not running.
    void Step();

    Classes::TStringList* shownKinds;
    Classes::TStringList* shownY;  // in decimal
    Classes::TStringList* shownTexts;
    Classes::TStringList* sourceTexts;
    Classes::TStringList* sourceKinds;
    unsigned char running = 0;
    int topY = 50;     // a line whose y reaches it leaves the screen
    int startY = 420;  // where a new line enters
    int wait = 0;      // steps since the last line entered
    int next = 0;      // the next source line

private:
    void BuildRoll();
    int WaitFor(int line) const;
    void ClearShown();
};
