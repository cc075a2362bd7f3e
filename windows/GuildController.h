#pragma once
// The guild master's window: a small tree of menus (look a guild up, join,
// leave, create, manage one's own guild, the guild bank, guild housing) and
// the server's answers as wrapped text. The menus and the housing view use
// 37-pixel rows with an icon; every other mode shows 16-pixel text lines, of
// which the last one marked with `*` is the mode's link row.

#include <initializer_list>
#include <string>
#include <vector>

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "windows/WindowDrag.h"

class GuildController {
public:
    using AnsiString = System::AnsiString;
    // The width of a text in the window's font, in pixels.
    using Measure = int (*)(const AnsiString&);

    // Modes.
    static constexpr int kMainMenu = 0, kMembershipMenu = 1, kManagementMenu = 2, kLookupMenu = 3;
    static constexpr int kJoinPage = 4, kLeavePage = 5, kCreatePage = 6, kInformationPage = 7;
    static constexpr int kDescriptionPage = 8, kRemovalPage = 9, kDisbandPage = 10, kBankPage = 11;
    static constexpr int kRankPage = 12, kMemberList = 15, kHousingView = 16;
    // The boxes' action codes the router carries out for this window.
    static constexpr int kLookupInfoInput = 2, kDescriptionInput = 3, kRemoveMemberInput = 4, kMemberListInput = 5;
    static constexpr int kCreateForm = 1, kJoinForm = 2, kRankNamesForm = 3, kMemberRankForm = 4;
    static constexpr int kDepositAmount = 11;
    static constexpr int kLeaveConfirm = 12, kCreateConfirm = 13, kDisbandConfirm = 14;
    static constexpr int kInviteLargeBox = 2, kJoinRequestLargeBox = 3;
    // The smallest deposit the guild bank takes.
    static constexpr int kLeastDeposit = 1000;
    static constexpr int kVisibleMenuRows = 5, kVisibleLines = 12;
    static constexpr int kThumbRange = 152;
    static constexpr int kWrapWidth = 200;
    static const DragLimits kDrag;

    struct HousingLink {
        int id = 0;
        AnsiString text;
    };

    GuildController();

    // Called by the packet dispatcher.
    void Open(AnsiString title, int dialogId);
    void AddText(AnsiString text, bool addBlankLine);
    void ClearText();
    void OpenHousing(int session, int idA, int idB);
    // A housing page's link; link 4 is the page's own close and link 240
    // the back-link, which the back button sends.
    void AddHousingLink(int id, AnsiString text);

    void Tick();
    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp();
    void ScrollUp() { SetTopLine(topLine - 1); }
    void ScrollDown() { SetTopLine(topLine + 1); }

    // The buttons, carried out by the router right after the press.
    void Close();
    void HousingBack();
    void ChooseHousingLink(int link);
    // The back button of modes 1-15: the text goes and the mode goes back.
    void GoBack();
    static int BackMode(int mode);

    int GetTopLine() const { return topLine; }
    int GetScrollThumbOffset() const { return thumbOffset; }
    int MenuRowCount() const;
    int HousingTextRows() const { return (static_cast<int>(lines.size()) + 1) / 2; }
    int ScrollLimit() const;
    void SetTopLine(int n);
    bool IsMenuMode() const { return mode <= kLookupMenu || mode == kHousingView; }
    // Main menu rows 4 and 5 are greyed when the master does not offer them.
    bool IsHousingRowAvailable(int row) const;

    // The router's buttons, at the pointer's position; edges included.
    bool OnMenuClose(int px, int py) const { return OnButton(px, py, 92, 182); }
    bool OnClose(int px, int py) const { return OnButton(px, py, 144, 234); }
    bool OnBack(int px, int py) const { return OnButton(px, py, 48, 138); }

    // MS Sans Serif 8 with the main form's fonts; 0 without them.
    static int WindowTextWidth(const AnsiString& text);

    int housingFlags = -1;  // -1: no housing here; bit 0 rent or manage, bit 1 warp
    int npcIndex = -1;      // the guild master last asked for
    int housingSession = 0, housingIdA = 0, housingIdB = 0;
    unsigned char backLink = 0;
    std::vector<HousingLink> housingLinks;
    unsigned char rightHover = 0, leftHover = 0;
    unsigned char open = 0;
    int hoveredRow = -1;  // counted from the top visible row
    int x = 49, y = 15;   // kept across openings
    AnsiString title;
    int mode = kMainMenu;
    // The guild's gold as last reported, raised by each deposit sent; wide,
    // as a reported balance of four bytes and the deposits on top of it pass
    // what an int holds.
    long long bankBalance = 0;
    int linkRow = 0;
    int dialogId = -1;
    unsigned char upHover = 0, downHover = 0;
    std::vector<AnsiString> lines;
    std::vector<AnsiString> secondColumn;  // the member list's rank titles
    AnsiString pendingTag, pendingName, pendingDescription;
    AnsiString memberName;  // capitalised, the last entered for removal or a rank
    // The player whose invitation or join request the large box shows.
    int pendingPlayerId = 0;
    int topLine = 0, thumbOffset = 0;
    unsigned char upHeld = 0, downHeld = 0, thumbDragging = 0;
    int thumbGrab = 0;
    WindowDrag drag;
    int repeatCountdown = 0;
    Measure measure = WindowTextWidth;
    MoveTrace moves;  // the router's moves the window heard

private:
    bool OnButton(int px, int py, int left, int right) const {
        return px >= x + left && px <= x + right && py >= y + 253 && py <= y + 279;
    }
    bool InList(int px, int py) const { return px > x + 17 && px < x + 252 && py > y + 43 && py < y + 243; }
    // False when the press ends there, before the scroll column and the drag.
    bool PressMenuRow(int py);
    void RunMainRow(int row, bool& goOn);
    void RunMembershipRow(int row);
    void RunManagementRow(int row);
    void RunLookupRow(int row);
    void RunLinkRow();
    void EnterPage(int page, std::initializer_list<AnsiString> texts);
    void PressScrollColumn(int py);
    void DragScrollThumb(int py);
    void UpdateScrollHover(int px, int py);
    void HoverRow(int px, int py);
    void HoverButtons(int px, int py);
    void SendHousingLink(int link);
};
