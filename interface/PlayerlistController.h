#pragma once
// The player-list panel. So far only what the screen flow calls of it: its timer step.

#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "runtime/system/AnsiString.h"

class PlayerlistController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();

    // What the bottom panel repaints: the list and its scroll buttons.
    bool TestAndClearListDirty() { return TestAndClear(listDirty); }
    bool TestAndClearScrollDirty() { return TestAndClear(scrollDirty); }
    void MarkListDirty() { listDirty = 1; }
    unsigned char listDirty = 0;
    unsigned char scrollDirty = 0;

    MoveTrace moves;  // the router's moves the panel heard

    // The rows of the last online list, as the server sent them. Until the
    // panel's own drawing lands, it keeps them and no more: the filter and
    // the dirty flag are stored, the shown rows are all rows.
    struct Row {
        System::AnsiString icon;
        int classId = 0;
        System::AnsiString name;
        System::AnsiString title;
        System::AnsiString guildTag;
        int number = 0;
    };
    void Clear() {
        rows.clear();
        ++clears;
        listDirty = 1;
    }
    void SetFilter(int value) { filter = value; }
    void AddPlayer(System::AnsiString icon, int classId, System::AnsiString name, System::AnsiString title,
                   System::AnsiString guildTag, int number) {
        rows.push_back({std::move(icon), classId, std::move(name), std::move(title), std::move(guildTag), number});
    }
    void ApplyFilter() {}
    std::vector<Row> rows;
    int filter = 0;
    void MouseDown(int x, int y, int) { presses.Hear(x, y); }
    void MouseUp() {}
    int clears = 0;
    MoveTrace presses;
};
