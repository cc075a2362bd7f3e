// The synthetic folder's interface and dialog texts against the numbers the
// client asks for: each number the client's code fetches, listed here by
// where the client shows it, holds a text of its own and not the filler of
// a number nobody words; texts the client joins to a number or a name with
// no space between carry the space; the explanation pages of the guild
// master, the law office, the inn and the skill master have the one marked
// line their link is; and the locker's full message holds the number the
// client puts its own in place of.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "data/StringContainer.h"
#include "tests/support/TempFolder.h"

#ifdef MORVANE_DATAGEN

namespace {

using morvane::test::CurrentFolder;
using morvane::test::TempFolder;

// One group of text numbers that share a place in the client. The numbers index either the
// interface texts or the dialog texts, depending on which of the two tables below holds the row,
// so the same number in both tables means two different texts.
struct Use {
    // Printed in the failure message only; no check depends on it.
    const char* where;
    std::vector<int> numbers;
};

// Interface texts (StringContainer::GetText), by the client's place of use.
const Use kInterfaceUses[] = {
    {"the HUD's hover hints and the corner button", {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 78, 150, 151}},
    {"the status line's labels", {38, 39, 40, 41, 55, 298, 299}},
    {"the panels opened from the HUD", {14, 17, 18, 19}},
    {"the chat line and the chat's server lines", {15, 16, 31, 32, 43, 84, 85, 119, 120, 149, 153, 154, 278, 427, 428}},
    {"the player menu and the party's notices", {20, 22, 24, 25, 26, 27, 28, 30, 34, 35, 36, 37, 42, 87, 155}},
    {"walking, warps, doors, fights and idling",
     {29, 77, 90, 114, 115, 122, 279, 296, 297, 306, 313, 317, 318, 424, 425, 426}},
    {"the server's notices and announcements", {308, 309, 311, 312, 314, 315, 316, 429, 430, 431}},
    {"the inventory, drops and pickups", {52, 53, 56, 57, 58, 59, 60, 61, 62, 63, 64, 86, 88, 89, 91, 121, 405, 412}},
    {"the paperdoll's slots and refusals", {65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 79, 80, 81, 83}},
    {"the trade window", {97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 109, 110, 116, 129, 130, 166}},
    {"chests, the locker and the bank", {111, 112, 117, 126, 127, 133, 134, 137, 138, 139, 140, 146, 147, 177, 432, 433,
                                         434}},
    {"the shop, the crafting window, the barber and the jukebox",
     {123, 124, 125, 128, 131, 132, 135, 136, 141, 142, 143, 144, 145, 158, 159, 160, 163, 164, 165, 280, 281, 282, 283,
      284, 285, 286}},
    {"the friends and ignore lists", {152, 156, 157}},
    {"the settings panel", {44, 45, 46, 47, 254, 255, 256, 257}},
    {"the guild master's window and the guild's replies",
     {178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198,
      203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 223, 224, 225,
      226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246,
      247, 248, 249, 250, 251, 252, 253, 268, 269, 270, 271}},
    {"the message board", {272, 273, 274, 275}},
    {"the maps that refuse trading and dropping", {276, 277}},
    {"the statistics and the information window's character rows",
     {287, 290, 340, 341, 342, 343, 344, 345, 346, 354, 355, 356, 357, 413, 414, 415, 416, 417, 418, 419, 420, 421,
      422, 423}},
    {"the spell panel and the skill master", {300, 301, 303, 305, 335, 336, 337, 338, 339, 348, 349, 350, 351, 352,
                                              353}},
    {"the priest", {319, 320}},
    {"the law office", {321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 334}},
    {"the account screens, the loading box and the letter pad",
     {358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371, 372, 373, 374, 375, 382, 383, 384}},
    {"the inn", {385, 386, 387, 388, 389, 390, 391, 392, 393, 394, 395, 396, 397, 398, 399, 400, 401, 402, 404}},
    {"the quest dialog and the quest list", {406, 407, 408, 409, 411}},
};

// Dialog texts (StringContainer::GetDialogText), title and body.
const Use kDialogUses[] = {
    {"the account screens, the login and the connection",
     {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 109}},
    {"the character screens", {30, 31, 32, 33, 34, 108}},
    {"the game's own boxes", {35, 36, 39, 40, 47, 62, 106, 107, 135}},
    {"the party", {37, 38}},
    {"the trade window", {41, 42, 48, 49, 63, 64}},
    {"chests, doors, items, the locker and the bank", {43, 44, 45, 51, 52, 56, 58, 59, 60, 61, 99, 100, 137, 138}},
    {"the shop", {53, 55}},
    {"the guild", {65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89,
                   90, 91, 92, 94, 95, 96, 97, 98}},
    {"the message board", {103, 104, 105}},
    {"the priest", {110, 111, 112, 113, 114, 115, 116, 117, 125}},
    {"the law office", {119, 120, 121, 122, 123, 124}},
    {"the skill master", {126, 127, 128, 129, 130, 131, 132, 133, 134, 136}},
};

// What the folder holds where it words nothing.
bool IsFiller(const std::string& text) {
    // Static, so the pattern is compiled once and not for each of the hundreds of texts tested.
    // The final dot is optional: "Text 450" and "Notice 12." both match.
    static const std::regex filler("(Text|Notice|Message) [0-9]+\\.?");
    // The whole string has to match, so a real sentence that merely contains "Message 3" is not
    // taken for filler. An empty string does not match either, which is why callers test for
    // emptiness separately.
    return std::regex_match(text, filler);
}

// Generates a fresh folder for each test and opens its texts from there. The tests read only
// through Text, Title and Body, which turn the container's strings into std::string so that the
// standard string calls work on them.
class SyntheticTexts : public testing::Test {
protected:
    void SetUp() override {
        // The single quotes keep a path that contains spaces together as one shell argument.
        const std::string command = std::string("'") + MORVANE_DATAGEN + "' '" + folder.Path() + "'";
        // A fatal failure here leaves both pointers below null; googletest then skips the test
        // body, so no test reaches them.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // Has to come before the container, which is given just the relative name "data" and not
        // the temporary folder's path.
        inFolder = std::make_unique<CurrentFolder>(folder.Path());
        texts = std::make_unique<StringContainer>(0, "data");
    }
    std::string Text(int n) { return texts->GetText(n).str(); }
    std::string Title(int n) { return texts->GetDialogText(n, false).str(); }
    std::string Body(int n) { return texts->GetDialogText(n, true).str(); }

    // The order of these three members matters. They are destroyed from last to first: the
    // container goes, then the current-folder guard, and the temporary folder itself last.
    TempFolder folder;
    // Held by pointer, like the container, because neither can be built until SetUp has filled the
    // folder.
    std::unique_ptr<CurrentFolder> inFolder;
    std::unique_ptr<StringContainer> texts;
};

TEST_F(SyntheticTexts, EveryNumberTheClientAsksForHoldsATextOfItsOwn) {
    for (const Use& use : kInterfaceUses)
        for (int n : use.numbers) {
            const std::string text = Text(n);
            // Not fatal, so one run reports every unworded number together with its place of use.
            EXPECT_FALSE(text.empty() || IsFiller(text)) << "interface text " << n << " (" << use.where << "): \""
                                                         << text << "\"";
        }
    // A dialog number has two halves and both must be worded; a proper title over a filler body
    // still fails.
    for (const Use& use : kDialogUses)
        for (int n : use.numbers)
            for (const std::string& text : {Title(n), Body(n)})
                EXPECT_FALSE(text.empty() || IsFiller(text)) << "dialog " << n << " (" << use.where << "): \"" << text
                                                             << "\"";
    // Guards the checks above. 450 is in neither table, so it should hold filler; if the
    // generator's filler wording drifted away from the pattern in IsFiller, the loops would pass
    // without proving anything, and this line would fail.
    EXPECT_TRUE(IsFiller(Text(450))) << "a number nobody asks for shows as such";
}

// The client puts these straight against a number or a name.
TEST_F(SyntheticTexts, TextsJoinedWithoutASpaceCarryTheirOwn) {
    // The side that needs the space depends on the order of joining. A text put after a count
    // needs it in front, as "3" and " left" give "3 left"; a text put before an amount needs it at
    // the end.
    struct Row {
        const char* join;
        int number;
        bool leading;  // else trailing
    };
    const Row rows[] = {
        {"the drop's text, then the amount", 306, false},
        {"the countdown's seconds, then the text", 313, true},
        {"the announcement, then the text", 312, true},
        {"the prize's count, then the text", 316, true},
        {"the name, then the wedding request", 320, true},
        {"the skill master's count of offers, then the text", 336, true},
        {"the count of known skills, then the text", 338, true},
        {"the text, then a night's price", 402, false},
        {"the text, then the class", 405, false},
        {"the text, then the level or the stats needed", 412, false},
        {"the text, then the map number", 428, false},
        {"a name, then the player notice", 429, true},
        {"a name, then the player notice", 430, true},
        {"a name, then the player notice", 431, true},
    };
    for (const Row& r : rows) {
        const std::string text = Text(r.number);
        // Fatal because front() and back() are undefined on an empty string. It ends the test, so
        // the rows after an empty text go unchecked.
        ASSERT_FALSE(text.empty()) << r.number;
        EXPECT_EQ(r.leading ? text.front() : text.back(), ' ') << r.join << ": interface text " << r.number << " \""
                                                               << text << "\"";
    }
    // Kept out of the rows because it is a dialog body, while the rows are read through Text as
    // interface texts.
    EXPECT_EQ(Body(137).back(), ' ') << "the locker upgrade's text, then its price: \"" << Body(137) << "\"";
}

// A page's marked line (a text that begins with "*") is the one its link
// answers to; the page's other texts, some of them shown elsewhere as
// menu rows, titles or box texts, are not marked.
TEST_F(SyntheticTexts, EachExplanationPageHasOneMarkedLine) {
    struct Page {
        const char* where;
        std::vector<int> numbers;
    };
    // The marked line may stand anywhere in its page's list; only the number of marked lines is
    // checked, not which text carries the mark.
    const Page pages[] = {
        {"the guild's join page", {187, 205, 206, 207, 208, 209}},
        {"the guild's leave page", {188, 210, 211, 212}},
        {"the guild's founding page", {189, 213, 214, 215, 216}},
        {"the guild's removal page", {203, 241, 242, 243}},
        {"the guild's disband page", {195, 238, 239, 240}},
        {"the guild's rank page", {194, 249, 250, 251}},
        {"the guild's description page", {235, 236}},
        {"the guild's bank page", {245, 246, 247, 248}},
        {"the law office's first page", {323, 327, 328, 329}},
        {"the law office's second page", {325, 330, 331, 332}},
        {"the inn's citizenship page", {387, 391, 392, 393}},
        {"the inn's giving-up page", {389, 394, 395}},
        {"the skill master's reset page", {348, 349, 350, 351, 352}},
    };
    for (const Page& page : pages) {
        int marked = 0;
        // Searching backwards from position 0 can match only at the very start, so a "*" later in
        // the text does not count, and an empty text simply adds 0.
        for (int n : page.numbers) marked += Text(n).rfind('*', 0) == 0 ? 1 : 0;
        // Both 0 and 2 fail: a page with no marked line has no link, and one with two has no
        // single line for it.
        EXPECT_EQ(marked, 1) << page.where;
    }
    // 206 and 208 also belong to the join page above, so that page's mark has to fall on one of
    // its other four texts. 224 is on none of the pages and is checked only here.
    for (int n : {206, 208, 224}) EXPECT_NE(Text(n).front(), '*') << n << " is also part of the invitation's box";
}

TEST_F(SyntheticTexts, TheLockersFullMessageHoldsTheNumberTheClientReplaces) {
    // The wording around the number is free to change, but the digits "25" must stay together in
    // the body; the title is not looked at.
    EXPECT_NE(Body(59).find("25"), std::string::npos) << Body(59);
}

}  // namespace

#endif
