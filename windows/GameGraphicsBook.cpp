// The book window, drawn into the off-screen surface at the corner its
// controller keeps.

#include <algorithm>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "interface/InterfaceGraphics.h"
#include "interface/PaperdollController.h"
#include "windows/BookController.h"
#include "windows/GameGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;

// The hovered face is the same cell moved 91 pixels right, one column past the 90-pixel width.
constexpr Rect kCloseButton{0, 116, 90, 144};
constexpr Rect kCloseButtonHovered{91, 116, 181, 144};
constexpr int kThumbCell = 17, kDownCell = 18, kDownHoveredCell = 19, kUpCell = 20, kUpHoveredCell = 21;
// Offsets from the window's corner. The icon loop and the text loop both build on kEntriesTop,
// which keeps an entry's icon and text on one row; the text starts 23 pixels right of the icon.
constexpr int kEntriesTop = 41, kEntryIconX = 26, kEntryTextX = 49;
constexpr int kTextSize = 8;

// Null if the form, its animation controller or the book itself is absent, so callers need a
// single check.
BookController* Book() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->book
                                                                           : nullptr;
}
InterfaceGraphics* Hud() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->interfaceGraphics
                                                                     : nullptr;
}

int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

// The entries shown: the top line and the thirteen after it, as the list
// holds them.
int LastShown(const BookController& book) {
    // One past the last line shown, for use as a loop's open end. Near the end of the list the
    // entry count wins, so no line beyond it is read.
    return std::min(book.EntryCount(), book.GetTopLine() + BookController::kVisibleEntries);
}

}  // namespace

// The opaque background goes first and needs no interface graphics, so it appears even when the
// icons can't be drawn.
void GameGraphics::DrawBookWindow() {
    const BookController* book = Book();
    if (book == nullptr) return;
    const int x = book->left, y = book->top;
    BlitClippedOpaque(ViewX(x), ViewY(y), spareSurface2, kBookRect);
    InterfaceGraphics* hud = Hud();
    if (hud == nullptr) return;
    BlitClipped(ViewX(x + 241), ViewY(y + 262), hud->smallIcons,
                InterfaceGraphics::GetSmallIconRect(PaperdollController::SmallIconFor(book->iconNumber)));
    // Counts the entries drawn, not the lines passed. Empty entries take no row: with "A", "" and
    // "B" the icons stand on rows 0 and 1. DrawBookText counts in the same way, and a change to
    // one loop must be made in the other.
    int k = 0;
    for (int line = book->GetTopLine(); line < LastShown(*book); ++line) {
        if (book->entries.Get(line).IsEmpty()) continue;
        BlitClipped(ViewX(x + kEntryIconX), ViewY(y + kEntriesTop + BookController::kEntryHeight * k), hud->listIcons,
                    InterfaceGraphics::GetListIconRect(0, 0));
        ++k;
    }
    // The opaque strip is copied before the arrows and the thumb, which sit on it from two pixels
    // further in. Copied later, it would cover them.
    BlitClippedOpaque(ViewX(x + 188), ViewY(y + 33), hud->controlSheet, InterfaceGraphics::kBookStrip);
    BlitClippedOpaque(ViewX(x + 190), ViewY(y + 35), hud->scrollIcons,
                InterfaceGraphics::GetScrollIconRect(book->scroll.upHover != 0 ? kUpHoveredCell : kUpCell));
    BlitClippedOpaque(ViewX(x + 190), ViewY(y + 255), hud->scrollIcons,
                InterfaceGraphics::GetScrollIconRect(book->scroll.downHover != 0 ? kDownHoveredCell : kDownCell));
    // The thumb's zero position is 51, which is 16 below the up arrow at 35.
    BlitClippedOpaque(ViewX(x + 190), ViewY(y + 51 + book->GetScrollThumbOffset()), hud->scrollIcons,
                InterfaceGraphics::GetScrollIconRect(kThumbCell));
}

void GameGraphics::DrawBookButtons() {
    const BookController* book = Book();
    if (book == nullptr) return;
    BlitClipped(ViewX(book->left + 276), ViewY(book->top + 253), buttonSheet,
                book->closeHover != 0 ? kCloseButtonHovered : kCloseButton);
}

void GameGraphics::DrawBookText() {
    const BookController* book = Book();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (book == nullptr || fonts == nullptr) return;
    // Face, size and colour are set once here for the info lines and the entries alike, since
    // DrawInfoLine sets none of them itself.
    fonts->face = 1;
    fonts->size = kTextSize;
    fonts->colour = MainForm->FileThemes != nullptr ? MainForm->FileThemes->DIALOG : 0;
    const int x = book->left, y = book->top;
    // Paired by position with kRows below, top to bottom. The fields' numbers don't follow that
    // order, so a line added or moved here needs its row offset at the same index.
    const AnsiString* lines[] = {&book->text1, &book->className, &book->text4, &book->text3,
                                 &book->text2, &book->text5,     &book->text6};
    constexpr int kRows[] = {37, 83, 105, 127, 172, 194, 216};
    // DrawInfoLine aligns these to the right, so a longer text grows to the left.
    for (std::size_t i = 0; i < std::size(kRows); ++i) DrawInfoLine(x, y, kRows[i], *lines[i]);
    int k = 0;
    for (int line = book->GetTopLine(); line < LastShown(*book); ++line) {
        const AnsiString& entry = book->entries.Get(line);
        // Skips the same empty entries as the icon loop in DrawBookWindow, so k gives the same row
        // for both.
        if (entry.IsEmpty()) continue;
        fonts->DrawString(static_cast<short>(x + kEntryTextX),
                          static_cast<short>(y + kEntriesTop + BookController::kEntryHeight * k), entry);
        ++k;
    }
}
