/*
 * Paints the menu screens. Form pieces are composed onto a loaded background picture and stay
 * there, while buttons, icons and text go to the offscreen surface whenever a draw method is
 * called. The draw methods read hover flags, choices and window positions from the menu
 * controller, and most return early when it is missing. Text runs through TextGroup, which pairs
 * the start and end of font drawing. Some state moves on with the drawing itself: the step
 * pointer, the e-mail scroll and the cached hair strip. A background has to be loaded before the
 * composing calls, which do nothing without one.
 */
#include "world/MenuGraphics.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "interface/EditCanvas.h"
#include "runtime/ProjectValues.h"
#include "runtime/compat/RandomState.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/graphics/TCanvas.h"
#include "runtime/system/Exception.h"
#include "runtime/system/Sysutils.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/GraphicCache.h"
#include "world/Players.h"
#include "world/SpriteGlobalGraphics.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;

constexpr int kBlendAlpha = 94;
constexpr int kMainButtonWidth = 180, kMainButtonHeight = 40;
constexpr int kWideButtonWidth = 120, kWideButtonHeight = 40;
constexpr int kSmallButtonWidth = 91, kSmallButtonHeight = 29;
// Rows of the small button sheet, counted from 0. The other rows are passed as plain numbers where
// they are drawn.
constexpr int kSmallCancelRow = 1;
constexpr int kSmallAcceptRow = 4;
// Wide enough for eight columns 31 pixels apart: the last starts at 31 * 7 + 6 = 223 and its 28
// pixels end at 251.
constexpr int kHairStripWidth = 252, kHairStripHeight = 32;
constexpr int kHairColumns = 8;
constexpr int kStepPointerTop = 60;
constexpr int kLoadingFrameWidth = 220, kLoadingFrameHeight = 127;

// The command keys of the letter pad in their lit form, where they sit.
constexpr int kCommandKeyAt[][2] = {{464, 334}, {464, 354}, {441, 354}, {487, 354}, {514, 334}, {514, 354}, {548, 283}};

// The account fields keep the account name first and the e-mail last.
constexpr int kAccountNameField = 0;
constexpr int kEmailField = 4;

// Cells of the slot icon sheet: a 4 by 8 mark for skins that are not allowed and a 4 by 4 mark for
// the current choice.
constexpr Rect kLockMarker{72, 23, 76, 31};
constexpr Rect kMarker{66, 13, 70, 17};

// Null until the form and its animation controller exist, so callers test the result before they
// read from it.
MenuController* Menu() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    return MainForm->AnimationController->menu;
}

// Needs the form and its themes to exist. It is used inside TextGroup callbacks, which run only
// once the form has been checked.
const FileThemes& Theme() { return *MainForm->FileThemes; }

// Without a config the answer is false, which selects the button layout that goes with the letter
// pad.
bool SkipSoftpad() { return MainForm->Config != nullptr && MainForm->Config->GetSkipSoftpad(); }

AnsiString AccountField(int n) {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->accountTexts[n] : AnsiString();
}

// One group of texts: a framework exception ends the group, not the frame.
template <class Draw>
void TextGroup(Draw&& draw) {
    // With no fonts, or when BeginOffscreen refuses, the callback does not run at all, so nothing
    // that has to happen on every frame belongs inside it.
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (fonts == nullptr || !fonts->BeginOffscreen()) return;
    try {
        draw(*fonts);
    } catch (Sysutils::Exception&) {
    }
    // Reached after a caught exception too, which keeps BeginOffscreen and End paired. Text drawn
    // before the exception stays.
    fonts->End();
}

// Face, size and colour are stored in the shared Fonts object, so a group sets them before it
// measures or draws; otherwise it would use what the last user left.
void Style(Fonts& fonts, int face, int size, Graphics::TColor colour) {
    fonts.face = static_cast<uint8_t>(face);
    fonts.size = static_cast<int16_t>(size);
    fonts.colour = colour;
}

// The longest prefix of `text` that `fits`, at least one character so that
// a caller cutting lines always moves on.
int LastFittingLength(const AnsiString& text, int width, const MenuGraphics::Measure& measure) {
    // Tries longer prefixes until one is too wide. With 6-pixel characters and width 20, two take
    // 12, three take 18 and four take 24, so the result is 3. The first character is never
    // measured.
    int fits = 1;
    for (int n = 2; n <= text.Length() && measure(text.SubString(1, n)) <= width; ++n) fits = n;
    return fits;
}

// The message box's line at the start of `text`: up to and including the
// nearest space at or before the first prefix that reaches `width`.
int MessageLineLength(const AnsiString& text, int width, const MenuGraphics::Measure& measure) {
    // With 10-pixel characters and width 80, "HELLO BIG WORLD" reaches the width at its 8th
    // character; the search back from there finds the space at 6, so the line is "HELLO " with its
    // space.
    int reach = text.Length();
    for (int n = 1; n <= text.Length(); ++n) {
        if (measure(text.SubString(1, n)) >= width) {
            reach = n;
            break;
        }
    }
    for (int n = reach; n >= 1; --n)
        if (text[n] == ' ') return n;
    // No space up to that point: the word itself is cut at the longest prefix that fits.
    return LastFittingLength(text, width, measure);
}

}  // namespace

// Seeds the thread's random state and picks one of kBackgrounds consecutive picture numbers,
// starting at kFirstBackground, since Random(n) gives 0 to n - 1.
MenuGraphics::MenuGraphics() : progressFill(new TDDBltFX(nullptr)), stripClear(new TDDBltFX(nullptr)) {
    compat::borland::RandomState* random = compat::borland::ThreadState();
    random->Randomize();
    backgroundNumber = kFirstBackground + random->Random(kBackgrounds);
    progressFill->fillColor = 0xDCDCB4;
    // Matches the black key set on the hair strip, so the cleared parts stay transparent when the
    // strip is copied keyed.
    stripClear->fillColor = 0;
}

// The two fill descriptors are owned here; the surfaces belong to their own members.
MenuGraphics::~MenuGraphics() {
    delete progressFill;
    delete stripClear;
}

// ---------------------------------------------------------------------------
// Loaders and composers

bool MenuGraphics::LoadBackground(int file, int id) {
    const bool loaded = Loaded(backgroundPicture.Load(file, id));
    // A borrowed pointer into backgroundPicture. It is null when there is no surface, which turns
    // the composing calls below into no-ops. The return value reports the load separately.
    background = backgroundPicture.Surface()->Created ? backgroundPicture.Surface() : nullptr;
    return loaded;
}

// The size is kept only after a successful load; DrawArtworkOnBackground uses it to copy the whole
// picture. After a failure the former size remains.
bool MenuGraphics::LoadArtwork(int file, int id) {
    const std::pair<int, int> size = artwork.Load(file, id);
    if (!Loaded(size)) return false;
    artworkWidth = size.first;
    artworkHeight = size.second;
    return true;
}

// Changes the background surface itself, so a piece composed once stays visible without being
// drawn again. `keyed` skips the source's key colour; otherwise the cell is copied as a solid
// block.
void MenuGraphics::DrawOnBackground(const ResourceSurface& piece, const Rect& cell, int x, int y, bool keyed) {
    if (background == nullptr || !piece.Surface()->Created) return;
    background->BltFast(x, y, piece.Surface(), &cell, (keyed ? kBltFastSourceKey : 0) | kBltFastWait);
}

void MenuGraphics::BlendOnBackground(const ResourceSurface& piece, const Rect& cell, int x, int y, int alpha) {
    if (background == nullptr || !piece.Surface()->Created || MainForm->ExtBlts == nullptr) return;
    MainForm->ExtBlts->AlphaBlt(x, y, background, piece.Surface(), cell, alpha);
}

void MenuGraphics::DrawArtworkOnBackground(int x, int y) {
    DrawOnBackground(artwork, {0, 0, artworkWidth, artworkHeight}, x, y, true);
}
void MenuGraphics::DrawUpperPanelOnBackground(int x, int y) {
    DrawOnBackground(upperPanel, {0, 0, 320, 259}, x, y, false);
}
void MenuGraphics::DrawLowerPanelOnBackground(int x, int y) {
    DrawOnBackground(lowerPanel, {0, 0, 320, 159}, x, y, false);
}
void MenuGraphics::DrawSlotFrameOnBackground(int x, int y) {
    DrawOnBackground(slotFrame, {0, 0, 276, 123}, x, y, false);
}

void MenuGraphics::DrawFormLabels() {
    struct Label {
        Rect cell;
        int x, y;
    };
    // Each entry is a cell of the label sheet followed by its place on the background: the first
    // takes a 20 by 20 cell to (580, 362).
    static constexpr Label kLabels[] = {
        {{3, 93, 23, 113}, 580, 362}, {{0, 0, 110, 13}, 358, 50},   {{0, 14, 61, 27}, 360, 102},
        {{0, 28, 124, 44}, 362, 153}, {{0, 44, 124, 59}, 362, 243}, {{0, 59, 124, 75}, 361, 293},
        {{0, 75, 70, 89}, 361, 344},
    };
    for (const Label& l : kLabels) DrawOnBackground(labelSheet, l.cell, l.x, l.y, true);
}

// Builds two framed areas from 4-pixel strips with a blended fill between them. The numbers hang
// together: the first fill is 97 - 30 = 67 rows high and starts at 143, so it ends at 210, where
// the lower strip begins. Moving a strip means changing the fill's cell as well. Variant 1 adds
// one more caption.
void MenuGraphics::DrawSignupFormBackground(int variant) {
    constexpr Rect kField{0, 28, 243, 32};
    if (variant == 1) DrawOnBackground(formSheet, {7, 13, 80, 27}, 362, 303, true);
    DrawOnBackground(labelSheet, {0, 0, 110, 13}, 362, 123, true);
    DrawOnBackground(formSheet, kField, 357, 140, true);
    DrawOnBackground(formSheet, kField, 357, 210, true);
    BlendOnBackground(formSheet, {1, 30, 242, 97}, 358, 143, kBlendAlpha);
    DrawOnBackground(formSheet, kField, 357, 220, true);
    DrawOnBackground(formSheet, kField, 357, 270, true);
    BlendOnBackground(formSheet, {1, 30, 242, 77}, 358, 224, kBlendAlpha);
}

// The variant only chooses the captions in the lower part; any other value leaves them out. The
// frame is common to all: the fill runs from 143 for 97 rows and meets the lower strip at 240.
void MenuGraphics::DrawPasswordResetBackground(int variant) {
    if (variant == 3) {
        DrawOnBackground(labelSheet, {0, 14, 61, 27}, 362, 283, true);
        DrawOnBackground(labelSheet, {0, 28, 124, 44}, 360, 333, true);
    } else if (variant == 2) {
        DrawOnBackground(formSheet, {7, 13, 80, 27}, 362, 283, true);
    } else if (variant == 1) {
        DrawOnBackground(labelSheet, {0, 0, 110, 13}, 362, 283, true);
    }
    DrawOnBackground(formSheet, {7, 1, 107, 13}, 362, 123, true);
    DrawOnBackground(formSheet, {0, 28, 243, 32}, 357, 140, true);
    DrawOnBackground(formSheet, {0, 28, 243, 32}, 357, 240, true);
    BlendOnBackground(formSheet, {1, 30, 242, 127}, 358, 143, kBlendAlpha);
}

// ---------------------------------------------------------------------------
// Buttons

void MenuGraphics::Draw(const ResourceSurface& sheet, const Rect& cell, int x, int y, bool keyed) {
    // A sheet that did not load is skipped silently, so a missing picture costs its own piece and
    // not the rest of the screen.
    if (!sheet.Surface()->Created || MainForm->OffscreenSurface == nullptr) return;
    MainForm->OffscreenSurface->BltFast(x, y, sheet.Surface(), &cell, (keyed ? kBltFastSourceKey : 0) | kBltFastWait);
}

void MenuGraphics::DrawButton(const ResourceSurface& sheet, int cellWidth, int cellHeight, int row, int x, int y,
                              bool hover) {
    // The sheets hold the normal look in the left column and the hover look in the right one. A
    // hovered wide button of row 1 has left 120 and top 40, so its rectangle is {120, 40, 239,
    // 79}.
    const int left = hover ? cellWidth : 0;
    const int top = row * cellHeight;
    Draw(sheet, {left, top, left + cellWidth - 1, top + cellHeight - 1}, x, y, true);
}

void MenuGraphics::DrawWideButton(int row, int x, int y, bool hover) {
    DrawButton(wideButtons, kWideButtonWidth, kWideButtonHeight, row, x, y, hover);
}

void MenuGraphics::DrawSmallButton(int row, int x, int y, bool hover) {
    DrawButton(smallButtons, kSmallButtonWidth, kSmallButtonHeight, row, x, y, hover);
}

void MenuGraphics::DrawCornerButton(const MenuController& menu) {
    // Unlike the button sheets, this one stacks its two looks: normal above, hover below.
    Draw(cornerButton, menu.cornerButtonHover == 1 ? Rect{0, 53, 50, 106} : Rect{0, 0, 50, 53}, 589, 0, true);
}

void MenuGraphics::DrawMainMenuButtons() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    // The sheet row is also the place in the menu: rows 0 to 3 land at y 280, 320, 360 and 400.
    for (int row = 0; row < 4; ++row)
        DrawButton(mainButtons, kMainButtonWidth, kMainButtonHeight, row, 25, 280 + 40 * row,
                   menu->mainButtonHover[row] == 1);
}

void MenuGraphics::DrawAccountCreationButtons() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    DrawCornerButton(*menu);
    DrawWideButton(0, 358, 416, menu->accountButtonHover[0] == 1);
    DrawWideButton(1, 480, 416, menu->accountButtonHover[1] == 1);
}

void MenuGraphics::DrawConfirmButtons() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    const int sub = MainForm->AnimationController->GetSubState();
    // Only these two sub-states offer the choice to remember the account name.
    if (sub == 4 || sub == 7) DrawRememberBox(*menu);
    const bool accept = menu->confirmButtonHover[0] == 1;
    const bool cancel = menu->confirmButtonHover[1] == 1;
    // Both the position and the accept button's row depend on the letter pad setting. With the pad
    // in use, sub-state 8 shows row 2 in place of the usual accept row.
    if (SkipSoftpad()) {
        DrawSmallButton(0, 360, 394, accept);
        DrawSmallButton(kSmallCancelRow, 452, 394, cancel);
    } else {
        DrawSmallButton(sub == 8 ? 2 : kSmallAcceptRow, 382, 391, accept);
        DrawSmallButton(kSmallCancelRow, 474, 391, cancel);
    }
}

void MenuGraphics::DrawRememberBox(const MenuController& menu) {
    // The 8 by 8 box picture goes in first, at 310 to 318; the outlines drawn afterwards surround
    // it at 309 to 319 and 308 to 320.
    if (MainForm->EditCanvas != nullptr && MainForm->EditCanvas->sprite->Created) {
        const Rect box{4, 6, 12, 14};
        MainForm->OffscreenSurface->BltFast(310, 376, MainForm->EditCanvas->sprite, &box, kBltFastWait);
    }
    TextGroup([&](Fonts& fonts) {
        Graphics::TCanvas& canvas = *fonts.GetCanvas();
        // The canvas is shared, so the pen colour is remembered here and put back once the box and
        // tick are drawn.
        const Graphics::TColor pen = canvas.Pen->Color;
        // With a filling brush, Rectangle would paint over the box picture copied just before.
        canvas.Brush->Style = Graphics::bsClear;
        canvas.Pen->Color = 0;
        canvas.Rectangle(308, 374, 320, 386);
        canvas.Pen->Color = static_cast<Graphics::TColor>(Theme().DIALOGSOFT);
        canvas.Rectangle(309, 375, 319, 385);
        if (menu.rememberAccount == 1) {
            canvas.Pen->Color = 0;
            const Windows::TPoint tick[] = {{311, 380}, {313, 382}, {317, 377}};
            canvas.Polyline(tick, 2);
        }
        canvas.Pen->Color = pen;
        Style(fonts, 1, 8, static_cast<Graphics::TColor>(Theme().DIALOGSOFT));
        fonts.DrawString(325, 373, "Remember account name");
    });
}

// ---------------------------------------------------------------------------
// Character select

std::vector<MenuGraphics::SlotView> MenuGraphics::ShownSlots() {
    std::vector<SlotView> slots;
    if (MainForm->Players == nullptr) return slots;
    const Players& players = *MainForm->Players;
    for (int i = 0; i < players.GetCount(); ++i) {
        const Players::Player p = players.GetPlayer(i);
        // Slots are coded in the player ids: kFirstCharacterSlotId is slot 1 and the id two above
        // it is slot 3.
        const int slot = p.id - kFirstCharacterSlotId + 1;
        // The player list can hold others as well; ids outside the three slots and players with a
        // nonzero draw group are left out.
        if (slot < 1 || slot > 3 || p.drawGroup != 0) continue;
        slots.push_back({slot, p.x, p.y, p.badgeLevel, p.displayNumber, p.name});
    }
    return slots;
}

void MenuGraphics::DrawSlotBadge(const SlotView& view) {
    // No badge at level 0 or below, one picture for level 1 and another for every higher level.
    if (view.badgeLevel <= 0) return;
    const Rect badge = view.badgeLevel == 1 ? Rect{252, 39, 269, 55} : Rect{233, 39, 250, 55};
    Draw(slotIcons, badge, view.x + 40, view.y + 62, false);
}

void MenuGraphics::DrawSlotText(const SlotView& view) {
    static constexpr int kNameY[] = {66, 190, 313};
    static constexpr int kNumberY[] = {136, 260, 384};
    // The slot is 1-based and the tables hold three entries, so anything else would read outside
    // them.
    if (view.slot < 1 || view.slot > 3) return;
    TextGroup([&](Fonts& fonts) {
        Style(fonts, 1, 8, static_cast<Graphics::TColor>(Theme().DIALOGSOFT));
        // Centres the name on x 529: a name 60 pixels wide starts at 499.
        fonts.DrawString(static_cast<short>(529 - fonts.TextWidth(view.name) / 2), kNameY[view.slot - 1], view.name);
        fonts.DrawString(356, kNumberY[view.slot - 1], AnsiString(view.displayNumber));
    });
}

void MenuGraphics::DrawCharacterSelect() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    // The hover flags are laid out as two wide buttons (0 and 1), then the upper small button of
    // each slot (2 to 4), then the lower one (5 to 7).
    const unsigned char* hover = menu->selectButtonHover;
    DrawCornerButton(*menu);
    DrawWideButton(3, 452, 416, hover[0] == 1);
    DrawWideButton(0, 332, 416, hover[1] == 1);
    for (int slot = 0; slot < 3; ++slot) {
        // Slots are 124 pixels apart, so the third has its buttons at y 341 and 369.
        DrawSmallButton(2, 485, 93 + 124 * slot, hover[2 + slot] == 1);
        DrawSmallButton(3, 485, 121 + 124 * slot, hover[5 + slot] == 1);
    }
    for (const SlotView& view : ShownSlots()) DrawSlotBadge(view);
}

void MenuGraphics::DrawCharacterSlotText() {
    for (const SlotView& view : ShownSlots()) DrawSlotText(view);
}

// ---------------------------------------------------------------------------
// Login and letter pad

void MenuGraphics::DrawLoginText() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    TextGroup([&](Fonts& fonts) {
        Style(fonts, 1, 8, static_cast<Graphics::TColor>(Theme().DIALOGSOFT));
        fonts.DrawString(450, 261, menu->padAccountName);
        // One asterisk per character: the screen gives away the length of the text but not the
        // text.
        if (!menu->padText.IsEmpty())
            fonts.DrawString(450, 305, AnsiString(std::string(menu->padText.Length(), '*').c_str()));
    });
}

void MenuGraphics::DrawKeyHighlights() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    // The chosen key is lit only while the blink counter is above 4. Sheet and screen share the 22
    // by 20 grid: column 3, row 2 is copied from (66, 40) to (360, 290).
    if (menu->padBlink > 4) {
        const int c = menu->padColumn, r = menu->padRow;
        Draw(keySheet, {c * 22, r * 20, c * 22 + 21, r * 20 + 19}, 294 + c * 22, 250 + r * 20, false);
    }
    // Hover flags, sheet cells and screen positions share one index, so the seven command keys
    // must keep the same order in all three.
    for (int k = 0; k < 7; ++k)
        if (menu->padKeyHover[k] != 0)
            Draw(keySheet, kKeySheetCells[k], kCommandKeyAt[k][0], kCommandKeyAt[k][1], false);
}

// ---------------------------------------------------------------------------
// Recovery and activation

void MenuGraphics::DrawStepPointer(int x, int y) {
    // The result is not tested here: callers have already found a controller. Call this once per
    // frame, as each call moves the phase on.
    MenuController* menu = Menu();
    menu->stepPointerPhase =
        static_cast<unsigned char>(menu->stepPointerPhase >= kStepPointerTop ? 0 : menu->stepPointerPhase + 1);
    // The phase runs from 0 to 60 and starts over, and 20 steps make one pixel: phase 19 adds 0,
    // phase 20 adds 1 and phase 60 adds 3, so the pointer creeps right and jumps back.
    Draw(formSheet, {234, 4, 240, 12}, x + menu->stepPointerPhase / 20, y, true);
}

void MenuGraphics::DrawPasswordResetText() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    TextGroup([&](Fonts& fonts) {
        Style(fonts, 1, 8, static_cast<Graphics::TColor>(Theme().MENU));
        fonts.DrawString(370, 152, "Password reset instructions:");
        // Step 0 asks for the account name; from then on the line shows the one entered.
        fonts.DrawString(378, 178,
                         menu->recoverStep != 0 ? "1. Account: " + AccountField(kAccountNameField)
                                                : AnsiString("1. Enter your accountname."));
        fonts.DrawString(378, 192, "2. Receive an email with 7-digit code.");
        fonts.DrawString(378, 206, "3. Enter the code in the next step.");
        fonts.DrawString(378, 220, "4. Setup and confirm a new password.");
    });
}

void MenuGraphics::DrawPasswordResetControls() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    // Points at the current instruction: the lines are 14 pixels apart from y 178, so step 2 gives
    // 209, three pixels below the top of the third line.
    DrawStepPointer(370, 181 + 14 * menu->recoverStep);
    DrawCornerButton(*menu);
    // During step 1, the wait for the e-mail, only the second button is offered.
    if (menu->recoverStep != 1) DrawWideButton(4, 358, 416, menu->stepButtonHover[0] == 1);
    DrawWideButton(1, 480, 416, menu->stepButtonHover[1] == 1);
}

void MenuGraphics::SetEmailText(const AnsiString& text) {
    emailText = text;
    emailShown = 1;
    int width = 0;
    if (MainForm != nullptr && MainForm->Fonts != nullptr) {
        // Measured in the face and size that DrawSignupCodeText draws with, since another font
        // would give the wrong answer about scrolling. The colour is left as it was.
        Style(*MainForm->Fonts, 1, 8, MainForm->Fonts->colour);
        width = MainForm->Fonts->TextWidth(text);
    }
    // Without fonts the width stays 0 and the text does not scroll.
    emailScrolling = width >= kEmailScrollWidth ? 1 : 0;
    if (emailScrolling) {
        // Ten phases for each character plus 120 for the rests at both ends: 30 characters give a
        // period of 420.
        emailScrollPeriod = 10 * text.Length() + 120;
        emailScrollPhase = 0;
    }
}

AnsiString MenuGraphics::NextEmailView() {
    if (!emailScrolling) return emailText;
    // Every call is one scroll step, so calling this twice in a frame doubles the speed.
    if (++emailScrollPhase > emailScrollPeriod) emailScrollPhase = 0;
    const int length = emailText.Length();
    // The view rests on the first character for 60 phases, then moves one character every 10:
    // phase 70 starts at 2, phase 170 at 12. It stops where the window touches the end of the text
    // and waits there until the phase wraps.
    int start = emailScrollPhase < 60 ? 1 : std::min(length - (kEmailWindow - 1), (emailScrollPhase - 50) / 10);
    // A short text that still measures wide would start before its first
    // character.
    start = std::clamp(start, 1, std::max(length, 1));
    // The length is cut to what is left, so the view never asks for characters past the end.
    return emailText.SubString(start, std::min(kEmailWindow, length - start + 1));
}

void MenuGraphics::DrawSignupCodeText() {
    // The account field is read once; while emailShown is set, a later change of the field does
    // not show here.
    if (!emailShown) SetEmailText(AccountField(kEmailField));
    // Taken outside the group, so the scroll moves on even in a frame where no text can be drawn.
    const AnsiString shown = NextEmailView();
    TextGroup([&](Fonts& fonts) {
        Style(fonts, 1, 8, static_cast<Graphics::TColor>(Theme().MENU));
        fonts.DrawString(416, 186, shown);
        fonts.DrawString(370, 152, "A signup code has been send to your email.");
        fonts.DrawString(370, 172, "account: " + AccountField(kAccountNameField));
        fonts.DrawString(370, 186, "email:");
        fonts.DrawString(378, 232, "1. Receive an email with 7-digit code.");
        fonts.DrawString(378, 246, "2. Enter the code in the next step.");
    });
}

void MenuGraphics::DrawSignupCodeControls() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    // The two positions belong to the two numbered lines at y 232 and 246, three pixels below
    // their tops.
    DrawStepPointer(369, menu->activationStep == 1 ? 235 : 249);
    DrawCornerButton(*menu);
    if (menu->activationStep > 1) DrawWideButton(0, 358, 416, menu->stepButtonHover[0] == 1);
    DrawWideButton(1, 480, 416, menu->stepButtonHover[1] == 1);
}

// ---------------------------------------------------------------------------
// Form window

void MenuGraphics::DrawChangePasswordText() {
    const MenuController* menu = Menu();
    // The form window serves several forms; only the password form has labels drawn here.
    if (menu == nullptr || menu->formKind != MenuController::kChangePasswordForm) return;
    const int x = menu->formWindowX, y = menu->formWindowY;
    TextGroup([&](Fonts& fonts) {
        Style(fonts, 1, 8, static_cast<Graphics::TColor>(Theme().DIALOG));
        fonts.DrawString(static_cast<short>(x + 40), static_cast<short>(y + 40), "Account name");
        fonts.DrawString(static_cast<short>(x + 40), static_cast<short>(y + 78), "Current password");
        fonts.DrawString(static_cast<short>(x + 40), static_cast<short>(y + 130), "New password");
        fonts.DrawString(static_cast<short>(x + 40), static_cast<short>(y + 168), "Retype password");
    });
}

void MenuGraphics::DrawCreateCharacterControls() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    const int x = menu->formWindowX, y = menu->formWindowY;
    const bool accept = menu->formButtonHover[0] == 1, cancel = menu->formButtonHover[1] == 1;
    if (menu->formKind == MenuController::kChangePasswordForm) {
        DrawSmallButton(kSmallAcceptRow, x + 218, y + 216, accept);
        DrawSmallButton(kSmallCancelRow, x + 311, y + 216, cancel);
        return;
    }
    if (menu->formKind != MenuController::kCreateCharacterForm) return;
    Draw(slotIcons, menu->genderToggleHover == 1 ? Rect{87, 14, 98, 30} : Rect{76, 14, 87, 30}, x + 429, y + 46, true);
    // The gender icons lie side by side, 32 pixels wide: choice 1 is copied from 32 to 64.
    Draw(slotIcons, {32 * menu->genderChoice, 0, 32 * menu->genderChoice + 32, 32}, x + 30, y + 28, true);
    const ResourceSurface& sheet = MainForm->GfxController->spriteDrawer.standSheet;
    for (int i = 0; i < 12; ++i) {
        Draw(sheet, SpriteGlobalGraphics::GetHeadRect(0, i), x + 41 + 22 * i, y + 87, true);
        // Skins are offered from index 0 up to the allowed count: with 10 allowed, heads 10 and 11
        // are drawn with the lock mark on top.
        if (i >= menu->allowedSkinCount) Draw(slotIcons, kLockMarker, x + 57 + 22 * i, y + 95, true);
    }
    // A skin that is not allowed can still be the current choice; it then gets a second lock mark
    // at the right of the row.
    if (menu->skinChoice >= menu->allowedSkinCount) Draw(slotIcons, kLockMarker, x + 410, y + 90, true);
    Draw(slotIcons, kMarker, x + 47 + 22 * menu->skinChoice, y + 87, true);
    const int page = menu->hairStylePage;
    if (page > 0)
        Draw(slotIcons, menu->hairPageArrowHover[0] == 1 ? Rect{73, 0, 80, 11} : Rect{65, 0, 72, 11}, x + 35, y + 137,
             true);
    // The next-page arrow appears only if a style lies beyond this page: on page 0, eight styles
    // give none and nine do.
    if (8 * page + 8 < menu->hairStyleCount)
        Draw(slotIcons, menu->hairPageArrowHover[1] == 1 ? Rect{89, 0, 96, 11} : Rect{81, 0, 88, 11}, x + 297, y + 137,
             true);
    // Has to come before the copy below, which shows whatever the strip holds.
    RenderHairStyles(menu->genderChoice, menu->skinChoice, menu->hairColorChoice, page);
    Draw(hairStrip, {0, 0, 248, 32}, x + 41, y + 127, true);
    const int h = menu->hairStyleChoice;
    // Style choices are 1-based, so page 1 holds 9 to 16; a choice on another page gets no marker.
    // Choice 10 has remainder 2 and lands at x + 90. Choice 16 has remainder 0 and belongs in the
    // eighth column, x + 276.
    if (8 * page < h && h <= 8 * page + 8 && h <= menu->hairStyleCount)
        Draw(slotIcons, kMarker, h % 8 == 0 ? x + 276 : x + 28 + 31 * (h % 8), y + 126, true);
    Draw(slotIcons, kMarker, x + 66 + 22 * menu->hairColorChoice, y + 165, true);
    DrawSmallButton(kSmallAcceptRow, x + 79, y + 216, accept);
    DrawSmallButton(kSmallCancelRow, x + 172, y + 216, cancel);
}

void MenuGraphics::RenderHairStyles(int gender, int skin, int colour, int page) {
    // The pictures are read from the file only when one of these four choices changes; otherwise
    // the strip is still good from an earlier frame.
    if (hairCacheValid && gender == hairCacheGender && skin == hairCacheSkin && page == hairCachePage &&
        colour == hairCacheColor)
        return;
    // Made on first use, and again should the surface be gone.
    if (!hairStrip.Surface()->Created) {
        hairStrip.Make(kHairStripWidth, kHairStripHeight);
        hairStrip.rect = {0, 0, kHairStripWidth, kHairStripHeight};
        hairStrip.KeyBlack();
    }
    TDx_DrawSurface* strip = hairStrip.Surface();
    const Rect whole{0, 0, kHairStripWidth, kHairStripHeight};
    // The columns are copied keyed, so without clearing, the former styles would show through the
    // gaps of the new ones.
    strip->Blt(&whole, nullptr, nullptr, kBltWait | kBltColorFill, stripClear);
    const MenuController* menu = Menu();
    const int count = menu != nullptr ? menu->hairStyleCount : 0;
    const int file = OpenGraphicsFile(gender == 0 ? 10 : 9);
    const Rect hairCell{0, 5, 28, gender == 1 ? 32 : 34};
    const ResourceSurface& sheet = MainForm->GfxController->spriteDrawer.standSheet;
    auto copyScratch = [&](int column) {
        strip->BltFast(31 * column + 6, 2 * gender, hairScratch.Surface(), &hairCell, kBltFastSourceKey | kBltFastWait);
    };
    int column = 0;
    // A style takes 40 picture numbers and a page 8 * 40 = 320. Page 1 starts at style 8 with base
    // 422; in colour 2 its two pictures are 429 and 430. A file handle of 0 skips the loop and
    // leaves the strip blank.
    for (int i = 8 * page, base = 102 + 320 * page; file != 0 && i < count && column < kHairColumns; ++i, base += 40) {
        if (!Loaded(hairScratch.Load(file, base + 4 * colour - 1))) continue;
        // The order makes the layers: the part behind the head, then the head, then the front over
        // both. The scratch surface is reused, so each part must be copied before the next is
        // loaded.
        copyScratch(column);
        if (sheet.Surface()->Created) {
            const Rect head = SpriteGlobalGraphics::GetHeadAndNeckRect(gender, skin);
            strip->BltFast(31 * column + 12, 2 * gender + 7, sheet.Surface(), &head, kBltFastSourceKey | kBltFastWait);
        }
        // Without its front the style gives its column to the next one.
        if (!Loaded(hairScratch.Load(file, base + 4 * colour))) continue;
        copyScratch(column);
        ++column;
    }
    // Noted even if no picture could be loaded, so the same choices are not tried again on every
    // frame.
    hairCacheGender = gender;
    hairCacheSkin = skin;
    hairCachePage = page;
    hairCacheColor = colour;
    hairCacheValid = 1;
}

// ---------------------------------------------------------------------------
// Text window and message box

void MenuGraphics::DrawListBoxText() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    const int x = menu->textWindowX, y = menu->textWindowY;
    TextGroup([&](Fonts& fonts) {
        Style(fonts, 1, 8, static_cast<Graphics::TColor>(Theme().DIALOGSOFT));
        const int first = std::max(menu->scrollOffset, 0);
        const int last = std::min(menu->scrollOffset + MenuController::kTextWindowLines, menu->textLines.Count());
        for (int i = first; i < last; ++i) {
            const AnsiString& line = menu->textLines.Get(i);
            if (!line.IsEmpty())
                fonts.DrawString(static_cast<short>(x + 30), static_cast<short>(y + 70 + 16 * (i - first)), line);
        }
    });
}

void MenuGraphics::DrawListBoxControls() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    const int x = menu->textWindowX, y = menu->textWindowY;
    Draw(scrollIcons, menu->scrollArrowHover[0] == 1 ? Rect{0, 165, 16, 180} : Rect{0, 150, 16, 165}, x + 320, y + 66,
         false);
    Draw(scrollIcons, menu->scrollArrowHover[1] == 1 ? Rect{0, 135, 16, 150} : Rect{0, 120, 16, 135}, x + 320, y + 170,
         false);
    // Position 0 puts the thumb just under the upper arrow. It is 15 pixels high, so at position
    // 73 it touches the lower arrow at y + 170.
    Draw(scrollIcons, {0, 105, 16, 120}, x + 320, y + 82 + menu->thumbPosition, false);
    DrawSmallButton(kSmallAcceptRow, x + 137, y + 196, menu->textWindowButtonHover == 1);
}

void MenuGraphics::DrawMessageBoxText() {
    MenuController* menu = Menu();
    if (menu == nullptr) return;
    const int x = menu->messageBoxX, y = menu->messageBoxY;
    // The icon takes room on the left: the text then starts 80 pixels further right and has 80
    // pixels less to wrap in.
    const int wrap = menu->messageBoxIcon ? 170 : 250;
    const int column = menu->messageBoxIcon ? x + 100 : x + 20;
    TextGroup([&](Fonts& fonts) {
        Style(fonts, 1, 10, static_cast<Graphics::TColor>(Theme().POPUPCAPTION));
        const Measure measure = [&fonts](const AnsiString& s) { return fonts.TextWidth(s); };
        // The two parts are written back to the controller, so later frames start from the split
        // text and the whole message is no longer kept there.
        if (measure(menu->messageBoxText) > wrap) {
            auto [first, second] = SplitTwoLines(menu->messageBoxText, wrap, measure);
            menu->messageBoxText = first;
            menu->messageBoxLine2 = second;
        }
        fonts.DrawString(static_cast<short>(x + 60), static_cast<short>(y + 26), menu->messageBoxTitle);
        // Changed only after the title, which is drawn in the caption colour. The size stays the
        // one the text was measured in.
        fonts.colour = static_cast<Graphics::TColor>(Theme().POPUP);
        fonts.DrawString(static_cast<short>(column), static_cast<short>(y + 61), menu->messageBoxText);
        fonts.DrawString(static_cast<short>(column), static_cast<short>(y + 77), menu->messageBoxLine2);
    });
}

void MenuGraphics::DrawMessageBoxControls() {
    const MenuController* menu = Menu();
    if (menu == nullptr) return;
    const int x = menu->messageBoxX, y = menu->messageBoxY;
    const int kind = menu->messageBoxKind;
    if (kind == MenuController::kProgressBox) {
        Draw(progressBar, {0, 0, 260, 12}, x + 14, y + 91, false);
        const int progress = MainForm->AnimationController->GetAccountProgress();
        if (progress > 0) {
            // One pixel of fill per unit of progress, two pixels inside the bar: progress 40 fills
            // from x + 16 to x + 56. At 0 or below no fill is drawn.
            const Rect fill{x + 16, y + 93, x + 16 + progress, y + 101};
            MainForm->OffscreenSurface->Blt(&fill, nullptr, nullptr, kBltWait | kBltColorFill, progressFill);
        }
    }
    // The right-hand button cancels in a progress or question box and accepts in any other. A
    // question box adds its accept button on the left, with hover flag 1.
    const bool twoButtons = kind == MenuController::kProgressBox || kind == MenuController::kQuestionBox;
    DrawSmallButton(twoButtons ? kSmallCancelRow : kSmallAcceptRow, x + 181, y + 113,
                    menu->messageBoxButtonHover[0] == 1);
    if (kind == MenuController::kQuestionBox)
        DrawSmallButton(kSmallAcceptRow, x + 88, y + 113, menu->messageBoxButtonHover[1] == 1);
    if (menu->messageBoxIcon) Draw(keySheet, kMessageBoxIcon, x + 16, y + 56, false);
}

// ---------------------------------------------------------------------------
// Footer and loading box

void MenuGraphics::DrawFooter(int linkRect[4]) {
    TextGroup([&](Fonts& fonts) {
        Style(fonts, 0, 7, static_cast<Graphics::TColor>(Theme().MENUVERSION));
        const AnsiString version = TMainForm::VersionString(0, 3, 35);
        const int versionWidth = fonts.TextWidth(version);
        fonts.DrawString(28, 456, version);
        const AnsiString link = MainForm->StringContainer != nullptr
                                    ? MainForm->StringContainer->Message("menu.joinDiscord", "Join Our Discord")
                                    : AnsiString("Join Our Discord");
        const int linkWidth = fonts.TextWidth(link);
        const int linkHeight = fonts.TextHeight(link);
        fonts.underline = 1;
        fonts.DrawString(static_cast<short>(versionWidth + 38), 456, link);
        // Gives the caller the area of the link for its pointer test. With a version 100 wide and
        // a link 80 wide, it runs from 138 to 218 and the theme name starts at 228. If the text
        // group does not run, linkRect keeps its former values.
        linkRect[0] = versionWidth + 38;
        linkRect[1] = 456;
        linkRect[2] = versionWidth + linkWidth + 38;
        linkRect[3] = 456 + linkHeight;
        if (Theme().loaded)
            fonts.DrawString(static_cast<short>(versionWidth + linkWidth + 48), 456, "-t: " + Theme().name);
        const MenuController* menu = Menu();
        if (menu != nullptr && !menu->warningLine.IsEmpty())
            fonts.DrawString(morvane::values::kMenuWarningX, morvane::values::kMenuWarningY, menu->warningLine);
    });
}

void MenuGraphics::DrawLoadingBox() {
    MenuController* menu = Menu();
    if (menu == nullptr || !menu->loadingBoxOpen) return;
    // Each picture lasts two counts of loadingFrame: counts 4 and 5 both show picture 2, copied
    // from x 440.
    const int frame = menu->loadingFrame / 2;
    Draw(loadingAnimation,
         {frame * kLoadingFrameWidth, 0, frame * kLoadingFrameWidth + kLoadingFrameWidth, kLoadingFrameHeight}, 397,
         333, false);
    TextGroup([&](Fonts& fonts) {
        Style(fonts, 1, 10, static_cast<Graphics::TColor>(Theme().DIALOGCAPTION));
        int caption = 368;
        if (menu->IsEnteringGame()) {
            const bool needed[] = {menu->IsMapNeeded(),       menu->IsItemFileNeeded(),  menu->IsNpcFileNeeded(),
                                   menu->IsSkillFileNeeded(), menu->IsClassFileNeeded(), menu->IsReservedFileNeeded()};
            caption = 367;
            // Counting down lets the lowest needed index win: if the item file (1) and the skill
            // file (3) are needed, 364 is replaced by 362. With nothing needed the caption is 367,
            // and 368 when no game is being entered.
            for (int i = 5; i >= 0; --i)
                if (needed[i]) caption = 361 + i;
        }
        if (MainForm->StringContainer != nullptr)
            fonts.DrawString(410, 341, MainForm->StringContainer->GetText(caption));
        // Set before wrapping, because WrapLines measures with the current font.
        Style(fonts, 1, 8, static_cast<Graphics::TColor>(Theme().DIALOGSOFT));
        const Measure measure = [&fonts](const AnsiString& s) { return fonts.TextWidth(s); };
        int y = 394;
        for (const AnsiString& line : WrapLines(menu->loadingText, kLoadingWrapWidth, measure)) {
            fonts.DrawString(416, static_cast<short>(y), line);
            y += 16;
        }
    });
}

void MenuGraphics::DrawCreditLines(const Classes::TStringList& kinds, const Classes::TStringList& ys,
                                   const Classes::TStringList& texts, Graphics::TColor nameColour) {
    // The three lists run in parallel, one entry per line; the shortest sets the count, so uneven
    // lists are not read past their ends.
    const int count = std::min({kinds.Count(), ys.Count(), texts.Count()});
    if (count == 0) return;
    TextGroup([&](Fonts& fonts) {
        Style(fonts, 0, 10, 0xFFFFFF);
        for (int i = 0; i < count; ++i) {
            const AnsiString& kind = kinds.Get(i);
            // Any other kind keeps the colour of the line before.
            if (kind == "t") fonts.colour = 0xFFFFFF;
            if (kind == "h") fonts.colour = 0x28E6FA;
            if (kind == "n") fonts.colour = nameColour;
            if (kind == "s") fonts.colour = 0x808080;
            const bool indented = kind == "n" || kind == "s";
            // Positions arrive as text; one that is not a number counts as 0.
            fonts.DrawString(indented ? 350 : 340, static_cast<short>(Sysutils::StrToIntDef(ys.Get(i), 0)),
                             texts.Get(i));
        }
    });
}

// ---------------------------------------------------------------------------
// Wrapping

std::vector<AnsiString> MenuGraphics::WrapLines(const AnsiString& text, int width, const Measure& measure) {
    std::vector<AnsiString> lines;
    AnsiString rest = text;
    // Each pass takes at least one character off the rest, so the loop ends even for a width
    // nothing fits in.
    while (!rest.IsEmpty() && measure(rest) > width) {
        int space = 0;
        // Finds the last space whose prefix, space included, still fits. With 10-pixel characters
        // and width 80, "ONE TWO THREE" has spaces at 4 and 8, and 80 is not over the width, so
        // the first line is "ONE TWO".
        for (int n = 1; n <= rest.Length(); ++n) {
            if (rest[n] != ' ') continue;
            if (measure(rest.SubString(1, n)) > width) break;
            space = n;
        }
        if (space > 0) {
            lines.push_back(rest.SubString(1, space - 1));
            // The space at the break is dropped; it belongs to neither line.
            rest = rest.SubString(space + 1, rest.Length() - space);
        } else {
            const int cut = LastFittingLength(rest, width, measure);
            lines.push_back(rest.SubString(1, cut));
            rest = rest.SubString(cut + 1, rest.Length() - cut);
        }
    }
    // The remainder is added even when empty, so an empty text still gives one line.
    lines.push_back(rest);
    return lines;
}

std::pair<AnsiString, AnsiString> MenuGraphics::SplitTwoLines(const AnsiString& text, int width,
                                                              const Measure& measure) {
    // The first part keeps its trailing space, unlike the lines of WrapLines.
    const int first = MessageLineLength(text, width, measure);
    const AnsiString rest = text.SubString(first + 1, text.Length() - first);
    if (measure(rest) < width) return {text.SubString(1, first), rest};
    // What does not fit on the second line is dropped. With 10-pixel characters and width 80, "ONE
    // TWO THREE FOUR" gives "ONE TWO " and "THREE ", and "FOUR" is lost.
    return {text.SubString(1, first), rest.SubString(1, MessageLineLength(rest, width, measure))};
}
