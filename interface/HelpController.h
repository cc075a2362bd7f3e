#pragma once
// The help panel: pages read from ./help/<name>.mhf, one tag a line; lines
// may be bold, titled or links to other pages, and a click on a link line
// opens its page.

#include <vector>

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "interface/ListScrollbar.h"
#include "interface/NewslistController.h"
#include "runtime/system/AnsiString.h"

class HelpController {
public:
    static constexpr int kTextLeft = 124, kTextRight = 568;

    HelpController() : scroll(textDirty, scrollDirty) {}

    // Clears the page and reads it; a missing or unreadable file, or a name
    // that would reach outside the help folder, gives an empty page.
    void LoadPage(const System::AnsiString& page);
    // One text wrapped into display lines that share its link and boldness.
    void AddText(const System::AnsiString& text, const System::AnsiString& link, bool bold, bool noicon);
    // A page name is a plain file name inside the help folder.
    static bool IsSafePageName(const System::AnsiString& page);

    int GetLineCount() const { return static_cast<int>(texts.size()); }

    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp() { scroll.MouseUp(); }
    void ScrollUp() { scroll.ScrollUp(GetLineCount()); }
    void ScrollDown() { scroll.ScrollDown(GetLineCount()); }
    void Tick() { scroll.Tick(GetLineCount()); }

    bool TestAndClearTextDirty() { return TestAndClear(textDirty); }
    bool TestAndClearScrollDirty() { return TestAndClear(scrollDirty); }
    void MarkTextDirty() { textDirty = 1; }
    int GetTopLine() const { return scroll.topLine; }
    int GetScrollThumbOffset() const { return scroll.thumbOffset; }

    unsigned char textDirty = 0;
    unsigned char scrollDirty = 0;
    System::AnsiString title;     // the text of the last link line clicked
    System::AnsiString pageName;  // the page last asked for
    std::vector<System::AnsiString> rawLines;
    // One entry a display line each.
    std::vector<System::AnsiString> texts;
    std::vector<System::AnsiString> links;  // empty: no link
    std::vector<System::AnsiString> bolds;  // "1" or "0"
    std::vector<System::AnsiString> icons;  // "1" or "0"
    ListScrollbar scroll;
    NewslistController::Measure measure = NewslistController::PanelTextWidth;

    MoveTrace moves;  // the router's moves the panel heard

private:
    void AddLine(const System::AnsiString& text, const System::AnsiString& link, bool bold, bool icon);
    void AddPageLine(const System::AnsiString& line);
};
