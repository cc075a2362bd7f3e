#pragma once
// The news panel. So far only what the screen flow calls of it: its timer step.

#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "runtime/system/AnsiString.h"

class NewslistController {
public:
    // Hover inside the panel; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();

    // What the bottom panel repaints: the list with its text, and the scroll buttons.
    bool TestAndClearTextDirty() { return TestAndClear(textDirty); }
    bool TestAndClearScrollDirty() { return TestAndClear(scrollDirty); }
    void MarkTextDirty() { textDirty = 1; }
    unsigned char textDirty = 0;
    unsigned char scrollDirty = 0;

    MoveTrace moves;  // the router's moves the panel heard

    // The news items as they came. Until the panel wraps them, an item that
    // holds any text counts as one line.
    void Clear() {
        items.clear();
        textDirty = 1;
    }
    void AddNewsItem(const System::AnsiString& item) {
        items.push_back(item);
        textDirty = 1;
    }
    int GetLineCount() const {
        int lines = 0;
        for (const System::AnsiString& item : items) lines += item.IsEmpty() ? 0 : 1;
        return lines;
    }
    std::vector<System::AnsiString> items;
    // Stand-ins until the panel lands whole.
    void MouseDown(int x, int y) { presses.Hear(x, y); }
    void MouseUp() {}
    MoveTrace presses;
};
