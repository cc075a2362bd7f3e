// The book window: its scroll bar by arrows and thumb for short and long
// lists, a new book starting at its top, the window drag's limits, and the
// router's close button.

#include "windows/BookController.h"

#include <gtest/gtest.h>

#include "input/Mouser.h"
#include "tests/support/GameScreenForm.h"

namespace {

using morvane::test::GameScreenForm;
using System::AnsiString;

struct BookForm : GameScreenForm {
    BookForm() { form.With<Mouser>(); }
    BookController& Book() { return *Flow().book; }
    // A book of n entries at the window's first place (120, 16).
    BookController& Open(int n) {
        BookController& book = Book();
        book.Open(0, "a", "b", "ccc", "d", "class", "e", "f", 7, 0);
        for (int i = 0; i < n; ++i) book.entries.Add(AnsiString("entry ") + AnsiString(i));
        return book;
    }
    void Press(int x, int y) {
        Mouser& mouse = *form->Mouser;
        mouse.SetPosition(x, y);
        mouse.HandleMouseDown(x, y, Mouser::kLeftButton);
        mouse.HandleMouseUp();
    }
};

TEST(BookController, ArrowsAndThumbScrollOnlyALongList) {
    struct Row {
        const char* what;
        int entries;
        int pressY;  // relative to the window; x is on the scroll column
        int dragTo;  // thumb dragged to this y (relative), 0 for none
        int top, thumb;
    };
    const Row rows[] = {
        {"down on 20 entries", 20, 260, 0, 1, 31},
        {"up at the top stays", 20, 40, 0, 0, 0},
        {"down on 14 entries does nothing", 14, 260, 0, 0, 0},
        {"the thumb to the end of 20", 20, 55, 270, 6, 188},
        {"the thumb half way of 20", 20, 55, 149, 3, 94},
        {"the thumb on 10 entries moves alone", 10, 55, 149, 0, 94},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        BookForm f;
        BookController& book = f.Open(r.entries);
        const int x = book.left + 195, y = book.top + r.pressY;
        book.MouseDown(x, y, 0);
        if (r.dragTo != 0) book.MouseMove(x + 100, book.top + r.dragTo);
        EXPECT_EQ(book.GetTopLine(), r.top);
        EXPECT_EQ(book.GetScrollThumbOffset(), r.thumb);
        book.MouseUp();
        EXPECT_EQ(book.scroll.upHeld + book.scroll.downHeld + book.scroll.thumbDragging, 0);
    }
}

TEST(BookController, ANewBookStartsAtItsTopAndAShortThirdTextIsEmpty) {
    BookForm f;
    BookController& book = f.Open(40);
    for (int i = 0; i < 5; ++i) book.MouseDown(book.left + 195, book.top + 260, 0);
    ASSERT_EQ(book.GetTopLine(), 5);
    book.Close();
    f.Open(3);
    EXPECT_EQ(book.GetTopLine(), 0);
    EXPECT_EQ(book.GetScrollThumbOffset(), 0);
    EXPECT_EQ(book.EntryCount(), 3);
    EXPECT_EQ(book.text3.str(), "");
    book.Open(0, "a", "b", "cccc", "d", "", "e", "f", 0, 0);
    EXPECT_EQ(book.text3.str(), "cccc");
}

TEST(BookController, TheWindowDragStaysInsideTheView) {
    struct Row {
        int toX, toY, left, top;
    };
    const Row rows[] = {{-100, -100, 10, 8}, {1000, 1000, 223, 19}, {150, 18, 150, 18}};
    for (const Row& r : rows) {
        BookForm f;
        BookController& book = f.Open(0);
        book.MouseDown(book.left + 50, book.top + 50, 0);
        book.MouseMove(r.toX + 50, r.toY + 50);
        EXPECT_EQ(book.left, r.left) << r.toX;
        EXPECT_EQ(book.top, r.top) << r.toY;
        book.MouseUp();
        book.MouseMove(300, 200);
        EXPECT_EQ(book.left, r.left) << "a released window stays";
    }
}

TEST(BookController, TheRoutersCloseButtonClosesTheBookAndAPressElsewhereDoesNot) {
    BookForm f;
    BookController& book = f.Open(20);
    f.Press(book.left + 100, book.top + 100);
    EXPECT_EQ(book.open, 1);
    f.Press(book.left + 195, book.top + 260);
    EXPECT_EQ(book.GetTopLine(), 1) << "the arrows reach the book through the router";
    f.Press(book.left + 300, book.top + 270);
    EXPECT_EQ(book.open, 0);
}

}  // namespace
