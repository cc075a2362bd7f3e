/*
 * Writes small pages into the help folder, loads them through HelpController and compares the
 * lines that result. Loading replaces the previous page's lines, so one test can go through many
 * pages. A click on a line with a link loads the named page, and the clicked line's text becomes
 * the title that a title tag there shows.
 */
#include "interface/HelpController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HeadlessForm.h"

namespace {

using System::AnsiString;

// A fixed width for each character makes wrapping countable without a font: forty characters
// measure 440.
int ElevenEach(const AnsiString& text) { return 11 * text.Length(); }

// A help folder in the form's scratch folder, which is the current directory.
struct Help : testing::Test {
    morvane::test::HeadlessForm form;
    HelpController help;
    // The measure has to be in place before the first LoadPage, because lines are wrapped while
    // the page loads.
    void SetUp() override { help.measure = ElevenEach; }
    void Page(const std::string& name, const std::string& text) { form.Folder().Write("help/" + name + ".mhf", text); }
    // Each display line as "text|link|bold|icon".
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // The four lists run in parallel: entry n of each describes the same display line.
        for (int n = 0; n < help.GetLineCount(); ++n)
            out.push_back(help.texts[n].str() + "|" + help.links[n].str() + "|" + help.bolds[n].str() + "|" +
                          help.icons[n].str());
        return out;
    }
    // Lines are 14 pixels high and start at 350, so the + 3 lands inside the row; x 200 is within
    // the text.
    void ClickLine(int row) { help.MouseDown(200, 350 + 14 * row + 3); }
};

TEST_F(Help, EachLineShowsByItsTag) {
    struct Row {
        const char* name;
        std::string line;
        std::vector<std::string> shown;
    };
    // Fifty w's break after forty, and a hyphen is added to the first part. Both parts carry the
    // link, so a click on either line opens the page.
    const Row kRows[] = {
        {"bold", "<bold>Strong words", {"Strong words||1|1"}},
        {"any other tag is plain text, around the tag", "Plain <para>after", {"Plain after||0|1"}},
        {"a link has no icon", "<link faq>Questions", {"Questions|faq|0|0"}},
        {"noicon", "<para noicon>Quiet", {"Quiet||0|0"}},
        {"newline is an empty line", "<newline>", {"||0|0"}},
        {"a title before any link is empty and shows nothing", "<title>", {}},
        {"no tag", "no tag at all", {}},
        {"one character", "<", {}},
        {"the brackets the wrong way round", "bad> order <", {}},
        {"a long line wraps, one link for all its lines",
         "<link long>" + std::string(50, 'w'),
         {std::string(40, 'w') + "-|long|0|0", std::string(10, 'w') + "|long|0|0"}},
    };
    for (const Row& r : kRows) {
        // Pages here end their lines with CR LF and in the next test with LF alone; neither may
        // leave a stray character in the text.
        Page("index", r.line + "\r\n");
        help.LoadPage("index");
        EXPECT_EQ(Shown(), r.shown) << r.name;
    }
}

TEST_F(Help, ALinkClickOpensItsPageUnderItsTitle) {
    Page("index", "<bold>Welcome\n<link faq>Questions\n");
    Page("faq", "<title>\n<para>Answers\n");
    help.LoadPage("index");
    ClickLine(0);  // not a link
    EXPECT_EQ(help.pageName.str(), "index");
    ClickLine(2);  // below the last line
    EXPECT_EQ(help.pageName.str(), "index");
    // The height is that of row 1, the link's row, so only the x position keeps this press from
    // opening the page.
    help.MouseDown(120, 364);  // left of the text
    EXPECT_EQ(help.pageName.str(), "index");
    ClickLine(1);
    EXPECT_EQ(help.pageName.str(), "faq");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Questions||1|1", "Answers||0|1"}));
    // Opening the index again keeps the title.
    help.LoadPage("index");
    EXPECT_EQ(help.title.str(), "Questions");
}

TEST_F(Help, PageNamesThatReachOutsideTheHelpFolderAreRefused) {
    // These pages really exist, so an empty result shows that the name was refused and not that
    // the file was missing.
    form.Folder().Write("secret.mhf", "<bold>outside\n");
    form.Folder().Write("help/sub/page.mhf", "<bold>nested\n");
    for (const char* name : {"../secret", "sub/page", "sub\\page", "..", "C:secret"}) {
        Page("index", std::string("<link ") + name + ">Go\n");
        help.LoadPage("index");
        ASSERT_EQ(help.GetLineCount(), 1) << name;
        ClickLine(0);
        // A refused name leaves an empty page; the index with its link does not stay on show.
        EXPECT_EQ(help.GetLineCount(), 0) << name;
    }
    // A slash is refused wherever it stands, but a dot within a plain name is allowed.
    EXPECT_FALSE(HelpController::IsSafePageName("a.b/c"));
    EXPECT_TRUE(HelpController::IsSafePageName("faq-2.old"));
}

TEST_F(Help, AMissingPageIsEmptyAndTheScrollbarStartsAtTheTop) {
    std::string many;
    for (int i = 0; i < 12; ++i) many += "<para>line " + std::to_string(i) + "\n";
    Page("index", many);
    help.LoadPage("index");
    help.ScrollDown();
    help.ScrollDown();
    EXPECT_EQ(help.GetTopLine(), 2);
    ClickLine(0);  // "line 2": no link, so nothing
    EXPECT_EQ(help.GetTopLine(), 2);
    help.LoadPage("nowhere");
    EXPECT_EQ(help.GetLineCount(), 0);
    // The two steps of scrolling must not carry over to the empty page, or the top line would lie
    // beyond its end.
    EXPECT_EQ(help.GetTopLine(), 0);
    EXPECT_TRUE(help.TestAndClearTextDirty());
}

}  // namespace
