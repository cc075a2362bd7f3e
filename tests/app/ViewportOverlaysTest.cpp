// The overlays over the world view: where the row of status icons puts
// each icon, where the amount box's knob stands for a typed amount, which
// box covers which, and what the cell pass notes of the own character for
// the overlays after it.

#include "app/ViewportOverlays.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "app/WorldLayers.h"
#include "data/FileThemes.h"
#include "fontgen/FontDir.h"
#include "interface/EditCanvas.h"
#include "interface/Edits.h"
#include "interface/GameBars.h"
#include "interface/InterfaceGraphics.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"
#include "windows/CaptchaController.h"
#include "windows/GameGraphics.h"
#include "windows/MsgBoardController.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/Players.h"

namespace {

using morvane::test::HeadlessForm;
using O = ViewportOverlays;

// The expected places follow one pattern. Map icons start at 18 and step by 18; the own icons step
// by 17 and stand 10 further on when there is a gap. With two map icons the next place is 18 + 36
// = 54, so the shield goes to 64 and the weapon to 81. With one map icon and a lone weapon there
// is no gap, and the weapon takes 36.
TEST(StatusIcons, EachIconTakesItsPlaceInTheRow) {
    struct Row {
        const char* what;
        O::StatusIconInputs in;
        std::vector<O::PlacedIcon> icons;
    };
    // Inputs a row does not name keep their defaults, so each row lists only what it turns on.
    // Designated initializers must follow the order in which the struct declares its fields.
    const Row rows[] = {
        {"nothing to show", {}, {}},
        {"a boss and an arena: the own icons after a gap",
         {.boss = true, .mapType = 3, .shield = true, .weapon = true},
         {{O::kBossIcon, 18}, {O::kArenaIcon, 36}, {O::kShieldIcon, 64}, {O::kWeaponIcon, 81}}},
        {"the same beside the radar in its corner",
         {.boss = true, .mapType = 3, .minimapMode = 2, .radarPosition = 0, .shield = true, .weapon = true},
         {{O::kBossIcon, 18}, {O::kArenaIcon, 36}, {O::kShieldIcon, 155}, {O::kWeaponIcon, 172}}},
        {"the radar in the other corner leaves the row",
         {.boss = true, .mapType = 3, .minimapMode = 2, .radarPosition = 1, .shield = true},
         {{O::kBossIcon, 18}, {O::kArenaIcon, 36}, {O::kShieldIcon, 64}}},
        {"all three map icons",
         {.boss = true, .mapType = 3, .mapAttribute = 2, .weapon = true},
         {{O::kBossIcon, 18}, {O::kArenaIcon, 36}, {O::kZoneIcon, 54}, {O::kWeaponIcon, 82}}},
        {"one map icon: a gap only for shield and weapon together",
         {.mapAttribute = 1, .shield = true, .weapon = true},
         {{O::kZoneIcon, 18}, {O::kShieldIcon, 46}, {O::kWeaponIcon, 63}}},
        {"one map icon and a weapon alone",
         {.mapAttribute = 1, .weapon = true},
         {{O::kZoneIcon, 18}, {O::kWeaponIcon, 36}}},
        {"other attributes and types show nothing", {.mapType = 2, .mapAttribute = 3}, {}},
        {"the target icon at the right end", {.targetShown = true}, {{O::kTargetIcon, 602}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const O::StatusIconRow row = O::PlaceStatusIcons(r.in);
        // Fatal on purpose: the loop below indexes the expected icons by the returned count and
        // would run past the vector if the two differed.
        ASSERT_EQ(row.count, static_cast<int>(r.icons.size()));
        for (int i = 0; i < row.count; ++i) {
            EXPECT_EQ(row.icons[i].icon, r.icons[i].icon) << i;
            EXPECT_EQ(row.icons[i].x, r.icons[i].x) << i;
        }
    }
}

// The typed rows agree with (amount - 1) * 107 / (maximum - 1), cut toward zero: 50 of 100 is 49 *
// 107 / 99 = 52, and 100 of 100 is 107. A maximum of 1 would divide by zero and is expected at 0.
TEST(AmountKnob, TheKnobFollowsTheTypedAmount) {
    struct Row {
        const char* what;
        bool dragged;
        int slider;
        const char* text;
        int maximum;
        bool hovered;
        O::AmountKnob knob;
    };
    // While dragging, the text "7" has no say and the slider's 40 stands; without a drag the old
    // 40 is dropped. For an amount of 0 the two positions part, one held at 0 and the other at
    // -107 / 99 = -1. In the last row the product would not fit 32 bits, so a change to the
    // arithmetic has to limit the amount first or compute wider.
    const Row rows[] = {
        {"dragged: where the drag put it", true, 40, "7", 100, false, {O::kKnobHeldIcon, 40, 40}},
        {"an empty text: at the start", false, 40, "", 100, false, {O::kKnobIcon, 0, 0}},
        {"hovered", false, 0, "", 100, true, {O::kKnobHeldIcon, 0, 0}},
        {"the maximum: at the end", false, 0, "100", 100, false, {O::kKnobIcon, 107, 107}},
        {"half way", false, 0, "50", 100, false, {O::kKnobIcon, 52, 52}},
        {"one of one: no travel", false, 0, "1", 1, false, {O::kKnobIcon, 0, 0}},
        {"a maximum of 0", false, 0, "1", 0, false, {O::kKnobIcon, 0, 0}},
        {"below one: the knob at the start", false, 0, "0", 100, false, {O::kKnobIcon, 0, -1}},
        {"beyond the maximum: at the end", false, 0, "99999999", 2, false, {O::kKnobIcon, 107, 107}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const O::AmountKnob k = O::PlaceAmountKnob(r.dragged, r.slider, r.text, r.maximum, r.hovered);
        EXPECT_EQ(k.icon, r.knob.icon);
        EXPECT_EQ(k.offset, r.knob.offset);
        EXPECT_EQ(k.slider, r.knob.slider);
    }
}

class Overlays : public testing::Test {
protected:
    // The graphics can be created only once the form has its GfxController, so that call follows
    // the With chain; TearDown frees them again.
    void SetUp() override {
        form.WithSurfaces().With<Config>().With<MapController>().With<ExtBlts>().With<Players>().With<GfxController>();
        form.With<AnimationController>().With<Client>();
        form->GfxController->CreateGameGraphics();
        MapController& map = *form->MapController;
        map.width = 40;
        map.height = 40;
        map.centerX = map.centerY = 20;
        map.scrollOffsetX = 0;
        // Brings the centre cell to the origin: cell (20, 20) lies 16 * (20 + 20) = 640 down and
        // 32 * (20 - 20) = 0 across. Another centre needs its own offset.
        map.scrollOffsetY = -640;
    }
    void TearDown() override { form->GfxController->FreeGameGraphics(); }

    // Paints one plain colour so that a test can tell from a single pixel which picture was drawn
    // there. The default part has no width and stands for the whole surface, so an empty rectangle
    // passed on purpose fills everything too.
    static void Fill(TDx_DrawSurface* surface, std::uint32_t colour, morvane::gfx::Rect part = {}) {
        TDDBltFX fx(nullptr);
        fx.fillColor = colour;
        const morvane::gfx::Rect whole{0, 0, surface->Buffer->width, surface->Buffer->height};
        surface->Blt(part.Width() > 0 ? &part : &whole, nullptr, nullptr, kBltColorFill | kBltWait, &fx);
    }
    // Keys a sheet on black, as the loaders of the keyed sheets do; the box
    // pictures get no key.
    static void KeyBlack(TDx_DrawSurface* surface) {
        TDDColorKey black(nullptr);
        surface->SetColorKey(kColorKeySourceBlt, &black);
    }
    // The top byte is masked off, so expected colours are written as plain 0xRRGGBB.
    std::uint32_t At(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }
    GameController& boxes() { return *form->AnimationController->game; }

    HeadlessForm form;
};

TEST_F(Overlays, TheMessageBoxCoversTheInputBoxUntilItCloses) {
    GameGraphics& view = *form->GfxController->gameGraphics;
    Fill(view.inputBoxBackground, 0x3060C0);
    Fill(view.messageBoxBackground, 0xC06030);
    GameController& g = boxes();
    // Both boxes are open at once and overlap from (150, 100) on. The point (120, 80) lies in the
    // input box alone, (200, 150) in both.
    g.inputBoxOpen = 1;
    g.inputBoxLeft = 100;
    g.inputBoxTop = 60;
    g.messageBoxOpen = 1;
    g.messageBoxLeft = 150;
    g.messageBoxTop = 100;
    form->RenderGame_ViewPort_Frame();
    EXPECT_EQ(At(120, 80), 0x3060C0u) << "the input box where nothing covers it";
    EXPECT_EQ(At(200, 150), 0xC06030u) << "the message box over it";
    // The picture is 290 by 125, so its last pixel is 289 across and 124 down from the corner.
    EXPECT_EQ(At(150 + 289, 100 + 124), 0xC06030u) << "the message box's last pixel";
    EXPECT_NE(At(150 + 290, 100 + 124), 0xC06030u) << "and no further";
    g.messageBoxOpen = 0;
    form->RenderGame_ViewPort_Frame();
    EXPECT_EQ(At(200, 150), 0x3060C0u) << "the input box again, unchanged";
    // Two frames have been rendered by now and the value is still 1: it marks that a present is
    // wanted and does not count frames.
    EXPECT_EQ(form->presentRequest, 1);
}

TEST_F(Overlays, ABoxDraggedToTheEdgeStaysInsideTheMapView) {
    Fill(form->GfxController->gameGraphics->messageBoxBackground, 0xC06030);
    boxes().messageBoxOpen = 1;
    // Uncut, the box would reach to 500 + 290 = 790 and 250 + 125 = 375. The view ends before 629
    // and 308, so the picture is cut at those edges while the box keeps its corner.
    boxes().messageBoxLeft = 500;
    boxes().messageBoxTop = 250;
    form->RenderGame_ViewPort_Frame();
    EXPECT_EQ(At(628, 307), 0xC06030u);
    EXPECT_NE(At(629, 307), 0xC06030u) << "right of the view";
    EXPECT_NE(At(600, 308), 0xC06030u) << "below the view";
}

TEST_F(Overlays, TheAmountKnobStandsWhereTheTypedAmountPutsIt) {
    // The amount is read from an edit box, which the common SetUp does not provide.
    form.With<Edits>();
    InterfaceGraphics& hud = *form->GfxController->interfaceGraphics;
    Fill(hud.controlSheet, 0x204020);
    Fill(hud.scrollIcons, 0xE0E000);
    GameController& g = boxes();
    struct Row {
        const char* what;
        int maximum;
        const char* text;
        // The knob's travel starts 25 pixels in, so half of a hundred, offset 52, stands at 77.
        int knobX;  // from the box's left edge
    };
    const Row rows[] = {
        {"one of one", 1, "1", 25},
        {"the whole of a hundred", 100, "100", 25 + 107},
        {"half of a hundred", 100, "50", 25 + 52},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g.OpenAmountBox(1, r.maximum, 0, 0);
        // Set after the box is opened, so that the frame reads this row's amount whatever opening
        // leaves in the edit.
        form->Edits->SetText(GameController::kAmountEdit, r.text);
        form->RenderGame_ViewPort_Frame();
        const int x = g.amountBoxLeft, y = g.amountBoxTop;
        EXPECT_EQ(At(x + 5, y + 5), 0x204020u) << "the box";
        EXPECT_EQ(At(x + r.knobX, y + 96), 0xE0E000u) << "the knob's left edge";
        EXPECT_EQ(At(x + r.knobX - 1, y + 96), 0x204020u) << "the box just left of it";
        // Nothing here sets the slider; drawing the frame writes the knob's place back into it.
        EXPECT_EQ(g.sliderOffset, r.knobX - 25) << "the slider follows the knob";
    }
}

TEST_F(Overlays, ThePlayerMenuShowsItsShadowItsPictureAndTheHoveredRow) {
    GameGraphics& view = *form->GfxController->gameGraphics;
    Fill(view.popupMenu, 0x8040C0);
    // The highlight is a separate piece of the sheet. Its own colour shows whether a row on the
    // screen came from that piece or from the plain menu picture.
    Fill(view.popupMenu, 0x20C0C0, GameGraphics::GetPopupItemRect(2));
    KeyBlack(view.popupMenu);
    GameController& g = boxes();
    g.OpenPlayerMenu(200, 100, 7, "Ostrel");
    // Its corner is a view point: on the screen the menu lies 9 and 8
    // pixels off it, over the rows the pointer picks its entries from.
    const int x = g.playerMenuX + GameGraphics::kViewRect.left, y = g.playerMenuY + GameGraphics::kViewRect.top;
    form->RenderGame_ViewPort_Frame();
    EXPECT_EQ(At(x + 1, y + 1), 0x8040C0u) << "the menu";
    // The shadow shows below and right of the menu, half over the dark view.
    EXPECT_EQ(At(x + 95, y + 135), 0x442464u);
    EXPECT_EQ(At(x + 100, y + 141), 0x080808u) << "and no further";
    EXPECT_EQ(At(x + 13, y + 39), 0x8040C0u) << "no row hovered";
    // Set directly, without a pointer, so only the drawing of the highlight is tested and not how
    // a row is picked.
    g.playerMenuRow = 2;
    form->RenderGame_ViewPort_Frame();
    EXPECT_EQ(At(x + 13, y + 39), 0x20C0C0u) << "the hovered row's highlight";
    EXPECT_EQ(At(x + 13, y + 38), 0x8040C0u) << "only over its row";
}

TEST_F(Overlays, TheCellPassNotesTheOwnCharacterPastOnesOutOfRange) {
    MapController& map = *form->MapController;
    // The larger map leaves room for a figure 35 columns left of the centre. The scroll offset is
    // set anew for the centre (40, 40): 16 * 80.
    map.width = map.height = 80;
    map.centerX = map.centerY = 40;
    map.scrollOffsetY = -16 * 80;
    Players& players = *form->Players;
    // The cell pass knows its own character by this id, so the players below are numbered from it.
    const int own = form->Client->GetPlayerId();
    const auto add = [&players](int id, int x, int y, int shield, int weapon) {
        players.AddPlayer(id, "P", "", 0, x, y, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, shield,
                          weapon, 0, 0, 0);
    };
    // Left of the scanned columns but first in draw order: it must not keep
    // the cell pass from reaching the own character.
    add(own + 1, 5, 39, 0, 0);
    // Added second, so it has index 1, which is what the pass must report. Shield and weapon are
    // given as item numbers; the pass only notes whether each is other than 0.
    add(own, 40, 40, 3, 4);
    WorldLayers layers(form.Form(), 0);
    layers.Draw();
    EXPECT_EQ(layers.OwnPlayer().index, 1);
    EXPECT_TRUE(layers.OwnPlayer().shield);
    EXPECT_TRUE(layers.OwnPlayer().weapon);

    players.Clear();
    add(own, 40, 40, 0, 7);
    // A new WorldLayers for each case, so that nothing noted in an earlier pass can show up in
    // this one.
    WorldLayers unarmed(form.Form(), 0);
    unarmed.Draw();
    EXPECT_EQ(unarmed.OwnPlayer().index, 0);
    EXPECT_FALSE(unarmed.OwnPlayer().shield);
    EXPECT_TRUE(unarmed.OwnPlayer().weapon);

    players.Clear();
    WorldLayers empty(form.Form(), 0);
    empty.Draw();
    EXPECT_EQ(empty.OwnPlayer().index, -1) << "not in view, not drawn again";
}

// The view's corners tint toward red while health is low and toward the
// flash's colour while it runs; the middle of the view keeps its colour.
TEST_F(Overlays, LowHealthAndAFlashTintTheViewsCorners) {
    form->RenderGame_ViewPort_Frame();
    // The view starts at (9, 8), so this corner point is one pixel inside it. Both colours are
    // taken from a frame with no tint and serve as the measure for each row.
    const std::uint32_t corner = At(10, 9), middle = At(320, 160);
    const struct {
        const char* what;
        unsigned char low, pulse, flash;
        bool tinted;
    } rows[] = {
        {"healthy", 0, 0, 0, false},
        {"low health", 1, 0, 0, true},
        {"low health between pulses", 1, 16, 0, false},
        {"a flash", 0, 0, 12, true},
    };
    StatusController& status = *form->AnimationController->panelOwner->status;
    for (const auto& r : rows) {
        // Each row sets all the inputs again, so no row depends on the one before. The flash
        // colour is set even where the countdown is 0, and must then leave the corner alone.
        status.lowHealth = r.low;
        status.pulseCounter = r.pulse;
        status.flashCountdown = r.flash;
        status.flashColour = 0xD320D3;
        form->RenderGame_ViewPort_Frame();
        // Compares whether the corner changed, not its exact colour, so the strength of the tint
        // can be adjusted without touching the rows.
        EXPECT_EQ(At(10, 9) != corner, r.tinted) << r.what;
        EXPECT_EQ(At(320, 160), middle) << r.what;
    }
}

// The bars are drawn near the frame's end, whenever they changed: the full
// bars and, for a shown number, its plate.
TEST_F(Overlays, TheHudBarsAreDrawnOverTheViewWhenTheyChanged) {
    InterfaceGraphics& hud = *form->GfxController->interfaceGraphics;
    Fill(hud.hudSheet, 0x305070);
    // The strip the full bars are cut from, painted after the whole sheet so that it keeps its own
    // colour. Where a bar is not filled, the sheet's other colour shows.
    Fill(hud.hudSheet, 0xC02020, {0, 18, 439, 23});
    KeyBlack(hud.hudSheet);
    GameBars& bars = *form->AnimationController->panelOwner->bars;
    // Half health: the fill must be there at 125 and gone 40 pixels further right. The experience
    // bar is not set here and is expected full.
    bars.SetHealthBar(50, 100);
    form->RenderGame_ViewPort_Frame();
    EXPECT_EQ(At(125, 4), 0xC02020u) << "the health fill";
    EXPECT_EQ(At(125 + 40, 4), 0x305070u) << "half of it";
    EXPECT_EQ(At(454 + 79, 8), 0xC02020u) << "the full experience bar";
}

// What is typed into the board's post boxes, and into the edit boxes of the
// screen the captcha window shares with the input form, shows in the drawn
// frame, with the board's own author line.
class OverlayTexts : public Overlays {
protected:
    // Runs once for the suite, as the library is a single shared instance. The count must match
    // the generated folder, so adding or removing a font there means changing it here.
    static void SetUpTestSuite() {
        ASSERT_EQ(morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR), 56);
    }
    // The base comes first, because it builds the form's parts that the edits and themes join.
    // TearDown goes the other way round.
    void SetUp() override {
        Overlays::SetUp();
        form.With<Edits>().With<FileThemes>();
        form->Fonts = &fonts;
        form->EditCanvas = &canvas;
    }
    void TearDown() override {
        // The form holds bare pointers to members of this class, which are destroyed before the
        // form in the base class. Clearing them here keeps the form from pointing at dead objects.
        form->EditCanvas = nullptr;
        form->Fonts = nullptr;
        Overlays::TearDown();
    }
    // Light pixels over the dark view, left to right from x to x + width.
    int InkIn(int x, int y, int width, int height) {
        // Looks at the lowest byte alone, the blue one: white text counts, while the view's 0x08
        // does not. Text in a colour with little blue would go unseen, which is why the tests set
        // theirs to white.
        int ink = 0;
        for (int py = y; py < y + height; ++py)
            for (int px = x; px < x + width; ++px) ink += (At(px, py) & 0xFF) > 0x80 ? 1 : 0;
        return ink;
    }

    Fonts fonts{1};
    EditCanvas canvas;
};

TEST_F(OverlayTexts, ThePostTypedOnTheBoardIsDrawnInItsBoxes) {
    MsgBoardController& board = *form->AnimationController->msgBoard;
    board.open = 1;
    board.PressActionButton();  // a new post: its subject and body boxes
    board.shownAuthor = "vesper";
    form->FileThemes->DIALOG = 0xFFFFFF;
    for (int id : {GameController::kBoardSubjectEdit, GameController::kBoardBodyEdit})
        form->Edits->SetTextColor(id, 0xFFFFFF);
    form->RenderGame_ViewPort_Frame();
    const int x = board.x, y = board.y;
    // Zero before typing shows that the empty box draws nothing light itself, so the ink counted
    // there later can only come from the text.
    EXPECT_EQ(InkIn(x + 144, y + 43, 302, 20), 0) << "nothing typed yet";
    EXPECT_GT(InkIn(x + 149, y + 15, 120, 14), 0) << "the author line";

    form->Edits->SetText(GameController::kBoardSubjectEdit, "Harbour tolls");
    form->Edits->SetText(GameController::kBoardBodyEdit, "Ships pay twice at dawn.");
    form->RenderGame_ViewPort_Frame();
    EXPECT_GT(InkIn(x + 144, y + 43, 302, 20), 0) << "the subject";
    EXPECT_GT(InkIn(x + 14, y + 74, 431, 170), 0) << "the body";
}

TEST_F(OverlayTexts, TheCaptchaWindowDrawsTheBoxesOfItsScreen) {
    form->AnimationController->captcha->open = 1;
    // The last four arguments are the box's rectangle, the same one that InkIn counts over below.
    form->Edits->AddEdit(14, 105, 30, 250, 150, 20);
    form->Edits->SetTextColor(14, 0xFFFFFF);
    form->Edits->SetText(14, "Answer");
    form->RenderGame_ViewPort_Frame();
    EXPECT_GT(InkIn(30, 250, 150, 20), 0);
    // The edit and its text stay in place; only the window's flag changes, so the flag alone
    // decides whether the box is drawn.
    form->AnimationController->captcha->open = 0;
    form->RenderGame_ViewPort_Frame();
    EXPECT_EQ(InkIn(30, 250, 150, 20), 0) << "not without the window (nor the input form)";
}

}  // namespace
