/*
 * Steps a credits roll by hand and checks which lines are shown after a given number of steps,
 * then checks the colour picked for names over a background. A test stores its lines in the form's
 * credits, Start builds the source lists from them, and Step brings lines in, raises the shown
 * ones and drops those that reach the top. The shown texts, kinds and heights are parallel lists,
 * so one index reads the same line in each.
 */
#include "app/CreditsController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "runtime/compat/RandomState.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "world/ExtBlts.h"
#include "world/GfxController.h"
#include "world/MenuGraphics.h"

namespace {

using morvane::test::GraphicsFiles;
using morvane::test::HeadlessForm;
using Credit = StringContainer::Credit;

// The order of the members matters: files is built from form, so form has to come before it.
class CreditsControllerTest : public testing::Test {
protected:
    void SetUp() override {
        form.WithSurfaces().With<Config>().With<StringContainer>().With<FileThemes>();
        std::map<int, GraphicsFiles::Bitmap> menuFile;
        menuFile[130] = GraphicsFiles::Bitmap{640, 480};
        // The test of the roll's end looks for an artwork number of at least 141, the first of
        // these four pictures.
        for (int id = 141; id <= 144; ++id) menuFile[id] = GraphicsFiles::Bitmap{10, 10};
        files.Write(1, menuFile);
        gfx.CreateMenuGraphics();
        form->GfxController = &gfx;
    }
    // Members are destroyed in reverse order, so gfx goes before form, and the form must let go of
    // its pointer first.
    void TearDown() override { form->GfxController = nullptr; }

    // Clearing first drops groups under other keys, so the given lines are the whole roll.
    void SetCredits(std::vector<Credit> credits) {
        form->StringContainer->credits.clear();
        form->StringContainer->credits[0] = std::move(credits);
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (int i = 0; i < roll.shownTexts->Count(); ++i) texts.push_back(roll.shownTexts->Get(i).str());
        return texts;
    }

    HeadlessForm form;
    GraphicsFiles files{form};
    GfxController gfx{0, 0};
    CreditsController roll;
};

// The wait belongs to the line that enters, not to the one before it: 14 steps for h, 22 for t, 10
// for n and s. So Art comes on 1 + 14 = 15, Music on 15 + 22 = 37 and Ola on 37 + 10 = 47.
TEST_F(CreditsControllerTest, LinesEnterAfterTheWaitOfTheirKind) {
    SetCredits({{"h", "Team"}, {"h", "Art"}, {"t", "Music"}, {"n", "Ola"}, {"s", "Thanks"}});
    struct Entry {
        int step;  // the step on which the line enters
        const char* text;
    };
    const Entry entries[] = {{1, "Team"}, {15, "Art"}, {37, "Music"}, {47, "Ola"}, {57, "Thanks"}};
    roll.Start();
    int step = 0;
    for (const Entry& e : entries) {
        const int before = roll.shownTexts->Count();
        // Stops one step short of the entry, so that the single Step below must add exactly one
        // line. That line sits at index before, because new lines go to the end and none leaves
        // within 57 steps.
        while (step < e.step - 1) {
            roll.Step();
            ++step;
        }
        EXPECT_EQ(roll.shownTexts->Count(), before) << e.text << " too early";
        roll.Step();
        ++step;
        ASSERT_EQ(roll.shownTexts->Count(), before + 1) << e.text;
        EXPECT_EQ(roll.shownTexts->Get(before), e.text);
        EXPECT_EQ(roll.shownY->Get(before), "417") << "entered at 420 and rose once";
    }
    EXPECT_EQ(roll.shownKinds->Get(2), "t");
    // Team rises on its entry step too, so after 57 steps it stands at 420 - 171 = 249.
    EXPECT_EQ(roll.shownY->Get(0), std::to_string(420 - 3 * 57).c_str());
}

TEST_F(CreditsControllerTest, LinesLeaveAtTheTopAndTheRollEndsOnThe127thStepAfterTheLast) {
    SetCredits({{"h", "Team"}, {"n", "Ola"}});
    roll.Start();
    roll.Step();  // Team enters
    for (int i = 2; i <= 11; ++i) roll.Step();
    ASSERT_EQ(Shown(), (std::vector<std::string>{"Team", "Ola"})) << "Ola entered on step 11";
    // Team rises 3 pixels a step from 420 and goes once it reaches 50: on
    // its 124th step.
    for (int i = 12; i < 124; ++i) roll.Step();
    // After 123 steps Team is at 420 - 369 = 51, one pixel short of leaving; the next step takes
    // it to 48.
    EXPECT_EQ(Shown().front(), "Team");
    roll.Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Ola"}));

    // Runs up to step 137, which is 126 after Ola's entry on step 11. The single Step further down
    // is the 127th and ends the roll.
    for (int i = 125; i < 11 + 127; ++i) roll.Step();
    EXPECT_EQ(roll.running, 1) << "126 steps after the last line entered";
    EXPECT_EQ(gfx.menuGraphics->mainArtworkNumber, 0);
    roll.Step();
    EXPECT_EQ(roll.running, 0);
    EXPECT_GE(gfx.menuGraphics->mainArtworkNumber, 141) << "the main menu came back with a new artwork";
    const std::vector<std::string> left = Shown();
    roll.Step();
    EXPECT_EQ(Shown(), left) << "a stopped roll stands still";
}

TEST_F(CreditsControllerTest, TheThemeEntryNamesTheLoadedThemesMakers) {
    FileThemes& theme = *form->FileThemes;
    theme.author = "Mia";
    // Of these co-authors the roll names just the four-letter one; the two-letter and the empty
    // entry are left out.
    theme.coAuthor[0] = "ab";
    theme.coAuthor[1] = "abcd";
    theme.coAuthor[2] = "";
    SetCredits({{"h", "Team"}, {"theme", "Theme"}, {"n", "Ola"}});
    struct Row {
        const char* name;
        unsigned char loaded;
        std::vector<std::string> kinds, texts;
    };
    const Row rows[] = {
        {"no theme loaded", 0, {"h", "n"}, {"Team", "Ola"}},
        {"a theme loaded", 1, {"h", "t", "n", "n", "n"}, {"Team", "Theme", "Mia", "abcd", "Ola"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        theme.loaded = row.loaded;
        // Start fills the source lists, so no Step is needed to read them. It runs twice without a
        // Stop between, which shows that the lists are rebuilt and not added to.
        roll.Start();
        std::vector<std::string> kinds, texts;
        for (int i = 0; i < roll.sourceTexts->Count(); ++i) {
            kinds.push_back(roll.sourceKinds->Get(i).str());
            texts.push_back(roll.sourceTexts->Get(i).str());
        }
        EXPECT_EQ(kinds, row.kinds);
        EXPECT_EQ(texts, row.texts);
    }
}

TEST_F(CreditsControllerTest, StopEmptiesTheScreenAndStartBeginsAgain) {
    SetCredits({{"h", "Team"}, {"n", "Ola"}, {"n", "Kim"}});
    roll.Step();
    EXPECT_TRUE(Shown().empty()) << "not started";
    roll.Start();
    for (int i = 0; i < 11; ++i) roll.Step();
    ASSERT_EQ(Shown().size(), 2u);
    roll.Stop();
    EXPECT_EQ(roll.running, 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(roll.shownY->Count(), 0);
    EXPECT_EQ(roll.shownKinds->Count(), 0);
    // Kim was still due on step 21, but after Stop a further step must not bring her in.
    roll.Step();
    EXPECT_TRUE(Shown().empty());
    roll.Start();
    roll.Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Team"}));
}

TEST(CreditNameColor, ABrightBackgroundGetsDarkNames) {
    constexpr uint32_t kDark = 0x0A1428, kLight = 0x78828C;
    struct Row {
        const char* name;
        uint32_t upper, lower;  // pixels at (500, 240) and (500, 340), 0xRRGGBB
        uint32_t colour;
    };
    // The rows turn on blue reaching 60 at both points: 0x3C is 60 and gives dark names, 0x3B is
    // 59 and gives light ones. In the last row the upper pixel reaches it and the lower does not,
    // and the upper one's red does not make up for that.
    const Row rows[] = {
        {"white", 0xFFFFFF, 0xFFFFFF, kDark},
        {"black", 0x000000, 0x000000, kLight},
        {"one dark pixel", 0xFFFFFF, 0x3B3B3B, kLight},
        {"red without blue is too dim", 0x500000, 0x500000, kLight},
        {"blue counts twice", 0x00003C, 0x00003C, kDark},
        {"blue at 59 alone is dark", 0x77003C, 0x00003B, kLight},
    };
    HeadlessForm form;
    form.WithSurfaces().With<ExtBlts>();
    GfxController gfx(0, 0);
    gfx.CreateMenuGraphics();
    form->GfxController = &gfx;
    std::unique_ptr<TDx_DrawSurface> background = form.Surface(640, 480);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gfx.menuGraphics->background = background.get();
        background->Buffer->Set(500, 240, row.upper);
        background->Buffer->Set(500, 340, row.lower);
        // Neither expected colour is 0, so a result left over from the row before cannot pass.
        form->creditNameColor = 0;
        form->SampleCreditNameColor();
        EXPECT_EQ(form->creditNameColor, row.colour);
    }
    gfx.menuGraphics->background = nullptr;
    form->SampleCreditNameColor();
    EXPECT_EQ(form->creditNameColor, kLight) << "no background reads as dark";
    form->GfxController = nullptr;
}

}  // namespace
