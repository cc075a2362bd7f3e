// The drawing of the settings, news and help panels.

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "interface/HelpController.h"
#include "interface/InterfaceGraphics.h"
#include "interface/ListScrollbar.h"
#include "interface/NewslistController.h"
#include "interface/SettingsController.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "world/Fonts.h"

using System::AnsiString;
using Rect = morvane::gfx::Rect;

namespace {

constexpr int kSettingRowY[] = {355, 373, 391, 409, 427};
constexpr int kSettingColumnX[] = {317, 557};
constexpr int kSettingTextX[] = {222, 462};
constexpr int kSettingsPerColumn = 5;
// The hovered picture lies directly to the right of the plain one on controlSheet and is 19 pixels
// wide like it.
constexpr Rect kMarker{0, 0, 19, 15}, kMarkerHovered{19, 0, 38, 15};
constexpr int kHelpButtonX = 556, kHelpButtonY = 330;
constexpr Rect kHelpButton{0, 0, 31, 16}, kHelpButtonHovered{0, 16, 31, 32};

constexpr Rect kThumb{0, 0, 16, 15};
constexpr Rect kUpArrow{0, 45, 16, 60}, kUpArrowHovered{0, 60, 16, 75};
// The lit down arrow serves both for hover and for the downLit hint of DrawArrows.
constexpr Rect kDownArrow{0, 15, 16, 30}, kDownArrowLit{0, 30, 16, 45};
constexpr Rect kLineIcon{0, 13, 13, 26};
constexpr int kIconX = 108;
constexpr int kPanelFace = 1, kPanelSize = 8;

TDx_DrawSurface* Target() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }

// Null until the form and its animation controller exist. The drawing methods test for that and
// leave their panel undrawn.
InterfaceController* Owner() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    return MainForm->AnimationController->panelOwner;
}

::Fonts* PanelFont(uint32_t FileThemes::*colour) {
    // This just sets up the shared font and opens no drawing pass, so there is nothing to end
    // here. The bold flag is left as found, which is why DrawHelpText clears it afterwards.
    if (MainForm == nullptr || MainForm->Fonts == nullptr) return nullptr;
    ::Fonts& fonts = *MainForm->Fonts;
    fonts.face = kPanelFace;
    fonts.size = kPanelSize;
    fonts.colour = MainForm->FileThemes != nullptr ? MainForm->FileThemes->*colour : 0xFFFFFF;
    return &fonts;
}

// k counts visible rows from 0, not lines of the list; callers add the top line themselves.
int LineY(int k) { return ListScrollbar::kFirstRowY + ListScrollbar::kRowHeight * k; }

// The offset is in pixels below kThumbTop and moves the destination; the source picture stays the
// same.
void DrawThumb(TDx_DrawSurface* scrollIcons, int offset) {
    if (TDx_DrawSurface* target = Target())
        target->BltFast(ListScrollbar::kLeft, ListScrollbar::kThumbTop + offset, scrollIcons, &kThumb, kBltFastWait);
}

void DrawArrows(TDx_DrawSurface* scrollIcons, const ListScrollbar& scroll, bool downLit) {
    TDx_DrawSurface* target = Target();
    if (target == nullptr) return;
    target->BltFast(ListScrollbar::kLeft, ListScrollbar::kUpTop, scrollIcons,
                    scroll.upHover != 0 ? &kUpArrowHovered : &kUpArrow, kBltFastWait);
    target->BltFast(ListScrollbar::kLeft, ListScrollbar::kDownTop, scrollIcons,
                    scroll.downHover != 0 || downLit ? &kDownArrowLit : &kDownArrow, kBltFastWait);
}

// The icons of the visible lines whose flag is not "0".
void DrawLineIcons(TDx_DrawSurface* smallIcons, const std::vector<AnsiString>& flags, int top) {
    TDx_DrawSurface* target = Target();
    if (target == nullptr) return;
    // The list may end before the window does, so the size of flags bounds the loop as well as
    // kRows. An empty flag is not "0" and so draws an icon.
    for (int k = 0; k < ListScrollbar::kRows && top + k < static_cast<int>(flags.size()); ++k)
        if (flags[top + k] != "0")
            target->BltFast(kIconX, LineY(k), smallIcons, &kLineIcon, kBltFastSourceKey | kBltFastWait);
}

}  // namespace

void InterfaceGraphics::DrawSettingMarkers() {
    TDx_DrawSurface* target = Target();
    const InterfaceController* owner = Owner();
    if (target == nullptr || owner == nullptr) return;
    const int hovered = owner->settings->hovered;
    // Buttons are numbered from 1 down the first column, then down the second. Button 7 gives
    // column (7 - 1) / 5 = 1 and row (7 - 1) % 5 = 1, so its marker lands at x 557, y 373.
    for (int button = 1; button <= 2 * kSettingsPerColumn; ++button) {
        const int column = (button - 1) / kSettingsPerColumn;
        const int row = (button - 1) % kSettingsPerColumn;
        target->BltFast(kSettingColumnX[column], kSettingRowY[row], controlSheet,
                        hovered == button ? &kMarkerHovered : &kMarker, kBltFastWait);
    }
    // The help button stands outside the two columns and has a hover code of its own.
    target->BltFast(kHelpButtonX, kHelpButtonY, smallButtons,
                    hovered == SettingsController::kHelp ? &kHelpButtonHovered : &kHelpButton, kBltFastWait);
}

void InterfaceGraphics::DrawSettingsText() {
    ::Fonts* fonts = PanelFont(&FileThemes::PANEL);
    if (fonts == nullptr) return;
    // The numbering is that of DrawSettingMarkers, so a value stands beside its own marker, one
    // pixel lower.
    for (int button = 1; button <= 2 * kSettingsPerColumn; ++button) {
        const int column = (button - 1) / kSettingsPerColumn;
        const int row = (button - 1) % kSettingsPerColumn;
        fonts->DrawString(static_cast<short>(kSettingTextX[column]), static_cast<short>(kSettingRowY[row] + 1),
                          SettingsController::ValueText(button));
    }
}

void InterfaceGraphics::DrawNewsList() {
    const InterfaceController* owner = Owner();
    if (owner == nullptr) return;
    const NewslistController& news = *owner->newslist;
    DrawThumb(scrollIcons, news.GetScrollThumbOffset());
    // The icons start from the same top line as DrawNewsText, so an icon stays beside its text
    // while the list scrolls.
    DrawLineIcons(smallIcons, news.flags, news.GetTopLine());
}

void InterfaceGraphics::DrawNewsText() {
    const InterfaceController* owner = Owner();
    ::Fonts* fonts = PanelFont(&FileThemes::PANELLIST);
    if (owner == nullptr || fonts == nullptr) return;
    const NewslistController& news = *owner->newslist;
    for (int k = 0; k < ListScrollbar::kRows && news.GetTopLine() + k < news.GetLineCount(); ++k)
        fonts->DrawString(NewslistController::kTextLeft, static_cast<short>(LineY(k)),
                          news.GetLine(news.GetTopLine() + k));
}

void InterfaceGraphics::DrawNewsScrollButtons() {
    // The down arrow also lights without hover while the newslist shows its scroll hint; the help
    // panel passes false instead.
    if (const InterfaceController* owner = Owner())
        DrawArrows(scrollIcons, owner->newslist->scroll, owner->newslist->IsScrollHintVisible());
}

void InterfaceGraphics::DrawHelpList() {
    const InterfaceController* owner = Owner();
    if (owner == nullptr) return;
    const HelpController& help = *owner->help;
    DrawThumb(scrollIcons, help.GetScrollThumbOffset());
    DrawLineIcons(smallIcons, help.icons, help.GetTopLine());
}

void InterfaceGraphics::DrawHelpText() {
    const InterfaceController* owner = Owner();
    ::Fonts* fonts = PanelFont(&FileThemes::PANELLIST);
    if (owner == nullptr || fonts == nullptr) return;
    const HelpController& help = *owner->help;
    for (int k = 0; k < ListScrollbar::kRows && help.GetTopLine() + k < help.GetLineCount(); ++k) {
        // texts, bolds and links are parallel lists indexed by line, so each must hold at least
        // GetLineCount entries.
        const int line = help.GetTopLine() + k;
        // A link reads bold, so that the player sees what can be clicked.
        fonts->bold = help.bolds[line] == "1" || !help.links[line].IsEmpty() ? 1 : 0;
        fonts->DrawString(HelpController::kTextLeft, static_cast<short>(LineY(k)), help.texts[line]);
    }
    // The font is shared, so a bold flag left at 1 by the last line would carry over into other
    // text.
    fonts->bold = 0;
}

void InterfaceGraphics::DrawHelpScrollButtons() {
    if (const InterfaceController* owner = Owner()) DrawArrows(scrollIcons, owner->help->scroll, false);
}
