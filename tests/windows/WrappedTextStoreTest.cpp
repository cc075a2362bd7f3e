/*
 * Tests how text is wrapped by pixel width and how the wrapped lines are stored with marks and
 * tags. The wrap cases call Wrap directly with a made-up measuring function, so the expected
 * breaks can be worked out by hand and need no font. The store cases add texts one after another
 * and check row numbers, which count wrapped and blank lines together, so a later check depends on
 * the texts added before it.
 */
#include "windows/WrappedTextStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using System::AnsiString;
using Store = WrappedTextStore;

// Every letter 6 pixels wide, a space 3.
int Width(const AnsiString& s) {
    int w = 0;
    // AnsiString counts its characters from 1, so the loop runs up to and including Length().
    for (int k = 1; k <= s.Length(); ++k) w += s[k] == ' ' ? 3 : 6;
    return w;
}

std::vector<std::string> Strings(const std::vector<AnsiString>& lines) {
    std::vector<std::string> out;
    for (const AnsiString& l : lines) out.emplace_back(l.c_str());
    return out;
}

TEST(WrappedTextStore, BreaksAtSpacesAndAlwaysAdvances) {
    struct Row {
        const char* name;
        std::string text;
        int limit;
        Store::OverWide overWide;
        std::vector<std::string> want;
    };
    const std::string word32(32, 'a');  // 192 px, 195 with its space
    const std::string word34(34, 'a');  // 204 px
    const std::string word40(40, 'b');  // 240 px
    // With "aaa bbb ccc" and limit 45, "aaa bbb " measures 42 and one more letter makes 48, so the
    // line ends after that space. With limit 36, "aaa bb " measures exactly 36 and is refused,
    // although a remaining text of exactly the limit is kept whole. Under Cut, 33 letters are 198
    // px and 34 are 204, hence pieces of 33 against a limit of 200.
    const Row rows[] = {
        {"empty text gives no line", "", 200, Store::OverWide::Cut, {}},
        {"a text of exactly the limit stays whole", "aaaaa", 30, Store::OverWide::Cut, {"aaaaa"}},
        {"breaks after the last space that fits, keeping it",
         "aaa bbb ccc",
         45,
         Store::OverWide::Cut,
         {"aaa bbb ", "ccc"}},
        {"a prefix of exactly the limit does not fit on a broken line",
         "aaa bb cc",
         36,
         Store::OverWide::Cut,
         {"aaa ", "bb cc"}},
        {"an over-wide first word is cut below the width",
         word40,
         200,
         Store::OverWide::Cut,
         {std::string(33, 'b'), std::string(7, 'b')}},
        {"an over-wide first word stands on its own line",
         word40 + " cc",
         200,
         Store::OverWide::OwnLine,
         {word40 + " ", "cc"}},
        {"a limit below one letter still takes one per line", "abc", 2, Store::OverWide::Cut, {"a", "b", "c"}},
        {"own-line words longer than the limit, one after another",
         "aaaa bbbb",
         10,
         Store::OverWide::OwnLine,
         {"aaaa ", "bbbb"}},
        {"an over-wide word after a fitting one is cut on its own line",
         word32 + " " + word34,
         200,
         Store::OverWide::Cut,
         {word32 + " ", std::string(33, 'a'), "a"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Strings(Store::Wrap(r.text.c_str(), r.limit, Width, r.overWide)), r.want);
    }
}

TEST(WrappedTextStore, MarksTheFirstLineOfAStarredTextAndTagsEveryLine) {
    Store store;
    store.Add("plain", true, Width, 7);
    EXPECT_EQ(store.MarkedRow(), 0);  // nothing starred: row 0 acts as marked
    EXPECT_TRUE(store.IsMarked(0));
    const std::string longLink = "*" + std::string(40, 'x');
    store.Add(longLink.c_str(), false, Width, 9);
    ASSERT_EQ(store.Count(), 4);  // "plain", the blank, two lines of the link
    EXPECT_EQ(store.MarkedRow(), 2);
    EXPECT_TRUE(store.IsMarked(2));
    EXPECT_FALSE(store.IsMarked(3));  // its second line is plain
    EXPECT_EQ(store.Line(1), AnsiString(""));
    // The blank line carries the tag of the text it was added with.
    EXPECT_EQ(store.Tag(1), 7);
    EXPECT_EQ(store.Tag(3), 9);
    store.Add("*again", false, Width);
    EXPECT_EQ(store.MarkedRow(), 4);  // one mark kept: the latest wins
    EXPECT_FALSE(store.IsMarked(2));
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.MarkedRow(), 0);
}

TEST(WrappedTextStore, KeepsAsManyMarksAsItsPolicyAllows) {
    Store::Policy policy;
    policy.markLimit = 2;
    Store store(policy);
    for (const char* text : {"*one", "two", "*three", "*four"}) store.Add(text, false, Width);
    // The stars fall on rows 0, 2 and 3. At the limit of 2 the third gets no mark and the earlier
    // two stay, unlike the default store above, whose single mark moves to the latest.
    EXPECT_EQ(store.markedRows, (std::vector<int>{0, 2}));
}

TEST(WrappedTextStore, WithoutTextDrawingOnlyTheBlankLineIsAdded) {
    Store store;  // no form, so no fonts to measure with
    store.Add("*anything at all", true);
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Line(0), AnsiString(""));
    EXPECT_TRUE(store.markedRows.empty());
}

}  // namespace
