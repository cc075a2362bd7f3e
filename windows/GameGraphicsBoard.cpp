// The message board and the friend and ignore list window, drawn into the
// off-screen surface at the corners their controllers keep.

#include <algorithm>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/GameGraphics.h"
#include "windows/MsgBoardController.h"
#include "windows/MsgBoardGraphics.h"
#include "windows/SocialController.h"
#include "windows/SocialGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;
using MB = MsgBoardController;

constexpr int kHighlightAlpha = 12;
constexpr int kRowHeight = 16;
constexpr int kBoardTitleText = 272;
// Cells of the button sheet; the hovered face lies 91 pixels to the right.
constexpr Rect kCloseCell{0, 29, 90, 57};
// The same cell as kAddCell, so the board's left button in list mode and the friend window's left
// button show one face.
constexpr Rect kNewPostCell{0, 174, 90, 202};
constexpr Rect kDeleteCell{0, 87, 90, 115};
constexpr Rect kSendCell{0, 116, 90, 144};
constexpr Rect kAddCell{0, 174, 90, 202};
// A cell is 90 pixels wide, so a shift of 91 steps over one column between the two faces: 0 to 90
// becomes 91 to 181.
constexpr int kHoverShift = 91;
// Scroll icon cells.
constexpr int kUpIcon = 10, kUpIconHovered = 11, kDownIcon = 8, kDownIconHovered = 9, kThumbIcon = 7;

// Null when there is no main form. A caller that gets a pointer back therefore knows that MainForm
// is set too, and the drawing methods below read MainForm->Client, StringContainer and FileThemes
// on the strength of that.
AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
GfxController* Gfx() { return MainForm != nullptr ? MainForm->GfxController : nullptr; }
InterfaceGraphics* Hud() { return Gfx() != nullptr ? Gfx()->interfaceGraphics : nullptr; }
// Controllers keep their corners as screen points, while the clipped copies take points counted
// from the view's corner. Text is drawn at screen points and must not go through this.
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

// Moves both the left and right edge, so the size of the cell stays the same and the button
// doesn't jump when the mouse enters it.
Rect Hovered(const Rect& cell, bool hovered) {
    return hovered ? Rect{cell.left + kHoverShift, cell.top, cell.right + kHoverShift, cell.bottom} : cell;
}

// Takes a pointer to the theme's field, so the null check on FileThemes stands in one place. It
// reads MainForm unchecked: call it only after Flow() has returned a pointer. Without themes the
// colour is 0.
std::uint32_t Theme(std::uint32_t FileThemes::*colour) {
    return MainForm->FileThemes != nullptr ? MainForm->FileThemes->*colour : 0;
}

// Takes screen points and converts them here, so callers pass window corner plus offset. The thumb
// is copied last and opaque, so it covers an arrow wherever the two meet.
void DrawScrollIcons(GameGraphics& view, int x, int upY, int downY, int thumbY, bool upHover, bool downHover) {
    InterfaceGraphics* hud = Hud();
    if (hud == nullptr || hud->scrollIcons == nullptr) return;
    view.BlitClippedOpaque(ViewX(x), ViewY(upY), hud->scrollIcons,
                     InterfaceGraphics::GetScrollIconRect(upHover ? kUpIconHovered : kUpIcon));
    view.BlitClippedOpaque(ViewX(x), ViewY(downY), hud->scrollIcons,
                     InterfaceGraphics::GetScrollIconRect(downHover ? kDownIconHovered : kDownIcon));
    view.BlitClippedOpaque(ViewX(x), ViewY(thumbY), hud->scrollIcons, InterfaceGraphics::GetScrollIconRect(kThumbIcon));
}

// A background copied whole: its holder keys no colour, and the keyed copy
// would take nothing from an unkeyed surface.
void BlitOpaque(int x, int y, TDx_DrawSurface* source, const Rect& rect) {
    TDx_DrawSurface* target = MainForm != nullptr ? MainForm->OffscreenSurface : nullptr;
    const int vx = ViewX(x), vy = ViewY(y);
    // A background wholly outside the view is dropped before its source rect is worked out.
    if (target == nullptr || source == nullptr || !GameGraphics::IsInView(vx, vy, rect)) return;
    const Rect from = GameGraphics::ClipSourceRect(vx, vy, rect);
    if (from.Width() <= 0 || from.Height() <= 0) return;
    // The start is clamped because the part left of or above the view is cut from the source
    // instead: at vx = -10 the copy begins at view column 0. BltFast wants surface points, so the
    // view's corner is added back.
    target->BltFast(std::max(vx, 0) + GameGraphics::kViewRect.left, std::max(vy, 0) + GameGraphics::kViewRect.top,
                    source, &from, kBltFastWait);
}

}  // namespace

// Paints from back to front: background, row highlight, scroll icons. The background is opaque and
// would wipe out the others if it came later. Without a picture the highlight and the icons are
// still drawn.
void GameGraphics::DrawMsgBoardWindow() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->msgBoard == nullptr || Gfx() == nullptr) return;
    const MB& board = *flow->msgBoard;
    const int x = board.x, y = board.y;
    if (const MsgBoardGraphics* picture = Gfx()->msgBoardGraphics)
        BlitOpaque(x, y, picture->surface.Surface(), MsgBoardGraphics::GetFrameRect(board.mode));
    if (board.mode == MB::kList && board.hoveredRow >= 0) {
        // Rows are 16 pixels apart starting 47 below the window's top, so hovered row 3 is lit
        // from y + 95. A negative hoveredRow means that no row is lit.
        const int rowY = y + 47 + kRowHeight * board.hoveredRow;
        // The row is lit in two halves, one blend each.
        BlitClippedAlpha(ViewX(x + 16), ViewY(rowY), highlight, kHighlightRects[5], kHighlightAlpha);
        // Starts 215 pixels right of the first half. Both halves use the same highlight cell, so a
        // change to that cell changes both.
        BlitClippedAlpha(ViewX(x + 231), ViewY(rowY), highlight, kHighlightRects[5], kHighlightAlpha);
    }
    // Outside list mode the up arrow sits 30 pixels lower while the down arrow stays at 228, which
    // leaves the thumb a shorter track. The thumb's zero position is 16 below the up arrow in both
    // cases: 44 and 60, or 74 and 90.
    const int top = board.mode == MB::kList ? 44 : 74;
    const int thumb = board.mode == MB::kList ? 60 : 90;
    DrawScrollIcons(*this, x + 449, y + top, y + 228, y + thumb + board.thumbOffset, board.upHover != 0,
                    board.downHover != 0);
}

// The mode picks which face the left button wears, at one fixed place, and leftHover serves for
// whichever it is. The right button is the close button in every mode.
void GameGraphics::DrawMsgBoardButtons() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->msgBoard == nullptr) return;
    const MB& board = *flow->msgBoard;
    // Without a client the level counts as none, so the delete button stays away.
    const bool admin = MainForm->Client != nullptr && MainForm->Client->GetAdminLevel() > 0;
    const bool left = board.leftHover != 0;
    // The top players board offers no new post, so its list has no left button. Reading without an
    // admin level has none either.
    if (board.mode == MB::kList && board.boardId != MB::kTopPlayersBoard)
        BlitClipped(ViewX(board.x + 284), ViewY(board.y + 252), buttonSheet, Hovered(kNewPostCell, left));
    else if (board.mode == MB::kReading && admin)
        BlitClipped(ViewX(board.x + 284), ViewY(board.y + 252), buttonSheet, Hovered(kDeleteCell, left));
    else if (board.mode == MB::kWriting)
        BlitClipped(ViewX(board.x + 284), ViewY(board.y + 252), buttonSheet, Hovered(kSendCell, left));
    BlitClipped(ViewX(board.x + 380), ViewY(board.y + 252), buttonSheet, Hovered(kCloseCell, board.rightHover != 0));
}

void GameGraphics::DrawMsgBoardText() {
    AnimationController* flow = Flow();
    Fonts* fonts = DialogFont();
    if (flow == nullptr || flow->msgBoard == nullptr || fonts == nullptr) return;
    const MB& board = *flow->msgBoard;
    const int x = board.x, y = board.y;
    // Outside list mode the author is the one text drawn here; title and rows belong to the list.
    if (board.mode != MB::kList) {
        fonts->DrawString(static_cast<short>(x + 149), static_cast<short>(y + 15),
                          Client::Capitalize(board.shownAuthor));
        return;
    }
    // The top players board has a fixed title. The other boards share one entry of the string
    // container, and without a container the title is empty.
    const AnsiString title =
        board.boardId == MB::kTopPlayersBoard
            ? AnsiString(MB::kTopPlayersTitle)
            : (MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(kBoardTitleText)
                                                    : AnsiString());
    fonts->DrawString(static_cast<short>(x + 18), static_cast<short>(y + 15), title);
    // One past the last row to draw. The post count caps it: with 12 posts and topLine 10, rows 10
    // and 11 are drawn and the rest of the page stays blank.
    const int last = std::min(board.PostCount(), board.topLine + MB::kVisibleRows);
    // A negative topLine must not reach the cast to size_t below, where it would become a huge
    // index.
    for (int i = std::max(board.topLine, 0); i < last; ++i) {
        const Msg& post = board.posts[static_cast<std::size_t>(i)];
        // Text begins at 48, one pixel below the top of the row's highlight at 47. Both step by
        // kRowHeight, so the two offsets have to be changed together.
        const auto rowY = static_cast<short>(y + 48 + kRowHeight * (i - board.topLine));
        fonts->DrawString(static_cast<short>(x + 22), rowY, Client::Capitalize(post.author));
        fonts->DrawString(static_cast<short>(x + 138), rowY, post.subject);
    }
}

// Follows the board's order of background, highlight and icons, with its own offsets. The rows are
// narrow enough for a single highlight blend.
void GameGraphics::DrawSocialWindow() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->social == nullptr || Gfx() == nullptr) return;
    const SocialController& social = *flow->social;
    const int x = social.x, y = social.y;
    if (const SocialGraphics* picture = Gfx()->socialGraphics)
        BlitOpaque(x, y, picture->surface.Surface(), {0, 0, SocialController::kWidth, SocialController::kHeight});
    // A negative hoveredRow means that no row is lit.
    if (social.hoveredRow >= 0)
        BlitClippedAlpha(ViewX(x + 16), ViewY(y + 47 + kRowHeight * social.hoveredRow), highlight, kHighlightRects[4],
                         kHighlightAlpha);
    // The thumb rests at 60, 16 below the up arrow, and the controller's scrollbar position is
    // added to that.
    DrawScrollIcons(*this, x + 252, y + 44, y + 228, y + 60 + social.GetScrollbarPosition(), social.scroll.upHover != 0,
                    social.scroll.downHover != 0);
}

// Close is the right button at 144 and add the left one at 48; each has its own hover flag in the
// controller.
void GameGraphics::DrawSocialButtons() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->social == nullptr) return;
    const SocialController& social = *flow->social;
    BlitClipped(ViewX(social.x + 144), ViewY(social.y + 252), buttonSheet, Hovered(kCloseCell, social.closeHover != 0));
    BlitClipped(ViewX(social.x + 48), ViewY(social.y + 252), buttonSheet, Hovered(kAddCell, social.addHover != 0));
}

void GameGraphics::DrawSocialText() {
    AnimationController* flow = Flow();
    Fonts* fonts = DialogFont();
    if (flow == nullptr || flow->social == nullptr || fonts == nullptr) return;
    const SocialController& social = *flow->social;
    const std::vector<AnsiString>& names = social.Shown();
    const int count = social.ShownCount();
    // Drawn before the rows because they overwrite fonts->colour. The count goes in brackets
    // behind the title, so three names end it with " [3]".
    fonts->DrawString(static_cast<short>(social.x + 22), static_cast<short>(social.y + 17),
                      social.title + " [" + AnsiString(count) + "]");
    // The offset is clamped before it is used both as an index and as the base of the row
    // positions, so the first name shown lands on the top row.
    const int first = std::max(social.GetScrollOffset(), 0);
    const int last = std::min(count, first + SocialController::kVisibleRows);
    for (int i = first; i < last; ++i) {
        const AnsiString& name = names[static_cast<std::size_t>(i)];
        // List mode 0 colours a name by whether it is online, asked anew for each visible name on
        // each draw. Other modes use one plain colour.
        if (social.listMode == 0)
            fonts->colour = Theme(social.IsOnline(name) ? &FileThemes::DIALOGLINKOVER : &FileThemes::DIALOGLINK);
        else
            fonts->colour = Theme(&FileThemes::DIALOG);
        fonts->DrawString(static_cast<short>(social.x + 22),
                          static_cast<short>(social.y + 48 + kRowHeight * (i - first)), Client::Capitalize(name));
    }
}
