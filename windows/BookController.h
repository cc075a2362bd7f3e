#pragma once
// The book: a read-only window about another player, filled by the server's
// answer to the player menu's book entry. Seven information lines beside the
// picture, an icon, and a list of entries that scrolls by its arrows and
// thumb. Held arrows do not repeat and the wheel is not offered to it.

#include "input/MoveTrace.h"
#include "runtime/classes/TStringList.h"
#include "runtime/system/AnsiString.h"
#include "windows/ScrollModel.h"
#include "windows/WindowDrag.h"

class BookController {
public:
    static constexpr int kWidth = 405, kHeight = 290;
    static constexpr int kVisibleEntries = 14;
    static constexpr int kEntryHeight = 16;
    static const ScrollNumbers kScroll;
    static const DragLimits kDrag;

    BookController();

    void Open(int number1, const System::AnsiString& text1, const System::AnsiString& text2,
              const System::AnsiString& text3, const System::AnsiString& text4, const System::AnsiString& className,
              const System::AnsiString& text5, const System::AnsiString& text6, int iconNumber, int number2);
    void Close();
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp();
    // The close button, which the router tests after the press.
    bool OnClose(int x, int y) const;

    int GetTopLine() const { return scroll.topRow; }
    int GetScrollThumbOffset() const { return scroll.thumbOffset; }
    int EntryCount() const { return entries.Count(); }

    unsigned char closeHover = 0;
    unsigned char open = 0;  // the window is shown
    int left = 120, top = 16;
    Classes::TStringList entries;
    System::AnsiString text1, text2, text3, text4;
    System::AnsiString className;
    int classId = 0;
    System::AnsiString text5, text6;
    int iconNumber = 0;
    // Two numbers of the reply the window keeps and does not show.
    int number1 = 0, number2 = 0;
    ScrollModel scroll;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard
};
