#pragma once
// The news panel: the items the server sends at game entry, wrapped to the
// panel's width, an icon on each item's first line, and a down arrow that
// blinks while there is more news below than the panel shows.

#include <string>
#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "interface/ListScrollbar.h"
#include "runtime/system/AnsiString.h"

class NewslistController {
public:
    // The width of a text in the panel's font, in pixels.
    using Measure = int (*)(const System::AnsiString&);
    // A text that would need more lines keeps its first ten; the rest is dropped.
    static constexpr int kMaxWrappedLines = 10;
    // The panel's text column and the widths the wrap cuts at.
    static constexpr int kTextLeft = 124;
    static constexpr int kOneLineWidth = 420;   // narrower stays whole
    static constexpr int kBlankCutWidth = 379;  // past this a blank ends the line
    static constexpr int kHardCutWidth = 419;   // past this any character does
    static constexpr int kHyphenWidth = 421;    // a cut this wide ends in "-"

    // A text cut into the panel's lines: nothing for less than two
    // characters, at most ten lines.
    static std::vector<System::AnsiString> WrapText(const System::AnsiString& text, Measure measure);
    // MS Sans Serif 8 with the main form's fonts; 0 without them.
    static int PanelTextWidth(const System::AnsiString& text);

    NewslistController() : scroll(textDirty, scrollDirty) {}

    void Clear();
    void AddNewsItem(const System::AnsiString& text);
    int GetLineCount() const { return static_cast<int>(lines.size()); }
    const System::AnsiString& GetLine(int n) const { return lines[n]; }
    bool IsItemStart(int n) const { return flags[n] == "1"; }

    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp() { scroll.MouseUp(); }
    void ScrollUp() { scroll.ScrollUp(GetLineCount()); }
    void ScrollDown() { scroll.ScrollDown(GetLineCount()); }
    void Tick();

    // The hint runs only when the news does not fit.
    void StartScrollHint();
    bool IsScrollHintVisible() const { return hintRunning != 0 && hintPhase > 1; }

    bool TestAndClearTextDirty() { return TestAndClear(textDirty); }
    bool TestAndClearScrollDirty() { return TestAndClear(scrollDirty); }
    void MarkTextDirty() { textDirty = 1; }
    int GetTopLine() const { return scroll.topLine; }
    int GetScrollThumbOffset() const { return scroll.thumbOffset; }

    unsigned char textDirty = 0;
    unsigned char scrollDirty = 0;
    std::vector<System::AnsiString> lines;
    std::vector<System::AnsiString> flags;  // "1" on an item's first line, else "0"
    ListScrollbar scroll;
    unsigned char hintRunning = 0;
    int hintPhase = 0;
    Measure measure = PanelTextWidth;

    MoveTrace moves;  // the router's moves the panel heard
};
