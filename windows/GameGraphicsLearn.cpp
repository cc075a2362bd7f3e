// The skill master's window, drawn into the off-screen surface at the corner
// its controller keeps: the shop family's background, the hovered row, the
// scroll bar and the menu or spell icons; its buttons; its texts inside a
// font pass.

#include <algorithm>
#include <cstdint>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "data/pub/SkillValues.h"
#include "interface/InterfaceGraphics.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "net/Client.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/GameGraphics.h"
#include "windows/LearnController.h"
#include "windows/ShopGraphics.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/GraphicCache.h"
#include "world/IconGraphics.h"

using System::AnsiString;

namespace {

using LC = LearnController;
using Rect = morvane::gfx::Rect;

constexpr int kHighlightAlpha = 12;
// The menu and the list use the tall rows, the text pages the 16-pixel lines. Window and text
// drawing share both values, which keeps highlights, icons and texts level.
constexpr int kRowHeight = 37, kLineHeight = 16;
// Cell numbers for GetScrollIconRect. The hovered arrow is the plain one's number plus one.
constexpr int kUpIcon = 10, kUpIconHovered = 11, kDownIcon = 8, kDownIconHovered = 9, kThumbIcon = 7;
constexpr Rect kLearnIcon{62, 353, 94, 384};
// Drawn twice on the menu, for the second row and the third.
constexpr Rect kForgetIcon{93, 353, 125, 384};
constexpr int kLearnText = 335, kOffersText = 336, kForgetText = 337, kKnownText = 338;
constexpr int kResetText = 348, kResetNote = 353, kDetailsLink = 339;

// A non-null result proves that MainForm exists, and the draw methods rely on this when they use
// MainForm unchecked afterwards.
LC* Learn() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->learn
                                                                           : nullptr;
}
TDx_DrawSurface* Offscreen() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }
InterfaceGraphics* Hud() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->interfaceGraphics
                                                                     : nullptr;
}
std::uint32_t Theme(std::uint32_t FileThemes::*entry) {
    return MainForm != nullptr && MainForm->FileThemes != nullptr ? MainForm->FileThemes->*entry : 0;
}
AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}
// Skill numbers count from 1 here while GetSkill is asked with one less: skill 1 reads entry 0.
AnsiString SkillName(int skill) {
    return MainForm != nullptr && MainForm->SkillValues != nullptr ? MainForm->SkillValues->GetSkill(skill - 1)->name
                                                                   : AnsiString();
}
// Shifts the number as SkillName does, so an offer's icon and name come from the same entry.
int SkillIcon(int skill) {
    return MainForm != nullptr && MainForm->SkillValues != nullptr ? MainForm->SkillValues->GetSkill(skill - 1)->icon
                                                                   : 0;
}

// Spells and skills live in two separate panels, and the menu shows their sum: 3 spells and 2
// skills give 5. A panel that does not exist adds nothing.
int KnownCount() {
    const InterfaceController* panels = MainForm != nullptr && MainForm->AnimationController != nullptr
                                            ? MainForm->AnimationController->panelOwner
                                            : nullptr;
    if (panels == nullptr) return 0;
    std::size_t n = 0;
    if (panels->spells != nullptr) n += panels->spells->knownSpells.size();
    if (panels->skills != nullptr) n += panels->skills->knownSkills.size();
    return static_cast<int>(n);
}

// For the clipped copies, which count from the view's corner. The hover tint and the texts take
// screen points directly.
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

}  // namespace

void GameGraphics::DrawLearnWindow() {
    const LC* learn = Learn();
    if (learn == nullptr) return;
    const int x = learn->x, y = learn->y;
    if (MainForm->GfxController != nullptr && MainForm->GfxController->shopGraphics != nullptr) {
        const ResourceSurface& background = MainForm->GfxController->shopGraphics->background;
        BlitClippedOpaque(ViewX(x), ViewY(y), background.Surface(), background.rect);
    }
    // Pages up to the list are made of tall rows; the ones after it show lines of text.
    const bool rows = learn->page <= LC::kList;
    if (learn->hoveredRow >= 0 && MainForm->ExtBlts != nullptr && Offscreen() != nullptr) {
        const Rect part = rows ? kHighlightRects[0] : kHighlightRects[4];
        // Row 2 is tinted at y+123 on the menu or the list and at y+79 on a text page. The
        // highlight part chosen above must follow the same test, or its size would not fit the
        // row.
        const int top = rows ? y + 49 + kRowHeight * learn->hoveredRow : y + 47 + kLineHeight * learn->hoveredRow;
        // Goes straight onto the off-screen surface instead of through a clipped copy, so x+16 and
        // top stay screen points. Converting them with ViewX and ViewY would shift the tint off
        // its row.
        MainForm->ExtBlts->AlphaBlt(x + 16, top, Offscreen(), highlight, part, kHighlightAlpha);
    }
    if (learn->page == LC::kList && MainForm->GfxController != nullptr) {
        IconGraphics& icons = MainForm->GfxController->iconGraphics;
        const int top = learn->GetTopLine();
        // The bound is the smaller of the offer count and the end of the visible rows, so the
        // index stays within `offers` and a short list leaves the lower rows empty.
        for (int k = 0; top + k < std::min(learn->OfferCount(), top + LC::kVisibleRows); ++k) {
            const int icon = SkillIcon(learn->offers[static_cast<std::size_t>(top + k)].skill);
            // The icon is requested first and fetched only when the request succeeds, so a null
            // entry also stands for a sheet that is not ready yet.
            IconWrapper* entry = icons.RequestGraphic(icon) ? icons.GetGraphic(icon) : nullptr;
            if (entry == nullptr || entry->resource == nullptr) {
                // The next frame asks again, until the sheet is in. Mended:
                // a sheet the cache gave up on asked for a frame forever.
                const IconWrapper* wanted = icons.FindGraphic(icon);
                // Asks for a redraw while waiting can still help: no entry exists yet, or it is
                // not loaded and has failed fewer than kGivenUpAttempts times.
                if (wanted == nullptr || (wanted->loaded == 0 && wanted->failedAttempts < kGivenUpAttempts))
                    MainForm->viewportRedraw = 1;
                // Skips this one icon. The other rows go on, and DrawLearnText shows the name
                // whether or not the picture is there.
                continue;
            }
            // Steps by the same row height as the names: k = 1 puts the icon at y+79, beside the
            // name at y+91.
            BlitClipped(ViewX(x + 13), ViewY(y + 42 + kRowHeight * k), entry->resource->picture.Surface(),
                        IconResource::GetIconRect(0));
        }
    }
    InterfaceGraphics* hud = Hud();
    if (hud == nullptr) return;
    // Taken from the controller for the current page's state, and used for both arrows and the
    // thumb.
    const ScrollModel& scroll = learn->Scroll();
    BlitClippedOpaque(ViewX(x + 252), ViewY(y + 44), hud->scrollIcons,
                      InterfaceGraphics::GetScrollIconRect(scroll.upHover != 0 ? kUpIconHovered : kUpIcon));
    BlitClippedOpaque(ViewX(x + 252), ViewY(y + 228), hud->scrollIcons,
                      InterfaceGraphics::GetScrollIconRect(scroll.downHover != 0 ? kDownIconHovered : kDownIcon));
    // Three rows 37 pixels apart, each icon 4 pixels above the first text line of its row: 50, 87
    // and 124 against 54, 91 and 128.
    if (learn->page == LC::kMenu) {
        BlitClippedOpaque(ViewX(x + 22), ViewY(y + 50), hud->controlSheet, kLearnIcon);
        BlitClippedOpaque(ViewX(x + 22), ViewY(y + 87), hud->controlSheet, kForgetIcon);
        BlitClippedOpaque(ViewX(x + 22), ViewY(y + 124), hud->controlSheet, kForgetIcon);
    }
    // Drawn last, with its travel starting at y+60.
    BlitClippedOpaque(ViewX(x + 252), ViewY(y + 60 + scroll.thumbOffset), hud->scrollIcons,
                      InterfaceGraphics::GetScrollIconRect(kThumbIcon));
}

void GameGraphics::DrawLearnButtons() {
    const LC* learn = Learn();
    if (learn == nullptr) return;
    // The last argument is false on the menu page alone, so the pair is told whether there is a
    // page to go back from. The corner is handed over in screen points.
    learn->buttons.Draw(Offscreen(), buttonSheet, learn->x, learn->y, learn->page != LC::kMenu);
}

void GameGraphics::DrawLearnText() {
    const LC* learn = Learn();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (learn == nullptr || fonts == nullptr) return;
    // The font object is shared, so face, size and underline are set before the first text rather
    // than taken as the last user left them.
    fonts->face = 1;
    fonts->size = 8;
    fonts->underline = 0;
    const int x = learn->x, y = learn->y;
    // Takes the theme entry instead of a finished colour and sets it anew on each call, before any
    // darkening. One text's darkened shade therefore does not carry over to the next.
    const auto say = [&](int tx, int ty, std::uint32_t FileThemes::*colour, const AnsiString& text) {
        fonts->colour = static_cast<Graphics::TColor>(Theme(colour));
        // Behind a shown tooltip the window's texts step back.
        if (learn->tooltip.IsVisible() && ty != y + 17) fonts->DarkenColor();
        fonts->DrawString(static_cast<short>(tx), static_cast<short>(ty), text);
    };
    // The helper recognises the title by its height, y+17, and leaves it undarkened behind a
    // tooltip. Moving the title means changing that test too, and no other text may use this
    // height.
    say(x + 22, y + 17, &FileThemes::DIALOG, learn->title);
    switch (learn->page) {
        case LC::kMenu:
            say(x + 78, y + 54, &FileThemes::DIALOG, Text(kLearnText));
            // The number is joined straight to the text with no space added, so any gap has to
            // come from the text itself.
            say(x + 78, y + 68, &FileThemes::DIALOG, AnsiString(learn->OfferCount()) + Text(kOffersText));
            say(x + 78, y + 91, &FileThemes::DIALOG, Text(kForgetText));
            say(x + 78, y + 105, &FileThemes::DIALOG, AnsiString(KnownCount()) + Text(kKnownText));
            say(x + 78, y + 128, &FileThemes::DIALOG, Text(kResetText));
            say(x + 78, y + 142, &FileThemes::DIALOG, Text(kResetNote));
            // The menu is complete here; going on would run the line loop meant for the text
            // pages.
            return;
        case LC::kList: {
            const int top = learn->GetTopLine();
            // Must keep the same start and bound as the icon loop in DrawLearnWindow, or names and
            // icons would drift apart.
            for (int k = 0; top + k < std::min(learn->OfferCount(), top + LC::kVisibleRows); ++k) {
                const int skill = learn->offers[static_cast<std::size_t>(top + k)].skill;
                say(x + 78, y + 54 + kRowHeight * k, &FileThemes::DIALOG, Client::Capitalize(SkillName(skill)));
                // Underlines the details link alone. Left on, it would carry over to the name in
                // the next row.
                fonts->underline = 1;
                say(x + 78, y + 68 + kRowHeight * k, &FileThemes::DIALOG, Text(kDetailsLink));
                fonts->underline = 0;
            }
            return;
        }
        // The text pages leave the switch here and are drawn by the loop below.
        default:
            break;
    }
    const int top = learn->GetTopLine();
    // Ends at the window's last line or the text's last line, whichever comes first.
    for (int i = 0; i < LC::kVisibleLines && top + i < learn->LineCount(); ++i) {
        const AnsiString& line = learn->lines.Line(top + i);
        // A leading `*` marks a link. The string counts from 1, and the empty test guards the
        // first character.
        const bool link = !line.IsEmpty() && line[1] == '*';
        fonts->underline = link ? 1 : 0;
        // hoveredRow is a row on screen, so it is compared with `i` and not with top + i. The mark
        // is cut off before drawing, since substr on the view counts from 0.
        say(x + 22, y + 48 + kLineHeight * i,
            !link                    ? &FileThemes::DIALOG
            : learn->hoveredRow == i ? &FileThemes::DIALOGLINKOVER
                                     : &FileThemes::DIALOGLINK,
            link ? AnsiString(line.view().substr(1)) : line);
    }
    // The last line drawn may have been a link, and the shared font must not stay underlined for
    // whoever draws next.
    fonts->underline = 0;
}
