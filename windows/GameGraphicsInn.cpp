// The law office, the inn and the report window, drawn into the off-screen
// surface at the corner each keeps: the law office and the inn on the shop's
// background, the report on its own.

#include <algorithm>
#include <cstdint>
#include <span>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/ButtonPair.h"
#include "windows/GameGraphics.h"
#include "windows/InnController.h"
#include "windows/LawController.h"
#include "windows/PagedTextWindow.h"
#include "windows/ReportController.h"
#include "windows/ReportGraphics.h"
#include "windows/ShopGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;
using PW = PagedTextWindow;

// Used for the tall menu-row highlight and the text-line highlight alike, so both tint with the
// same strength.
constexpr int kHighlightAlpha = 12;

// The menu icons of the control sheet, drawn at a menu row's left.
struct MenuIcon {
    // Source rectangle on the control sheet. The cells in the tables below measure 32 by 31.
    Rect cell;
    // Counts from 0. DrawFrame steps 37 pixels per row, so row 1 puts its icon at y+87.
    int row;
};
constexpr MenuIcon kLawFirstMenuIcons[] = {{{0, 322, 32, 353}, 0}};
constexpr MenuIcon kSecondMenuIcons[] = {{{155, 353, 187, 384}, 0}, {{186, 353, 218, 384}, 1}};
constexpr MenuIcon kInnFirstMenuIcons[] = {{{0, 322, 32, 353}, 0}, {{124, 353, 156, 384}, 1}};

// A menu page's texts: each at (x+78, y+dy).
struct MenuText {
    int text, dy;
};
constexpr MenuText kLawFirstMenuTexts[] = {{321, 54}, {322, 68}};
constexpr MenuText kLawSecondMenuTexts[] = {{323, 54}, {324, 68}, {325, 91}, {326, 105}};
constexpr MenuText kInnFirstMenuTexts[] = {{385, 54}, {386, 68}, {400, 91}, {401, 105}};
constexpr MenuText kInnSecondMenuTexts[] = {{387, 54}, {388, 68}, {389, 91}, {390, 105}};

// Null while the form is missing, so one test of Flow() in a caller covers both the form and the
// controller owner.
AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
InterfaceGraphics* Hud() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->interfaceGraphics
                                                                     : nullptr;
}
// Takes a pointer to a member so callers name the colour while the null checks stay here. Without
// loaded themes the colour is 0.
std::uint32_t Theme(std::uint32_t FileThemes::*entry) {
    return MainForm != nullptr && MainForm->FileThemes != nullptr ? MainForm->FileThemes->*entry : 0;
}
// A missing string container gives an empty text, so a menu still draws its frame and title.
AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

// Windows keep their corner in screen points, while the clipped copies count from the view's
// corner, so each such copy goes through ViewX and ViewY. Texts and button pairs take screen
// points and skip them.
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

// Points into the shop graphics object, which keeps ownership, so the result is used within one
// draw and not stored.
const ResourceSurface* ShopBackground() {
    GfxController* gfx = MainForm != nullptr ? MainForm->GfxController : nullptr;
    return gfx != nullptr && gfx->shopGraphics != nullptr ? &gfx->shopGraphics->background : nullptr;
}

// Background, the hovered row, the scroll bar, and the page's menu icons.
void DrawFrame(GameGraphics& view, const PW& w, const ResourceSurface* background, bool menuPage,
               std::span<const MenuIcon> icons) {
    // The background comes first because the later copies land on top of it. When its picture is
    // missing the highlight and the scroll bar are still drawn.
    if (background != nullptr) view.BlitClippedOpaque(ViewX(w.x), ViewY(w.y), background->Surface(), background->rect);
    // A negative row means the pointer is over none.
    if (w.hoveredRow >= 0) {
        // Menu pages have room for rows 0 to 4. A higher number on a menu page draws no highlight,
        // and it must not fall through to the text-line branch either.
        if (menuPage && w.hoveredRow <= 4) {
            // Menu rows are 37 pixels apart: row 2 is highlighted at y+49+74, that is y+123.
            view.BlitClippedAlpha(ViewX(w.x + 16), ViewY(w.y + 49 + 37 * w.hoveredRow), view.highlight,
                                  GameGraphics::kHighlightRects[0], kHighlightAlpha);
        } else if (!menuPage) {
            // Text lines are 16 pixels apart. The bar starts one pixel above the text DrawLines
            // puts on the same row: for row 3, y+95 against y+96.
            view.BlitClippedAlpha(ViewX(w.x + 16), ViewY(w.y + 47 + 16 * w.hoveredRow), view.highlight,
                                  GameGraphics::kHighlightRects[4], kHighlightAlpha);
        }
    }
    // What follows is cut from the interface's sheets, so without them the frame ends here, with
    // background and highlight already drawn.
    InterfaceGraphics* hud = Hud();
    if (hud == nullptr) return;
    // Each arrow has a plain and a hovered icon: 10 and 11 for up, 8 and 9 for down.
    view.BlitClippedOpaque(ViewX(w.x + 252), ViewY(w.y + 44), hud->scrollIcons,
                     InterfaceGraphics::GetScrollIconRect(w.scroll.upHover ? 11 : 10));
    view.BlitClippedOpaque(ViewX(w.x + 252), ViewY(w.y + 228), hud->scrollIcons,
                     InterfaceGraphics::GetScrollIconRect(w.scroll.downHover ? 9 : 8));
    // One pixel below the top of the row's highlight, and drawn after it, so the tint does not
    // cover the icon.
    for (const MenuIcon& icon : icons)
        view.BlitClippedOpaque(ViewX(w.x + 22), ViewY(w.y + 50 + 37 * icon.row), hud->controlSheet, icon.cell);
    // The thumb goes on last. With an offset of 0 it sits at y+60, 16 pixels below the top of the
    // up arrow.
    view.BlitClippedOpaque(ViewX(w.x + 252), ViewY(w.y + 60 + w.scroll.thumbOffset), hud->scrollIcons,
                     InterfaceGraphics::GetScrollIconRect(7));
}

// The first menu's icons are the window's own; the second menu's are shared.
void DrawPagedFrame(GameGraphics& view, const PW& w, std::span<const MenuIcon> firstMenuIcons) {
    // Stays empty on pages that are neither menu, and the icon loop in DrawFrame then does
    // nothing.
    std::span<const MenuIcon> icons;
    if (w.page == PW::kFirstMenu) icons = firstMenuIcons;
    if (w.page == PW::kSecondMenu) icons = kSecondMenuIcons;
    // Pages up to 3 count as menu pages and get the tall highlight; later ones get the text-line
    // highlight.
    DrawFrame(view, w, ShopBackground(), w.page <= 3, icons);
}

const ResourceSurface* ReportBackground() {
    GfxController* gfx = MainForm != nullptr ? MainForm->GfxController : nullptr;
    return gfx != nullptr && gfx->reportGraphics != nullptr ? &gfx->reportGraphics->background : nullptr;
}

// Colour is state of the shared font object, so it is set before each draw; whatever was drawn
// last would otherwise decide it. x and y are screen points.
void Say(Fonts& fonts, int x, int y, std::uint32_t colour, const AnsiString& text) {
    fonts.colour = static_cast<Graphics::TColor>(colour);
    fonts.DrawString(static_cast<short>(x), static_cast<short>(y), text);
}

// The visible lines: a marked line without its `*`, underlined, in the link
// colours; a right-column text, when given, ending at x+242.
void DrawLines(Fonts& fonts, const PW& w) {
    const int count = w.LineCount();
    for (int i = 0; i < PW::kVisibleLines && w.scroll.topRow + i < count; ++i) {
        // `i` is the row on screen and `k` the line in the text. Positions and the hover test go
        // by `i`, the texts and the right column by `k`.
        const int k = w.scroll.topRow + i;
        const AnsiString& line = w.text.Line(k);
        const int ly = w.y + 48 + 16 * i;
        // AnsiString counts its characters from 1, so line[1] is the first one. The empty test has
        // to stand before it.
        const bool link = !line.IsEmpty() && line[1] == '*';
        const std::uint32_t colour = !link               ? Theme(&FileThemes::DIALOG)
                                     : w.hoveredRow == i ? Theme(&FileThemes::DIALOGLINKOVER)
                                                         : Theme(&FileThemes::DIALOGLINK);
        // Switched off again right after the line, so neither the right-column text nor the next
        // draw inherits the underline.
        fonts.underline = link ? 1 : 0;
        // Unlike the string's own index, view() counts from 0, so substr(1) drops just the mark.
        Say(fonts, w.x + 22, ly, colour, link ? AnsiString(line.view().substr(1)) : line);
        fonts.underline = 0;
        // The right column may be shorter than the text, so the size is tested before the entry is
        // read.
        if (static_cast<std::size_t>(k) < w.rightColumn.size() &&
            !w.rightColumn[static_cast<std::size_t>(k)].IsEmpty()) {
            const AnsiString& right = w.rightColumn[static_cast<std::size_t>(k)];
            // Right-aligned by its measured width: a text 30 pixels wide starts at x+212. The
            // measure depends on the face and size set beforehand.
            Say(fonts, w.x + 242 - fonts.TextWidth(right), ly, colour, right);
        }
    }
}

// The menu tables come in as array references, so their lengths travel with them: the law office
// passes two texts for its first menu and four for its second, and no count has to be kept in
// step.
template <std::size_t N1, std::size_t N2>
void DrawPagedText(const PW& w, const AnsiString& title, const MenuText (&first)[N1], const MenuText (&second)[N2]) {
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (fonts == nullptr) return;
    // The font object is shared with other windows, so face, size and underline are set before
    // anything is measured or drawn.
    fonts->face = 1;
    fonts->size = 8;
    fonts->underline = 0;
    const std::uint32_t colour = Theme(&FileThemes::DIALOG);
    // Drawn before the page is looked at, so menus and text pages carry the same title.
    Say(*fonts, w.x + 22, w.y + 17, colour, title);
    if (w.page == PW::kFirstMenu) {
        for (const MenuText& t : first) Say(*fonts, w.x + 78, w.y + t.dy, colour, Text(t.text));
    } else if (w.page == PW::kSecondMenu) {
        for (const MenuText& t : second) Say(*fonts, w.x + 78, w.y + t.dy, colour, Text(t.text));
    } else if (w.page >= PW::kFirstTextPage) {
        // Reached from the first text page on. A page that is neither a menu nor a text page shows
        // the title alone.
        DrawLines(*fonts, w);
    }
}

// The sheet is a parameter because it belongs to GameGraphics, which this free function cannot
// reach. The buttons draw straight onto the off-screen surface, so they get the window's screen
// corner unconverted.
void DrawButtons(const PW& w, TDx_DrawSurface* sheet) {
    TDx_DrawSurface* target = MainForm != nullptr ? MainForm->OffscreenSurface : nullptr;
    w.buttons.Draw(target, sheet, w.x, w.y, w.WithBack());
}

}  // namespace

// Draws whenever the controller exists; whether the window is open is not asked here. Buttons and
// text are separate calls, and both belong on top of this frame.
void GameGraphics::DrawLawWindow() {
    if (Flow() == nullptr || Flow()->law == nullptr) return;
    DrawPagedFrame(*this, Flow()->law->window, kLawFirstMenuIcons);
}

void GameGraphics::DrawLawButtons() {
    if (Flow() != nullptr && Flow()->law != nullptr) DrawButtons(Flow()->law->window, buttonSheet);
}

void GameGraphics::DrawLawText() {
    if (Flow() == nullptr || Flow()->law == nullptr) return;
    const LawController& law = *Flow()->law;
    // The name of the character spoken to serves as the title.
    DrawPagedText(law.window, law.npcName, kLawFirstMenuTexts, kLawSecondMenuTexts);
}

void GameGraphics::DrawInnWindow() {
    if (Flow() == nullptr || Flow()->inn == nullptr) return;
    // Shares the background and the second menu's icons with the law office; the first menu's
    // icons are what differs.
    DrawPagedFrame(*this, Flow()->inn->window, kInnFirstMenuIcons);
}

void GameGraphics::DrawInnButtons() {
    if (Flow() != nullptr && Flow()->inn != nullptr) DrawButtons(Flow()->inn->window, buttonSheet);
}

void GameGraphics::DrawInnText() {
    if (Flow() == nullptr || Flow()->inn == nullptr) return;
    const InnController& inn = *Flow()->inn;
    DrawPagedText(inn.window, inn.npcName, kInnFirstMenuTexts, kInnSecondMenuTexts);
}

void GameGraphics::DrawReportWindow() {
    if (Flow() == nullptr || Flow()->report == nullptr) return;
    // The report has no menu pages: `false` picks the 16-pixel line highlight for each hovered
    // row, and the empty span leaves the icons out.
    DrawFrame(*this, Flow()->report->window, ReportBackground(), false, {});
}

void GameGraphics::DrawReportButtons() {
    if (Flow() != nullptr && Flow()->report != nullptr) DrawButtons(Flow()->report->window, buttonSheet);
}

// Sets up the font itself, with the same face and size as DrawPagedText, because there is no page
// to choose from: title and lines are drawn each time.
void GameGraphics::DrawReportText() {
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (Flow() == nullptr || Flow()->report == nullptr || fonts == nullptr) return;
    const ReportController& report = *Flow()->report;
    fonts->face = 1;
    fonts->size = 8;
    fonts->underline = 0;
    Say(*fonts, report.window.x + 22, report.window.y + 17, Theme(&FileThemes::DIALOG), report.title);
    DrawLines(*fonts, report.window);
}
