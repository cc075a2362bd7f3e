#pragma once
// The player's own quest book: the quests in progress with their step and
// progress, a cancel mark on those that may be given up, and the history of
// finished quests, which is asked for the first time the player turns to it.

#include <vector>

#include "input/MoveTrace.h"
#include "runtime/classes/TStringList.h"
#include "runtime/gfx/Rect.h"
#include "runtime/system/AnsiString.h"
#include "windows/ScrollModel.h"
#include "windows/WindowDrag.h"

class QuestController {
public:
    struct QuestTarget {
        int cancelId;  // 0 or less: the quest cannot be given up
        System::AnsiString name;
    };

    static constexpr int kVisibleRows = 12;
    static constexpr int kWrapWidth = 200;
    static constexpr int kCancelAction = 28;
    static constexpr int kQuestsMode = 0, kHistoryMode = 1;
    static const ScrollNumbers kScroll;
    static const DragLimits kDrag;

    QuestController();

    void Open();
    void LoadQuestList(System::AnsiString text, System::AnsiString separator);
    void LoadQuestHistory(System::AnsiString text, System::AnsiString separator);
    void AddText(System::AnsiString kind, System::AnsiString name, System::AnsiString step, System::AnsiString progress,
                 QuestTarget target);
    void Close();
    void ConfirmCancel();
    bool CanCancelLine(int index) const;
    static morvane::gfx::Rect CancelButtonRect(int row) { return {429, 47 + 16 * row, 444, 62 + 16 * row}; }
    void ResetScroll();
    int GetTopLine() const { return scroll.topRow; }
    int GetScrollThumbOffset() const { return scroll.thumbOffset; }

    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void UpdateScrollHover(int x, int y);
    void MouseUp();
    // The router's toggle and close buttons under the pointer after MouseDown.
    void PressButtons(int px, int py);

    const Classes::TStringList& ShownList() const { return mode == kHistoryMode ? historyLines : names; }
    int ShownCount() const { return ShownList().Count(); }
    bool OnToggle(int px, int py) const { return InButtons(px, py, 288, 378); }
    bool OnClose(int px, int py) const { return InButtons(px, py, 380, 470); }

    unsigned char closeHover = 0, toggleHover = 0;
    int mode = kQuestsMode;
    unsigned char historyRequested = 0;
    unsigned char open = 0;  // the window is shown
    int hoveredRow = -1;
    int x = 77, y = 16;  // kept across openings; only dragging moves it
    System::AnsiString title;
    // One entry a wrapped line in each: the name piece, the kind digit
    // "0".."3", the step and the progress.
    Classes::TStringList names, kinds, steps, progress;
    Classes::TStringList sortList;
    Classes::TStringList historyLines;
    std::vector<QuestTarget> targets;
    int pendingCancel = 0;
    ScrollModel scroll;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard

private:
    bool InButtons(int px, int py, int left, int right) const {
        return px >= x + left && px <= x + right && py >= y + 253 && py <= y + 279;
    }
    void SetTitle(int text);
    void ClearLines();
    void AddRecord(const System::AnsiString& record, char separator);
};
