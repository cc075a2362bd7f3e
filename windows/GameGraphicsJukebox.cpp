// The jukebox and the instrument windows, drawn into the off-screen surface
// at the corners their controllers keep.

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/GameGraphics.h"
#include "windows/JukeboxController.h"
#include "windows/JukeboxGraphics.h"
#include "windows/MusicianController.h"
#include "windows/MusicianGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;

// Both close cells are 90 by 28, so swapping them on hover does not move the button. The hovered
// one starts at column 91.
constexpr Rect kCloseButton{0, 29, 90, 57};
constexpr Rect kCloseButtonHovered{91, 29, 181, 57};
// One pixel lower than kRowHeight, which leaves a line of background between neighbouring rows.
constexpr Rect kRowHighlight{0, 0, 232, 36};
constexpr Rect kSongIcon{31, 291, 63, 322};
constexpr Rect kRequestIcon{248, 291, 280, 322};
constexpr int kHighlightAlpha = 12;
constexpr int kRowHeight = 37;
// Item number under which GoldName looks up the currency's name.
constexpr int kGoldItem = 1;
// A playing text shorter than this names no requester.
constexpr int kShortestPlayingText = 4;
// Numbers for Text(). The price text is used twice, before the song's name and before the amount
// to pay.
constexpr int kPlayingText = 285, kSilentText = 286, kSongRowText = 281, kRequestRowText = 282, kPriceText = 164;

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
GfxController* Gfx() { return MainForm != nullptr ? MainForm->GfxController : nullptr; }
// Window corners are screen points and the clipped copies count from the view's corner. The texts
// below are drawn at screen points and do without this.
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }
InterfaceGraphics* Hud() { return Gfx() != nullptr ? Gfx()->interfaceGraphics : nullptr; }

// Reads MainForm unchecked, so call it after Flow() has proved non-null, as DrawJukeboxText does.
// A missing container gives an empty text.
AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

// Needs the same earlier check of MainForm as Text(). Lower case because the name stands inside a
// line, after the amount.
AnsiString GoldName() {
    return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(kGoldItem).LowerCase() : AnsiString();
}

}  // namespace

void GameGraphics::DrawJukeboxWindow() {
    AnimationController* flow = Flow();
    const JukeboxGraphics* pictures = Gfx() != nullptr ? Gfx()->jukeboxGraphics : nullptr;
    // Controller and pictures are both required: without the background nothing of the window is
    // drawn, not even the icons.
    if (flow == nullptr || flow->jukebox == nullptr || pictures == nullptr) return;
    const JukeboxController& window = *flow->jukebox;
    const int x = window.left, y = window.top;
    BlitClippedOpaque(ViewX(x), ViewY(y), pictures->surface.Surface(), pictures->surface.rect);
    // A negative row means none is hovered. Row 1 is tinted at y+58+37, that is y+95, and its icon
    // follows at y+98, on top of the tint.
    if (window.hoveredRow >= 0)
        BlitClippedAlpha(ViewX(x + 19), ViewY(y + 58 + kRowHeight * window.hoveredRow), highlight, kRowHighlight,
                         kHighlightAlpha);
    // The two icons stand 37 pixels apart, one row height, so they have to move together with
    // kRowHeight. Without the interface's sheets the window is shown without them.
    if (InterfaceGraphics* hud = Hud(); hud != nullptr) {
        BlitClippedOpaque(ViewX(x + 26), ViewY(y + 61), hud->controlSheet, kSongIcon);
        BlitClippedOpaque(ViewX(x + 26), ViewY(y + 98), hud->controlSheet, kRequestIcon);
    }
}

// Kept apart from the window so the button can be drawn over a finished background. The hover flag
// changes the source cell, never the position.
void GameGraphics::DrawJukeboxButtons() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->jukebox == nullptr) return;
    const JukeboxController& window = *flow->jukebox;
    BlitClipped(ViewX(window.left + 92), ViewY(window.top + 158), buttonSheet,
                window.closeHover != 0 ? kCloseButtonHovered : kCloseButton);
}

void GameGraphics::DrawJukeboxText() {
    AnimationController* flow = Flow();
    Fonts* fonts = GameGraphics::DialogFont();
    // This test also covers MainForm for the Text() and GoldName() calls further down, so it has
    // to come first.
    if (flow == nullptr || flow->jukebox == nullptr || fonts == nullptr) return;
    const JukeboxController& window = *flow->jukebox;
    const int x = window.left, y = window.top;
    // The silent text is the default and is replaced while something plays.
    AnsiString status = Text(kSilentText);
    // With a playing text of 4 characters or more the line becomes text 285 followed by that text
    // in brackets; with 3 or fewer it is text 285 alone.
    if (window.busy != 0)
        status = window.playingText.Length() >= kShortestPlayingText
                     ? Text(kPlayingText) + " (" + window.playingText + ")"
                     : Text(kPlayingText);
    fonts->DrawString(static_cast<short>(x + 24), static_cast<short>(y + 22), status);
    // songIndex counts from 0 and GetSongName is asked with one more, so index 0 fetches song 1.
    const AnsiString song = MainForm->StringContainer != nullptr
                                ? MainForm->StringContainer->GetSongName(window.songIndex + 1)
                                : AnsiString();
    // Two pairs, a heading and its detail: the song row with the current song, then the request
    // row with the price and the gold's name.
    const AnsiString lines[4] = {
        Text(kSongRowText),
        Text(kPriceText) + " : " + song,
        Text(kRequestRowText),
        Text(kPriceText) + " : " + AnsiString(JukeboxController::kPrice) + " " + GoldName(),
    };
    // Matches `lines` entry by entry. Lines of a pair are 14 pixels apart and the second pair is
    // 37 below the first, level with the rows of the window.
    constexpr int kLineTops[4] = {64, 78, 101, 115};
    for (int k = 0; k < 4; ++k)
        fonts->DrawString(static_cast<short>(x + 76), static_cast<short>(y + kLineTops[k]), lines[k]);
}

void GameGraphics::DrawMusicianWindow() {
    AnimationController* flow = Flow();
    const MusicianGraphics* pictures = Gfx() != nullptr ? Gfx()->musicianGraphics : nullptr;
    if (flow == nullptr || flow->musician == nullptr || pictures == nullptr) return;
    const MusicianController& window = *flow->musician;
    const int x = window.left, y = window.top;
    BlitClippedOpaque(ViewX(x), ViewY(y), pictures->background.Surface(), pictures->background.rect);
    // Both must be set, since a cell needs a column and a row. Cells are 20 pixels square from
    // (15, 15): column 3, row 1 lands at x+75, y+35. The cell's own picture is copied opaque over
    // the background, where the jukebox tints a row instead.
    if (window.hoveredColumn >= 0 && window.hoveredRow >= 0)
        BlitClippedOpaque(ViewX(x + 15 + 20 * window.hoveredColumn), ViewY(y + 15 + 20 * window.hoveredRow),
                          pictures->cellSheet.Surface(),
                          MusicianGraphics::GetCellRect(window.hoveredColumn, window.hoveredRow));
}

// Uses the jukebox's close cells and left offset; the button stands higher, at y+82 instead of
// y+158.
void GameGraphics::DrawMusicianButtons() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->musician == nullptr) return;
    const MusicianController& window = *flow->musician;
    BlitClipped(ViewX(window.left + 92), ViewY(window.top + 82), buttonSheet,
                window.closeHover != 0 ? kCloseButtonHovered : kCloseButton);
}
