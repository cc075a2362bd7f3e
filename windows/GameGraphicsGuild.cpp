// The guild master's window, drawn into the off-screen surface at the corner
// its controller keeps: the shop family's background, the hovered row, the
// scroll bar and the row icons; its buttons; its texts inside a font pass.

#include <algorithm>
#include <cstdint>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "windows/ButtonPair.h"
#include "windows/GameGraphics.h"
#include "windows/GuildController.h"
#include "windows/ShopGraphics.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

using GC = GuildController;
using Rect = morvane::gfx::Rect;

constexpr int kHighlightAlpha = 12;
// Red, green and blue are equal, so the value reads the same in either channel order.
constexpr std::uint32_t kGrey = 0x00808080;
constexpr int kTitleRoom = 250;  // a menu entry's title ends this far right of the window's edge

// The icons of the main menu's rows and of the fixed menus.
constexpr int kMainIcons[] = {9, 10, 11, 12, 25, 26};
// Entry r belongs to row r of the same menu's text table below. DrawGuildWindow walks the icons
// and DrawGuildText the texts, so length and order must be changed in both.
constexpr int kMembershipIcons[] = {13, 14, 15};
constexpr int kManagementIcons[] = {16, 17, 17, 18, 19};
constexpr int kLookupIcons[] = {15, 15};

// The fixed menus' texts: title and description of each row.
struct MenuText {
    // Both are numbers of strings that Text() looks up.
    int title, description;
};
// Covers only rows 0 to 3 of the main menu; rows 4 and 5 take their texts from kHousingTexts at
// row - 4.
constexpr MenuText kMainTexts[] = {{179, 183}, {180, 184}, {181, 185}, {182, 186}};
constexpr MenuText kMembershipTexts[] = {{187, 190}, {188, 191}, {189, 192}};
constexpr MenuText kManagementTexts[] = {{193, 196}, {194, 197}, {194, 234}, {203, 204}, {195, 198}};
constexpr MenuText kLookupTexts[] = {{268, 269}, {270, 271}};
constexpr const char* kHousingTexts[2][2] = {{"Rent / Manage", "rent or manage a guild house"},
                                             {"Warp to House", "travel to your guild house"}};

GC* Guild() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->guild
                                                                           : nullptr;
}
TDx_DrawSurface* Offscreen() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }
InterfaceGraphics* Hud() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->interfaceGraphics
                                                                     : nullptr;
}
// Takes a pointer to a member so that callers name the theme colour they want and the null tests
// stay in one place. Without a theme the colour is 0.
std::uint32_t Theme(std::uint32_t FileThemes::*entry) {
    return MainForm != nullptr && MainForm->FileThemes != nullptr ? MainForm->FileThemes->*entry : 0;
}
// Gives an empty string when the texts are not there; DrawEntry then leaves out an empty
// description.
AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

// Icon n of the control sheet: nine to a row of 31-pixel cells, 32 wide.
Rect IconCell(int n) {
    // Icon 10 is column 1, row 1, hence {31, 322, 63, 353}. Since a cell is one pixel wider than
    // the step, it shares its last column with its right neighbour.
    const int column = n % 9, row = n / 9;
    return {31 * column, 291 + 31 * row, 31 * column + 32, 322 + 31 * row};
}

// Copies without a key, clipped to the map view.
void BlitOpaque(int x, int y, TDx_DrawSurface* source, const Rect& rect) {
    TDx_DrawSurface* target = Offscreen();
    // x and y are screen coordinates, but the view tests and the clipping want them relative to
    // the view.
    if (target == nullptr || source == nullptr || !GameGraphics::IsInView(ViewX(x), ViewY(y), rect)) return;
    const Rect from = GameGraphics::ClipSourceRect(ViewX(x), ViewY(y), rect);
    if (from.Width() <= 0 || from.Height() <= 0) return;
    // The target corner has to be clamped in step with the clipped source. A picture starting five
    // pixels left of the view is drawn at the view's edge without its first five columns; clamping
    // only one of the two would shift it.
    const int sx = std::max(x, GameGraphics::kViewRect.left), sy = std::max(y, GameGraphics::kViewRect.top);
    target->BltFast(sx, sy, source, &from, kBltFastWait);
}

// The drawn icon turned grey in place: the weights sum to 130, not 100, so
// the grey comes out darker than the icon, as it always has.
void GreyOut(int x, int y, const Rect& cell) {
    TDx_DrawSurface* target = Offscreen();
    // Works on the pixels in memory, so a surface without a buffer is left as it is.
    if (target == nullptr || target->Buffer == nullptr) return;
    morvane::gfx::PixelBuffer& pixels = *target->Buffer;
    // The loop reads whole 32-bit pixels. At any other depth the icon simply keeps its colours.
    if (pixels.format.BytesPerPixel() != 4) return;
    const Rect view = GameGraphics::kViewRect;
    const int left = std::max(x, view.left), top = std::max(y, view.top);
    // Limited by the view and by the buffer's own size, so no write falls outside it. When nothing
    // is left, right is not above left and the loops do not run.
    const int right = std::min({x + cell.Width(), view.right, pixels.width});
    const int bottom = std::min({y + cell.Height(), view.bottom, pixels.height});
    for (int py = top; py < bottom; ++py) {
        for (int px = left; px < right; ++px) {
            auto* p = reinterpret_cast<std::uint32_t*>(pixels.At(px, py));
            const std::uint32_t r = (*p >> 16) & 0xFF, g = (*p >> 8) & 0xFF, b = *p & 0xFF;
            // White gives 100 * 255 / 130 = 196, the highest value possible, so the result always
            // fits the byte it is shifted into. The pixel's top byte is kept.
            const std::uint32_t grey = (30 * r + 59 * g + 11 * b) / 130;
            *p = (*p & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
        }
    }
}

void DrawIcon(int x, int y, int icon, bool greyed) {
    InterfaceGraphics* hud = Hud();
    if (hud == nullptr) return;
    const Rect cell = IconCell(icon);
    // The icon must be on the target before GreyOut, which changes the pixels it finds there. The
    // control sheet keeps its colours, and drawing afresh each time keeps the grey from darkening
    // further.
    BlitOpaque(x, y, hud->controlSheet, cell);
    if (greyed) GreyOut(x, y, cell);
}

void Say(Fonts& fonts, int x, int y, std::uint32_t colour, const AnsiString& text) {
    // Sets the shared font's colour and leaves it set. Face, size and underline are whatever the
    // caller chose.
    fonts.colour = static_cast<Graphics::TColor>(colour);
    fonts.DrawString(static_cast<short>(x), static_cast<short>(y), text);
}

// A menu entry: the title cut with "..." to its room, the description whole.
void DrawEntry(Fonts& fonts, int tx, int rowY, int windowX, std::uint32_t colour, AnsiString title,
               const AnsiString& description) {
    // The room shrinks with the text's indent: a title at windowX + 78 gets 250 - 78 = 172 pixels,
    // one at windowX + 22 gets 228.
    const int room = kTitleRoom - (tx - windowX);
    if (fonts.TextWidth(title) > room) {
        // Characters come off the end one at a time until the text fits with the dots included. If
        // nothing fits, only "..." remains. title is a copy, so the caller's string stays whole.
        std::string cut = title.str();
        while (!cut.empty() && fonts.TextWidth(AnsiString(cut + "...")) > room) cut.pop_back();
        title = AnsiString(cut + "...");
    }
    Say(fonts, tx, rowY + 54, colour, title);
    if (!description.IsEmpty()) Say(fonts, tx, rowY + 68, colour, description);
}

template <std::size_t N>
void DrawFixedMenu(Fonts& fonts, const GC& guild, const MenuText (&rows)[N]) {
    const std::uint32_t colour = Theme(&FileThemes::DIALOG);
    for (std::size_t r = 0; r < N; ++r) {
        // Steps by 37 like the icons in DrawGuildWindow. topLine plays no part, since these menus
        // are drawn from their first row in both places.
        const int rowY = guild.y + 37 * static_cast<int>(r);
        Say(fonts, guild.x + 78, rowY + 54, colour, Text(rows[r].title));
        Say(fonts, guild.x + 78, rowY + 68, colour, Text(rows[r].description));
    }
}

void DrawHousingText(Fonts& fonts, const GC& guild) {
    // May come out at zero or below when topLine is at or past the end; the loop then draws
    // nothing.
    const int rows = std::min(guild.MenuRowCount() - guild.topLine, GC::kVisibleMenuRows);
    // The view lists its text rows first and the links after them, so link k stands at row
    // textRows + k.
    const int textRows = guild.HousingTextRows();
    for (int v = 0; v < rows; ++v) {
        const int row = guild.topLine + v, rowY = guild.y + 37 * v;
        if (row < textRows) {
            const auto line = [&](std::size_t k) { return k < guild.lines.size() ? guild.lines[k] : AnsiString(); };
            DrawEntry(fonts, guild.x + 22, rowY, guild.x, Theme(&FileThemes::DIALOG),
                      line(2 * static_cast<std::size_t>(row)), line(2 * static_cast<std::size_t>(row) + 1));
            continue;
        }
        // Valid as long as MenuRowCount() is no more than the text rows and the links together.
        const GC::HousingLink& link = guild.housingLinks[static_cast<std::size_t>(row - textRows)];
        // Links are grey while housingSession is 0.
        const std::uint32_t colour = guild.housingSession != 0 ? Theme(&FileThemes::DIALOG) : kGrey;
        const std::string text = link.text.str();
        // Cut at the first separator, whose three characters are dropped: "Oak - 3 rooms - big"
        // becomes the title "Oak" and the description "3 rooms - big". Links with another id, or
        // without a separator, get a single line at 61, halfway between the usual 54 and 68.
        const std::size_t dash = text.find(" - ");
        if (link.id >= 10 && link.id <= 237 && dash != std::string::npos) {
            DrawEntry(fonts, guild.x + 78, rowY, guild.x, colour, AnsiString(text.substr(0, dash)),
                      AnsiString(text.substr(dash + 3)));
        } else {
            Say(fonts, guild.x + 78, rowY + 61, colour, link.text);
        }
    }
}

}  // namespace

void GameGraphics::DrawGuildWindow() {
    const GC* guild = Guild();
    if (guild == nullptr) return;
    const int x = guild->x, y = guild->y;
    // MainForm needs no test here, because Guild() would have returned null without it.
    if (MainForm->GfxController != nullptr && MainForm->GfxController->shopGraphics != nullptr) {
        const ResourceSurface& background = MainForm->GfxController->shopGraphics->background;
        BlitOpaque(x, y, background.Surface(), background.rect);
    }
    // Drawn between the background and the icons, so it tints only the former. A negative row
    // means nothing is hovered.
    if (guild->hoveredRow >= 0 && MainForm->ExtBlts != nullptr) {
        const bool menu = guild->IsMenuMode();
        const Rect part = menu ? kHighlightRects[0] : kHighlightRects[4];
        // hoveredRow counts visible rows, not entries. Row 2 puts the bar at y + 49 + 74 = y + 123
        // in a menu and at y + 47 + 32 = y + 79 in a list of lines, whose rows are only 16 high.
        const int top = menu ? y + 49 + 37 * guild->hoveredRow : y + 47 + 16 * guild->hoveredRow;
        MainForm->ExtBlts->AlphaBlt(x + 16, top, Offscreen(), highlight, part, kHighlightAlpha);
    }
    if (InterfaceGraphics* hud = Hud()) {
        BlitClippedOpaque(ViewX(x + 252), ViewY(y + 44), hud->scrollIcons,
                    InterfaceGraphics::GetScrollIconRect(guild->upHover ? 11 : 10));
        BlitClippedOpaque(ViewX(x + 252), ViewY(y + 228), hud->scrollIcons,
                    InterfaceGraphics::GetScrollIconRect(guild->downHover ? 9 : 8));
        // thumbOffset is counted from the top of the track, 16 pixels below the upper arrow's
        // corner.
        BlitClippedOpaque(ViewX(x + 252), ViewY(y + 60 + guild->thumbOffset), hud->scrollIcons,
                    InterfaceGraphics::GetScrollIconRect(7));
    }
    // visible is the place on screen counted from the first row shown, so scrolled menus must
    // subtract topLine before calling.
    const auto drawRow = [&](int visible, int icon, bool greyed) {
        DrawIcon(x + 22, y + 50 + 37 * visible, icon, greyed);
    };
    switch (guild->mode) {
        case GC::kMainMenu:
            // row is the entry and picks the icon, row - topLine the place: with topLine at 1,
            // entry 1 is drawn in the top row. Six is the number of entries in kMainIcons. Only
            // the housing entries, 4 and 5, can be grey.
            for (int row = guild->topLine; row < std::min(guild->topLine + GC::kVisibleMenuRows, 6); ++row)
                drawRow(row - guild->topLine, kMainIcons[row], row >= 4 && !guild->IsHousingRowAvailable(row));
            break;
        case GC::kMembershipMenu:
            for (int r = 0; r < 3; ++r) drawRow(r, kMembershipIcons[r], false);
            break;
        case GC::kManagementMenu:
            for (int r = 0; r < 5; ++r) drawRow(r, kManagementIcons[r], false);
            break;
        case GC::kLookupMenu:
            for (int r = 0; r < 2; ++r) drawRow(r, kLookupIcons[r], false);
            break;
        case GC::kHousingView: {
            const int textRows = guild->HousingTextRows();
            const int rows = std::min(guild->MenuRowCount() - guild->topLine, GC::kVisibleMenuRows);
            for (int v = 0; v < rows; ++v) {
                const int row = guild->topLine + v;
                // Text rows have no icon but still use up their place, because v goes on counting.
                // DrawHousingText starts them at x + 22, where an icon would be.
                if (row < textRows) continue;
                const int id = guild->housingLinks[static_cast<std::size_t>(row - textRows)].id;
                // Ids 2 and 3 have icons of their own; all other links share icon 23.
                drawRow(v, id == 2 ? 24 : id == 3 ? 26 : 23, false);
            }
            break;
        }
        // The remaining modes show plain lines, which have no icons.
        default:
            break;
    }
}

void GameGraphics::DrawGuildButtons() {
    const GC* guild = Guild();
    if (guild == nullptr) return;
    // The controller knows the buttons as left and right: right feeds the pair's close flag, left
    // its back flag. The last argument of Draw() is false only in the main menu.
    ButtonPair buttons;
    buttons.closeHover = guild->rightHover;
    buttons.backHover = guild->leftHover;
    buttons.Draw(Offscreen(), buttonSheet, guild->x, guild->y, guild->mode != GC::kMainMenu);
}

void GameGraphics::DrawGuildText() {
    const GC* guild = Guild();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (guild == nullptr || fonts == nullptr) return;
    // Set once for the whole pass, as Say() changes nothing but the colour.
    fonts->face = 1;
    fonts->size = 8;
    const int x = guild->x, y = guild->y;
    Say(*fonts, x + 22, y + 17, Theme(&FileThemes::DIALOG), guild->title);
    // The menu modes draw their own rows and return; any other mode leaves the switch and is drawn
    // as a list of lines below.
    switch (guild->mode) {
        case GC::kMainMenu:
            // The same bounds as the icon loop in DrawGuildWindow. They have to stay equal, or
            // texts and icons would no longer pair up.
            for (int row = guild->topLine; row < std::min(guild->topLine + GC::kVisibleMenuRows, 6); ++row) {
                const int rowY = y + 37 * (row - guild->topLine);
                if (row < 4) {
                    DrawEntry(*fonts, x + 78, rowY, x, Theme(&FileThemes::DIALOG), Text(kMainTexts[row].title),
                              Text(kMainTexts[row].description));
                } else {
                    // The same test that greys the icon, so both change together.
                    const std::uint32_t colour = guild->IsHousingRowAvailable(row) ? Theme(&FileThemes::DIALOG) : kGrey;
                    DrawEntry(*fonts, x + 78, rowY, x, colour, kHousingTexts[row - 4][0], kHousingTexts[row - 4][1]);
                }
            }
            return;
        case GC::kMembershipMenu:
            return DrawFixedMenu(*fonts, *guild, kMembershipTexts);
        case GC::kManagementMenu:
            return DrawFixedMenu(*fonts, *guild, kManagementTexts);
        case GC::kLookupMenu:
            return DrawFixedMenu(*fonts, *guild, kLookupTexts);
        case GC::kHousingView:
            return DrawHousingText(*fonts, *guild);
        default:
            break;
    }
    const int count = static_cast<int>(guild->lines.size());
    for (int i = 0; i < GC::kVisibleLines && guild->topLine + i < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(guild->topLine + i);
        const AnsiString& line = guild->lines[k];
        const int ly = y + 48 + 16 * i;
        // AnsiString counts characters from 1, so line[1] is the first one, and the empty test
        // must come before it. The string view further down counts from 0, and substr(1) drops the
        // star: "*Join" is drawn as "Join".
        const bool link = !line.IsEmpty() && line[1] == '*';
        // hoveredRow is compared with i, the place on screen, and not with k, the line's index in
        // the list.
        const std::uint32_t colour = !link                    ? Theme(&FileThemes::DIALOG)
                                     : guild->hoveredRow == i ? Theme(&FileThemes::DIALOGLINKOVER)
                                                              : Theme(&FileThemes::DIALOGLINK);
        // Switched off again right after the line, so that neither the second column nor text
        // drawn later is underlined.
        fonts->underline = link ? 1 : 0;
        Say(*fonts, x + 22, ly, colour, link ? AnsiString(line.view().substr(1)) : line);
        fonts->underline = 0;
        // The second column may be shorter than the list; lines beyond its end are drawn alone. It
        // takes the colour of its line.
        if (guild->mode == GC::kMemberList && k < guild->secondColumn.size())
            Say(*fonts, x + 142, ly, colour, guild->secondColumn[k]);
    }
}
