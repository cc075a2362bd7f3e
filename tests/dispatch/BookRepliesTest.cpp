// The book reply: its texts, its fixed fields and its list, a cut payload,
// and a reply that comes while a book is shown.

#include <gtest/gtest.h>

#include <string>

#include "tests/dispatch/DispatchForm.h"
#include "windows/BookController.h"

namespace {

using morvane::test::DispatchForm;
using morvane::test::FF;
using morvane::test::N1;
using morvane::test::N2;

// Six texts, the fixed fields (player 5, class 0, numbers 7 and 8, icon
// `icon`), then the entries.
std::string Reply(const std::string& third, int icon, const std::string& entries) {
    // Each text ends with a separator, then come six bytes of fixed fields without any. The
    // entries therefore have to begin with a separator of their own.
    return std::string("anna") + FF + "bert" + FF + third + FF + "dd" + FF + "elm" + FF + "fir" + FF + N2(5) + N1(0) +
           N1(7) + N1(8) + N1(static_cast<unsigned>(icon)) + entries;
}

struct BookForm : DispatchForm {
    // Puts each form into the game screen before a test sends its first book.
    BookForm() { Flow().SetScreenMode(AnimationController::kGame); }
    BookController& Book() { return *Flow().book; }
};

TEST(BookReplies, ABookOpensWithItsTextsNumbersAndEntriesUpToTheFirstEmptyOne) {
    BookForm f;
    // Two separators in a row make an empty entry, which ends the list, so the text behind it is
    // never read.
    f.Send(51, 3, Reply("abc", 5, FF + "first" + FF + "second" + FF + FF + "after the end"));
    const BookController& book = f.Book();
    ASSERT_EQ(book.open, 1);
    // The six texts get a capital first letter, while the entries further down keep the case they
    // were sent in.
    EXPECT_EQ(book.text1.str(), "Anna");
    EXPECT_EQ(book.text2.str(), "Bert");
    EXPECT_EQ(book.text3.str(), "") << "a third text of three characters is not shown";
    EXPECT_EQ(book.text4.str(), "Dd");
    EXPECT_EQ(book.text5.str(), "Elm");
    EXPECT_EQ(book.text6.str(), "Fir");
    EXPECT_EQ(book.number1, 7);
    EXPECT_EQ(book.number2, 8);
    EXPECT_EQ(book.iconNumber, 5);
    EXPECT_EQ(book.className.str(), "") << "no class data";
    // A fatal check, so that the entries are read only if both are there.
    ASSERT_EQ(book.EntryCount(), 2);
    EXPECT_EQ(book.entries.Get(0).str(), "first");
    EXPECT_EQ(book.entries.Get(1).str(), "second");
    EXPECT_EQ(f.form->viewportRedraw, 1);
}

TEST(BookReplies, AReplyWhileABookIsShownIsDroppedAndAShortOneOpensEmpty) {
    BookForm f;
    f.Send(51, 3, Reply("abcd", 9, FF + "one"));
    EXPECT_EQ(f.Book().text3.str(), "Abcd") << "four characters are shown";
    // This reply differs from the shown book in its third text, its icon and its number of
    // entries, so taking over any part of it could be noticed.
    f.Send(51, 3, Reply("other", 4, FF + "two" + FF + "three"));
    EXPECT_EQ(f.Book().text3.str(), "Abcd") << "the shown book stays";
    ASSERT_EQ(f.Book().EntryCount(), 1);
    // Closing is needed here: while the book is open the next reply would be dropped like the one
    // before.
    f.Book().Close();
    // No separator at all, so the whole payload is the first text and the missing fields read as
    // empty or 0.
    f.Send(51, 3, "xena");
    EXPECT_EQ(f.Book().open, 1);
    EXPECT_EQ(f.Book().text1.str(), "Xena");
    EXPECT_EQ(f.Book().EntryCount(), 0) << "the last book's entries are gone";
    EXPECT_EQ(f.Book().iconNumber, 0);
}

}  // namespace
