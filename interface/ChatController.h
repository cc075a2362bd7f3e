#pragma once
// The chat panel: six tabs of wrapped lines (two private conversations,
// local, global, group and system), which of them is shown and where it is
// scrolled, the tab bar and scroll bar presses, right clicks on senders, the
// global-chat subscription that follows the global tab, the chat log and the
// drunk emotes. It draws nothing; InterfaceGraphics reads its getters.

#include <array>
#include <cstddef>
#include <deque>
#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "interface/Tooltip.h"
#include "runtime/system/AnsiString.h"

class Fonts;

class ChatController {
public:
    using AnsiString = System::AnsiString;

    // Tabs as the panel numbers them.
    enum Tab { kPrivate1Tab = 1, kPrivate2Tab = 2, kLocalTab = 3, kGlobalTab = 4, kGroupTab = 5, kSystemTab = 6 };
    static constexpr int kTabCount = 6;
    static constexpr int kVisibleLines = 7;
    static constexpr int kLineHeight = 14;
    static constexpr int kFirstLineY = 332;
    static constexpr int kThumbRange = 50;  // thumb positions 0..50, 50 the newest lines
    static constexpr int kWrapWidth = 420;
    static constexpr int kSpaceBreakSlack = 40;  // a break after a space leaves at most this much unused
    static constexpr int kMessageLines = 6;
    static constexpr int kSystemMessageLines = 100;
    static constexpr int kTimestampX = 124;

    // One display line of a tab. A non-empty timestamp marks a message's
    // first line; continuation lines carry icon -1 and the sender's width as
    // their indent.
    struct Line {
        AnsiString text;
        int colour = 0;
        int icon = -1;
        AnsiString sender;
        int indent = 0;
        AnsiString timestamp;
    };

    ChatController();

    // Message adders; quiet keeps a tab that is not shown from being marked
    // unread.
    void AddSystemMessage(int icon, int colour, AnsiString text, bool quiet);
    void AddPrivateMessage(int slot, int colour, AnsiString name, AnsiString text, bool quiet);
    void AddLocalMessage(int icon, int colour, AnsiString name, AnsiString text, bool quiet);
    void AddGroupMessage(int icon, int colour, AnsiString name, AnsiString text, bool quiet);
    void AddGlobalMessage(int icon, int colour, AnsiString name, AnsiString text, bool quiet, bool skipDuplicates);

    // Private tabs: slot 0 or 1 of a partner (case-insensitive), -1 none.
    int FindPrivateTab(const AnsiString& name) const;
    void OpenPrivateTab(const AnsiString& name);
    void ClosePrivateTab(int tab);

    void ShowLocalTab();
    void ShowGlobalTab();
    void ShowGroupTab();
    void ShowSystemTab();
    void SubscribeGlobalChat();
    void UnsubscribeGlobalChat();
    void SyncGlobalSubscription();

    void ResetChat();
    void OnTimer();
    // button 1 is the right button.
    void OnMouseClick(int x, int y, int button);
    void OnMouseMove(int x, int y);
    void StopScrolling();
    void ScrollUp();
    void ScrollDown();

    void SetDrunkTime(int n) { drunkCounter = 10 * n + 100; }
    bool IsDrunk() const { return drunkCounter > 0; }
    int DrunkSteps() const { return drunkCounter; }

    // For the drawing.
    int GetCurrentTab() const { return currentTab; }
    int GetActiveTab() const { return currentTab; }
    AnsiString GetPrivatePartner(int tab) const { return tab == 1 || tab == 2 ? partners[tab - 1] : AnsiString(); }
    bool IsUnread(int tab) const { return tab >= 1 && tab <= kTabCount && unread[tab - 1] != 0; }
    bool IsFollowingNewest() const { return followNewest != 0; }
    bool IsGlobalSubscribed() const { return globalSubscribed != 0; }
    // The subscription of a connection that is gone: read and forgotten, so
    // that subscribing again asks the new connection.
    bool TakeGlobalSubscription() { return TestAndClear(globalSubscribed); }
    const std::deque<Line>& GetLines(int tab) const { return tabs[Index(tab)].lines; }
    int GetLineCount() const { return static_cast<int>(Current().lines.size()); }
    int GetLineIcon(int line) const;
    int GetScrollOffset() const { return Current().scroll; }
    int GetScrollbarPosition() const { return Current().thumb; }
    bool IsUpArrowHovered() const { return upHover != 0; }
    bool IsDownArrowHovered() const { return downHover != 0; }
    bool TakeTextDirty() { return TestAndClear(textDirty); }
    bool TakeScrollbarDirty() { return TestAndClear(scrollbarDirty); }
    void Invalidate() { textDirty = 1; }
    void MarkTextDirty() { textDirty = 1; }

    // The timestamp of the line icon under (x, y); (-1, -1) hides it.
    void UpdateTimestampTooltip(int x, int y);
    // The timestamp tooltip's back, then its text in a font pass of its own.
    void DrawTimestampTooltip();
    bool IsTimestampShown() const { return timestampTooltip.IsVisible(); }
    const AnsiString& GetShownTimestamp() const { return timestampTooltip.lines[0]; }
    int GetTimestampBaseY() const { return timestampTooltip.baseY; }

    // The display lines of a text: the whole text when it is at most 420 px
    // wide, else broken after a space or inside a word, later lines
    // `indent` narrower, at most maxLines of them. Empty when the fonts
    // cannot measure.
    static std::vector<AnsiString> WrapChatLines(Fonts& fonts, const AnsiString& text, int indent, int maxLines);
    // The same over the advance of every byte value and the face's overhang.
    static std::vector<AnsiString> WrapChatLines(const std::array<int, 256>& advances, int overhang,
                                                 const AnsiString& text, int indent, int maxLines);

    unsigned char textDirty = 0;
    unsigned char scrollbarDirty = 0;
    // The last point the bottom panel asked the tooltip about.
    int tooltipX = -1;
    int tooltipY = -1;
    // The time of the hovered line, beside its icon; its base y follows the row.
    Tooltip timestampTooltip{kTimestampX, kFirstLineY, 1};
    MoveTrace moves;    // the router's moves the panel heard
    MoveTrace presses;  // and its presses

    // Every message the panel was given, as given, the latest kKeptLines:
    // what the handlers said, before wrapping and whatever the fonts.
    struct AddedLine {
        Tab tab;
        int icon;
        int colour;
        AnsiString sender;
        AnsiString text;
        bool quiet;
    };
    static constexpr std::size_t kKeptLines = 100;
    std::deque<AddedLine> added;

private:
    struct TabState {
        std::deque<Line> lines;
        int scroll = 0;
        int thumb = kThumbRange;
    };
    struct Message {
        Tab tab;
        int icon;
        int colour;
        AnsiString sender;
        AnsiString text;
        bool quiet;
    };

    static int Index(int tab) { return tab >= 1 && tab <= kTabCount ? tab - 1 : kLocalTab - 1; }
    TabState& Current() { return tabs[Index(currentTab)]; }
    const TabState& Current() const { return tabs[Index(currentTab)]; }
    void Add(const Message& message, bool skipDuplicates);
    void FollowView(TabState& tab, std::size_t cap);
    void MarkAdded(int tab, bool quiet);
    void Select(int tab);
    void UpdateThumb();
    void ScrollToThumb();
    void LineUp();
    void LineDown();
    void Remember(const Message& message);

    AnsiString partners[2];
    int currentTab = kLocalTab;
    unsigned char unread[kTabCount] = {};
    unsigned char followNewest = 1;
    TabState tabs[kTabCount];
    unsigned char upHover = 0, downHover = 0;
    unsigned char upHeld = 0, downHeld = 0, thumbDragging = 0;
    int dragOrigin = 0;
    int drunkCounter = 0;
    int holdOff = 0;
    unsigned char globalSubscribed = 0;
};
