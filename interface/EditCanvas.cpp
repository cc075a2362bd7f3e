/*
 * Draws the text-entry boxes in layers: frames and strength meters first, then the texts, then the
 * caret. DrawEditBoxes runs these steps in order; DrawBoxes and DrawTexts each walk the list with
 * the cursor kept inside Edits, so nothing called from one walk may start another. Each step works
 * on a copy of a box, and what the text pass learns about wrapping goes back through setters that
 * take the box's id. That pass also leaves the caret's place in caretShown, caretX and caretY,
 * which DrawCaret reads later. LoadResource has to fill the sprite before frames, meters or caret
 * can show.
 */
#include "interface/EditCanvas.h"

#include <algorithm>

#include "app/TMainForm.h"
#include "interface/Edits.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDDSCaps.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/system/Exception.h"
#include "windows/GameGraphics.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/GfxTransfers.h"
#include "world/GfxVault.h"

namespace {

constexpr char kLineBreak = 13;
constexpr int kStrengthPanelAlpha = 25;
constexpr int kTextMargin = 18;  // the width a text may use is the box's less this
constexpr int kBoardScreen = 109;

// Widths come back as 16-bit values, as the text service measures them.
int Width(Fonts& fonts, const System::AnsiString& text) { return static_cast<int16_t>(fonts.TextWidth(text)); }

}  // namespace

EditCanvas::EditCanvas()
    : sprite(new TDx_DrawSurface(nullptr)),
      surfaceDesc(new TDDSurfaceDesc(nullptr)),
      surfaceCaps(new TDDSCaps(nullptr)),
      colorKey(new TDDColorKey(nullptr)) {
    surfaceDesc->caps = surfaceCaps;
    GfxTransfers::CreateSurface(sprite, surfaceDesc, kSpriteWidth, kSpriteHeight);
}

EditCanvas::~EditCanvas() {
    delete sprite;
    delete colorKey;
    delete surfaceCaps;
    delete surfaceDesc;
}

// Low and high bounds are both 0, so the key covers the single colour black: blits with
// kBltFastSourceKey leave the target untouched wherever the sprite is black.
void EditCanvas::SetBlackKey() {
    colorKey->low = 0;
    colorKey->high = 0;
    if (sprite->Created) sprite->SetColorKey(kColorKeySourceBlt, colorKey);
}

void EditCanvas::LoadResource() {
    if (MainForm == nullptr || MainForm->GfxVault == nullptr || MainForm->GfxTransfers == nullptr) return;
    const HMODULE module = MainForm->GfxVault->OpenLibrary(kSpriteFile);
    // Without its file the sprite stays blank but keyed, so it draws nothing.
    if (module == nullptr) {
        SetBlackKey();
        return;
    }
    GfxTransfers& transfers = *MainForm->GfxTransfers;
    if (!transfers.LoadResourceBitmap(module, kSpriteBitmap)) return;
    // The bitmap just loaded waits in the transfer object; it reaches the sprite only between a
    // successful BeginDraw and its EndDraw.
    if (transfers.BeginDraw(sprite)) {
        transfers.Draw(sprite);
        transfers.EndDraw(sprite);
    }
    SetBlackKey();
}

EditCanvas::Rect EditCanvas::GetBoxRect(int width) {
    // The frame without its right edge, which DrawBox adds from endCapRect. A width of 200 gives
    // source columns 0 to 197, and the three-pixel cap then lands at offset 197. The cap at
    // kFrameMaxWidth keeps the source at 295 columns, short of the end cap's own pixels at 297.
    // Widths of 3 or less give an empty or negative rectangle, which the caller must skip.
    return {0, 0, std::min<int>(static_cast<int16_t>(width), kFrameMaxWidth) - 3, kSpriteHeight};
}

// The sprite holds one-pixel-high bars from column 370 on, one per pair of strengths. Strength 7
// gives row 6 and the rectangle 370, 6, 398, 7, so 28 pixels of that bar; strength 6 uses the same
// row with 24. Strength 10 ends at column 410, the sprite's full width, hence the clamp. Strength
// 0 gives an empty rectangle.
EditCanvas::Rect EditCanvas::GetFillRect(int strength) {
    const int s = std::clamp(strength, 0, 10);
    const int row = s & ~1;
    return {370, row, 370 + 4 * s, row | 1};
}

const char* EditCanvas::GetStrengthWord(int strength) {
    if (strength <= 4) return "weak";
    if (strength <= 6) return "okay";
    if (strength <= 9) return "good";
    return "strong";
}

bool EditCanvas::IsDrawn(const Edit& box, int screen) {
    return box.visible && (screen == kEveryScreen || box.screen == screen);
}

void EditCanvas::DrawEditBoxes(int screen) {
    DrawBoxes(screen);
    if (MainForm != nullptr && MainForm->Fonts != nullptr && MainForm->Fonts->BeginOffscreenIf(1)) {
        // The message board's own text goes under its post boxes' texts; a
        // fault in either ends the texts of this pass.
        try {
            if (screen == kBoardScreen && MainForm->GfxController != nullptr &&
                MainForm->GfxController->gameGraphics != nullptr)
                MainForm->GfxController->gameGraphics->DrawMsgBoardText();
            DrawTexts(screen);
        } catch (const Sysutils::Exception&) {
        }
        // Runs after a caught fault too, so a successful BeginOffscreenIf is matched by End before
        // the caret is blitted.
        MainForm->Fonts->End();
    }
    if (caretShown) DrawCaret();
}

void EditCanvas::DrawBoxes(int screen) {
    if (MainForm == nullptr || MainForm->Edits == nullptr || MainForm->OffscreenSurface == nullptr) return;
    Edits& edits = *MainForm->Edits;
    for (edits.MoveFirst(); !edits.IsAtEnd(); edits.MoveNext()) {
        const Edit box = edits.GetCurrentEdit();
        if (IsDrawn(box, screen)) DrawBox(*MainForm->OffscreenSurface, box);
    }
}

void EditCanvas::DrawBox(TDx_DrawSurface& target, const Edit& box) {
    const int x = box.left, y = box.top, w = box.width, h = box.height;
    if (box.borderVisible) {
        const Rect frame = GetBoxRect(w);
        if (frame.Width() > 0) target.BltFast(x, y, sprite, &frame, kBltFastSourceKey | kBltFastWait);
        target.BltFast(x + w - 3, y, sprite, &endCapRect, kBltFastSourceKey | kBltFastWait);
    }
    if (box.showStrength) {
        if (MainForm->ExtBlts != nullptr) {
            MainForm->ExtBlts->AlphaBlt(x + w - 51, y + 1, &target, sprite, strengthPanelRect, kStrengthPanelAlpha);
        }
        // The track is drawn first and the fill over it from the same left edge. The track is 40
        // pixels wide, which is what a strength of 10 fills at 4 pixels a point.
        const Rect fill = GetFillRect(Edits::GetPasswordStrength(box.text));
        target.BltFast(x + w - 46, y + h - 3, sprite, &strengthTrackRect, kBltFastSourceKey | kBltFastWait);
        if (fill.Width() > 0) target.BltFast(x + w - 46, y + h - 3, sprite, &fill, kBltFastSourceKey | kBltFastWait);
    }
}

void EditCanvas::DrawTexts(int screen) {
    // Cleared before the walk, so a pass without a focused, editable box leaves no caret behind
    // from the pass before.
    caretShown = 0;
    if (MainForm == nullptr || MainForm->Edits == nullptr || MainForm->Fonts == nullptr) return;
    Fonts& fonts = *MainForm->Fonts;
    // Face and size must be set before any box is handled, because cutting, wrapping and the caret
    // all depend on measured widths.
    fonts.face = 1;
    fonts.size = 8;
    Edits& edits = *MainForm->Edits;
    for (edits.MoveFirst(); !edits.IsAtEnd(); edits.MoveNext()) {
        const Edit box = edits.GetCurrentEdit();
        if (IsDrawn(box, screen)) DrawText(fonts, box);
    }
}

int EditCanvas::DrawSingleLine(Fonts& fonts, const Edit& box, const AnsiString& shown) {
    const int limit = box.width - kTextMargin;
    AnsiString drawn = shown;
    const int width = Width(fonts, shown);
    // With a limit of 100 and 17 characters of 8 pixels, the width is 136 and the excess 36. The
    // sum reaches 40 at i = 5, so the text is drawn from its fifth character on. Positions count
    // from 1, as AnsiString does.
    if (width >= limit) {
        // Drop characters from the front until the newest end fits.
        const int excess = width - limit;
        int sum = 0;
        for (int i = 1; i <= shown.Length(); ++i) {
            sum += Width(fonts, AnsiString(shown[i]));
            if (sum >= excess) {
                drawn = shown.SubString(i, shown.Length() - i + 1);
                break;
            }
        }
    }
    fonts.DrawString(static_cast<short>(box.left + 5), static_cast<short>(box.top + 3), drawn);
    if (box.showStrength) {
        const int x = box.left, y = box.top, w = box.width;
        // TypeText sets lengthCounter to 2 and each timer tick lowers it for the focused box, so
        // the counter shows for a moment after typing and then goes.
        if (box.lengthCounter > 0) {
            const AnsiString counter = AnsiString(box.text.Length()) + "/" + AnsiString(box.maxLength);
            fonts.DrawString(static_cast<short>(x + w - Width(fonts, counter) - 55), static_cast<short>(y + 3),
                             counter);
        }
        const AnsiString word = GetStrengthWord(Edits::GetPasswordStrength(box.text));
        // Centres the word on x + w - 27, the middle of the 49-pixel panel that DrawBox puts at x
        // + w - 51.
        fonts.DrawString(static_cast<short>(x + w - Width(fonts, word) / 2 - 27), static_cast<short>(y + 2), word);
    }
    return Width(fonts, drawn);
}

// Splits the text into lines by taking characters off the front until none are left; each turn
// takes at least one, so the loop ends. A line break is taken but not kept in the line. A break at
// the very end yields no extra empty line, which is why DrawText checks for it separately.
void EditCanvas::WrapLines(Fonts& fonts, AnsiString rest, int limit) {
    lines.clear();
    while (!rest.IsEmpty()) {
        const std::string_view r = rest.view();
        std::size_t take = 0;    // characters removed from the front
        std::size_t length = 0;  // of which the line keeps these
        if (Width(fonts, rest) < limit) {
            const std::size_t br = r.find(kLineBreak);
            length = br == std::string_view::npos ? r.size() : br;
            take = br == std::string_view::npos ? r.size() : br + 1;
        } else {
            // Finds the first prefix that reaches the limit or ends in a line break, then goes
            // back to the nearest space or break. If "hello world" reaches the limit at "hello
            // wo", j is 8, the space is found at 6, and the line is "hello " with "world" left
            // over. A word with no space before it is cut at j.
            std::size_t j = 1;
            for (; j <= r.size(); ++j) {
                if (r[j - 1] == kLineBreak || Width(fonts, AnsiString(r.substr(0, j))) >= limit) break;
            }
            j = std::min(j, r.size());
            length = take = j;
            if (r[j - 1] != ' ') {
                for (std::size_t v = j; v >= 1; --v) {
                    if (r[v - 1] == ' ') {
                        length = take = v;
                        break;
                    }
                    if (r[v - 1] == kLineBreak && Width(fonts, AnsiString(r.substr(0, v - 1))) < limit) {
                        length = v - 1;
                        take = v;
                        break;
                    }
                }
            }
        }
        lines.emplace_back(r.substr(0, length));
        rest = AnsiString(r.substr(take));
    }
}

void EditCanvas::DrawText(Fonts& fonts, const Edit& box) {
    Edits& edits = *MainForm->Edits;
    fonts.colour = static_cast<Graphics::TColor>(box.textColour);
    const AnsiString shown = box.password ? AnsiString::StringOfChar('*', box.text.Length()) : box.text;
    const int x = box.left, y = box.top;
    int caretWidth = 0;
    int caretLines = 0;
    if (!box.multiLine) {
        caretWidth = DrawSingleLine(fonts, box, shown);
    } else {
        const bool endsWithBreak = !shown.IsEmpty() && shown[shown.Length()] == kLineBreak;
        const int lineHeight = fonts.TextHeight("T");
        // The number of rows below the first, so one less than the rows that fit. With a height of
        // 100 and a line height of 13 this is 87 / 16 = 5, and six rows are drawn.
        const int visible = (box.height - lineHeight) / (lineHeight + 3);
        WrapLines(fonts, shown, box.width - kTextMargin);
        const int count = static_cast<int>(lines.size());
        const int g = count - 1 + (endsWithBreak ? 1 : 0);
        const int hidden = g > visible ? g - visible : 0;
        const int offset = std::min(box.scrollOffset, hidden);
        const int first = std::max(hidden - box.scrollOffset, 0);
        for (int i = first, k = 0; i <= count - offset - 1; ++i, ++k) {
            fonts.DrawString(static_cast<short>(x + 5), static_cast<short>(y + 3 + k * (lineHeight + 3)),
                             lines[static_cast<std::size_t>(i)]);
        }
        edits.SetFirstVisibleLine(box.id, first);
        // The line count must be stored before the visible count, because SetVisibleLineCount
        // applies a pending scroll and clamps it with the line count. This pass still draws with
        // its copy's old offset.
        edits.SetLineCount(box.id, count);
        edits.SetVisibleLineCount(box.id, visible);
        // After a trailing line break the caret starts the new, empty line.
        if (!endsWithBreak && count > 0) caretWidth = Width(fonts, lines.back());
        if (box.scrollOffset == 0) caretLines = (g - first) * (lineHeight + 3);
    }
    // caretPhase flips on each timer tick, which makes the caret blink. The place is only noted
    // here; the blit waits until the text session has ended.
    if (box.focused && box.editable && edits.caretPhase == 1 && edits.inputEnabled == 1) {
        caretShown = 1;
        caretX = x + 7 + caretWidth;
        caretY = y + 5 + caretLines;
    }
}

void EditCanvas::DrawCaret() {
    if (MainForm == nullptr || MainForm->OffscreenSurface == nullptr) return;
    MainForm->OffscreenSurface->BltFast(caretX, caretY, sprite, &caretRect, kBltFastSourceKey | kBltFastWait);
}
