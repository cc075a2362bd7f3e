// Drawing characters from their composed sheets: which frame of which sheet
// each state shows and where, mirroring, clipping to the view, the
// translucent blend, the bar and the damage digits over a character, and
// which overlay the per-frame pass draws. The sheets are painted by the
// test, one colour a frame with two marker pixels, so a probe of the screen
// says which frame landed, which way round and how far it was cut.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/PlayerResources.h"
#include "world/Players.h"
#include "world/SpriteGlobalGraphics.h"
#include "world/WeaponMapper.h"

namespace {

using morvane::gfx::Rect;
using morvane::test::HeadlessForm;
using Player = Players::Player;

// Neither black nor any painted colour, so an untouched pixel can be told from a drawn one.
constexpr std::uint32_t kBack = 0x080808;
constexpr int kViewX = 9, kViewY = 8;

// Frame n of the front sheet, of the back sheet, and the markers at its
// local (0, 0) and (9, 0).
constexpr std::uint32_t FrameColour(int frame, bool front) {
    // Red carries the frame and blue the sheet, with green left at 0 for the markers: front frame
    // 5 is 0x600040. Red fits its byte up to frame 14; frame 15 would spill over.
    return std::uint32_t(0x10 * (frame + 1)) << 16 | (front ? 0x40u : 0x80u);
}
// Sets only the empty green byte, so a marker still tells its frame and sheet: front frame 0 gives
// 0x103F40, the back one 0x103F80.
constexpr std::uint32_t MarkerA(int frame, bool front) { return FrameColour(frame, front) | 0x3F00; }
constexpr std::uint32_t MarkerB(int frame, bool front) { return FrameColour(frame, front) | 0x2000; }
// Cells of the interface sheet.
constexpr std::uint32_t kSheetGround = 0x505050;  // what lies between the cells
// Row and digit each have a byte of their own, so a probe names both: row 2, digit 5 is 0xA00205.
constexpr std::uint32_t Digit(int row, int digit) { return 0xA00000u | std::uint32_t(row) << 8 | std::uint32_t(digit); }
constexpr std::uint32_t kMiss = 0x00B000;
constexpr std::uint32_t BarFill(int row) { return 0xC00000u | std::uint32_t(row); }
constexpr std::uint32_t kBarFrame = 0x303030;
constexpr std::uint32_t kTag = 0x00D0D0;

void Fill(TDx_DrawSurface* surface, const Rect& r, std::uint32_t colour) {
    TDDBltFX fx(nullptr);
    fx.fillColor = colour;
    surface->Blt(&r, nullptr, nullptr, kBltColorFill | kBltWait, &fx);
}

void KeyBlack(TDx_DrawSurface* surface) {
    TDDColorKey key(nullptr);
    surface->SetColorKey(kColorKeySourceBlt, &key);
}

// Each test gets a fresh headless form with painted sheets, sets fields on the one player, draws,
// and probes the off-screen buffer. Nothing is compared with stored pictures; the expected colours
// come from the same functions that painted the sheets.
class SpriteDrawing : public testing::Test {
protected:
    void SetUp() override {
        form.WithSurfaces()
            .With<Config>()
            .With<MapController>()
            .With<ExtBlts>()
            .With<Players>()
            .With<GfxController>()
            .With<Client>();
        // Has to come before PaintHud, which paints on the interface sheet reached through the
        // graphics controller.
        form->GfxController->CreateGameGraphics();
        form->WeaponMapper = &weapons;
        PaintHud();
        player.resources = new PlayerResources;
        PaintSheets(*player.resources);
        Scroll(0, 0);
    }
    void TearDown() override {
        player.FreeResources();
        // The mapper is a member of the fixture declared after the form, so it is destroyed first;
        // the form must not keep a pointer to it.
        form->WeaponMapper = nullptr;
        form->GfxController->FreeGameGraphics();
    }

    static void PaintSheets(PlayerResources& r) {
        for (bool front : {true, false}) {
            TDx_DrawSurface* sheet = front ? r.Front() : r.Back();
            for (int f = 0; f < PlayerResources::kFrames; ++f) {
                const Rect cell = PlayerResources::GetFrameRect(f);
                // The cell is filled first, since the markers and the row strips are painted over
                // it. The markers go at sheet row 0, so the frames are taken to start at the
                // sheet's top.
                Fill(sheet, cell, FrameColour(f, front));
                Fill(sheet, {cell.left, 0, cell.left + 1, 1}, MarkerA(f, front));
                Fill(sheet, {cell.left + 9, 0, cell.left + 10, 1}, MarkerB(f, front));
                // A row each, so a blend shows which row it took.
                for (int y = 1; y < 20; ++y)
                    Fill(sheet, {cell.left + 1, y, cell.left + 9, y + 1}, 0x010000u * (y + 1) + 0x40);
            }
        }
    }
    void PaintHud() {
        TDx_DrawSurface* hud = form->GfxController->interfaceGraphics->hudSheet;
        Fill(hud, {0, 0, 439, 104}, kSheetGround);
        for (int row = 0; row < 5; ++row)
            for (int d = 0; d < 10; ++d) Fill(hud, InterfaceGraphics::GetDamageDigitRect(row, d), Digit(row, d));
        Fill(hud, InterfaceGraphics::GetMissRect(0), kMiss);
        Fill(hud, {0, 28, 40, 35}, kBarFrame);
        // 36 is the width of the 40-column bar less two columns at each end, so each row is
        // painted for the fullest fill.
        for (int row = 0; row < 6; ++row) Fill(hud, InterfaceGraphics::GetHealthBarFillRect(row, 36), BarFill(row));
        KeyBlack(hud);
    }
    // The view's scroll, so that cell (0, 0) has its anchor there.
    void Scroll(int sx, int sy) {
        form->MapController->scrollOffsetX = sx;
        form->MapController->scrollOffsetY = sy;
    }
    void Clear() { form.Offscreen().Buffer->Fill(0, 0, 640, 480, kBack); }
    // The top byte is masked off, as the expected colours have only red, green and blue.
    std::uint32_t Screen(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }
    void Draw(bool translucent = false) {
        // Wipes the previous draw, so that a probe cannot find a frame left by an earlier row.
        Clear();
        drawer().DrawPlayer(player, translucent, 0);
    }
    SpriteGlobalGraphics& drawer() { return form->GfxController->spriteDrawer; }
    void Reset() {
        // Assigning a new Player overwrites the pointer to the sheets. It is carried across so
        // that the painted sheets serve the next row and TearDown can still free them.
        PlayerResources* sheets = player.resources;
        player = Player();
        player.resources = sheets;
    }

    HeadlessForm form;
    WeaponMapper weapons;
    Player player;
};

// Left and top are screen positions of a frame 68 wide and 84 high. For standing, walking and
// swinging, directions 0 and 3 use the front sheet and 1 and 2 the back, with 2 and 3 mirrored.
// The upward cast differs: back sheet, not mirrored.
TEST_F(SpriteDrawing, EachStateShowsItsFrameFromItsSheetAtItsPlace) {
    // Cell (0, 0) with no scroll: I = 310, H = 0.
    struct Row {
        const char* what;
        std::function<void(Player&)> state;
        int left, top, frame;
        bool front, mirrored;
    };
    const Row rows[] = {
        {"standing, facing down", [](Player&) {}, 276, 84, 0, true, false},
        {"standing facing up: the back sheet, mirrored", [](Player& p) { p.direction = 2; }, 294, 84, 0, false, true},
        {"standing facing left: the back sheet", [](Player& p) { p.direction = 1; }, 276, 84, 0, false, false},
        {"ranged attack before the shot stands",
         [](Player& p) {
             p.attacking = true;
             p.weapon = 42;
         },
         276, 84, 0, true, false},
        {"ranged shot to the left",
         [](Player& p) {
             p.attacking = true;
             p.weapon = 42;
             p.attackFrame = 1;
             // The facing direction stays at its default, so it is attackDirection that picks the
             // back sheet here.
             p.attackDirection = 1;
         },
         272, 84, 10, false, false},
        {"melee swing raised", [](Player& p) { p.attacking = true; }, 276, 84, 5, true, false},
        {"melee swing down to the right",
         [](Player& p) {
             p.attacking = true;
             p.attackFrame = 2;
             p.attackDirection = 3;
             p.direction = 3;
         },
         300, 85, 6, true, true},
        {"a swing past its frames stands",
         [](Player& p) {
             p.attacking = true;
             // Still marked as attacking, but with no frame for this step, so the standing frame
             // and place are used.
             p.attackFrame = 4;
         },
         276, 84, 0, true, false},
        {"spell cast upwards",
         [](Player& p) {
             p.casting = true;
             p.castFrame = 2;
             // The back sheet comes from castDirection alone, as the facing direction is not set.
             p.castDirection = 2;
         },
         294, 84, 7, false, false},
        {"a cast past its frames stands",
         [](Player& p) {
             p.casting = true;
             p.castFrame = 3;
         },
         276, 84, 0, true, false},
        {"a jump down at its highest",
         [](Player& p) {
             p.jumping = true;
             // The top is 53 against 84 when standing, so the character is 31 pixels up.
             p.jumpFrame = 1;
         },
         292, 53, 1, true, false},
        {"second walk step to the right",
         [](Player& p) {
             p.walking = true;
             p.walkDirection = 3;
             p.direction = 3;
             p.walkFrame.frames = 1;
         },
         278, 75, 2, true, true},
        {"seated on the floor facing left",
         [](Player& p) {
             p.seatedOnFloor = true;
             p.direction = 1;
         },
         276, 100, 9, false, false},
        {"seated on a chair", [](Player& p) { p.seatedOnChair = true; }, 276, 92, 8, true, false},
        {"a preview character is not a world player", [](Player& p) { p.drawGroup = 1; }, -1, -1, -1, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reset();
        row.state(player);
        Draw();
        if (row.frame < 0) {
            // A standing frame would cover x 276 to 343 and y 84 to 167, so this point would show
            // one if it were drawn.
            EXPECT_EQ(Screen(310, 120), kBack) << "nothing drawn";
            continue;
        }
        EXPECT_EQ(drawer().frameRect, (Rect{row.left, row.top, row.left + 68, row.top + 84}));
        // The middle of the frame lies clear of the markers and row strips, mirrored or not, so it
        // shows the plain frame colour.
        EXPECT_EQ(Screen(row.left + 34, row.top + 42), FrameColour(row.frame, row.front));
        // Mirroring sends column c to 67 - c, so the marker of column 0 moves to the right edge:
        // with left at 294 it is found at x 361.
        EXPECT_EQ(Screen(row.mirrored ? row.left + 67 : row.left, row.top), MarkerA(row.frame, row.front))
            << "the frame's first column";
        EXPECT_EQ(drawer().mirrored, row.mirrored);
    }
}

TEST_F(SpriteDrawing, AMirroredFrameShowsTheSheetAsTheComposerLastLeftIt) {
    player.direction = 2;  // standing, the back sheet mirrored, at (294, 84)
    Draw();
    ASSERT_EQ(Screen(294 + 67, 84), MarkerA(0, false));
    // The back sheet's first frame composed again, from the front's.
    PlayerResources& r = *player.resources;
    ASSERT_TRUE(r.DrawBackLayerFrom(0, 0, 0, r.Front(), PlayerResources::GetFrameRect(0)));
    // A mirrored copy kept from the first draw would still show the back sheet's 0x103F80 here
    // instead of 0x103F40.
    Draw();
    EXPECT_EQ(Screen(294 + 67, 84), MarkerA(0, true)) << "the first column, mirrored";
    // Column 9 lands at 67 - 9 = 58.
    EXPECT_EQ(Screen(294 + 58, 84), MarkerB(0, true));
    EXPECT_EQ(Screen(294 + 34, 84 + 42), FrameColour(0, true));
}

// The view starts at screen x 9. Both scrolls bring the frame's left edge to 0 (276 - 276 and 294
// - 294), so nine columns are cut and 59 remain. Unmirrored, the cut takes source columns 0 to 8;
// mirrored, it takes 59 to 67, so both markers survive.
TEST_F(SpriteDrawing, AFrameCutByTheViewsEdgeCopiesOnlyWhatTheViewShows) {
    struct Row {
        const char* what;
        int direction, sx;
        int markerAX, markerBX;  // where the two markers land; -1 cut off
    };
    const Row rows[] = {
        // L = 0: the left nine columns fall outside, column 9 lands at x 9.
        {"cut on the left", 0, -276, -1, 9},
        // Mirrored, the source's left 59 columns are kept, reversed.
        {"cut on the left, mirrored", 2, -294, 67, 58},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reset();
        player.direction = row.direction;
        Scroll(row.sx, 0);
        Draw();
        const bool front = row.direction == 0;
        EXPECT_EQ(drawer().cutLeft, 9);
        EXPECT_EQ(Screen(8, 84), kBack) << "nothing left of the view";
        if (row.markerAX >= 0) {
            EXPECT_EQ(Screen(row.markerAX, 84), MarkerA(0, front));
        }
        EXPECT_EQ(Screen(row.markerBX, 84), MarkerB(0, front));
    }
    // Wholly outside: nothing, yet its light still counts.
    Reset();
    // The left edge goes to 276 - 400 = -124 and the right to -56, wholly off the screen.
    Scroll(-400, 0);
    Draw();
    // Steps of 7 cannot miss a frame 68 columns wide.
    for (int x = 0; x < 640; x += 7) ASSERT_EQ(Screen(x, 120), kBack) << x;
}

TEST_F(SpriteDrawing, ATranslucentCharacterIsBlendedFromWhereTheViewCutsIt) {
    // Standing in the top-right corner, cut 10 pixels at the top and 20 at
    // the right: L = 581, T = -2.
    Scroll(305, -86);
    // The scroll puts the frame at 276 + 305 = 581 and 84 - 86 = -2. The view's top is 8, hence
    // the ten rows cut.
    Draw(true);
    const std::uint32_t source = 0x010000u * 11 + 0x40;  // row 10 of the frame, column 1..8: row colour y + 1
    // The first visible row of the view, 8, is row 10 of the frame, and x 582 is its column 1,
    // inside the row strips.
    const std::uint32_t got = Screen(582, 8);
    auto channel = [](std::uint32_t v, int shift) { return int((v >> shift) & 0xFF); };
    for (int shift : {0, 8, 16}) {
        // The weight is 100 parts in 255. Red is (11 * 100 + 8 * 155) / 255 = 9, while a blend
        // begun at the frame's uncut top row, red 16, would give 11 and fail. The tolerance of 1
        // allows for rounding.
        const int expected = (channel(source, shift) * 100 + channel(kBack, shift) * 155) / 255;
        EXPECT_NEAR(channel(got, shift), expected, 1) << "channel at bit " << shift;
    }
    EXPECT_EQ(drawer().cutTop, 10);
    EXPECT_NE(Screen(600, 50), FrameColour(0, true)) << "the opaque copy is never made";
    EXPECT_NE(Screen(600, 50), kBack) << "the blend is";
}

// For health the row depends on the fill: above 12 is row 0, 6 to 12 is row 1, below 6 is row 2.
// The other two kinds have one fixed row here, whatever the health thresholds say of 20.
TEST_F(SpriteDrawing, TheBarShowsTheRowItsKindAndFillPick) {
    struct Row {
        const char* what;
        int kind, fill;
        int row;  // -1 no fill
    };
    const Row rows[] = {
        {"health over 12", 0, 13, 0},   {"health of 12", 0, 12, 1}, {"health of 6", 0, 6, 1},
        {"health of 5", 0, 5, 2},       {"mana", 1, 20, 4},         {"the third kind", 2, 20, 5},
        {"an unknown kind", 3, 20, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reset();
        player.barShown = true;
        player.barKind = static_cast<unsigned char>(row.kind);
        // Kind 3 has no fill slot of its own, so its 20 goes into slot 0. Were an unknown kind
        // drawn as health, that fill would show.
        player.barFill[row.kind < 3 ? row.kind : 0] = static_cast<unsigned char>(row.fill);
        Draw();
        // Standing: anchor (310, 102); the bar at view (292, 77), its fill two in.
        const int x = kViewX + 292 + 2, y = kViewY + 77 + 2;
        EXPECT_EQ(Screen(x, y), row.row < 0 ? kBarFrame : BarFill(row.row));
        if (row.row >= 0) {
            // With a fill of 13 the columns are x to x + 12, and x + 13 shows the bar's frame
            // again.
            EXPECT_EQ(Screen(x + row.fill - 1, y), BarFill(row.row)) << "the fill's last column";
            EXPECT_EQ(Screen(x + row.fill, y), kBarFrame) << "and no further";
        }
    }
}

// The kind picks the row of digits, and amount 0 is a miss only for kind 0. Digits stand eight
// columns apart: 25 shows its 2 at -5 and its 5 at 3.
TEST_F(SpriteDrawing, DamageShowsItsDigitsOrTheMissAndNeverASign) {
    struct Row {
        const char* what;
        int amount, kind, digits;
        struct Probe {
            int dx;  // from the anchor's x
            std::uint32_t colour;
        } probes[2];
    };
    // Standing: anchor (310, 102); timer 8 puts the digits at view y 66.
    const Row rows[] = {
        {"a miss", 0, 0, 1, {{-13, kMiss}, {-1, kMiss}}},
        {"zero of another kind is a digit", 0, 1, 1, {{-1, Digit(1, 0)}, {8, kBack}}},
        {"two digits", 25, 2, 2, {{-5, Digit(2, 2)}, {3, Digit(2, 5)}}},
        {"a negative amount draws its digits only", -5, 1, 1, {{-1, kBack}, {7, Digit(1, 5)}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reset();
        player.damageShown = true;
        player.damageAmount = row.amount;
        player.damageKind = static_cast<unsigned char>(row.kind);
        // Counts digits without the sign, so -5 has 1. The sign's place at -1 stays empty and the
        // 5 is found further right, at 7.
        player.damageDigits = row.digits;
        player.damageTimer = 8;
        Draw();
        for (const auto& probe : row.probes)
            EXPECT_EQ(Screen(kViewX + 310 + probe.dx, kViewY + 66), probe.colour) << probe.dx;
    }
}

TEST_F(SpriteDrawing, TheOverlayPassShowsALabelOnlyWhenNothingElseHasThePlace) {
    // A 10 x 5 label; drawn at view (305, 79) for a standing gender-0 player at (0, 0).
    PlayerResources& r = *player.resources;
    Fill(r.Tag(), {0, 0, 240, 26}, 0);
    Fill(r.Tag(), {0, 0, 10, 5}, kTag);
    KeyBlack(r.Tag());
    // The drawer centres the label by this width: 310 - 10 / 2 = 305.
    r.nameTagWidth = 10;
    r.nameTagHeight = 5;
    // The viewer is player 7 and the rows use player 3, so the character is someone else's unless
    // a row sets its id to 7.
    form->Client->SetPlayerId(7);
    struct Row {
        const char* what;
        std::function<void(Player&)> state;
        int adminLevel;
        bool shown;
    };
    const Row rows[] = {
        {"a text label", [](Player&) {}, 0, true},
        {"a blinking label at 5", [](Player& p) { p.textLabelBlinks = true, p.textLabelTimer = 5; }, 0, true},
        {"a blinking label at 6", [](Player& p) { p.textLabelBlinks = true, p.textLabelTimer = 6; }, 0, false},
        {"under a bar", [](Player& p) { p.barShown = true; }, 0, false},
        {"under a damage number to come", [](Player& p) { p.damageRequested = true; }, 0, false},
        {"another's, invisible", [](Player& p) { p.invisible = true; }, 0, false},
        {"another's, invisible, to staff", [](Player& p) { p.invisible = true; }, 4, true},
        {"its own, invisible", [](Player& p) { p.invisible = true, p.id = 7; }, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reset();
        player.id = 3;
        // Set before the row's own state, so each row starts from a label that would show and
        // changes only what may hide it.
        player.textLabelShown = true;
        row.state(player);
        // Set for each row, as the level lives in the client and Reset does not touch it; the
        // staff row's 4 would otherwise carry into the next.
        form->Client->SetAdminLevel(row.adminLevel);
        // DrawNameLabel takes no player, so the character has to stand in the form's list for the
        // pass to find it.
        form->Players->list.assign(1, player);
        Clear();
        drawer().DrawNameLabel();
        form->Players->list.clear();
        EXPECT_EQ(Screen(kViewX + 305, kViewY + 79), row.shown ? kTag : kBack);
    }
}

}  // namespace
