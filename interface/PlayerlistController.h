#pragma once
// The player-list panel: the online players the server reported, filtered by
// one of four modes, seven rows at a time; a right click on a row prepares a
// private message.

#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "interface/ListScrollbar.h"
#include "runtime/system/AnsiString.h"

class PlayerlistController {
public:
    PlayerlistController() : scroll(listDirty, scrollDirty) {}
    PlayerlistController(const PlayerlistController&) = delete;
    PlayerlistController& operator=(const PlayerlistController&) = delete;

    static System::AnsiString Capitalize(System::AnsiString text);

    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp() { scroll.MouseUp(); }
    void ScrollUp() { scroll.ScrollUp(GetShownCount()); }
    void ScrollDown() { scroll.ScrollDown(GetShownCount()); }
    void Tick();

    // What the bottom panel repaints: the list and its scroll buttons.
    bool TestAndClearListDirty() { return TestAndClear(listDirty); }
    bool TestAndClearScrollDirty() { return TestAndClear(scrollDirty); }
    void MarkListDirty() { listDirty = 1; }
    int GetTopLine() const { return scroll.topLine; }
    int GetScrollThumbOffset() const { return scroll.thumbOffset; }
    int GetFilter() const { return filter; }
    unsigned char listDirty = 0;
    unsigned char scrollDirty = 0;

    MoveTrace moves;    // the router's moves the panel heard
    MoveTrace presses;  // and its presses

    // One online player as the server sent it.
    struct Row {
        System::AnsiString icon;
        int classId = 0;
        System::AnsiString name;
        System::AnsiString title;
        System::AnsiString guildTag;
        int number = 0;
    };
    void Clear();
    void SetFilter(int value) { filter = value; }
    void AddPlayer(System::AnsiString icon, int classId, System::AnsiString name, System::AnsiString title,
                   System::AnsiString guildTag, int number);
    // Sorts the rows by name and shows those the filter lets through.
    void ApplyFilter();
    int GetShownCount() const { return static_cast<int>(shown.size()); }
    const Row& GetShown(int n) const { return rows[shown[static_cast<std::size_t>(n)]]; }

    std::vector<Row> rows;
    std::vector<std::size_t> shown;  // indices into rows, in sorted order
    int filter = 0;                  // 0 all, 1 friends, 2 marked icons, 3 own guild
    int clears = 0;
    ListScrollbar scroll;

private:
    bool Passes(const Row& row) const;
    void CycleFilter();
};
