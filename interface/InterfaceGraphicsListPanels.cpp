// The drawing of the player list and party panels.

#include <string>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/pub/ClassValues.h"
#include "interface/GroupController.h"
#include "interface/InterfaceGraphics.h"
#include "interface/ListScrollbar.h"
#include "interface/PlayerlistController.h"
#include "net/Client.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/forms/TPoint.h"
#include "runtime/forms/TRect.h"
#include "runtime/graphics/TCanvas.h"
#include "world/Fonts.h"

using System::AnsiString;
using Rect = morvane::gfx::Rect;

namespace {

// The cells lie in one column of scrollIcons, 15 pixels high each: thumb, down, down hovered, up,
// up hovered.
constexpr Rect kThumb{0, 0, 16, 15};
constexpr Rect kUpArrow{0, 45, 16, 60}, kUpArrowHovered{0, 60, 16, 75};
constexpr Rect kDownArrow{0, 15, 16, 30}, kDownArrowHovered{0, 30, 16, 45};

constexpr int kFilterIconX = 106, kFilterIconY = 332;
constexpr int kIconX = 108;
constexpr int kCountRight = 580, kCountY = 332;
constexpr int kNameX = 124, kTitleX = 261, kGuildX = 405, kClassX = 460;
constexpr int kLevelX = 266, kHealthLabelX = 325;
constexpr int kRemoveButtonX = 460;
constexpr int kPanelFace = 1, kPanelSize = 8;

// The player's icon by its number; any number not listed shows the plain one.
struct PlayerIcon {
    const char* number;
    Rect from;
};
// All cells are 13 by 13 in the left column of smallIcons. The plain icon at 117 comes first there
// and the listed ones follow down to 208, in an order that differs from their numbers.
constexpr PlayerIcon kPlayerIcons[] = {
    {"4", {0, 156, 13, 169}},  {"9", {0, 169, 13, 182}}, {"5", {0, 182, 13, 195}},
    {"10", {0, 195, 13, 208}}, {"6", {0, 130, 13, 143}},
};
constexpr Rect kPlainPlayerIcon{0, 117, 13, 130};
constexpr Rect kLeaderIcon{0, 65, 13, 78};

// The sheet holds plain, disabled and hovered from top to bottom, which is not the order of the
// constants.
constexpr Rect kRemoveHovered{0, 20, 56, 30}, kRemove{0, 0, 56, 10}, kRemoveOff{0, 10, 56, 20};

// Health bars: the baseline of row k, the bar's colours by health (0x00BBGGRR).
constexpr int kBarLeft = 351, kBarHeight = 8, kFirstBaseline = 360;
// Also the width of a full bar, since one percent is drawn as one pixel.
constexpr int kHealthFull = 100;
struct HealthColour {
    int above;  // the lowest health percent past which the colour holds
    std::uint32_t colour;
};
// Thresholds must run from high to low because HealthColourOf takes the first row that fits.
// Health 41 takes the first colour, 40 the second, 20 the third; the -1 lets 0 match the last row.
constexpr HealthColour kHealthColours[] = {
    {40, 0x00823C},
    {20, 0x00A4CA},
    {-1, 0x3264FF},
};
constexpr std::uint32_t kBarFrameColour = 0x008000;

TDx_DrawSurface* Target() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }

// Null while the form or its animation controller is absent. The callers follow owner->playerlist
// or owner->group unchecked, so an existing owner must already have both.
InterfaceController* Owner() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    return MainForm->AnimationController->panelOwner;
}

::Fonts* PanelFont(uint32_t FileThemes::*colour) {
    if (MainForm == nullptr || MainForm->Fonts == nullptr) return nullptr;
    ::Fonts& fonts = *MainForm->Fonts;
    // These settings stay on the shared Fonts object after the call. Text drawn later keeps them
    // until someone sets others.
    fonts.face = kPanelFace;
    fonts.size = kPanelSize;
    // The caller names the theme field through a member pointer, so one helper serves both the
    // header and the row colours. White stands in when no theme is loaded.
    fonts.colour = MainForm->FileThemes != nullptr ? MainForm->FileThemes->*colour : 0xFFFFFF;
    return &fonts;
}

// Icons, texts and buttons of a line all take their y from here, which keeps them level. k counts
// visible rows, not list entries.
short RowY(int k) { return static_cast<short>(ListScrollbar::kFirstRowY + ListScrollbar::kRowHeight * k); }

void DrawThumb(TDx_DrawSurface* scrollIcons, int offset) {
    if (TDx_DrawSurface* target = Target())
        target->BltFast(ListScrollbar::kLeft, ListScrollbar::kThumbTop + offset, scrollIcons, &kThumb, kBltFastWait);
}

// Serves both list panels; they differ just in whose ListScrollbar supplies the hover flags.
void DrawArrows(TDx_DrawSurface* scrollIcons, const ListScrollbar& scroll) {
    TDx_DrawSurface* target = Target();
    if (target == nullptr) return;
    target->BltFast(ListScrollbar::kLeft, ListScrollbar::kUpTop, scrollIcons,
                    scroll.upHover != 0 ? &kUpArrowHovered : &kUpArrow, kBltFastWait);
    target->BltFast(ListScrollbar::kLeft, ListScrollbar::kDownTop, scrollIcons,
                    scroll.downHover != 0 ? &kDownArrowHovered : &kDownArrow, kBltFastWait);
}

// The count of the list, in the panel colour, ending at the panel's right.
void DrawCount(int count) {
    ::Fonts* fonts = PanelFont(&FileThemes::PANEL);
    if (fonts == nullptr) return;
    // The width has to be measured after PanelFont has chosen face and size. A text 18 pixels wide
    // starts at 580 - 18 = 562 and so ends at 580 whatever its number of digits.
    const AnsiString text(count);
    fonts->DrawString(static_cast<short>(kCountRight - fonts->TextWidth(text)), kCountY, text);
}

// Returns a reference into the constant tables, not a temporary, because DrawPlayerList passes its
// address to BltFast.
const Rect& PlayerIconRect(const AnsiString& number) {
    for (const PlayerIcon& icon : kPlayerIcons)
        if (number.str() == icon.number) return icon.from;
    return kPlainPlayerIcon;
}

// A shown title or guild tag: capitalized, or "-" when there is none.
AnsiString Shown(const AnsiString& text) {
    return text.IsEmpty() ? AnsiString("-") : PlayerlistController::Capitalize(text);
}

// Class ids count from 1 and records from 0. Id 0, a negative id, one above Count, or a record
// with an empty name gives "-".
AnsiString ClassName(int classId) {
    ClassValues* classes = MainForm != nullptr ? MainForm->ClassValues : nullptr;
    if (classes == nullptr || classId <= 0 || classId > classes->Count()) return "-";
    const AnsiString name = classes->GetRecord(classId - 1)->name;
    return name.IsEmpty() ? AnsiString("-") : Client::Capitalize(name);
}

std::uint32_t HealthColourOf(int health) {
    for (const HealthColour& row : kHealthColours)
        if (health > row.above) return row.colour;
    // Reached by negative health alone, as the last row accepts everything from 0 up.
    return kHealthColours[std::size(kHealthColours) - 1].colour;
}

}  // namespace

// Draws the thumb, the filter picture and the row icons; DrawPlayerListText writes the words at
// the same RowY positions and walks the same range of rows.
void InterfaceGraphics::DrawPlayerList() {
    const InterfaceController* owner = Owner();
    TDx_DrawSurface* target = Target();
    if (owner == nullptr || target == nullptr) return;
    const PlayerlistController& list = *owner->playerlist;
    DrawThumb(scrollIcons, list.GetScrollThumbOffset());
    // A filter outside 0 to 3 shows picture 0, so GetListModeIconRect is never given a number
    // beyond the four.
    const int mode = list.GetFilter() >= 0 && list.GetFilter() <= 3 ? list.GetFilter() : 0;
    const Rect filter = GetListModeIconRect(mode);
    target->BltFast(kFilterIconX, kFilterIconY, controlSheet, &filter, kBltFastWait);
    const int top = list.GetTopLine();
    // Two limits end the loop: the panel is full, or the list has run out. With 12 shown entries
    // and a top line of 10, at most k = 0 and k = 1 are drawn.
    for (int k = 0; k < ListScrollbar::kRows && top + k < list.GetShownCount(); ++k)
        target->BltFast(kIconX, RowY(k), smallIcons, &PlayerIconRect(list.GetShown(top + k).icon),
                        kBltFastSourceKey | kBltFastWait);
}

void InterfaceGraphics::DrawPlayerListText() {
    const InterfaceController* owner = Owner();
    if (owner == nullptr) return;
    const PlayerlistController& list = *owner->playerlist;
    // The count comes first because DrawCount leaves Fonts on the PANEL colour. PanelFont then
    // switches to PANELLIST for the rows; in the opposite order the rows would take the header's
    // colour.
    DrawCount(list.GetShownCount());
    ::Fonts* fonts = PanelFont(&FileThemes::PANELLIST);
    if (fonts == nullptr) return;
    const int top = list.GetTopLine();
    for (int k = 0; k < ListScrollbar::kRows && top + k < list.GetShownCount(); ++k) {
        const PlayerlistController::Row& row = list.GetShown(top + k);
        fonts->DrawString(kNameX, RowY(k), PlayerlistController::Capitalize(row.name));
        fonts->DrawString(kTitleX, RowY(k), Shown(row.title));
        fonts->DrawString(kGuildX, RowY(k), Shown(row.guildTag));
        // A row without a name shows "-" here even when its classId is valid.
        fonts->DrawString(kClassX, RowY(k), row.name.IsEmpty() ? AnsiString("-") : ClassName(row.classId));
    }
}

void InterfaceGraphics::DrawPlayerListScrollButtons() {
    if (const InterfaceController* owner = Owner()) DrawArrows(scrollIcons, owner->playerlist->scroll);
}

// Draws the thumb, member icons and remove buttons. Names and levels come from DrawGroupText and
// the bars from DrawGroupHealthBars, all counting rows from GetTopRow so that a member's parts
// share one line.
void InterfaceGraphics::DrawGroupList() {
    const InterfaceController* owner = Owner();
    TDx_DrawSurface* target = Target();
    if (owner == nullptr || target == nullptr) return;
    const GroupController& party = *owner->group;
    DrawThumb(scrollIcons, party.GetScrollThumbOffset());
    const int top = party.GetTopRow();
    for (int k = 0; k < ListScrollbar::kRows && top + k < party.GetMemberCount(); ++k) {
        const GroupMember& member = party.members[static_cast<std::size_t>(top + k)];
        target->BltFast(kIconX, RowY(k), smallIcons, member.leader >= 1 ? &kLeaderIcon : &kPlainPlayerIcon,
                        kBltFastSourceKey | kBltFastWait);
        // removable is tested before hover, so a member who cannot be removed keeps the disabled
        // picture under the pointer.
        const Rect* button = member.removable == 0 ? &kRemoveOff : member.hover != 0 ? &kRemoveHovered : &kRemove;
        target->BltFast(kRemoveButtonX, RowY(k) + 1, groupIcons, button, kBltFastWait);
    }
}

// Unlike the player list, names are written as stored, without Capitalize. The "HP" label stands
// at 325, left of the bar that starts at 350.
void InterfaceGraphics::DrawGroupText() {
    const InterfaceController* owner = Owner();
    if (owner == nullptr) return;
    const GroupController& party = *owner->group;
    DrawCount(party.GetMemberCount());
    ::Fonts* fonts = PanelFont(&FileThemes::PANELLIST);
    if (fonts == nullptr) return;
    const int top = party.GetTopRow();
    for (int k = 0; k < ListScrollbar::kRows && top + k < party.GetMemberCount(); ++k) {
        const GroupMember& member = party.members[static_cast<std::size_t>(top + k)];
        fonts->DrawString(kNameX, RowY(k), member.name);
        fonts->DrawString(kLevelX, RowY(k), AnsiString(member.level));
        fonts->DrawString(kHealthLabelX, RowY(k), "HP");
    }
}

// Uses GDI through the surface's device context, where the other panels use blits. The surface
// stays locked from GetDC to ReleaseDC, so no BltFast to it may be placed in between.
void InterfaceGraphics::DrawGroupHealthBars() {
    const InterfaceController* owner = Owner();
    TDx_DrawSurface* target = Target();
    if (owner == nullptr || target == nullptr) return;
    HDC context = nullptr;
    if (!target->GetDC(&context)) return;
    const GroupController& party = *owner->group;
    const int top = party.GetTopRow();
    // The smaller of the members left below the top row and the rows of the panel. Zero or less
    // simply makes both loops do nothing.
    const int rows =
        party.GetMemberCount() - top < ListScrollbar::kRows ? party.GetMemberCount() - top : ListScrollbar::kRows;
    Graphics::TCanvas canvas;
    canvas.Handle = context;
    for (int k = 0; k < rows; ++k) {
        const int health = party.members[static_cast<std::size_t>(top + k)].health;
        // Mended: a health byte above 100 would run the bar out of its frame
        // and over the scroll bar.
        const int width = health < 0 ? 0 : health > kHealthFull ? kHealthFull : health;
        // The row's bottom edge: 360 for row 0. FillRect leaves out the right and bottom edges, so
        // full health there fills x 351 to 450 and y 352 to 359.
        const int b = kFirstBaseline + ListScrollbar::kRowHeight * k;
        canvas.Brush->Color = static_cast<Graphics::TColor>(HealthColourOf(health));
        canvas.FillRect({kBarLeft, b - kBarHeight, kBarLeft + width, b});
    }
    // A second loop draws the frames after all fills, so an outline is never covered by its bar
    // and the pen is set just once.
    canvas.Pen->Color = static_cast<Graphics::TColor>(kBarFrameColour);
    for (int k = 0; k < rows; ++k) {
        const int b = kFirstBaseline + ListScrollbar::kRowHeight * k;
        // An outline with cut corners, around the bar. For row 0 the top edge runs at y 351 from x
        // 352 to 449 and the bottom edge at y 360.
        const Windows::TPoint frame[] = {{350, b - 7}, {352, b - 9}, {449, b - 9}, {451, b - 7},
                                         {451, b - 2}, {449, b},     {352, b},     {350, b - 2}};
        // The canvas takes the index of the last point, not the number of points, hence 8 - 1 = 7.
        canvas.Polyline(frame, static_cast<int>(std::size(frame)) - 1);
    }
    // The canvas must let go of the context before it is released, or it would still refer to it
    // when destroyed at the end of the method.
    canvas.Handle = nullptr;
    // Pairs with the successful GetDC; leaving it out would keep the surface locked against later
    // blits.
    target->ReleaseDC(context);
}

void InterfaceGraphics::DrawGroupScrollButtons() {
    if (const InterfaceController* owner = Owner()) DrawArrows(scrollIcons, owner->group->scroll);
}
