/*
 * Checks how news text is cut into lines and how the resulting list scrolls, with a fixed-width
 * measure standing in for real fonts so that the cuts follow from character counts alone. The
 * wrapping tests call the static WrapText through Wrap. The others fill a controller through
 * AddNewsItem, then drive it with ticks and mouse calls. The number of lines decides whether there
 * is anything to scroll, and the result is read back as top line, thumb offset and hint.
 */
#include "interface/NewslistController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using System::AnsiString;
using NC = NewslistController;

// Every character 11 px wide: 38 characters stay one line, 35 pass the
// soft width and 39 the full one, at 429 px, which asks for a hyphen.
int ElevenEach(const AnsiString& text) { return 11 * text.Length(); }

std::vector<std::string> Wrap(const std::string& text) {
    std::vector<std::string> out;
    for (const AnsiString& line : NC::WrapText(AnsiString(text), ElevenEach)) out.push_back(line.str());
    return out;
}

TEST(PanelTextWrap, CutsAtBlanksPastTheSoftWidthAndHardPastTheFullOne) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // The rows sit close to the limits: 38 letters measure 418 px, and the blank after 35 letters
    // comes at 385 px, past 379. The 90 letters split 40 + 40 + 10, each hyphen coming on top of
    // its 40.
    const Row kRows[] = {
        {"one character adds nothing", "x", {}},
        {"two characters are a line", "ab", {"ab"}},
        {"narrower than 420 stays whole", std::string(38, 'a'), {std::string(38, 'a')}},
        {"a blank past 379 px ends the line, the blank kept",
         std::string(35, 'a') + " " + "tail end",
         {std::string(35, 'a') + " ", "tail end"}},
        {"a long word is cut with a hyphen but its last piece is not",
         std::string(90, 'b'),
         {std::string(40, 'b') + "-", std::string(40, 'b') + "-", std::string(10, 'b')}},
    };
    for (const Row& r : kRows) EXPECT_EQ(Wrap(r.text), r.lines) << r.name;
}

// At 40 letters a line, 1000 letters would need 25 lines; what lies beyond the tenth is dropped.
TEST(PanelTextWrap, KeepsAtMostTenLines) { EXPECT_EQ(Wrap(std::string(1000, 'c')).size(), 10u); }

struct News : testing::Test {
    NC news;
    void SetUp() override { news.measure = ElevenEach; }
    // From an empty list, n of these short items give 2n - 1 lines: one each and a blank between
    // neighbours.
    void Add(int items) {
        for (int i = 0; i < items; ++i) news.AddNewsItem("item " + AnsiString(i));
    }
};

TEST_F(News, ItemsAreSeparatedByABlankLineAndMarkedOnTheirFirstLine) {
    news.AddNewsItem("x");  // dropped
    news.AddNewsItem("first");
    news.AddNewsItem(AnsiString(std::string(50, 'b')));
    // The lines are "first", a blank, 40 letters with a hyphen, and the last 10. The dropped item
    // leaves no line and no blank.
    ASSERT_EQ(news.GetLineCount(), 4);
    const std::vector<std::string> flags = {"1", "0", "1", "0"};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(news.flags[n].str(), flags[n]) << n;
    EXPECT_TRUE(news.GetLine(1).IsEmpty());
    EXPECT_TRUE(news.TestAndClearTextDirty());
}

TEST_F(News, TheDownArrowBlinksTwoStepsInFiveUntilTheScrollbarIsTouched) {
    Add(4);  // 7 lines: fits
    news.StartScrollHint();
    news.Tick();
    news.Tick();
    EXPECT_FALSE(news.IsScrollHintVisible());
    Add(1);  // 9 lines
    news.StartScrollHint();
    std::string lit;
    // Lit after ticks 2, 3, 7 and 8, so ten ticks cover two full periods.
    for (int i = 0; i < 10; ++i) {
        news.Tick();
        lit += news.IsScrollHintVisible() ? '*' : '.';
    }
    EXPECT_EQ(lit, ".**...**..");
    news.MouseDown(570, 440);  // the down arrow
    EXPECT_FALSE(news.IsScrollHintVisible());
    EXPECT_EQ(news.GetTopLine(), 1);
}

TEST_F(News, TheThumbDragFollowsOnlyOverTheTrack) {
    Add(5);                    // 9 lines: the top runs 0..2
    news.MouseDown(575, 370);  // the thumb at offset 0
    news.MouseMove(575, 400);
    EXPECT_EQ(news.GetScrollThumbOffset(), 30);
    EXPECT_EQ(news.GetTopLine(), 1);
    news.MouseMove(575, 460);  // below the track: the drag stays
    EXPECT_EQ(news.GetScrollThumbOffset(), 30);
    news.MouseUp();
    news.MouseMove(575, 420);
    EXPECT_EQ(news.GetScrollThumbOffset(), 30);
    news.MouseDown(300, 400);  // the text takes no press
    EXPECT_EQ(news.GetTopLine(), 1);
}

TEST_F(News, ClearEmptiesTheListAndTheScrolling) {
    Add(5);
    // Scrolls first, so that the zeros below come from Clear and not from a fresh list.
    news.ScrollDown();
    news.StartScrollHint();
    news.Clear();
    EXPECT_EQ(news.GetLineCount(), 0);
    EXPECT_EQ(news.GetTopLine(), 0);
    EXPECT_EQ(news.GetScrollThumbOffset(), 0);
    EXPECT_FALSE(news.IsScrollHintVisible());
}

}  // namespace
