#pragma once
// The quest dialog an NPC opens: its words as pages paged by two buttons, the
// answers listed under the last page as link rows, and, when the NPC offers
// several quests, a toggle to the list of them. An answer or the accept on
// the last page closes the window with one request; the server may answer
// with the next dialog.

#include <array>
#include <functional>

#include "input/MoveTrace.h"
#include "runtime/classes/TStringList.h"
#include "runtime/system/AnsiString.h"
#include "windows/ScrollModel.h"
#include "windows/WindowDrag.h"

class DialogController {
public:
    static constexpr int kSlots = 10;  // quests, answers and answer rows held
    static constexpr int kVisibleRows = 6;
    static constexpr int kWrapWidth = 200;
    static constexpr int kCooldown = 16;  // steps between two dialog requests
    static constexpr int kFirstPageLeft = 1, kBackLeft = 5;
    static constexpr int kNextRight = 7, kAcceptRight = 4;
    static constexpr int kDialogMode = 0, kQuestListMode = 1;
    static const ScrollNumbers kScroll;
    static const DragLimits kDrag;

    using TextWidth = std::function<int(const System::AnsiString&)>;

    DialogController();

    void Open(System::AnsiString title);
    void AddPage(System::AnsiString text);
    // An answer beyond the tenth is dropped: there is no slot for its id.
    void AddLink(int id, System::AnsiString text);
    // A quest of the NPC's list; beyond the tenth dropped likewise.
    void AddQuest(int id, System::AnsiString name);
    void ClearQuests();
    void ShowPage();
    void PreviousPage();
    void NextPage();
    void Close();
    void Tick();
    void ScrollUp();
    void ScrollDown();

    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void UpdateScrollHover(int x, int y);
    void MouseUp();
    // The router's buttons under the pointer after MouseDown.
    void PressButtons(int px, int py);

    // The text cut into lines of at most kWrapWidth pixels at spaces; a first
    // word too wide for a line is cut inside, so every line takes at least
    // one character and the wrap always ends.
    static void Wrap(System::AnsiString text, const TextWidth& width, Classes::TStringList& lines);

    int GetTopLine() const { return scroll.topRow; }
    int GetScrollThumbOffset() const { return scroll.thumbOffset; }
    const Classes::TStringList& ShownList() const { return mode == kQuestListMode ? questList : textLines; }
    int ShownCount() const { return ShownList().Count(); }
    bool OnLeft(int px, int py) const { return InButtons(px, py, 89, 169); }
    bool OnRight(int px, int py) const { return InButtons(px, py, 183, 273); }

    unsigned char leftHover = 0, rightHover = 0;
    int leftState = kFirstPageLeft;
    int rightState = kAcceptRight;
    unsigned char open = 0;
    int hoveredRow = -1;
    int x = 49, y = 115;  // kept across openings; only dragging moves it
    int requestCooldown = 0;
    System::AnsiString npcName;
    System::AnsiString title;
    int firstReplyId = 0, questId = 0, secondReplyId = 0;
    int npcIndex = 0;
    unsigned char moreQuests = 1;
    unsigned char mode = kDialogMode;
    Classes::TStringList textLines;
    int pageIndex = 0;
    Classes::TStringList pages;
    Classes::TStringList questList;
    std::array<int, kSlots> questIds{};
    Classes::TStringList answers;
    std::array<int, kSlots> linkIds{};
    // The line of answer k's first row, -1 free. Only the answers ShowPage
    // lists take rows: a "*" line of the page text takes none, so that
    // picking an answer never sends another answer's link.
    std::array<int, kSlots> answerRows{};
    ScrollModel scroll;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard

private:
    bool InButtons(int px, int py, int left, int right) const {
        return px >= x + left && px <= x + right && py >= y + 153 && py <= y + 179;
    }
    void AddPageText(const System::AnsiString& text);
    void AddText(const System::AnsiString& text, const System::AnsiString& second, bool blankAfter);
    void ShowPageLines();
    void SetButtonStates();
    void PressRow(int row);
    void PressQuestRow(int row);
    void Reset();
};
