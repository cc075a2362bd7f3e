#pragma once
// The chat panel. So far only what the screen flow calls of it (its timer
// step) and what the chat line asks of it, which answers as an empty panel
// on its local tab.

#include <cstddef>
#include <deque>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "runtime/system/AnsiString.h"

class ChatController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void OnMouseMove(int x, int y) { moves.Hear(x, y); }
    void OnTimer();

    // What the bottom panel repaints: the text (every added line marks it)
    // and the scroll bar.
    bool TakeTextDirty() { return TestAndClear(textDirty); }
    bool TakeScrollbarDirty() { return TestAndClear(scrollbarDirty); }
    void Invalidate() { textDirty = 1; }
    // The timestamp of the line icon under the point; (-1, -1) hides it. The
    // lines carry no timestamps yet, so the tooltip stays hidden and only the
    // point is kept.
    void UpdateTimestampTooltip(int x, int y) {
        tooltipX = x;
        tooltipY = y;
    }
    void DrawTimestampTooltip() {}
    // At logout: no lines, nothing to redraw.
    void ResetChat();

    unsigned char textDirty = 0;
    unsigned char scrollbarDirty = 0;
    int tooltipX = -1;
    int tooltipY = -1;
    MoveTrace moves;  // the router's moves the panel heard

    bool IsDrunk() const { return false; }
    int GetActiveTab() const { return 0; }
    System::AnsiString GetPrivatePartner(int) const { return {}; }
    void OpenPrivateTab(System::AnsiString) {}
    int FindPrivateTab(System::AnsiString) const { return -1; }
    void AddPrivateMessage(int, int, System::AnsiString, System::AnsiString) {}
    void AddLine(int, int, int, System::AnsiString, System::AnsiString, bool) {}

    // The tabs' rows, wrapping and the chat log come with the panel; for now
    // the lines added are kept as they came, the latest few only.
    enum Tab { kLocalTab, kGlobalTab, kSystemTab };
    struct AddedLine {
        Tab tab;
        int icon;
        int colour;
        System::AnsiString sender;
        System::AnsiString text;
        bool quiet;
    };
    static constexpr std::size_t kKeptLines = 100;
    void AddLocalMessage(int icon, int colour, System::AnsiString sender, System::AnsiString text, bool quiet);
    void AddGlobalMessage(int icon, int colour, System::AnsiString sender, System::AnsiString text, bool quiet,
                          bool skipRepeated);
    void AddSystemMessage(int icon, int colour, System::AnsiString text, bool quiet);
    std::deque<AddedLine> added;
    // Stand-ins until the panel lands whole: the global-chat subscription
    // the panel switch drops or keeps, and its presses.
    void UnsubscribeGlobalChat() { globalSubscribed = 0; }
    void SyncGlobalSubscription() { ++subscriptionSyncs; }
    void StopScrolling() {}
    void OnMouseClick(int x, int y, int) { presses.Hear(x, y); }
    void MarkTextDirty() { textDirty = 1; }
    unsigned char globalSubscribed = 0;
    int subscriptionSyncs = 0;
    MoveTrace presses;
    // Stand-in until the panel lands whole: the drink's slur time is kept;
    // the panel's timer counts it down and IsDrunk reads it.
    void SetDrunkTime(int n) { drunkCounter = 10 * n + 100; }
    int drunkCounter = 0;
};
