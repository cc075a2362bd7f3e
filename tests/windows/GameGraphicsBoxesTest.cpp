#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/GameGraphics.h"

namespace {

using System::AnsiString;

// Ten pixels a character, so that a limit of 250 holds 25 characters.
int Width(const AnsiString& s) { return 10 * s.Length(); }

TEST(GameGraphicsWrap, TwoLinesBreakAtTheLastSpaceAndAlwaysAdvance) {
    struct Row {
        const char* name;
        std::string text;
        int limit;
        std::string line1, line2;
    };
    const Row rows[] = {
        {"short text stays whole", "A short line", 250, "A short line", ""},
        {"breaks before the word that crosses the limit", "The quick brown fox jumps over the lazy dog", 250,
         "The quick brown fox ", "jumps over the lazy dog"},
        {"the second line loses a leading space", "aaaa bbbb cccc dddd eeee  ffff", 250, "aaaa bbbb cccc dddd eeee ",
         "ffff"},
        {"the rest after two lines is dropped",
         std::string(20, 'a') + " " + std::string(20, 'b') + " " + std::string(20, 'c'), 250,
         std::string(20, 'a') + " ", std::string(20, 'b') + " "},
        {"a word wider than the line is broken inside it", std::string(60, 'x'), 250, std::string(24, 'x'),
         std::string(24, 'x')},
        {"the input box's narrower limit", "Name of your partner please", 210, "Name of your partner ", "please"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        AnsiString line1 = r.text.c_str(), line2 = "old";
        GameGraphics::WrapTwoLines(line1, line2, r.limit, Width);
        EXPECT_EQ(line1.str(), r.line1);
        EXPECT_EQ(line2.str(), r.line2);
    }
}

TEST(GameGraphicsWrap, SixLinesFillInOrderAndNeverLoop) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string twenty(20, 'w');
    const Row rows[] = {
        {"one line", "Hello there", {"Hello there"}},
        {"three sentences",
         "First one is here. Second is here too. Third one ends it all.",
         {"First one is here. ", "Second is here too. ", "Third one ends it all."}},
        {"a word wider than a line",
         std::string(60, 'z'),
         {std::string(25, 'z'), std::string(25, 'z'), std::string(10, 'z')}},
        {"more than six lines drop the rest",
         twenty + " " + twenty + " " + twenty + " " + twenty + " " + twenty + " " + twenty + " " + twenty,
         {twenty + " ", twenty + " ", twenty + " ", twenty + " ", twenty + " ", twenty + " "}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        AnsiString lines[6] = {"stale", "stale", "stale", "stale", "stale", "stale"};
        GameGraphics::WrapLines(r.text.c_str(), lines, 6, Width);
        for (int i = 0; i < 6; ++i) {
            const std::string expected = i < static_cast<int>(r.lines.size()) ? r.lines[i] : "";
            EXPECT_EQ(lines[i].str(), expected) << "line " << i + 1;
        }
    }
}

}  // namespace
