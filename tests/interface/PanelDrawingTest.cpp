// The spell, skill and status panels drawn onto the off-screen surface from
// painted sheets, probed by pixel; texts with the generated faces.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "data/pub/SkillValues.h"
#include "interface/InterfaceGraphics.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "fontgen/FontDir.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PubFileWriter.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

namespace {

using morvane::gfx::Rect;
using morvane::test::HeadlessForm;
using morvane::test::PubFileWriter;
using IG = InterfaceGraphics;

// Each source has a colour of its own, so a probed pixel tells which sheet part was drawn there,
// or that nothing was.
constexpr std::uint32_t kScreen = 0x101010, kThumb = 0x2040A0, kPlainArrow = 0x3060C0, kLitArrow = 0xC06030;
constexpr std::uint32_t kHighlight = 0x40C040, kLevelBar = 0xE0E0E0, kFrame0 = 0xA02020, kFrame1 = 0x20A0A0;

// Holds the form, the painted sheets and two skill records for the panel tests. Sheets are painted
// before each test and the screen is reset to kScreen, so a pixel that still has this colour was
// not drawn on.
class PanelDrawing : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_GT(morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR), 0);
    }
    void SetUp() override {
        form.WithSurfaces(640, 480).With<AnimationController>().With<ExtBlts>().With<GfxController>();
        form->Fonts = &fonts;
        graphics = std::make_unique<IG>();
        // The plain arrow colour covers the whole strip first, and the thumb and lit arrows are
        // painted over parts of it; in another order they would be lost.
        Paint(graphics->scrollIcons, {0, 0, 16, 330}, kPlainArrow);
        Paint(graphics->scrollIcons, {0, 0, 16, 15}, kThumb);
        Paint(graphics->scrollIcons, {0, 60, 16, 75}, kLitArrow);
        Paint(graphics->scrollIcons, {0, 30, 16, 45}, kLitArrow);
        Paint(graphics->controlSheet, {49, 442, 91, 478}, kHighlight);
        Paint(graphics->controlSheet, {0, 405, 36, 411}, kLevelBar);
        // Skill 1 uses icon 3 and skill 2 uses icon 4. Only icon 3 gets loaded, which gives the
        // tests one icon that can be drawn and one that cannot yet.
        const PubFileWriter w = PubFileWriter::Skills();
        using F = SkillValue;
        const std::vector<System::AnsiString> parts = {System::AnsiString(
            w.Part(1, 1, 2, {w.Record({"Mend", ""}, {{F::kIcon, 3}}), w.Record({"Bolt", ""}, {{F::kIcon, 4}})}))};
        data = std::make_unique<SkillValues>(System::AnsiString("./"), 0);
        data->Load(&parts);
        form->SkillValues = data.get();
        LoadIcon(3);  // icon 4 stays on its way
        Paint(&form.Offscreen(), {0, 0, 640, 480}, kScreen);
    }
    // Runs before the members are destroyed. The form outlives both the fonts and the skill table,
    // so it must let go of them here.
    void TearDown() override {
        form->SkillValues = nullptr;
        form->Fonts = nullptr;
    }
    // Writes straight into the pixel buffer and sets no colour key. The right and bottom edges are
    // exclusive.
    static void Paint(TDx_DrawSurface* s, const Rect& r, std::uint32_t colour) {
        s->Buffer->Fill(r.left, r.top, r.right, r.bottom, colour);
    }
    // An icon sheet in the cache as a loading step leaves it: frame 0 and 1
    // in colours of their own.
    void LoadIcon(int icon) {
        IconGraphics& icons = form->GfxController->iconGraphics;
        // Must precede FindGraphic, whose result is used unchecked.
        icons.QueueGraphic(icon);
        IconWrapper* entry = icons.FindGraphic(icon);
        entry->CreateResource();
        // Two frames of 34 x 32 side by side. A failed assertion leaves only this helper, with the
        // entry not marked loaded; as it is called from SetUp, the test body is then skipped.
        ASSERT_TRUE(entry->resource->picture.Make(68, 32));
        entry->resource->picture.KeyBlack();
        Paint(entry->resource->picture.Surface(), {0, 0, 34, 32}, kFrame0);
        Paint(entry->resource->picture.Surface(), {34, 0, 68, 32}, kFrame1);
        entry->loaded = 1;
    }
    std::uint32_t Screen(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }
    InterfaceController& Panels() { return *form->AnimationController->panelOwner; }
    static SpellItem Item(int id, int column, int row, int level) {
        SpellItem item(id);
        item.column = column;
        item.row = row;
        item.level = level;
        item.placed = 1;
        return item;
    }

    HeadlessForm form;
    Fonts fonts{1};
    std::unique_ptr<IG> graphics;
    std::unique_ptr<SkillValues> data;
};

TEST_F(PanelDrawing, TheSpellGridShowsLoadedIconsWithLevelBarsHoverAndThumb) {
    SpellController& spells = *Panels().spells;
    // Cells lie 45 px apart across and 52 px down, from (207, 341). The item in column 2, row 1 is
    // the hovered one, so its icon is expected at (297, 393) in its second frame.
    spells.grid = {Item(1, 0, 0, 50), Item(1, 2, 1, 0), Item(2, 1, 0, 10), Item(1, 3, 2, 10)};
    spells.hoverActive = 1;
    spells.hoverColumn = 2;
    spells.hoverRow = 1;
    spells.thumbOffset = 34;
    spells.dirty = 0;
    graphics->DrawSpellPanel(spells);
    // The level bar is 36 px wide at full level, so level 50 fills 18: offset 17 is the last
    // covered pixel and 18 the first free one. The blend halves both colours and adds them,
    // 0x080808 + 0x707070 = 0x787878; the mask removes the bit that each shift moves into the
    // neighbouring channel.
    const struct {
        const char* name;
        int x, y;
        std::uint32_t expected;
    } probes[] = {
        {"thumb at its offset", 570, 348 + 34, kThumb},
        {"no thumb above it", 570, 360, kScreen},
        {"icon frame 0 in cell (0, 0)", 207 + 5, 341 + 5, kFrame0},
        {"hovered cell shows frame 1", 45 * 2 + 207 + 5, 52 + 341 + 5, kFrame1},
        {"highlight around the hovered icon", 45 * 2 + 204, 52 + 340, kHighlight},
        {"level 50 bar: 18 pixels, half-blended", 206 + 17, 379 + 1,
         (kScreen >> 1 & 0x7F7F7F) + (kLevelBar >> 1 & 0x7F7F7F)},
        {"past the bar", 206 + 18, 379 + 1, kScreen},
        {"no bar at level 0", 45 * 2 + 206 + 5, 52 + 379 + 1, kScreen},
        {"an icon on its way leaves its cell", 45 + 207 + 5, 341 + 5, kScreen},
        {"row 2 is scrolled out of view", 45 * 3 + 207 + 5, 52 + 341 + 5, kScreen},
    };
    for (const auto& p : probes) EXPECT_EQ(Screen(p.x, p.y), p.expected) << p.name;
    // The flag was cleared before drawing, so it is the missing icon 4 that set it again.
    EXPECT_TRUE(spells.TestAndClearDirty()) << "an icon on its way asks for another pass";
}

// With skill points and a selection the raise buttons are bright for five
// steps of every eleven, on both panels.
TEST_F(PanelDrawing, TheRaiseButtonsBlinkOnAnElevenStepCycle) {
    constexpr std::uint32_t kDim = 0x602060, kBright = 0x60E060;
    Paint(graphics->controlSheet, {215, 386, 234, 401}, kDim);
    Paint(graphics->controlSheet, {234, 386, 253, 401}, kBright);
    Panels().status->skillPoints = 2;
    SpellController& spells = *Panels().spells;
    SkillController& skills = *Panels().skills;
    spells.selectedSpell = skills.selectedSkill = 1;
    spells.selectedIcon = skills.selectedIcon = 3;
    std::string spellButtons, skillButtons;
    // Two places are read, one for each state: bright at y 410, dim at y 428. Anything else gives
    // a question mark, so a button that is not drawn shows up in the string.
    const auto look = [&] { return Screen(175, 410) == kBright ? 'B' : Screen(175, 428) == kDim ? 'd' : '?'; };
    for (int step = 1; step <= 22; ++step) {
        spells.Tick();
        skills.Tick();
        // Both panels put their buttons in the same place, so each has to be read before the other
        // is drawn over it.
        graphics->DrawSpellPanel(spells);
        spellButtons += look();
        graphics->DrawSkillPanel(skills);
        skillButtons += look();
    }
    // Bright after steps 6 to 10 and again after 17 to 21, eleven later; 22 steps are two full
    // cycles.
    EXPECT_EQ(spellButtons, "dddddBBBBBddddddBBBBBd");
    EXPECT_EQ(skillButtons, spellButtons);
}

TEST_F(PanelDrawing, ArrowsShowTheirHover) {
    SkillController& skills = *Panels().skills;
    const struct {
        const char* name;
        unsigned char up, down;
    } rows[] = {{"neither", 0, 0}, {"up", 1, 0}, {"down", 0, 1}};
    // The rows share one screen, so the last one also shows that the up arrow is drawn plain again
    // once its hover ends.
    for (const auto& r : rows) {
        skills.upHover = r.up;
        skills.downHover = r.down;
        graphics->DrawSkillScrollButtons(skills);
        EXPECT_EQ(Screen(575, 340), r.up ? kLitArrow : kPlainArrow) << r.name;
        EXPECT_EQ(Screen(575, 440), r.down ? kLitArrow : kPlainArrow) << r.name;
    }
}

TEST_F(PanelDrawing, ASelectionNameIsCutToTheBoxWithTwoDots) {
    // Set before measuring, since the widths depend on the chosen face and size.
    fonts.face = 1;
    fonts.size = 8;
    const std::string wide(20, 'W');
    const System::AnsiString cut = IG::FitSelectionName(fonts, wide.c_str());
    EXPECT_EQ(cut.str().substr(cut.str().size() - 2), "..");
    // SubString counts from 1, so this takes everything but the two dots. The 68 px limit applies
    // to the kept letters alone. As the name is all W, adding one more gives exactly the next
    // longer cut, which must no longer fit.
    const System::AnsiString kept = cut.SubString(1, cut.Length() - 2);
    EXPECT_LE(fonts.TextWidth(kept), 68);
    EXPECT_GT(fonts.TextWidth(kept + "W"), 68) << "no more is cut than needed";
    EXPECT_EQ(IG::FitSelectionName(fonts, "Mend").str(), "Mend");
}

// Text is probed by its ink: some pixel of the box is no longer the ground.
TEST_F(PanelDrawing, TheInfoTextAndTheStatusValuesWriteWhereTheyBelong) {
    // Stops at the first changed pixel; the right and bottom edges are not searched.
    const auto ink = [this](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Screen(x, y) != kScreen) return true;
        return false;
    };
    graphics->DrawSkillInfoText(*Panels().skills);
    EXPECT_TRUE(ink(134, 408, 150, 420)) << "\"0\" without a selection";
    EXPECT_TRUE(ink(134, 426, 150, 438)) << "the skill points";
    EXPECT_FALSE(ink(100, 378, 200, 390)) << "no name";

    // Wipes the first panel's text, which could otherwise pass for ink in the status boxes.
    Paint(&form.Offscreen(), {0, 0, 640, 480}, kScreen);
    StatusController& s = *Panels().status;
    s.name = "anna";
    // A tag starting with 0 is expected to leave its field empty, even though a guild name is set.
    s.guildTag = "0AB";  // no guild
    s.guildName = "Wolves";
    graphics->DrawStatusValues(s);
    const struct {
        const char* name;
        int x, y;
        bool written;
    } rows[] = {
        {"strength", 153, 338, true},  {"charisma", 153, 428, true},  {"health", 261, 338, true},
        {"evade", 261, 428, true},     {"name", 382, 338, true},      {"no guild tag", 382, 374, false},
        {"no class", 482, 374, false}, {"alignment", 482, 428, true}, {"level", 554, 338, true},
    };
    // Each value is looked for in a 12 x 12 box from its given corner, enough to catch the start
    // of a text without reading what it says.
    for (const auto& r : rows) EXPECT_EQ(ink(r.x, r.y, r.x + 12, r.y + 12), r.written) << r.name;
}

}  // namespace
