// The player list and party panels drawn onto the off-screen surface from
// painted sheets, probed by pixel; texts with the generated faces, probed by
// their ink.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "data/pub/ClassValues.h"
#include "fontgen/FontDir.h"
#include "interface/GroupController.h"
#include "interface/InterfaceGraphics.h"
#include "interface/PlayerlistController.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PubFileWriter.h"
#include "world/Fonts.h"

namespace {

using morvane::gfx::Rect;
using morvane::test::HeadlessForm;
using morvane::test::PubFileWriter;
using IG = InterfaceGraphics;

// The background and the painted cells each have a colour of their own, so one probed pixel tells
// which picture was copied there, or that nothing was. These colours are compared with the screen
// directly, without Kept, so a new one must also survive the surface's format unchanged.
constexpr std::uint32_t kScreen = 0x102030, kThumb = 0x20E0E0;
constexpr std::uint32_t kUp = 0x206020, kUpLit = 0x60E060, kDown = 0x602020, kDownLit = 0xE06060;
// The filter icons of modes 0 to 3.
constexpr std::uint32_t kModeIcon[] = {0x800000, 0x008000, 0x000080, 0x808000};
// The small icons' cells the lists use.
constexpr std::uint32_t kPlain = 0x404040, kGold = 0xC0A000, kBlue = 0x2040C0, kRed = 0xC02020;
constexpr std::uint32_t kViolet = 0x8020C0, kGrey = 0xA0A0A0, kLeader = 0xE0E0E0;
// The group icons' three buttons.
constexpr std::uint32_t kRemove = 0x30A030, kRemoveOff = 0x505050, kRemoveLit = 0xF0F030;

class ListPanelDrawing : public testing::Test {
protected:
    // Runs once before the first test, as the font library is one shared instance. At least one
    // face has to load, or the text probes would find no ink.
    static void SetUpTestSuite() {
        ASSERT_GT(morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR), 0);
    }
    void SetUp() override {
        form.WithSurfaces().With<AnimationController>();
        form->Fonts = &fonts;
        graphics = std::make_unique<IG>();
        graphics->LoadSmallIcons(nullptr, 132);  // missing, but keyed all the same
        // Five cells of 16 x 15 stacked downwards: thumb, down arrow, lit down arrow, up arrow,
        // lit up arrow.
        Paint(graphics->scrollIcons, {0, 0, 16, 15}, kThumb);
        Paint(graphics->scrollIcons, {0, 15, 16, 30}, kDown);
        Paint(graphics->scrollIcons, {0, 30, 16, 45}, kDownLit);
        Paint(graphics->scrollIcons, {0, 45, 16, 60}, kUp);
        Paint(graphics->scrollIcons, {0, 60, 16, 75}, kUpLit);
        // The mode icons stand two by two: the column is mode % 2 and the row mode / 2, with one
        // pixel left free between the rows. Mode 2 is therefore at x = 0, y = 246.
        Paint(graphics->controlSheet, {0, 233, 12, 245}, kModeIcon[0]);
        Paint(graphics->controlSheet, {12, 233, 24, 245}, kModeIcon[1]);
        Paint(graphics->controlSheet, {0, 246, 12, 258}, kModeIcon[2]);
        Paint(graphics->controlSheet, {12, 246, 24, 258}, kModeIcon[3]);
        // Cells are 13 px high, so the cell index is top / 13: the leader is cell 5, the plain
        // icon cell 9 and violet cell 15.
        Paint(graphics->smallIcons, {0, 65, 13, 78}, kLeader);
        Paint(graphics->smallIcons, {0, 117, 13, 130}, kPlain);
        Paint(graphics->smallIcons, {0, 130, 13, 143}, kGrey);
        Paint(graphics->smallIcons, {0, 156, 13, 169}, kGold);
        // One pixel in from the gold cell's corner, it falls on (109, 351) when the first player
        // row is drawn.
        Paint(graphics->smallIcons, {1, 157, 2, 158}, 0);  // the key shows the screen through
        Paint(graphics->smallIcons, {0, 169, 13, 182}, kBlue);
        Paint(graphics->smallIcons, {0, 182, 13, 195}, kRed);
        Paint(graphics->smallIcons, {0, 195, 13, 208}, kViolet);
        Paint(graphics->groupIcons, {0, 0, 56, 10}, kRemove);
        Paint(graphics->groupIcons, {0, 10, 56, 20}, kRemoveOff);
        Paint(graphics->groupIcons, {0, 20, 56, 30}, kRemoveLit);
        // From here on, a screen pixel that is not kScreen has been drawn by the code under test.
        Paint(&form.Offscreen(), {0, 0, 640, 480}, kScreen);
    }
    // Members are destroyed in reverse order, so the form outlives the fonts, and the class values
    // are a local that is gone when its test body ends. Both pointers are cleared here so that the
    // form never holds them past that.
    void TearDown() override {
        graphics.reset();
        form->Fonts = nullptr;
        form->ClassValues = nullptr;
    }
    static void Paint(TDx_DrawSurface* s, const Rect& r, std::uint32_t colour) {
        s->Buffer->Fill(r.left, r.top, r.right, r.bottom, morvane::gfx::FromColorRef(colour, s->Buffer->format));
    }
    std::uint32_t Screen(int x, int y) {
        const TDx_DrawSurface& s = form.Offscreen();
        return morvane::gfx::ToColorRef(s.Buffer->Get(x, y), s.Buffer->format) & 0xFFFFFF;
    }
    // A colour as the screen's format keeps it.
    std::uint32_t Kept(std::uint32_t colour) {
        // The trip there and back drops the same low bits from the expectation as from the pixel.
        // A channel of five bits, for example, could not hold 0x3C exactly.
        const TDx_DrawSurface& s = form.Offscreen();
        return morvane::gfx::ToColorRef(morvane::gfx::FromColorRef(colour, s.Buffer->format), s.Buffer->format) &
               0xFFFFFF;
    }
    // Looks at the box from (x0, y0) up to but not including (x1, y1). Anything drawn earlier
    // counts as ink too, so a box must keep clear of icons and buttons.
    bool Ink(int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Screen(x, y) != kScreen) return true;
        return false;
    }
    // Text has to be drawn between BeginOffscreen and End. A failed assertion leaves only this
    // helper, so the calling test goes on to its probes.
    void DrawText(void (IG::*text)()) {
        ASSERT_TRUE(fonts.BeginOffscreen());
        (graphics.get()->*text)();
        fonts.End();
    }
    InterfaceController& Panels() { return *form->AnimationController->panelOwner; }

    // Declared first, so it is destroyed after the fonts and graphics that work with it.
    HeadlessForm form;
    Fonts fonts{1};
    std::unique_ptr<IG> graphics;
};

TEST_F(ListPanelDrawing, PlayerRowsShowTheirIconAndTheFilterItsMode) {
    PlayerlistController& list = *Panels().playerlist;
    // Named so that the sorted order is the order given.
    const struct {
        const char* name;
        const char* icon;
        // The icon texts 0 and 40 are expected to show the same plain cell as 1.
        std::uint32_t shown;
    } players[] = {
        {"ada", "4", kGold}, {"bo", "9", kBlue},  {"cy", "5", kRed},    {"di", "10", kViolet},
        {"ed", "6", kGrey},  {"fa", "1", kPlain}, {"gus", "0", kPlain}, {"hal", "40", kPlain},
    };
    for (const auto& p : players) list.AddPlayer(p.icon, 1, p.name, "", "-", 0);
    list.ApplyFilter();
    graphics->DrawPlayerList();
    // Rows are 14 px apart and seven are visible, so the eighth player is not probed. The point
    // lies inside the icon but off its keyed pixel; for k = 1 it is (113, 370), which must be
    // blue.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Screen(113, 350 + 14 * k + 6), players[k].shown) << players[k].name;
    EXPECT_EQ(Screen(109, 351), kScreen) << "black in the icon is the key";
    EXPECT_EQ(Screen(570, 366), kThumb);
    EXPECT_EQ(Screen(111, 337), kModeIcon[0]);

    list.ScrollDown();  // eight rows: one step reaches the end
    // Eight rows leave one hidden, so the top line can only be 0 or 1 and a single step moves the
    // thumb its full 50 px, from the probe at y = 366 to the one at 416.
    EXPECT_EQ(list.GetScrollThumbOffset(), 50);
    // Each pass draws over the previous picture, so the new icon has to cover the last mode's
    // colour.
    for (int mode = 0; mode < 4; ++mode) {
        list.filter = mode;
        graphics->DrawPlayerList();
        EXPECT_EQ(Screen(111, 337), kModeIcon[mode]) << "mode " << mode;
        EXPECT_EQ(Screen(118, 337), kScreen) << "an icon is 12 px wide";
    }
    EXPECT_EQ(Screen(113, 350 + 6 * 14 + 6), kPlain) << "the last row after the step";
    EXPECT_EQ(Screen(570, 416), kThumb);
}

TEST_F(ListPanelDrawing, PlayerColumnsAndTheCountWriteWhereTheyBelong) {
    const PubFileWriter c = PubFileWriter::Classes();
    const std::vector<System::AnsiString> parts = {
        System::AnsiString(c.Part(1, 1, 2, {c.Record({"squire"}), c.Record({"knight"})}))};
    ClassValues classes(System::AnsiString("./"), 0);
    classes.Load(&parts);
    form->ClassValues = &classes;
    PlayerlistController& list = *Panels().playerlist;
    list.AddPlayer("1", 2, "anna", "warden", "WLF", 0);
    list.AddPlayer("1", 9, "bert", "", "-", 0);  // no title, no guild, a class past the data
    list.ApplyFilter();
    // Only the text is drawn in this test, so no icon or button can be taken for ink.
    DrawText(&IG::DrawPlayerListText);
    const struct {
        const char* name;
        // The right and bottom edges are exclusive: a count ending at 580 has ink in 572 to 580
        // and none from 581 on. Row n starts at y = 350 + 14 * n, which puts the second row at 364
        // and the empty third at 378.
        int x0, y0, x1, y1;
        bool written;
    } probes[] = {
        {"the count ends at 580", 572, 332, 581, 346, true},
        {"nothing right of the count", 581, 332, 600, 346, false},
        {"a name", 124, 350, 140, 362, true},
        {"a title", 270, 350, 290, 362, true},
        {"a guild tag", 405, 350, 420, 362, true},
        {"a class name", 470, 350, 490, 362, true},
        {"a dash for no title", 261, 364, 268, 376, true},
        {"and no more", 270, 364, 300, 376, false},
        {"a dash for an unknown class", 460, 364, 467, 376, true},
        {"and no more", 470, 364, 500, 376, false},
        {"no third row", 100, 378, 560, 390, false},
    };
    for (const auto& p : probes) EXPECT_EQ(Ink(p.x0, p.y0, p.x1, p.y1), p.written) << p.name;
}

TEST_F(ListPanelDrawing, MembersShowLeaderIconsAndRemovalButtonsOnEverySeventhRowToo) {
    GroupController& party = *Panels().group;
    // The fourth argument is 1 for Anna alone, and hers is the row expected to show the leader
    // icon.
    party.AddMember(1, "Anna", 10, 1, 100, 0);
    for (int id = 2; id <= 8; ++id) party.AddMember(id, "Bert", 10, 0, 100, 0);
    // The flags are set on the members directly to get all three button pictures: row 0 is lit,
    // row 1 is off and row 6 is removable without hover.
    party.members[0].removable = 1;
    party.members[0].hover = 1;
    party.members[6].removable = 1;
    party.members[7].removable = 1;  // below the visible rows
    graphics->DrawGroupList();
    const struct {
        const char* name;
        int x, y;
        std::uint32_t expected;
    } probes[] = {
        {"leader icon", 113, 356, kLeader},
        {"plain member icon", 113, 370, kPlain},
        {"removable and hovered", 470, 356, kRemoveLit},
        {"not removable", 470, 370, kRemoveOff},
        {"the seventh row's button", 470, 350 + 14 * 6 + 5, kRemove},
        {"buttons sit a pixel below the row", 470, 350, kScreen},
        {"no eighth row", 470, 350 + 14 * 7 + 5, kScreen},
        {"thumb", 570, 366, kThumb},
    };
    for (const auto& p : probes) EXPECT_EQ(Screen(p.x, p.y), p.expected) << p.name;

    // The text goes on top of the rows already drawn; the boxes for name, level and HP lie between
    // the icon probe at x = 113 and the button probe at 470.
    DrawText(&IG::DrawGroupText);
    EXPECT_TRUE(Ink(124, 350, 140, 362)) << "name";
    EXPECT_TRUE(Ink(266, 350, 280, 362)) << "level";
    EXPECT_TRUE(Ink(325, 350, 340, 362)) << "HP";
    EXPECT_TRUE(Ink(572, 332, 581, 346)) << "the member count";
}

TEST_F(ListPanelDrawing, HealthBarsAreAsLongAsTheHealthAndColouredByIt) {
    // Blue is in the high byte and red in the low one, so 0x3264FF is red 255, green 100, blue 50.
    constexpr std::uint32_t kGreen = 0x00823C, kYellow = 0x00A4CA, kBarRed = 0x3264FF;
    // The values sit on both sides of each colour change: red up to 20, yellow from 21 to 40,
    // green from 41. Length is one pixel a point and stops at 100.
    const struct {
        int health;
        int length;
        std::uint32_t colour;
    } rows[] = {
        {15, 15, kBarRed}, {20, 20, kBarRed},  {21, 21, kYellow},  {40, 40, kYellow},
        {41, 41, kGreen},  {100, 100, kGreen}, {250, 100, kGreen},  // no further than a full bar
    };
    GroupController& party = *Panels().group;
    for (int i = 0; i < 7; ++i) party.AddMember(i + 1, "M", 1, 0, rows[i].health, 0);
    graphics->DrawGroupHealthBars();
    for (int k = 0; k < 7; ++k) {
        // Ten pixels below the row's top. The bar starts at x = 351, so a health of 15 fills 351
        // to 365 and leaves 366 as background.
        const int b = 360 + 14 * k;
        SCOPED_TRACE(rows[k].health);
        EXPECT_EQ(Screen(351, b - 4), Kept(rows[k].colour));
        EXPECT_EQ(Screen(351 + rows[k].length - 1, b - 4), Kept(rows[k].colour));
        // A full bar ends at 450 and the frame's side follows at 451, so there is no background
        // pixel to check.
        if (rows[k].length < 100) {
            EXPECT_EQ(Screen(351 + rows[k].length, b - 4), kScreen);
        }
        EXPECT_EQ(Screen(460, b - 4), kScreen) << "nothing past the frame";
        EXPECT_EQ(Screen(400, b - 9), Kept(0x008000)) << "the frame's top";
        EXPECT_EQ(Screen(451, b - 5), Kept(0x008000)) << "the frame's right side";
    }
}

TEST_F(ListPanelDrawing, ArrowsShowTheirHover) {
    // Both panels draw their arrows in the same place, so each is probed before the other draws.
    // Only one arrow is lit in each panel's own state, and the other panel's arrow must stay
    // unlit.
    for (int lit = 0; lit < 2; ++lit) {
        Panels().playerlist->scroll.upHover = static_cast<unsigned char>(lit);
        Panels().group->scroll.downHover = static_cast<unsigned char>(lit);
        graphics->DrawPlayerListScrollButtons();
        EXPECT_EQ(Screen(570, 355), lit ? kUpLit : kUp);
        EXPECT_EQ(Screen(570, 440), kDown);
        graphics->DrawGroupScrollButtons();
        EXPECT_EQ(Screen(570, 355), kUp);
        EXPECT_EQ(Screen(570, 440), lit ? kDownLit : kDown);
    }
}

}  // namespace
