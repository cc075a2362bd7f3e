/*
 * Checks InterfaceGraphics with googletest: the source rectangles it cuts, the sheets it loads,
 * the buttons, bars and tiles it draws, the colour of a chat code and the screenshots it saves.
 * The drawing tests follow one path: known colours are painted straight into a sheet or the
 * offscreen frame, one load or draw call runs, and single pixels are read back at the edges where
 * an error of one would show. Input that the drawing code takes from other objects, such as
 * highlight flags, hover state and the screenshot cooldown, is set on the form's controllers, so
 * it must be in place before the call. Graphics files are written into the form's folder before
 * they are opened, and the screen folder must be there before the form is set up for a screenshot
 * to be taken.
 */
#include "interface/InterfaceGraphics.h"
#include "interface/GameBars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ArtTable.h"
#include "ArtWriter.h"
#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "data/FileController.h"
#include "data/FileThemes.h"
#include "interface/InventoryController.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/res/DibReader.h"
#include "runtime/win32/HandleTable.h"
#include "runtime/win32/Modules.h"
#include "tests/support/DibWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PeWriter.h"
#include "world/GfxVault.h"

namespace {

using morvane::gfx::Rect;
using morvane::test::DibWriter;
using morvane::test::FileBytes;
using morvane::test::HeadlessForm;
using morvane::test::PeWriter;
using IG = InterfaceGraphics;

// ---- Rectangle rules -------------------------------------------------------

TEST(InterfaceGraphicsRects, RulesCutTheirCells) {
    // Rectangles read left, top, right, bottom, with right and bottom exclusive. Damage digits are
    // 9 wide and 10 high with rows 12 apart: digit 9 of row 4 starts at 40 + 9 * 9 = 121 across
    // and 28 + 4 * 12 = 76 down. Row 7 is out of range and falls back to row 0, so digit 3 there
    // gives 67, 28.
    const struct {
        const char* name;
        Rect got, expected;
    } cases[] = {
        {"damage_digit_row_0", IG::GetDamageDigitRect(0, 0), {40, 28, 49, 38}},
        {"damage_digit_row_4", IG::GetDamageDigitRect(4, 9), {121, 76, 130, 86}},
        {"damage_digit_row_7_uses_row_0", IG::GetDamageDigitRect(7, 3), {67, 28, 76, 38}},
        {"miss_row_2", IG::GetMissRect(2), {132, 52, 161, 62}},
        {"miss_row_5_uses_row_0", IG::GetMissRect(5), {132, 28, 161, 38}},
        {"health_bar_fill", IG::GetHealthBarFillRect(2, 36), {2, 51, 38, 54}},
        {"status_bar_fill_kind_0", IG::GetStatusBarFillRect(0, 1), {24, 18, 28, 23}},
        {"status_bar_fill_kind_1_no_step", IG::GetStatusBarFillRect(1, 20), {133, 18, 213, 23}},
        {"status_bar_fill_kind_2_steps_two", IG::GetStatusBarFillRect(2, 10), {244, 18, 284, 23}},
        {"list_icon", IG::GetListIconRect(1, 3), {45, 15, 60, 30}},
        {"tab_button", IG::GetTabButtonRect(10, 1), {36, 190, 71, 208}},
        {"setting_marker", IG::GetSettingMarkerRect(1), {19, 0, 38, 15}},
        {"raise_button", IG::GetRaiseButtonRect(1), {234, 386, 253, 401}},
        {"scroll_icon", IG::GetScrollIconRect(21), {0, 315, 16, 330}},
        {"chat_mode_icon", IG::GetChatModeIconRect(8), {0, 168, 83, 189}},
        {"small_icon_race_row", IG::GetSmallIconRect(25), {0, 325, 13, 338}},
        {"corner_button_highlight", IG::GetCornerButtonRect(1), {0, 22, 39, 44}},
        {"small_button", IG::GetSmallButtonRect(1), {0, 16, 31, 32}},
        {"minimap_tile", IG::GetMinimapTileRect(4, 10), {270, 64, 296, 78}},
        {"list_icon_inner", IG::GetListIconInnerRect(1, 2), {56, 18, 79, 29}},
        {"list_icon_mark", IG::GetListIconMarkRect(1, 2), {62, 16, 72, 30}},
        {"minimap_mark", IG::GetMinimapMarkRect(1, 2), {230, 55, 236, 60}},
        {"status_icon_low", IG::GetStatusIconLowRect(1, 2), {230, 56, 236, 60}},
        {"marker_ignores_its_first_argument", IG::GetMarkerRect(99, 2), {274, 69, 284, 77}},
        {"element_icon", IG::GetElementIconRect(6), {168, 38, 175, 47}},
        {"weakness_icon", IG::GetWeaknessIconRect(2), {30, 39, 44, 56}},
        {"popup_frame", IG::GetPopupFrameRect(), {0, 0, 184, 38}},
        {"inventory_button_hovered", IG::GetInventoryButtonRect(2, 1), {23, 54, 46, 80}},
        {"inventory_wide_button", IG::GetInventoryWideButtonRect(3), {52, 36, 68, 47}},
        {"bar_row", IG::GetBarRowRect(3), {0, 18, 206, 23}},
        {"percent_bar_clamped_above", IG::GetPercentBarRect(150, 2), {0, 13, 200, 15}},
        {"percent_bar_clamped_below", IG::GetPercentBarRect(-5, 0), {0, 7, 0, 9}},
        {"percent_bar_half", IG::GetPercentBarRect(50, 1), {0, 10, 100, 12}},
        {"cell", IG::GetCellRect(1, 2), {116, 58, 174, 116}},
        {"list_mode_icon_1", IG::GetListModeIconRect(1), {12, 233, 24, 245}},
        {"list_mode_icon_2_second_row", IG::GetListModeIconRect(2), {0, 246, 12, 258}},
        {"list_mode_icon_3", IG::GetListModeIconRect(3), {12, 246, 24, 258}},
        {"back", IG::GetBackRect(120, 40), {0, 0, 120, 40}},
        {"status_icon_plain", IG::GetStatusIconRect(1, false), {22, 2, 38, 18}},
        {"status_icon_raised", IG::GetStatusIconRect(1, true), {21, 21, 39, 39}},
        {"wide_cell", IG::GetWideCellRect(2), {128, 0, 192, 32}},
        {"group_icon", IG::GetGroupIconRect(2), {0, 20, 56, 30}},
        {"spell_progress", IG::GetSpellProgressRect(250), {0, 405, 90, 411}},
        {"spell_progress_truncates", IG::GetSpellProgressRect(99), {0, 405, 35, 411}},
        {"spell_progress_truncates_toward_zero", IG::GetSpellProgressRect(-99), {0, 405, -35, 411}},
        {"slot_highlight", IG::GetSlotHighlightRect(1), {0, 186, 23, 209}},
        {"spell_slot_label", IG::GetSpellSlotLabelRect(1), {166, 91, 184, 104}},
        {"spell_slot_frame", IG::GetSpellSlotFrameRect(1), {49, 442, 91, 478}},
        {"skill_slot_frame_as_the_spell_one", IG::GetSkillSlotFrameRect(1), {49, 442, 91, 478}},
        {"small_tab_button", IG::GetSmallTabButtonRect(1, 1), {17, 275, 34, 291}},
        {"wide_icon", IG::GetWideIconRect(59), {2950, 0, 3000, 50}},
    };
    // The case name goes into the message because the line number is the same for all the rows.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

// The parts of a tooltip back: from the sheet, and the bands the sheet does
// not reach, all on the screen.
TEST(InterfaceGraphicsRects, TooltipBackIsCutToTheScreenAndFilledBeyondTheSheet) {
    // The expected parts are the source on the 443 x 100 sheet, its place on the 640 x 480 screen,
    // the band to the right and the band below. With both bands, as for 450 x 110, the right one
    // runs the full height and the lower one stops at 443, so the corner is filled once. A box at
    // x -30 starts its source at 30, which keeps the picture from sliding.
    const struct {
        const char* name;
        int x, y, w, h;
        IG::TooltipBack expected;
    } cases[] = {
        {"inside_the_sheet", 100, 50, 200, 60, {{0, 0, 200, 60}, {100, 50, 300, 110}, {}, {}}},
        {"as_large_as_the_sheet", 0, 0, 443, 100, {{0, 0, 443, 100}, {0, 0, 443, 100}, {}, {}}},
        {"wider_than_the_sheet", 10, 20, 500, 50, {{0, 0, 443, 50}, {10, 20, 453, 70}, {453, 20, 510, 70}, {}}},
        {"taller_than_the_sheet", 10, 20, 100, 130, {{0, 0, 100, 100}, {10, 20, 110, 120}, {}, {10, 120, 110, 150}}},
        {"both", 0, 0, 450, 110, {{0, 0, 443, 100}, {0, 0, 443, 100}, {443, 0, 450, 110}, {0, 100, 443, 110}}},
        {"off_the_left_and_top", -30, -10, 100, 40, {{30, 10, 100, 40}, {0, 0, 70, 30}, {}, {}}},
        {"off_the_right_and_bottom", 600, 450, 100, 60, {{0, 0, 40, 30}, {600, 450, 640, 480}, {}, {}}},
        {"wide_and_off_the_right", 300, 10, 500, 20, {{0, 0, 340, 20}, {300, 10, 640, 30}, {}, {}}},
        {"wholly_off_the_screen", 700, 10, 50, 20, {{}, {}, {}, {}}},
    };
    // The four parts are compared one by one so that a failure tells which one is wrong. A part
    // that is not needed is expected to equal a default rectangle.
    for (const auto& c : cases) {
        const IG::TooltipBack got = IG::GetTooltipBack(c.x, c.y, c.w, c.h);
        EXPECT_EQ(got.fromSheet, c.expected.fromSheet) << c.name;
        EXPECT_EQ(got.onScreen, c.expected.onScreen) << c.name;
        EXPECT_EQ(got.right, c.expected.right) << c.name;
        EXPECT_EQ(got.below, c.expected.below) << c.name;
    }
}

// ---- Sheets ------------------------------------------------------------------

using Loader = bool (IG::*)(IG::Module, int);
// One bitmap loader with the bitmap number it is given and the sheet it must fill. Pointers to
// members let one loop drive loaders that differ only in name.
struct LoaderRow {
    const char* name;
    Loader load;
    int id;
    // A pointer to the member, not to a surface: the table is constant, while the surfaces belong
    // to an object that each test makes anew.
    TDx_DrawSurface* IG::*sheet;
};
// In the graphics controller's order.
// clang-format off
constexpr LoaderRow kLoaders[] = {
    {"hud_background", &IG::LoadHudBackground, 101, &IG::hudBackground},
    {"clock_background", &IG::LoadClockBackground, 120, &IG::clockBackground},
    {"tooltip_background", &IG::LoadTooltipBackground, 126, &IG::tooltipBackground},
    {"chat_input_background", &IG::LoadChatInputBackground, 130, &IG::chatInputBackground},
    {"small_icons", &IG::LoadSmallIcons, 132, &IG::smallIcons},
    {"chat_tabs", &IG::LoadChatTabs, 135, &IG::chatTabs},
    {"corner_button", &IG::LoadCornerButton, 139, &IG::cornerButton},
    {"small_buttons", &IG::LoadSmallButtons, 122, &IG::smallButtons},
    {"inventory_buttons", &IG::LoadInventoryButtons, 123, &IG::inventoryButtons},
    {"chat_mode_icons", &IG::LoadChatModeIcons, 131, &IG::chatModeIcons},
    {"tab_buttons", &IG::LoadTabButtons, 125, &IG::tabButtons},
    {"list_icons", &IG::LoadListIcons, 168, &IG::listIcons},
    {"tile_cursor", &IG::LoadTileCursor, 124, &IG::tileCursor},
    {"control_sheet", &IG::LoadControlSheet, 127, &IG::controlSheet},
    {"scroll_icons", &IG::LoadScrollIcons, 129, &IG::scrollIcons},
    {"map_loading_box", &IG::LoadMapLoadingBox, 137, &IG::mapLoadingBox},
    {"emote_sheet", &IG::LoadEmoteSheet, 138, &IG::emoteSheet},
    {"weapon_effects", &IG::LoadWeaponEffects, 140, &IG::weaponEffects},
    {"group_icons", &IG::LoadGroupIcons, 143, &IG::groupIcons},
    {"minimap_tiles", &IG::LoadMinimapTiles, 145, &IG::minimapTiles},
    {"status_icons", &IG::LoadStatusIcons, 146, &IG::statusIcons},
    {"hud_icons", &IG::LoadHudIcons, 155, &IG::hudIcons},
    {"hud_sheet", &IG::LoadHudSheet, 158, &IG::hudSheet},
    {"element_icons", &IG::LoadElementIcons, 170, &IG::elementIcons},
    {"popup_icons", &IG::LoadPopupIcons, 171, &IG::popupIcons},
    {"panel_background", &IG::LoadPanelBackground, 134, &IG::panelBackground},
};
// clang-format on
constexpr int kPanelBitmaps[] = {
    IG::kChatPanelBitmap,  IG::kStatusPanelBitmap,    IG::kPlayerlistPanelBitmap,
    IG::kGroupPanelBitmap, IG::kInventoryPanelBitmap, IG::kSettingsPanelBitmap,
    IG::kNewsPanelBitmap,  IG::kSpellPanelBitmap,     IG::kHelpPanelBitmap,
};

// Finds the size and key rule of a sheet by comparing member pointers. On a miss it records a
// failure and still returns the first row, because a reference has to refer to something; the test
// goes on but has already failed.
const IG::SheetRow& SheetRowOf(TDx_DrawSurface* IG::*sheet) {
    for (const IG::SheetRow& row : IG::kSheetRows)
        if (row.sheet == sheet) return row;
    ADD_FAILURE() << "a sheet without a row";
    return IG::kSheetRows[0];
}

// Finds the art for a bitmap number in one graphics file. A row can cover a run of numbers, both
// ends included, and the first match wins. Null means no such art, so callers assert before they
// read the size.
const ArtRow* ArtRowOf(int file, int id) {
    for (const ArtRow& row : kArtRows)
        if (row.file == file && id >= row.firstId && id <= row.lastId) return &row;
    return nullptr;
}

// Stands for "not drawn on": a pixel that still has this colour after a load was not reached. Art
// that used the same colour at a probed pixel would look like a failed load.
constexpr std::uint32_t kGround = 0x203040;

// Reads one pixel as 0x00BBGGRR, whatever the surface's own format is. The mask drops the top byte
// so that unused bits there cannot spoil a comparison. The pixel must lie inside the surface.
std::uint32_t At(const TDx_DrawSurface* s, int x, int y) {
    return morvane::gfx::ToColorRef(s->Buffer->Get(x, y), s->Buffer->format) & 0xFFFFFF;
}
// Writes into the buffer directly, without the drawing code under test. The colour is converted to
// the surface's format here and back again in At, so exact comparisons need a colour that survives
// both conversions.
void Paint(TDx_DrawSurface* s, const Rect& r, std::uint32_t colour) {
    s->Buffer->Fill(r.left, r.top, r.right, r.bottom, morvane::gfx::FromColorRef(colour, s->Buffer->format));
}  // what a sheet holds before loading

// Gives each test fresh surfaces, a fresh graphics vault and a newly made InterfaceGraphics, so
// that painted sheets and opened files do not leak from one test to the next.
class InterfaceGraphicsSheets : public testing::Test {
protected:
    // The module state is reset first, then the form gets its surfaces and controllers, and the
    // graphics object comes last because its sheets are made when it is constructed.
    void SetUp() override {
        morvane::legacy::ResetModulesForTests();
        form.WithSurfaces().With<GfxVault>().With<GfxTransfers>().With<AnimationController>();
        graphics = std::make_unique<IG>();
    }
    // Takes things down in the reverse order: the graphics object goes while the form's surfaces
    // still exist, then the opened libraries are closed, and the module state they were opened
    // under is reset last.
    void TearDown() override {
        graphics.reset();
        form->GfxVault->CloseAllLibraries();
        morvane::legacy::ResetModulesForTests();
    }
    // Puts the bytes where the vault looks for graphics file 2, so call it before OpenLibrary(2).
    // The path comes from FileController and is turned into a host path first. The string is built
    // from a pair of iterators because the file contains zero bytes, at which a C string would
    // end.
    void WriteGraphicsFile2(const std::vector<std::uint8_t>& bytes) const {
        form.Folder().Write(FileBytes::HostPath(FileController::GetGfxPath(2).str()),
                            std::string(bytes.begin(), bytes.end()));
    }
    std::uint32_t Screen(int x, int y) { return At(&form.Offscreen(), x, y); }

    // Declared before the graphics object, so even without TearDown the members would be destroyed
    // in the right order: graphics first, form last.
    HeadlessForm form;
    std::unique_ptr<IG> graphics;
};

TEST_F(InterfaceGraphicsSheets, EverySheetIsMadeAtItsSize) {
    for (const IG::SheetRow& row : IG::kSheetRows) {
        // The raw pointer is needed because unique_ptr has no ->* operator.
        const TDx_DrawSurface* s = graphics.get()->*row.sheet;
        // An assertion, not an expectation, because the next lines read through the pointer.
        ASSERT_TRUE(s != nullptr && s->Created);
        EXPECT_EQ(s->Buffer->width, row.width);
        EXPECT_EQ(s->Buffer->height, row.height);
    }
}

// The synthetic art holds each bitmap at its sheet's size, keyed as the sheet
// is; loaded from the synthetic graphics file, it covers its sheet edge to edge.
TEST_F(InterfaceGraphicsSheets, EveryLoaderFillsItsSheetFromTheSyntheticGraphicsFile) {
    WriteGraphicsFile2(ArtWriter::GraphicsFile(2));
    HMODULE file2 = form->GfxVault->OpenLibrary(2);
    ASSERT_NE(file2, nullptr);
    for (const LoaderRow& l : kLoaders) {
        // The sheet table and the art table are kept apart, so the three checks below hold them
        // together: same width, same height, and black as key exactly where the sheet is keyed. A
        // change to one table has to be made in the other too.
        const IG::SheetRow& sheetRow = SheetRowOf(l.sheet);
        const ArtRow* art = ArtRowOf(2, l.id);
        ASSERT_NE(art, nullptr) << l.name;
        EXPECT_EQ(art->width, sheetRow.width) << l.name;
        EXPECT_EQ(art->height, sheetRow.height) << l.name;
        EXPECT_EQ(art->key == ArtKey::Black, sheetRow.keyed) << l.name;

        TDx_DrawSurface* s = graphics.get()->*l.sheet;
        const int w = s->Buffer->width, h = s->Buffer->height;
        // Painting first is what makes the probes mean something: the top left and bottom right
        // pixels both have to change, which a picture smaller than the sheet could not do.
        Paint(s, {0, 0, w, h}, kGround);
        EXPECT_TRUE((graphics.get()->*l.load)(file2, l.id)) << l.name;
        EXPECT_NE(At(s, 0, 0), kGround) << l.name;
        EXPECT_NE(At(s, w - 1, h - 1), kGround) << l.name;
        EXPECT_EQ(s->ColorKeySet, sheetRow.keyed) << l.name;
    }
    // Left by the small icons loader in the loop above, whose art is tall enough to have the extra
    // row.
    EXPECT_EQ(graphics->raceWinnerRow, 1);
    // The nine panels share one loader, so it must take each of their numbers, and their art has
    // one common size.
    for (int id : kPanelBitmaps) {
        const ArtRow* art = ArtRowOf(2, id);
        ASSERT_NE(art, nullptr) << id;
        EXPECT_EQ(art->width, 485) << id;
        EXPECT_EQ(art->height, 119) << id;
        EXPECT_TRUE(graphics->LoadPanelBackground(file2, id)) << id;
    }
}

// A missing file, a missing bitmap or a damaged one leaves the sheet as it
// was; a keyed sheet still gets its key, so keyed copies from it show nothing.
TEST_F(InterfaceGraphicsSheets, AMissingOrDamagedBitmapLeavesItsSheetAlone) {
    // A packed 40 x 40 bitmap of 24 bits has rows of 120 bytes, so 4800 bytes of pixels follow the
    // 40-byte header. The first 40 bytes alone are a header with no pixels at all, and half of the
    // whole is a good header with too few rows behind it.
    std::vector<std::uint8_t> cut = DibWriter(40, 40, 24).Packed();
    std::vector<std::uint8_t> headerOnly(cut.begin(), cut.begin() + 40);
    cut.resize(cut.size() / 2);
    std::vector<std::uint8_t> file = PeWriter().AddBitmap(137, cut).AddBitmap(139, headerOnly).Write();
    WriteGraphicsFile2(file);
    HMODULE file2 = form->GfxVault->OpenLibrary(2);
    ASSERT_NE(file2, nullptr);
    // Four ways to fail: no module, a number the file does not hold (it has 137 and 139 alone),
    // pixels that end early, and a header with nothing after it. The damaged bitmaps carry the
    // numbers that their loaders normally use.
    const struct {
        const char* name;
        HMODULE module;
        Loader load;
        int id;
        TDx_DrawSurface* IG::*sheet;
    } cases[] = {
        {"no_file", nullptr, &IG::LoadHudSheet, 158, &IG::hudSheet},
        {"no_such_bitmap", file2, &IG::LoadHudBackground, 101, &IG::hudBackground},
        {"pixels_cut_short", file2, &IG::LoadMapLoadingBox, 137, &IG::mapLoadingBox},
        {"header_only", file2, &IG::LoadCornerButton, 139, &IG::cornerButton},
    };
    for (const auto& c : cases) {
        TDx_DrawSurface* s = graphics.get()->*c.sheet;
        const int w = s->Buffer->width, h = s->Buffer->height;
        Paint(s, {0, 0, w, h}, kGround);
        // The loader has to report the failure and leave both far corners untouched, so a partly
        // drawn bitmap fails here as well. The key check then compares with the sheet's own rule,
        // as keying does not depend on the load.
        EXPECT_FALSE((graphics.get()->*c.load)(c.module, c.id)) << c.name;
        EXPECT_EQ(At(s, 0, 0), kGround) << c.name;
        EXPECT_EQ(At(s, w - 1, h - 1), kGround) << c.name;
        EXPECT_EQ(s->ColorKeySet, SheetRowOf(c.sheet).keyed) << c.name;
    }
    // Bitmap 126 is not in this file, so the general loader reports failure too. The second call
    // has no target surface besides, and must come back with false instead of using the null
    // pointer.
    EXPECT_FALSE(graphics->LoadSurface(graphics->tooltipBack, file2, 126));
    EXPECT_FALSE(graphics->LoadSurfaceAt(nullptr, file2, 126, 3, 4));
}

// A bitmap of another size than its sheet is drawn from the top left and cut
// at the sheet's edges, in either drawing mode.
TEST_F(InterfaceGraphicsSheets, ABitmapOfAnotherSizeIsCutToItsSheet) {
    // One bitmap is larger than the 40 x 40 sheet both ways and the other smaller both ways. Each
    // is a single colour, so a probe shows just whether the bitmap reached that pixel.
    DibWriter large(60, 50, 24), small(10, 8, 24);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) large.Pixel(x, y, 0x00A0B0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) small.Pixel(x, y, 0xC0D0E0);
    WriteGraphicsFile2(PeWriter().AddBitmap(1, large.Packed()).AddBitmap(2, small.Packed()).Write());
    HMODULE file2 = form->GfxVault->OpenLibrary(2);
    // The drawing setting is changed between passes on the same object, so the loader has to take
    // it into account at the time of the load.
    for (bool blockTransfer : {false, true}) {
        form.Settings().SetUseBitBltDraw(blockTransfer);
        TDx_DrawSurface* box = graphics->mapLoadingBox;  // 40 x 40
        // Repainted in each pass, because the first one ends with the sheet covered by the large
        // bitmap.
        Paint(box, {0, 0, 40, 40}, kGround);
        EXPECT_TRUE(graphics->LoadMapLoadingBox(file2, 2)) << blockTransfer;
        // The small bitmap covers x 0 to 9 and y 0 to 7. So (9, 7) is its last pixel and (10, 7)
        // the first one past it, which a bitmap stretched to the sheet would have covered.
        EXPECT_NE(At(box, 9, 7), kGround) << blockTransfer;
        EXPECT_EQ(At(box, 10, 7), kGround) << blockTransfer;
        EXPECT_EQ(At(box, 39, 39), kGround) << blockTransfer;
        EXPECT_TRUE(graphics->LoadMapLoadingBox(file2, 1)) << blockTransfer;
        // The large bitmap reaches the last pixel of the sheet, and the width check below shows
        // that the sheet did not grow to hold it.
        EXPECT_NE(At(box, 39, 39), kGround) << blockTransfer;
        EXPECT_EQ(box->Buffer->width, 40) << blockTransfer;
    }
}

TEST_F(InterfaceGraphicsSheets, TheRaceWinnerRowFollowsTheSmallIconsHeight) {
    WriteGraphicsFile2(PeWriter()
                           .AddBitmap(1, DibWriter(13, 339, 24).Packed())
                           .AddBitmap(2, DibWriter(13, 326, 24).Packed())
                           .AddBitmap(3, DibWriter(13, 325, 24).Packed())
                           .Write());
    HMODULE file2 = form->GfxVault->OpenLibrary(2);
    // The limit is a height of 325: 326 sets the flag and 325 clears it. That is where the icon of
    // row 25 starts, at y 325 to 338, so a shorter sheet has no such row to show.
    const struct {
        const char* name;
        int id;
        unsigned char before, after;
    } cases[] = {
        {"full_sheet", 1, 0, 1},
        {"one_row_above_the_limit", 2, 0, 1},
        {"at_the_limit", 3, 1, 0},
        {"missing_clears_it", 4, 1, 0},
    };
    for (const auto& c : cases) {
        // The flag starts as the opposite of what is expected, so a loader that leaves it alone
        // fails in all four cases. The last number is not in the file, and a failed load has to
        // clear the flag as well.
        graphics->raceWinnerRow = c.before;
        graphics->LoadSmallIcons(file2, c.id);
        EXPECT_EQ(graphics->raceWinnerRow, c.after) << c.name;
    }
}

// The file's handle number does as well as the handle.
TEST_F(InterfaceGraphicsSheets, LoadersTakeTheHandleNumberToo) {
    WriteGraphicsFile2(PeWriter().AddBitmap(120, DibWriter(86, 18, 24).Packed()).Write());
    HMODULE file2 = form->GfxVault->OpenLibrary(2);
    // The cast picks the other form of the module argument: a plain number in place of a handle.
    EXPECT_TRUE(graphics->LoadClockBackground(static_cast<int>(morvane::legacy::HandleIndex(file2)), 120));
}

TEST_F(InterfaceGraphicsSheets, TheTooltipBackIsDarkEdgeToEdge) {
    graphics->ClearChatPanel();
    // The sheet is 443 x 100, so (442, 99) is its last pixel. A fill that stops one short on the
    // right or at the bottom would still pass at (441, 98), which is why the outer edges are
    // probed as well.
    for (auto [x, y] : {std::pair{0, 0}, {221, 50}, {441, 98}, {442, 99}, {442, 0}, {0, 99}})
        EXPECT_EQ(At(graphics->tooltipBack, x, y), IG::kTooltipBackColour) << x << ", " << y;
}

// ---- The buttons drawn here -----------------------------------------------

constexpr std::uint32_t kPlain = 0x3050A0, kLit = 0xC08030, kScreen = 0x101010;

TEST_F(InterfaceGraphicsSheets, TheCornerButtonShowsItsHighlightKeyed) {
    graphics->LoadCornerButton(nullptr, 139);  // missing, but keyed all the same
    // The sheet holds two faces of 39 x 22, the plain one above the lit one. Both get a black
    // pixel at the same place, (5, 5) and 22 rows lower at (5, 27), so the key is tested whichever
    // face is drawn.
    Paint(graphics->cornerButton, {0, 0, 39, 22}, kPlain);
    Paint(graphics->cornerButton, {0, 22, 39, 44}, kLit);
    Paint(graphics->cornerButton, {5, 5, 6, 6}, 0);
    Paint(graphics->cornerButton, {5, 27, 6, 28}, 0);
    // The button reads its highlight from the panel owner, not from the graphics object, so the
    // test sets it there.
    InterfaceController& owner = *form->AnimationController->panelOwner;
    const struct {
        const char* name;
        unsigned char highlight;
        std::uint32_t shown;
    } cases[] = {{"plain", 0, kPlain}, {"highlighted", 1, kLit}, {"other_values_are_plain", 2, kPlain}};
    for (const auto& c : cases) {
        // The frame is cleared for each case, or pixels left by the case before could pass for a
        // correct draw.
        Paint(&form.Offscreen(), {0, 0, 640, 480}, kScreen);
        owner.highlightFlags[IG::kCornerButtonHighlight] = c.highlight;
        graphics->DrawCornerButton();
        // The button sits at (590, 328), so its last pixel is (628, 349), and (629, 349) and (590,
        // 350) are the first ones outside. The black pixel lands at (595, 333) and must leave the
        // screen showing.
        EXPECT_EQ(Screen(590, 328), c.shown) << c.name;
        EXPECT_EQ(Screen(628, 349), c.shown) << c.name;
        EXPECT_EQ(Screen(595, 333), kScreen) << c.name << ": black is the key";
        EXPECT_EQ(Screen(629, 349), kScreen) << c.name;
        EXPECT_EQ(Screen(590, 350), kScreen) << c.name;
    }
}

TEST_F(InterfaceGraphicsSheets, TheHudBarsFillFourPixelsASegmentAndPlateShownNumbers) {
    graphics->LoadHudSheet(nullptr, 158);  // missing, but keyed all the same
    constexpr std::uint32_t kSheet = 0x305070, kFill = 0xC02020, kPlate = 0x20C020;
    // The order matters, since later fills cover earlier ones: the whole sheet, then the fill
    // strip in rows 18 to 22, then the number plate. A probe thus tells frame, fill and plate
    // apart by colour.
    Paint(graphics->hudSheet, {0, 0, 439, 104}, kSheet);
    Paint(graphics->hudSheet, {0, 18, 439, 23}, kFill);
    Paint(graphics->hudSheet, {220, 29, 329, 49}, kPlate);
    Paint(&form.Offscreen(), {0, 0, 640, 480}, kScreen);
    GameBars bars;
    // One bar is partly filled, one is empty, one is set through its percentage, and the fourth
    // keeps its starting value, which the probes below expect to be full.
    bars.healthSegments = 3;
    bars.manaSegments = 0;
    bars.textShown[GameBars::kStamina] = 1;
    bars.SetStaminaBar(985, 1000);  // 98.5 % is a whole 98: 19 segments
    graphics->DrawStatusBars(bars);
    // The health fill starts at x 125, and three segments of 4 pixels end at 125 + 12 - 1 = 136.
    // It is 5 rows high, y 4 to 8, so the two probes are its opposite corners.
    EXPECT_EQ(Screen(125, 4), kFill);
    EXPECT_EQ(Screen(136, 8), kFill) << "the third segment's last pixel";
    EXPECT_EQ(Screen(137, 4), kSheet) << "the frame past the fill";
    EXPECT_EQ(Screen(234, 4), kSheet) << "an empty bar shows the frame";
    // A full bar is 20 segments, or 80 pixels, so its last pixel is 79 past the start. The stamina
    // bar's 19 segments make 76 pixels, which puts its last one at 75 and the frame at 76.
    EXPECT_EQ(Screen(454 + 79, 8), kFill) << "a full bar";
    EXPECT_EQ(Screen(345 + 75, 8), kFill) << "the 19th segment at 98.5 %";
    EXPECT_EQ(Screen(345 + 76, 8), kSheet) << "no 20th segment below 99 %";
    // The plates start 24 pixels left of their fills: 321 for the bar at 345 and 101 for the bar
    // at 125. One number is switched on, so one plate appears and the other place keeps the screen
    // colour.
    EXPECT_EQ(Screen(321 + 50, 25), kPlate) << "the shown number's plate";
    EXPECT_EQ(Screen(101 + 50, 25), kScreen) << "no plate under a hidden number";
}

// Every cell of the two sheets in a colour of its own, so that a probe tells
// which cell each button shows.
std::uint32_t TabCell(int row, int column) { return 0x400000 + 0x000800 * row + 0x80 * column + 0x10; }
// Uses a top byte of 0x00 or 0x08 where TabCell has 0x40, so a cell of the control sheet cannot be
// mistaken for one of the tab sheet. Row 1, column 1 gives 0x084060.
std::uint32_t SmallTabCell(int row, int column) { return 0x004000 + 0x080000 * row + 0x40 * column + 0x20; }

TEST_F(InterfaceGraphicsSheets, EachTabButtonShowsItsCellPlainOrHighlighted) {
    for (int row = 0; row < 11; ++row)
        for (int column = 0; column < 2; ++column)
            Paint(graphics->tabButtons, IG::GetTabButtonRect(row, column), TabCell(row, column));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            Paint(graphics->controlSheet, IG::GetSmallTabButtonRect(row, column), SmallTabCell(row, column));
    // Black in a cell is drawn: the copies are plain.
    Paint(graphics->tabButtons, {1, 1, 2, 2}, 0);
    // The order is that of the highlight flags: entry i belongs to flag i, so the table needs an
    // entry for each index below kTabButtonCount. The large buttons find their lit face in the
    // next column of the same row, while the two small ones find it in the next row of the same
    // column.
    const struct {
        int x, y, w, h;
        std::uint32_t plain, lit;
    } buttons[] = {
        {62, 330, 35, 18, TabCell(0, 0), TabCell(0, 1)},
        {62, 350, 35, 18, TabCell(1, 0), TabCell(1, 1)},
        {62, 370, 35, 18, TabCell(2, 0), TabCell(2, 1)},
        {62, 390, 35, 18, TabCell(3, 0), TabCell(3, 1)},
        {62, 410, 35, 18, TabCell(4, 0), TabCell(4, 1)},
        {62, 430, 35, 18, TabCell(5, 0), TabCell(5, 1)},
        {590, 350, 35, 18, TabCell(6, 0), TabCell(6, 1)},
        {590, 370, 35, 18, TabCell(7, 0), TabCell(7, 1)},
        {590, 390, 35, 18, TabCell(8, 0), TabCell(8, 1)},
        {590, 410, 35, 18, TabCell(9, 0), TabCell(9, 1)},
        {590, 430, 35, 18, TabCell(10, 0), TabCell(10, 1)},
        {592, 311, 17, 16, SmallTabCell(0, 0), SmallTabCell(1, 0)},
        {609, 311, 17, 16, SmallTabCell(0, 1), SmallTabCell(1, 1)},
    };
    InterfaceController& owner = *form->AnimationController->panelOwner;
    // Lights one button at a time and checks all of them in each pass, so a flag wired to the
    // wrong button shows up twice: at the one that should be lit and at the one that is.
    for (int lit = 0; lit < IG::kTabButtonCount; ++lit) {
        Paint(&form.Offscreen(), {0, 0, 640, 480}, kScreen);
        for (int i = 0; i < IG::kTabButtonCount; ++i) owner.highlightFlags[i] = i == lit ? 1 : 0;
        graphics->DrawTabButtons();
        for (int i = 0; i < IG::kTabButtonCount; ++i) {
            const auto& b = buttons[i];
            const std::uint32_t shown = i == lit ? b.lit : b.plain;
            // The probe is 2 pixels in, because pixel (1, 1) of the first cell was painted black
            // above. The second probe is the button's last pixel, which shows that the full width
            // and height were copied.
            EXPECT_EQ(Screen(b.x + 2, b.y + 2), shown) << "button " << i << " with " << lit << " lit";
            EXPECT_EQ(Screen(b.x + b.w - 1, b.y + b.h - 1), shown) << "button " << i << " with " << lit << " lit";
        }
    }
    // Between the buttons the screen shows through.
    EXPECT_EQ(Screen(97, 330), kScreen);
    // The first button covers y 330 to 347 and the next starts at 350, so this is the first row of
    // the gap between them.
    EXPECT_EQ(Screen(62, 348), kScreen);
    // The frame is still that of the last pass, in which button 0 is plain. Its black pixel has to
    // be there as black, where a keyed copy would have left the screen colour.
    EXPECT_EQ(Screen(63, 331), 0u);
}

// The inventory's buttons show their hovered cell, and the hover tiles
// cover the hovered rectangle, red where a drop would overlap two stacks.
TEST_F(InterfaceGraphicsSheets, TheInventoryButtonsAndHoverTilesShowWhatThePointerIsOver) {
    constexpr std::uint32_t kValid = 0x20A020, kInvalid = 0xA02020;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            Paint(graphics->inventoryButtons, IG::GetInventoryButtonRect(row, column), TabCell(row, column));
    // The two hover tiles lie one above the other on the control sheet, 23 x 23 each, the valid
    // one first.
    Paint(graphics->controlSheet, {0, 186, 23, 209}, kValid);
    Paint(graphics->controlSheet, {0, 209, 23, 232}, kInvalid);
    InventoryController& inventory = *form->AnimationController->panelOwner->inventory;
    // Two of the four buttons are hovered and the other two keep their starting state, so both
    // faces are seen in one draw. The hovered ones are rows 1 and 3, as the array below says.
    inventory.sortHover = 1;
    inventory.destroyHover = 1;
    Paint(&form.Offscreen(), {0, 0, 640, 480}, kScreen);
    graphics->DrawInventoryButtons();
    const int buttonY[] = {337, 364, 391, 418};
    const int hovered[] = {0, 1, 0, 1};
    // The buttons are 23 x 26 and 27 apart, which leaves one row between them. Their last pixel is
    // at x 580 and 25 below the top, and x 581 is already outside.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Screen(558, buttonY[row]), TabCell(row, hovered[row])) << row;
        EXPECT_EQ(Screen(580, buttonY[row] + 25), TabCell(row, hovered[row])) << row;
    }
    EXPECT_EQ(Screen(581, 337), kScreen);

    struct Case {
        const char* name;
        // A code, not a count of cells: in the cases below 0 covers one cell, 4 covers two side by
        // side, and 5 covers two by two.
        int size;  // of the hovered stack
        unsigned char invalid;
        std::uint32_t tile;
        // Both are the last cell covered, not one past it: a 2x2 stack at (3, 1) ends at (4, 2).
        int lastColumn, lastRow;  // of the covered cells, from (3, 1)
    };
    const Case cases[] = {
        {"a 1x1 stack", 0, 0, kValid, 3, 1},
        {"a 2x2 stack", 5, 0, kValid, 4, 2},
        {"an overlapping drop", 4, 1, kInvalid, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(&form.Offscreen(), {0, 0, 640, 480}, kScreen);
        inventory.hoverOn = 1;
        inventory.hoverColumn = 3;
        inventory.hoverRow = 1;
        inventory.hoverSize = c.size;
        inventory.dropInvalid = c.invalid;
        graphics->DrawInventoryGrid();
        // Cells are 26 apart and start at (115, 339), so cell (3, 1) begins at 193, 365. A tile is
        // 23 wide, its last pixel is at offset 22, and offsets 23 to 25 stay free as the gap
        // between tiles.
        EXPECT_EQ(Screen(3 * 26 + 115, 1 * 26 + 339), c.tile);
        EXPECT_EQ(Screen(c.lastColumn * 26 + 115 + 22, c.lastRow * 26 + 339 + 22), c.tile);
        EXPECT_EQ(Screen(c.lastColumn * 26 + 115 + 23, c.lastRow * 26 + 339), kScreen) << "a gap between tiles";
        // Looks well inside the next column, to catch a rectangle that is one column too wide.
        EXPECT_EQ(Screen((c.lastColumn + 1) * 26 + 115 + 5, 1 * 26 + 339 + 5), kScreen);
    }
    // Size 5 needs columns 16 and 17, and the second is off the grid. The whole rectangle is then
    // dropped, even the tile that would fit. Hovering is still on and the row is still 1 from the
    // last case, so the empty screen is due to the column.
    inventory.hoverColumn = 16;
    inventory.hoverSize = 5;
    Paint(&form.Offscreen(), {0, 0, 640, 480}, kScreen);
    graphics->DrawInventoryGrid();
    EXPECT_EQ(Screen(16 * 26 + 115, 1 * 26 + 339), kScreen) << "a rectangle off the grid shows no tiles";
}

// The synthetic folder's inventory buttons: page, sort, drop and destroy each
// carry a mark on their face, no two alike, plain or lit.
TEST_F(InterfaceGraphicsSheets, EachSyntheticInventoryButtonCarriesAMarkOfItsOwn) {
    WriteGraphicsFile2(ArtWriter::GraphicsFile(2));
    ASSERT_TRUE(graphics->LoadInventoryButtons(form->GfxVault->OpenLibrary(2), 123));
    for (int column = 0; column < 2; ++column) {
        // Kept per column: the plain faces are compared with one another, and so are the lit ones,
        // but a plain face is not compared with its own lit one.
        std::vector<std::vector<std::uint32_t>> faces;
        for (int row = 0; row < 4; ++row) {
            const Rect r = IG::GetInventoryButtonRect(row, column);
            // The inner pixels in reading order. A 23 x 26 button less 4 on each side leaves 15 x
            // 18, or 270 values, and as all the buttons have that size, two vectors can be
            // compared directly.
            std::vector<std::uint32_t> face;
            // Inside the bevel, where a plain button is all one colour.
            for (int y = r.top + 4; y < r.bottom - 4; ++y)
                for (int x = r.left + 4; x < r.right - 4; ++x) face.push_back(At(graphics->inventoryButtons, x, y));
            // If the first colour fills the whole face, the count equals the size and there is no
            // mark on it.
            EXPECT_NE(std::count(face.begin(), face.end(), face.front()), static_cast<std::ptrdiff_t>(face.size()))
                << "button " << row << " of column " << column << " is bare";
            for (std::size_t other = 0; other < faces.size(); ++other)
                EXPECT_NE(face, faces[other]) << "buttons " << other << " and " << row << " of column " << column;
            // Added after the comparison, so a face is not compared with itself and each pair is
            // looked at once.
            faces.push_back(face);
        }
    }
}

// The synthetic folder's plates that numbers are written on (a bar's numbers,
// the use notice's amounts over its item) are plain inside their rim, or the
// numbers would cross the plate's own marks.
TEST_F(InterfaceGraphicsSheets, TheSyntheticPlatesThatNumbersGoOnArePlain) {
    WriteGraphicsFile2(ArtWriter::GraphicsFile(2));
    HMODULE file2 = form->GfxVault->OpenLibrary(2);
    ASSERT_TRUE(graphics->LoadHudSheet(file2, 158));
    ASSERT_TRUE(graphics->LoadHudIcons(file2, 155));
    struct Plate {
        const char* name;
        const TDx_DrawSurface* sheet;
        Rect rect;
    };
    const Plate plates[] = {
        {"a bar's numbers", graphics->hudSheet, IG::kMapLoadingPiece},
        {"the use notice", graphics->hudIcons, {0, 0, 50, 50}},
    };
    for (const Plate& p : plates) {
        // The pixel 3 in from the corner is taken as the plate's colour, and the same margin keeps
        // the rim out of the scan. For the 50 x 50 plate that leaves 44 x 44 pixels, of which none
        // may differ.
        const std::uint32_t field = At(p.sheet, p.rect.left + 3, p.rect.top + 3);
        int marks = 0;
        for (int y = p.rect.top + 3; y < p.rect.bottom - 3; ++y)
            for (int x = p.rect.left + 3; x < p.rect.right - 3; ++x) marks += At(p.sheet, x, y) != field ? 1 : 0;
        EXPECT_EQ(marks, 0) << p.name;
    }
}

// ---- Code colours --------------------------------------------------------

TEST(InterfaceGraphicsColours, EachCodeHasItsThemeColour) {
    HeadlessForm form;
    form.With<FileThemes>();
    FileThemes& theme = *form->FileThemes;
    // Six different colours, so a code that picks the wrong theme entry cannot give the right
    // answer by chance.
    theme.CHATDEFAULT = 0x010101;
    theme.CHATPRIVATE = 0x020202;
    theme.CHATSYSTEM = 0x030303;
    theme.CHATWARNING = 0x040404;
    theme.CHATGLOBAL = 0x050505;
    theme.CHATADMIN = 0x060606;
    // The whole text has to match: "11" and "1 " begin with a known code but get the default
    // colour, as do the empty text and codes outside 1 to 5.
    const struct {
        const char* code;
        std::uint32_t colour;
    } cases[] = {
        {"1", 0x020202}, {"2", 0x030303}, {"3", 0x040404}, {"4", 0x050505},  {"5", 0x060606},
        {"6", 0x010101}, {"", 0x010101},  {"0", 0x010101}, {"11", 0x010101}, {"1 ", 0x010101},
    };
    IG graphics;
    for (const auto& c : cases) EXPECT_EQ(graphics.GetCodeColor(c.code), c.colour) << '"' << c.code << '"';
}

// ---- Screenshots ------------------------------------------------------------

namespace fs = std::filesystem;

// Sets up a form that is in the game, with a screen folder, which is the state in which a
// screenshot is taken. The helpers work with host paths, while the code under test builds its
// names with backslashes.
class InterfaceGraphicsScreenshot : public testing::Test {
protected:
    void SetUp() override {
        // Comes before the surfaces and controllers because the folder is looked for once, when
        // the settings are made. Made later, it would not count, and no test here would get a
        // file.
        form.Folder().MakeFolder("screen");
        form.WithSurfaces().With<AnimationController>();
        form->AnimationController->SetScreenMode(AnimationController::kGame);
        graphics = std::make_unique<IG>();
    }
    // The host path of screenshot n. The name is 11 characters long for n up to 999, so it fits
    // the buffer with its final zero.
    std::string Shot(int n) const {
        char name[16];
        std::snprintf(name, sizeof name, "MORV%03d.BMP", n);
        return form.Folder().PathOf(std::string("screen/") + name);
    }
    // Occupies a name with a file of 3 bytes. That content shows later whether the file was
    // overwritten, and its size is how Shots tells it from a real screenshot. Write takes a path
    // relative to the folder, hence the conversion.
    void Touch(int n) const { form.Folder().Write(fs::relative(Shot(n), form.Folder().Path()).string(), "old"); }
    // Lists the numbers under which a real screenshot lies, in rising order. Links are not
    // followed, folders are passed over, and files of 3 bytes or less count as placeholders from
    // Touch.
    std::vector<int> Shots() const {
        std::vector<int> found;
        for (int n = 1; n <= 999; ++n)
            if (fs::exists(fs::symlink_status(Shot(n))) && fs::is_regular_file(fs::symlink_status(Shot(n))) &&
                fs::file_size(Shot(n)) > 3)
                found.push_back(n);
        return found;
    }
    // The cooldown is kept by the panel owner, so tests read, clear and advance it there.
    InterfaceController& Owner() { return *form->AnimationController->panelOwner; }

    HeadlessForm form;
    std::unique_ptr<IG> graphics;
};

TEST_F(InterfaceGraphicsScreenshot, NamesCountFromOneWithThreeDigits) {
    const struct {
        int n;
        const char* name;
    } cases[] = {{1, ".\\screen\\MORV001.BMP"},  {9, ".\\screen\\MORV009.BMP"},   {10, ".\\screen\\MORV010.BMP"},
                 {99, ".\\screen\\MORV099.BMP"}, {100, ".\\screen\\MORV100.BMP"}, {999, ".\\screen\\MORV999.BMP"}};
    for (const auto& c : cases) EXPECT_EQ(IG::GetScreenshotName(c.n).str(), c.name);
}

// The file is the frame as a 32-bit bottom-up BMP, in the screen folder
// under the first free name, and never replaces anything already there.
TEST_F(InterfaceGraphicsScreenshot, TheFrameGoesUnderTheFirstFreeName) {
    // The last field is the number the new file should get. A gap is filled before higher numbers
    // are used: with 2 present, the next shot is 1.
    const struct {
        const char* name;
        std::vector<int> present;
        bool danglingLinkAt1, folderAt1;
        int written;
    } cases[] = {
        {"empty_folder", {}, false, false, 1}, {"after_two", {1, 2}, false, false, 3},
        {"into_a_gap", {2}, false, false, 1},  {"past_a_link_to_nowhere", {}, true, false, 2},
        {"past_a_folder", {}, false, true, 2},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder, because the files of the case before would shift
        // the first free number.
        fs::remove_all(form.Folder().PathOf("screen"));
        form.Folder().MakeFolder("screen");
        for (int n : c.present) Touch(n);
        // A link whose target is missing looks absent to a check that follows links. Taking its
        // name would write through it and create the target, which the check for nowhere.bmp at
        // the end of the case rules out.
        if (c.danglingLinkAt1) fs::create_symlink(form.Folder().PathOf("nowhere.bmp"), Shot(1));
        if (c.folderAt1) fs::create_directory(Shot(1));
        // The shot of the case before started the cooldown, and with it running this one would be
        // refused.
        Owner().screenshotCooldown = 0;
        auto& frame = form.Offscreen();
        // Colours as 0x00BBGGRR.
        Paint(&frame, {0, 0, 640, 480}, 0x112233);
        // A bottom-up BMP stores the lowest row first, so this corner becomes the first pixel in
        // the file and the opposite corner the last. Marking both fixes the row order and the
        // column order.
        Paint(&frame, {0, 479, 1, 480}, 0x0000FF);  // bottom-left, red: the first pixel stored
        Paint(&frame, {639, 0, 640, 1}, 0xFF0000);  // top-right, blue: the last

        graphics->SaveScreenshot();

        const std::string bytes = form.Folder().Read(fs::relative(Shot(c.written), form.Folder().Path()).string());
        // 14 bytes of file header, 40 of info header and 640 * 480 * 4 = 1228800 of pixels. It is
        // an assertion because the reads below index into the bytes.
        ASSERT_EQ(bytes.size(), 1228854u) << c.name;
        // Reads four bytes, lowest first, as BMP stores its numbers. The cast to unsigned char
        // comes first because a plain char may be signed, and 0xFF would then spread ones over the
        // upper bytes.
        auto u32 = [&](std::size_t at) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
        };
        EXPECT_EQ(bytes.substr(0, 2), "BM") << c.name;
        // The offset of the pixels, the size of the info header, then width and height. A positive
        // height is what marks the rows as bottom-up. The depth at 28 is a 16-bit field, so the
        // mask drops the field that follows it.
        EXPECT_EQ(u32(10), 54u) << c.name;
        EXPECT_EQ(u32(14), 40u) << c.name;
        EXPECT_EQ(u32(18), 640u) << c.name;
        EXPECT_EQ(u32(22), 480u) << c.name;
        EXPECT_EQ(u32(28) & 0xFFFF, 32u) << c.name;
        // Red is stored as 00 00 FF 00, which reads as 0x00FF0000. The next pixel, 0x112233 with
        // red lowest, is stored as 11 22 33 00 and reads as 0x00332211. The final blue one is FF
        // 00 00 00.
        EXPECT_EQ(u32(54), 0x00FF0000u) << c.name << ": blue, green, red, 0 of the bottom-left pixel";
        EXPECT_EQ(u32(58), 0x00332211u) << c.name;
        EXPECT_EQ(u32(bytes.size() - 4), 0x000000FFu) << c.name;
        // Read back whole, it is the frame.
        morvane::res::DibImage image;
        ASSERT_EQ(morvane::res::ParseBmpFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image),
                  morvane::res::DibError::Ok)
            << c.name;
        ASSERT_EQ(image.width, 640u);
        ASSERT_EQ(image.height, 480u);
        // Counted and checked once after the loops, so a wrong image gives one message and not up
        // to 307200.
        int differing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // The parsed image is compared with its first row at the top, as the frame has it,
                // although the file holds the rows the other way round. The stride is the length
                // of a row in bytes, and a pixel takes 4.
                const std::uint8_t* p = image.pixels.data() + y * image.stride + 4 * x;
                // The file has blue first and the frame's colours have it highest, so the three
                // bytes are put together in that order before the comparison.
                const std::uint32_t colour = p[0] << 16 | p[1] << 8 | p[2];  // as 0x00BBGGRR
                if (colour != At(&frame, x, y)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << c.name;
        for (int n : c.present)
            EXPECT_EQ(form.Folder().Read(fs::relative(Shot(n), form.Folder().Path()).string()), "old");
        EXPECT_FALSE(fs::exists(form.Folder().PathOf("nowhere.bmp"))) << c.name;
        EXPECT_TRUE(Owner().IsScreenshotCooldown()) << c.name;
    }
}

TEST_F(InterfaceGraphicsScreenshot, TheCooldownAllowsOneShotInTwoTimerPeriods) {
    // The second call comes at once and is refused, so one file is there. The same holds after a
    // single timer period.
    graphics->SaveScreenshot();
    graphics->SaveScreenshot();
    EXPECT_EQ(Shots(), std::vector<int>({1}));
    Owner().OnTimer();
    graphics->SaveScreenshot();
    EXPECT_EQ(Shots(), std::vector<int>({1}));
    // The refused call after the first period must not have started the cooldown again, or this
    // second period would not be enough to end it.
    Owner().OnTimer();
    graphics->SaveScreenshot();
    EXPECT_EQ(Shots(), std::vector<int>({1, 2}));
}

// A refused shot outside the game must not start the cooldown either, or the first one after
// entering the game could be lost.
TEST_F(InterfaceGraphicsScreenshot, NothingHappensOutsideTheGame) {
    for (int mode : {AnimationController::kMenus, AnimationController::kIntro}) {
        form->AnimationController->SetScreenMode(mode);
        graphics->SaveScreenshot();
        EXPECT_TRUE(Shots().empty()) << mode;
        EXPECT_FALSE(Owner().IsScreenshotCooldown()) << mode;
    }
}

// The folder is looked for once, when the settings are made.
TEST(InterfaceGraphicsScreenshotFolder, NothingHappensWhenNoScreenFolderWasThereAtStart) {
    // The reverse of the fixture's order: the form is set up first and the folder is made
    // afterwards. It exists when the shot is asked for, yet no file is written and the cooldown
    // stays off.
    HeadlessForm form;
    form.WithSurfaces().With<AnimationController>();
    form->AnimationController->SetScreenMode(AnimationController::kGame);
    form.Folder().MakeFolder("screen");
    IG graphics;
    graphics.SaveScreenshot();
    EXPECT_FALSE(form.Folder().Exists("screen/MORV001.BMP"));
    EXPECT_FALSE(form->AnimationController->panelOwner->IsScreenshotCooldown());
}

// The folder gone since start-up: the write fails quietly, the cooldown runs.
TEST_F(InterfaceGraphicsScreenshot, AFailedWriteIsSilent) {
    // The folder was there when the form was set up, so the shot goes ahead and fails at the
    // write. The missing folder is not made again.
    fs::remove_all(form.Folder().PathOf("screen"));
    graphics->SaveScreenshot();
    EXPECT_FALSE(fs::exists(form.Folder().PathOf("screen")));
    EXPECT_TRUE(Owner().IsScreenshotCooldown());
}

TEST_F(InterfaceGraphicsScreenshot, AFullFolderTakesNoShotButStartsTheCooldown) {
    // Takes all the names that three digits allow. The search then returns an empty name, which
    // stands for "no room".
    for (int n = 1; n <= 999; ++n) Touch(n);
    EXPECT_TRUE(IG::FindFreeScreenshotName().IsEmpty());
    graphics->SaveScreenshot();
    // The first, a middle and the last file are sampled, as those are where a search that wraps
    // round or stops early would overwrite something.
    for (int n : {1, 500, 999})
        EXPECT_EQ(form.Folder().Read(fs::relative(Shot(n), form.Folder().Path()).string()), "old");
    EXPECT_TRUE(Owner().IsScreenshotCooldown());
}

}  // namespace
