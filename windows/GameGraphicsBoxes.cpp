// The modal boxes' texts and buttons: the part of GameGraphics the frame
// composition calls once it has copied each box's background.
#include <algorithm>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "interface/Edits.h"
#include "interface/InterfaceGraphics.h"
#include "interface/StatusController.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/GameGraphics.h"
#include "windows/SocialController.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

constexpr int kTextSize = 10;
constexpr int kEditTextSize = 8;
constexpr int kSansSerif = 1;
// Rows of the button sheet as GetButtonRect counts them.
constexpr int kOkRow = 4;
constexpr int kCancelRow = 1;
// Widths in pixels at which a text is wrapped in two; the input box is given the smaller one.
constexpr int kMessageWrapLimit = 250;
constexpr int kInputWrapLimit = 210;
constexpr int kLargeLineWidth = 254;  // a rest this wide or less is the last line

GameController* Game() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->game
                                                                           : nullptr;
}

Fonts* TextFonts() { return MainForm != nullptr ? MainForm->Fonts : nullptr; }

// Without a form or themes the colour is 0 and the text is still drawn.
std::uint32_t Theme(std::uint32_t FileThemes::*entry) {
    return MainForm != nullptr && MainForm->FileThemes != nullptr ? MainForm->FileThemes->*entry : 0;
}

AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

// Holds the fonts by reference, so the result must not outlive them. It measures with the face and
// size set at the time of the call, so BoxFonts has to run before the wrapping does.
GameGraphics::TextWidth Measure(Fonts& fonts) {
    return [&fonts](const AnsiString& s) { return fonts.TextWidth(s); };
}

// Leaves its colour set in the shared fonts. Texts drawn through here are unaffected, as each call
// sets its own.
void Draw(Fonts& fonts, int x, int y, std::uint32_t FileThemes::*colour, const AnsiString& text) {
    fonts.colour = static_cast<Graphics::TColor>(Theme(colour));
    fonts.DrawString(static_cast<short>(x), static_cast<short>(y), text);
}

// Sets the boxes' face; false when no text can be drawn.
Fonts* BoxFonts(int size) {
    // The pointer is to the form's one shared Fonts object, so size and face stay changed after
    // the caller returns.
    Fonts* fonts = TextFonts();
    if (fonts == nullptr) return nullptr;
    fonts->size = static_cast<int16_t>(size);
    fonts->face = kSansSerif;
    return fonts;
}

AnsiString EditText(int id) {
    return MainForm != nullptr && MainForm->Edits != nullptr ? MainForm->Edits->GetText(id) : AnsiString();
}

// A box's edit text drawn by hand while a box over it keeps the field hidden.
void DrawHiddenEdit(int id, int x, int y) {
    Fonts* fonts = BoxFonts(kEditTextSize);
    if (fonts == nullptr) return;
    Draw(*fonts, x, y, &FileThemes::POPUPEDITS, EditText(id));
    // Puts back the size of the box texts, which is larger than that of the edits, so that what is
    // drawn next isn't small.
    fonts->size = kTextSize;
}

// Where the line that starts at `from` ends, space included, growing it
// until it is `limit` wide or the text ends.
int TwoLineCut(const AnsiString& text, int from, int limit, const GameGraphics::TextWidth& width) {
    // AnsiString counts from 1, so `from` is the position of the line's first character and from +
    // length that of the next one to take.
    const int n = text.Length();
    int length = 0, measured = 0;
    // The line that reaches the end is measured too: one its last character
    // pushes past the limit would else stay whole and be cut again each frame.
    while (from + length <= n && measured < limit) measured = width(text.SubString(from, ++length));
    // The text ran out before the limit was reached, so the whole rest is the line.
    if (measured < limit) return length;
    for (int k = length; k >= 1; --k) {
        if (text[from + k - 1] != ' ') continue;
        // A space that takes the line past the limit goes to the next line,
        // which drops it: kept, it would leave line 1 too wide, and the next
        // frame's wrap of it would lose line 2.
        return k == length && k > 1 && measured > limit ? k - 1 : k;
    }
    // A word wider than the line: it is broken before the character that
    // made it too wide.
    return std::max(1, length - 1);
}

}  // namespace

void GameGraphics::WrapTwoLines(AnsiString& line1, AnsiString& line2, int limit, const TextWidth& width) {
    // A copy is needed because the loop overwrites line1 before it has cut the second line.
    const AnsiString text = line1;
    AnsiString* lines[2] = {&line1, &line2};
    int from = 1;
    for (AnsiString* line : lines) {
        if (from > text.Length()) {
            *line = "";
            continue;
        }
        const int cut = TwoLineCut(text, from, limit, width);
        AnsiString part = text.SubString(from, cut);
        // Drops one leading space, such as the one TwoLineCut hands on to the next line. `from`
        // still moves by the uncut length, so no character is taken twice.
        if (part.Length() > 0 && part[1] == ' ') part = part.SubString(2, part.Length() - 1);
        *line = part;
        from += cut;
    }
}

// Takes the text by value and eats it from the front, one line a turn. Whatever is left once
// `count` lines are full is dropped.
void GameGraphics::WrapLines(AnsiString text, AnsiString* lines, int count, const TextWidth& width) {
    // Slots a shorter text leaves free would otherwise still show the old one.
    for (int i = 0; i < count; ++i) lines[i] = "";
    for (int i = 0; i < count && text.Length() > 0; ++i) {
        if (width(text) <= kLargeLineWidth) {
            lines[i] = text;
            return;
        }
        // The length of the longest start of the text that ends at a space and is at most 253
        // wide, the space included. With characters 10 wide, a space at position 25 measures 250
        // and is taken, while one at 26 measures 260 and ends the search. Stopping there relies on
        // a longer start not being narrower.
        int take = 0;
        for (int k = 1; k <= text.Length(); ++k) {
            if (text[k] != ' ' && k != text.Length()) continue;
            if (width(text.SubString(1, k)) > kLargeLineWidth - 1) break;
            take = k;
        }
        // No space early enough: the first word is broken at the width.
        if (take == 0) {
            // Starts at one character so that the text shrinks even when a single character is too
            // wide.
            take = 1;
            while (take < text.Length() && width(text.SubString(1, take + 1)) <= kLargeLineWidth - 1) ++take;
        }
        lines[i] = text.SubString(1, take);
        // The space stays at the end of the line just cut, so the next one starts with its word.
        text = text.SubString(take + 1, text.Length() - take);
    }
}

// Wraps the controller's text in place the first time it is too wide. When it fits,
// messageThirdLine is left untouched, since it may hold the second half from an earlier frame's
// wrap.
void GameGraphics::DrawMessageBoxText() {
    GameController* g = Game();
    Fonts* fonts = BoxFonts(kTextSize);
    if (g == nullptr || fonts == nullptr) return;
    if (fonts->TextWidth(g->messageText) > kMessageWrapLimit)
        WrapTwoLines(g->messageText, g->messageThirdLine, kMessageWrapLimit, Measure(*fonts));
    const int x = g->messageBoxLeft, y = g->messageBoxTop;
    Draw(*fonts, x + 20, y + 12, &FileThemes::POPUPCAPTION, g->messageTitle);
    Draw(*fonts, x + 20, y + 40, &FileThemes::POPUP, g->messageText);
    Draw(*fonts, x + 20, y + 56, &FileThemes::POPUP, g->messageThirdLine);
}

namespace {

// Copies straight to a screen point without clipping to the view. The source key leaves the
// sheet's key colour out, so the box shows around the button's edges.
void DrawButton(int x, int y, int row, unsigned char hover) {
    TDx_DrawSurface* target = MainForm != nullptr ? MainForm->OffscreenSurface : nullptr;
    GfxController* gfx = MainForm != nullptr ? MainForm->GfxController : nullptr;
    if (target == nullptr || gfx == nullptr || gfx->gameGraphics == nullptr) return;
    const GameGraphics::Rect from = GameGraphics::GetButtonRect(row, hover != 0 ? 1 : 0);
    target->BltFast(x, y, gfx->gameGraphics->buttonSheet, &from, kBltFastSourceKey | kBltFastWait);
}

// The one or two buttons of the message and the large box: the right one
// cancel-faced for types 2 and 3, the left one only for type 3.
void DrawPairOfButtons(int x, int y, int type, unsigned char leftHover, unsigned char rightHover) {
    // The two buttons are 93 pixels apart, as are the pairs of the input, amount and list boxes.
    // Type 3 gives OK on the left and cancel on the right, type 2 cancel alone, and other types OK
    // alone.
    DrawButton(x + 183, y, type == 2 || type == 3 ? kCancelRow : kOkRow, rightHover);
    if (type == 3) DrawButton(x + 90, y, kOkRow, leftHover);
}

}  // namespace

void GameGraphics::DrawMessageBoxButtons() {
    const GameController* g = Game();
    // A negative type means a message box without buttons.
    if (g == nullptr || g->messageType < 0) return;
    DrawPairOfButtons(g->messageBoxLeft, g->messageBoxTop + 83, g->messageType, g->messageLeftHover,
                      g->messageRightHover);
}

void GameGraphics::DrawTextBoxText() {
    GameController* g = Game();
    Fonts* fonts = BoxFonts(kTextSize);
    if (g == nullptr || fonts == nullptr) return;
    // largeText is a mailbox: a new text is wrapped once into largeLines and then emptied, so
    // later frames draw the stored lines without measuring again. An empty largeText leaves the
    // lines as they are.
    if (g->largeText.Length() > 0) {
        WrapLines(g->largeText, g->largeLines, GameController::kLargeLines, Measure(*fonts));
        g->largeText = "";
    }
    const int x = g->largeBoxLeft, y = g->largeBoxTop;
    Draw(*fonts, x + 20, y + 12, &FileThemes::POPUPCAPTION, g->largeTitle);
    for (int k = 0; k < GameController::kLargeLines; ++k)
        Draw(*fonts, x + 20, y + 40 + 16 * k, &FileThemes::POPUP, g->largeLines[k]);
}

void GameGraphics::DrawTextBoxButtons() {
    const GameController* g = Game();
    if (g == nullptr) return;
    DrawPairOfButtons(g->largeBoxLeft, g->largeBoxTop + 147, g->largeType, g->largeLeftHover, g->largeRightHover);
}

void GameGraphics::DrawInputBoxText() {
    GameController* g = Game();
    Fonts* fonts = BoxFonts(kTextSize);
    if (g == nullptr || fonts == nullptr) return;
    // As in the message box, the prompt is wrapped in place, and inputSecondLine keeps the rest
    // for later frames.
    if (fonts->TextWidth(g->inputPrompt) > kInputWrapLimit)
        WrapTwoLines(g->inputPrompt, g->inputSecondLine, kInputWrapLimit, Measure(*fonts));
    const int x = g->inputBoxLeft, y = g->inputBoxTop;
    Draw(*fonts, x + 20, y + 19, &FileThemes::POPUP, g->inputPrompt);
    Draw(*fonts, x + 20, y + 35, &FileThemes::POPUP, g->inputSecondLine);
    // An open message box is the case in which the edit field is hidden, so its text is painted in
    // its place.
    if (g->messageBoxOpen != 0) DrawHiddenEdit(GameController::kInputEdit, x + 46, y + 77);
}

void GameGraphics::DrawInputBoxButtons() {
    const GameController* g = Game();
    if (g == nullptr) return;
    DrawButton(g->inputBoxLeft + 41, g->inputBoxTop + 103, kOkRow, g->inputLeftHover);
    DrawButton(g->inputBoxLeft + 134, g->inputBoxTop + 103, kCancelRow, g->inputRightHover);
}

namespace {

// The amount box's question by its kind.
int AmountPromptText(int kind) {
    struct Row {
        int kind, text;
    };
    constexpr Row kPrompts[] = {
        {10, 177}, {9, 132}, {8, 131}, {7, 133}, {6, 134}, {11, 134}, {4, 107}, {2, 58}, {3, 59},
    };
    // Kinds 6 and 11 share a question. A kind not in the table gets text 57.
    for (const Row& r : kPrompts)
        if (r.kind == kind) return r.text;
    return 57;
}

}  // namespace

void GameGraphics::DrawItemAmountText() {
    GameController* g = Game();
    Fonts* fonts = BoxFonts(kTextSize);
    if (g == nullptr || fonts == nullptr) return;
    const int x = g->amountBoxLeft, y = g->amountBoxTop;
    // Action 12 trains a stat: amountDetail names the stat and the wording is fixed. For the other
    // actions amountSubject is an item, and the question comes from AmountPromptText.
    if (g->amountAction == 12) {
        Draw(*fonts, x + 24, y + 13, &FileThemes::POPUPCAPTION, "Train " + StatusController::StatName(g->amountDetail));
        Draw(*fonts, x + 20, y + 56, &FileThemes::POPUP, "How many stat points?");
    } else {
        const AnsiString item =
            MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(g->amountSubject) : AnsiString();
        Draw(*fonts, x + 20, y + 40, &FileThemes::POPUP, Text(56) + " " + item);
        Draw(*fonts, x + 20, y + 56, &FileThemes::POPUP, Text(AmountPromptText(g->amountAction)));
    }
    // A controller pointer from Game() has already shown that the form and its animation
    // controller exist, so they are read unchecked here.
    const bool socialOpen =
        MainForm->AnimationController->social != nullptr && MainForm->AnimationController->social->open != 0;
    // Either the message box or the friend window can hide the amount field, so both are asked.
    if (g->messageBoxOpen != 0 || socialOpen) DrawHiddenEdit(GameController::kAmountEdit, x + 163, y + 97);
}

void GameGraphics::DrawItemAmountButtons() {
    const GameController* g = Game();
    if (g == nullptr) return;
    DrawButton(g->amountBoxLeft + 60, g->amountBoxTop + 125, kOkRow, g->amountLeftHover);
    DrawButton(g->amountBoxLeft + 153, g->amountBoxTop + 125, kCancelRow, g->amountRightHover);
}

// Builds the box from pieces by its number of rows: a body for n, a footer below it for fewer than
// 5, and a side strip with scroll icons for more than 5. The pieces are opaque, so the icons must
// follow the strip.
void GameGraphics::DrawListBox() {
    const GameController* g = Game();
    TDx_DrawSurface* target = MainForm != nullptr ? MainForm->OffscreenSurface : nullptr;
    if (g == nullptr || target == nullptr) return;
    const int n = g->inputFormRows, x = g->inputFormLeft, y = g->inputFormTop;
    const Rect body = GetListBoxBodyRect(n);
    target->BltFast(x, y, listBoxBackground, &body, kBltFastWait);
    if (n > 5) target->BltFast(x + 275, y, listBoxBackground, &kListSideStripRect, kBltFastWait);
    if (n < 5) {
        // Picks the footer cell and its place together. Two rows put it at y + 111, three at 134
        // and four at 157, so it moves down 23 pixels for each further row.
        const int footer = n == 2 ? 0 : n == 3 ? 1 : 2;
        const Rect from = GetListBoxFooterRect(footer);
        target->BltFast(x, y + 111 + 23 * footer, listBoxBackground, &from, kBltFastWait);
    }
    GfxController* gfx = MainForm->GfxController;
    // Scroll icons go with the side strip, which is drawn from 6 rows on.
    if (n < 6 || gfx == nullptr || gfx->interfaceGraphics == nullptr) return;
    TDx_DrawSurface* icons = gfx->interfaceGraphics->scrollIcons;
    const Rect up = InterfaceGraphics::GetScrollIconRect(g->formUpHeld != 0 ? 16 : 15);
    const Rect down = InterfaceGraphics::GetScrollIconRect(g->formDownHeld != 0 ? 14 : 13);
    const Rect thumb = InterfaceGraphics::GetScrollIconRect(12);
    target->BltFast(x + 284, y + 71, icons, &up, kBltFastWait);
    target->BltFast(x + 284, y + 163, icons, &down, kBltFastWait);
    // The thumb's zero position is 87, which is 16 below the up arrow at 71.
    target->BltFast(x + 284, y + 87 + g->GetInputFormThumbOffset(), icons, &thumb, kBltFastWait);
}

void GameGraphics::DrawListBoxButtons() {
    const GameController* g = Game();
    if (g == nullptr) return;
    const int n = g->inputFormRows;
    // Moves the buttons up with the footer: -69 for two rows, -46 for three, -23 for four and 0
    // from five on. That puts them at 124, 147 and 170, in each case 13 pixels below the footer's
    // top in DrawListBox.
    const int d = n < 5 ? 23 * n - 115 : 0;
    DrawButton(g->inputFormLeft + 72, g->inputFormTop + 193 + d, kOkRow, g->formLeftHover);
    DrawButton(g->inputFormLeft + 165, g->inputFormTop + 193 + d, kCancelRow, g->formRightHover);
}

void GameGraphics::DrawFormText() {
    const GameController* g = Game();
    Fonts* fonts = BoxFonts(kTextSize);
    if (g == nullptr || fonts == nullptr) return;
    const int x = g->inputFormLeft, y = g->inputFormTop;
    Draw(*fonts, x + 20, y + 12, &FileThemes::POPUPCAPTION, g->formTitle);
    Draw(*fonts, x + 20, y + 40, &FileThemes::POPUP, g->formText);
    // The scroll position: label top + k is drawn on visible row k, so the labels move while the
    // rows stand still.
    const int top = g->GetInputFormTopRow();
    for (int k = 0; k < GameController::kFormVisibleRows && k < g->inputFormRows; ++k) {
        // Keeps the index inside rowLabels when the scroll position is near its end.
        if (top + k >= GameController::kFormRowSlots) break;
        Draw(*fonts, x + 26, y + 69 + 23 * k, &FileThemes::POPUP, g->rowLabels[top + k]);
    }
    // The edit fields show themselves unless a message or large box lies over the form; then their
    // texts are painted here.
    if (g->messageBoxOpen == 0 && g->largeBoxOpen == 0) return;
    // Edit ids run on from kFirstFormEdit, one for each visible row and not for each label. They
    // keep the labels' 23-pixel step, 4 pixels lower.
    for (int k = 0; k < GameController::kFormVisibleRows; ++k)
        DrawHiddenEdit(GameController::kFirstFormEdit + k, x + 131, y + 73 + 23 * k);
}

// Aligns the text to end at x + 379: one 60 pixels wide starts at x + 319. It draws in whatever
// face, size and colour the fonts hold, so the caller sets these first.
void GameGraphics::DrawInfoLine(int x, int y, int dy, AnsiString text) {
    Fonts* fonts = TextFonts();
    if (fonts == nullptr) return;
    fonts->DrawString(static_cast<short>(x + 379 - fonts->TextWidth(text)), static_cast<short>(y + dy), text);
}
