#pragma once
// The skill master's window: a menu (learn, forget by name, reset all), the
// list of the skills this master teaches in 37-pixel rows, a skill's
// requirements and the reset question as wrapped text lines.

#include <vector>

#include "input/MoveTrace.h"
#include "interface/Tooltip.h"
#include "runtime/system/AnsiString.h"
#include "windows/ButtonPair.h"
#include "windows/LearnItem.h"
#include "windows/ScrollModel.h"
#include "windows/WindowDrag.h"
#include "windows/WrappedTextStore.h"

class LearnController {
public:
    using AnsiString = System::AnsiString;

    // Pages.
    static constexpr int kMenu = 0, kList = 1, kDetails = 2, kReset = 3;
    // The boxes' action codes the router carries out for this window.
    static constexpr int kLearnConfirm = 22, kResetConfirm = 23, kForgetInput = 9;
    static constexpr int kVisibleRows = 5, kVisibleLines = 12;
    static const ScrollNumbers kRowScroll, kLineScroll;
    static const DragLimits kDrag;

    LearnController();

    // Called by the packet dispatcher.
    void Open(AnsiString name, int dialog);
    // Kind 1 only; a skill listed already, or one the player has as a skill
    // or a spell, is left out.
    void AddSkill(int kind, int skill, int level, int classId, int cost, int skill1, int skill2, int skill3, int skill4,
                  int strength, int wisdom, int intelligence, int agility, int constitution, int charisma);
    void RemoveSkill(int skill);

    void Tick();
    // button: 0 left, 1 other; others are ignored.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp();
    void ScrollUp();
    void ScrollDown();
    void Close();
    void ClearText();
    void AddText(const AnsiString& text, bool blankAfter);
    // The router's buttons after MouseDown, at its pointer position.
    void PressButtons(int px, int py);

    int GetTopLine() const { return Scroll().topRow; }
    int GetScrollThumbOffset() const { return Scroll().thumbOffset; }
    int OfferCount() const { return static_cast<int>(offers.size()); }
    int LineCount() const { return lines.Count(); }
    // The rows the current page scrolls over.
    int ScrollCount() const { return page <= kList ? listLength : LineCount(); }
    const ScrollModel& Scroll() const { return page <= kList ? rowScroll : lineScroll; }
    ScrollModel& Scroll() { return page <= kList ? rowScroll : lineScroll; }

    // What a row of the list tells: the status line while hovered, and its
    // details page.
    static AnsiString Summary(const LearnItem& offer);
    static std::vector<AnsiString> Details(const LearnItem& offer);
    // The class a player of classId lacks for the offer, or true when none.
    static bool ClassAllows(const LearnItem& offer, int classId);
    static bool RequirementsMet(const LearnItem& offer);
    static bool Knows(int skill);

    int listLength = 0;
    std::vector<LearnItem> offers;
    ButtonPair buttons;
    Tooltip tooltip;
    unsigned char open = 0;
    int hoveredRow = -1;
    int x = 49, y = 13;  // kept across openings
    AnsiString title;
    int page = kMenu;
    int dialogId = -1;
    int selectedSkill = 0;
    WrappedTextStore lines;
    ScrollModel rowScroll, lineScroll;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard
    // The width of a text in the window's font; the game's fonts when empty.
    WrappedTextStore::TextWidth measure;

private:
    bool InRows(int px, int py) const { return px > x + 17 && px < x + 252 && py > y + 43 && py < y + 243; }
    bool Inside(int px, int py) const { return px >= x && px <= x + 284 && py >= y && py <= y + 290; }
    void PressMenu(int row);
    void PressOffer(const LearnItem& offer, int px, int py);
    void TryLearn(const LearnItem& offer);
    void ShowDetails(const LearnItem& offer);
    void EnterLines(int newPage, const std::vector<AnsiString>& texts, bool blankAfter);
    void HoverRow(int py);
    void ShowTooltip(int px);
    void Back();
};
