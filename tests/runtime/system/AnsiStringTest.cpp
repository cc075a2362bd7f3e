/*
 * These tests pin down a byte string whose positions start at 1 and whose length, not a NUL, marks
 * its end. They go from construction and number formatting through indexing, searching and editing
 * to conversion from and to std::string. Substring and edit rules sit in tables that one loop
 * walks, with the row name printed on a mismatch. The tests share no changing state, so they can
 * run in any order.
 */
#include "runtime/system/AnsiString.h"

#include <gtest/gtest.h>

#include <climits>

#include "runtime/system/Exception.h"

using System::AnsiString;

namespace {

TEST(AnsiString, CarriesEveryByteIncludingNul) {
    const char bytes[] = {'a', '\0', 'b', '\xFF'};
    // The length has to be passed: built from a plain C string, the text would end at the first
    // NUL and hold one byte instead of four.
    const AnsiString s(bytes, sizeof bytes);
    EXPECT_EQ(s.Length(), 4);
    EXPECT_EQ(s[2], '\0');
    EXPECT_EQ(s[4], '\xFF');
    EXPECT_EQ(AnsiString(s), s);
    EXPECT_NE(s, AnsiString("a"));  // equality counts the bytes after the NUL
    EXPECT_EQ(AnsiString('\0').Length(), 1);
}

TEST(AnsiString, EmptyAndNullSources) {
    EXPECT_TRUE(AnsiString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(AnsiString(nullptr, 5).IsEmpty());
    EXPECT_TRUE(AnsiString("abc", 0).IsEmpty());
    const int negative = -1;
    EXPECT_TRUE(AnsiString("abc", negative).IsEmpty());
    const AnsiString empty;
    ASSERT_NE(empty.c_str(), nullptr);
    EXPECT_STREQ(empty.c_str(), "");
    // Unlike c_str(), data() gives null for an empty string, so a caller must check it before
    // reading.
    EXPECT_EQ(empty.data(), nullptr);
    EXPECT_NE(AnsiString("x").data(), nullptr);
    EXPECT_EQ(static_cast<const char*>(nullptr) + AnsiString("x"), "x");
}

TEST(AnsiString, NumbersPrintInTheirOwnType) {
    EXPECT_EQ(AnsiString(-5), "-5");
    // The casts pick the constructor. Taken as a signed short, the 65535 below would print as -1.
    EXPECT_EQ(AnsiString(static_cast<short>(-32768)), "-32768");
    EXPECT_EQ(AnsiString(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(AnsiString(4294967295u), "4294967295");
    EXPECT_EQ(AnsiString(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(AnsiString(18446744073709551615ull), "18446744073709551615");
    EXPECT_EQ(AnsiString(0.5), "0.5");
    EXPECT_EQ(AnsiString(1e20), "1E20");
}

TEST(AnsiString, ConcatenationAndSelfAssignment) {
    AnsiString s = "ab";
    // Source and target are the same object, so the append must not lose the old bytes when the
    // buffer grows.
    s += s;
    EXPECT_EQ(s, "abab");
    s = s;
    EXPECT_EQ(s, "abab");
    // A char is appended as a character and an int as its decimal digits. If 'y' were widened to
    // int, the text would hold 121 instead.
    EXPECT_EQ("x" + s + 'y' + 7, "xababy7");
}

TEST(AnsiString, IndexingChecksTheRange) {
    AnsiString s = "abc";
    EXPECT_EQ(s[1], 'a');
    s[3] = 'z';
    EXPECT_EQ(s, "abz");
    // Valid positions here are 1 to 3, so 0 and 4 are the nearest misses on either side. The const
    // cast reaches the reading operator, and the assignment further down reaches the writable one.
    for (int bad : {0, 4, -1}) {
        try {
            (void)static_cast<const AnsiString&>(s)[bad];
            ADD_FAILURE() << bad;
        } catch (const Sysutils::ERangeError& e) {
            EXPECT_STREQ(e.what(), "Range check error");
        }
        EXPECT_THROW(s[bad] = 'q', Sysutils::ERangeError);
    }
    EXPECT_EQ(s.ThrowIfOutOfRange(2), 2);
    EXPECT_THROW(AnsiString().ThrowIfOutOfRange(1), Sysutils::Exception);
}

struct SubStringCase {
    const char* name;
    const char* text;
    int index;
    int count;
    const char* expected;
};

// A count past the end is clipped: from position 2 of "abc" a count of 100 yields "bc". An index
// of 0 or past the end yields an empty string and does not throw, unlike operator[].
constexpr SubStringCase kSubStrings[] = {
    {"RunsToTheEnd", "abc", 2, 100, "bc"}, {"Middle", "abcdef", 2, 3, "bcd"},   {"PastTheEnd", "abc", 4, 1, ""},
    {"IndexZero", "abc", 0, 2, ""},        {"NegativeCount", "abc", 1, -1, ""}, {"ZeroCount", "abc", 1, 0, ""},
};

TEST(AnsiString, SubString) {
    for (const auto& c : kSubStrings) {
        EXPECT_EQ(AnsiString(c.text).SubString(c.index, c.count), c.expected) << c.name;
    }
}

TEST(AnsiString, Pos) {
    EXPECT_EQ(AnsiString("abcabc").Pos("ca"), 3);
    // 0 means not found, as matches count from 1. An empty search text also gives 0.
    EXPECT_EQ(AnsiString("abc").Pos(""), 0);
    EXPECT_EQ(AnsiString("").Pos("a"), 0);
    EXPECT_EQ(AnsiString("abc").Pos("abcd"), 0);
    EXPECT_EQ(AnsiString("abc").Pos("a"), 1);
}

// A row serves one of two calls: Insert reads piece and index, Delete reads index and count, and
// the field left over is a filler.
struct EditCase {
    const char* name;
    const char* text;
    bool insert;  // else delete
    const char* piece;
    int index;
    int count;
    const char* expected;
};

// Insert pulls a bad index to the nearest end, so 0 acts as 1 and 99 as one past the last byte.
// Delete instead leaves the text alone when its index is outside it, and clips only the count.
constexpr EditCase kEdits[] = {
    {"InsertAtZeroGoesFirst", "ab", true, "X", 0, 0, "Xab"},
    {"InsertAtOne", "ab", true, "X", 1, 0, "Xab"},
    {"InsertInside", "ab", true, "X", 2, 0, "aXb"},
    {"InsertJustPastEnd", "ab", true, "X", 3, 0, "abX"},
    {"InsertFarPastEndAppends", "ab", true, "X", 99, 0, "abX"},
    {"InsertEmptyDoesNothing", "ab", true, "", 1, 0, "ab"},
    {"DeleteClipsAtEnd", "abc", false, "", 2, 99, "a"},
    {"DeleteIndexZero", "abc", false, "", 0, 1, "abc"},
    {"DeletePastEnd", "abc", false, "", 4, 1, "abc"},
    {"DeleteZeroCount", "abc", false, "", 1, 0, "abc"},
    {"DeleteOne", "abc", false, "", 2, 1, "ac"},
    {"DeleteFromEmpty", "", false, "", 1, 1, ""},
};

TEST(AnsiString, InsertAndDelete) {
    for (const auto& c : kEdits) {
        AnsiString s = c.text;
        AnsiString& result = c.insert ? s.Insert(c.piece, c.index) : s.Delete(c.index, c.count);
        EXPECT_EQ(&result, &s) << c.name;
        EXPECT_EQ(s, c.expected) << c.name;
    }
    AnsiString s = "ab";
    // The piece must be read as it was before the edit: "a" + "ab" + "b" gives "aabb".
    s.Insert(s, 2);  // inserting a string into itself
    EXPECT_EQ(s, "aabb");
}

TEST(AnsiString, SetLengthPadsWithNul) {
    AnsiString s = "ab";
    s.SetLength(5);
    EXPECT_EQ(s, AnsiString("ab\0\0\0", 5));
    s.SetLength(1);
    EXPECT_EQ(s, "a");
    s.SetLength(0);
    EXPECT_TRUE(s.IsEmpty());
    s = "x";
    s.SetLength(-3);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(AnsiString, StringOfChar) {
    EXPECT_EQ(AnsiString::StringOfChar('-', 3), "---");
    EXPECT_TRUE(AnsiString::StringOfChar('-', 0).IsEmpty());
    EXPECT_TRUE(AnsiString::StringOfChar('-', -2).IsEmpty());
}

TEST(AnsiString, MembersForwardToSysutils) {
    // 0xC4 becomes 0xE4, so this member folds Windows-1252 letters, while Sysutils::LowerCase
    // changes ASCII letters alone and leaves that byte as it is.
    EXPECT_EQ(AnsiString("\xC4pple").LowerCase(), "\xE4pple");
    EXPECT_EQ(AnsiString("\xE4pple").UpperCase(), "\xC4PPLE");
    EXPECT_EQ(AnsiString(" \tx \r\n").Trim(), "x");
    EXPECT_EQ(AnsiString(" x ").TrimLeft(), "x ");
    EXPECT_EQ(AnsiString(" x ").TrimRight(), " x");
    EXPECT_EQ(AnsiString("$ff").ToInt(), 255);
    EXPECT_EQ(AnsiString("nope").ToIntDef(-7), -7);
    EXPECT_EQ(AnsiString("a\\b/c").LastDelimiter("\\/"), 4);
    EXPECT_TRUE(AnsiString("a,b").IsDelimiter(",", 2));
    EXPECT_EQ(AnsiString("A").AnsiCompare("a"), -1);
    EXPECT_EQ(AnsiString("A").AnsiCompareIC("a"), 0);
    EXPECT_EQ(AnsiString::IntToHex(255, 4), "00FF");
}

TEST(AnsiString, StandardStringConversion) {
    const std::string text("a\0b", 3);
    const AnsiString s = text;
    EXPECT_EQ(s.Length(), 3);
    EXPECT_EQ(std::string(s), text);
    EXPECT_EQ(s.str(), text);
    // The hash covers the bytes after the NUL too and equals that of a string_view over the same
    // bytes.
    EXPECT_EQ(std::hash<AnsiString>{}(s), std::hash<std::string_view>{}(text));
}

}  // namespace
