/*
 * Shows an item or spell picture on a small plate for a few ticks, with amounts and a badge where
 * they apply. NotifyWithStatus looks the record up and stores what Draw needs, so drawing reads no
 * item or spell data again. Tick then counts the notice down, or counts the gap before one that
 * replaced a visible notice. visible, countdown and reshowDelay form that timer and change
 * together.
 */
#include "interface/Notification.h"

#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/pub/ItemValue.h"
#include "data/pub/ItemValues.h"
#include "data/pub/SkillValue.h"
#include "data/pub/SkillValues.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/system/Exception.h"
#include "windows/GameGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using morvane::gfx::Rect;

namespace {

constexpr int kPlateAlpha = 70;
constexpr int kBadgeAlpha = 150;
constexpr int kLargestPlain = 9999;
constexpr int kPotion = 3;
constexpr int kExperienceItem = 6;
constexpr int kLastBadge = 3;

constexpr Rect kPlate{0, 0, 50, 50};
constexpr Rect kUpperPlate{0, 0, 50, 45};
constexpr Rect kLowerPlate{0, 34, 50, 50};
constexpr Rect kSeparator{52, 49, 68, 50};
// Row 0 is the plate under the badge and rows 1 to 3 are the badges, 12 pixels apart: a status of
// 2 gives the rows from 24 to 35.
constexpr Rect BadgeRect(int status) { return {52, 12 * status, 68, 12 * status + 11}; }

// Indexed by AmountMode. A second amount is always tech points, so its constant below repeats the
// third entry.
constexpr Graphics::TColor kAmountColours[] = {0xDCDCDC, 0xD4E0D2, 0xE0C8BE};
constexpr Graphics::TColor kSecondAmountColour = 0xE0C8BE;

void RequestRedraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

GfxController* Gfx() { return MainForm != nullptr ? MainForm->GfxController : nullptr; }

bool Tall(int sizeCode) { return sizeCode == 2 || sizeCode == 5; }

}  // namespace

Notification::Notification(int x, int y) : x(x), y(y) {}

// The division drops the remainder: with "+", 9999 gives "+9999", 10000 gives "+10K" and 12999
// gives "+12K". A negative amount gives an empty string without the prefix, which the drawing
// takes as no amount.
System::AnsiString Notification::FormatAmount(int n, const System::AnsiString& prefix) {
    if (n < 0) return {};
    if (n <= kLargestPlain) return prefix + System::AnsiString(n);
    return prefix + System::AnsiString(n / 1000) + "K";
}

void Notification::NotifyWithStatus(int newKind, int newId, int newStatus) {
    if (MainForm == nullptr || MainForm->Config == nullptr || !MainForm->Config->GetHotkeyNotifications()) return;
    amountMode = kNeutral;
    firstAmount = System::AnsiString();
    secondAmount = System::AnsiString();
    // Stays at kNothing until the lookup has succeeded. A return on a bad id then leaves a kind
    // that Draw refuses, even if an earlier notice was still visible.
    kind = kNothing;
    status = newStatus;
    GfxController* gfx = Gfx();
    if (newKind == kSpell) {
        SkillValues* spells = MainForm->SkillValues;
        // Mended: an id of 0 passed this test and read the record before the
        // first one.
        if (spells == nullptr || newId < 1 || newId > spells->Count()) return;
        graphic = spells->GetSkill(newId - 1)->icon;
        if (gfx != nullptr) gfx->iconGraphics.RequestGraphic(graphic);
    } else if (newKind == kItem) {
        ItemValues* items = MainForm->ItemValues;
        if (items == nullptr || newId < 1 || newId > items->Count()) return;
        const ItemValue& item = *items->GetItem(newId - 1);
        sizeCode = item.size;
        // DrawItem asks for the picture by this same number, so the request here and the later
        // fetch have to agree.
        graphic = item.graphic - 1;
        if (gfx != nullptr) gfx->itemGraphics.RequestSubItemGraphic(graphic);
        if (newStatus == 0 && item.type == kPotion) {
            // With both kinds of points the hit points come first. Filling secondAmount is also
            // what makes Draw use the taller plate.
            if (item.hp != 0 && item.tp != 0) {
                firstAmount = FormatAmount(item.hp, "+");
                secondAmount = FormatAmount(item.tp, "+");
                amountMode = kHitPoints;
            } else if (item.tp != 0) {
                firstAmount = FormatAmount(item.tp, "+");
                amountMode = kTechPoints;
            } else if (item.hp != 0) {
                firstAmount = FormatAmount(item.hp, "+");
                amountMode = kHitPoints;
            }
        } else if (newStatus == 0 && item.type == kExperienceItem) {
            // The experience such an item grants is kept in specValue.
            firstAmount = FormatAmount(item.specValue, "+");
        }
    }
    kind = newKind;
    id = newId;
    RequestRedraw();
    // A notice already on screen goes dark first, and Tick brings it back with the new contents
    // two ticks later. A hidden one shows at once.
    if (visible != 0) {
        countdown = 0;
        visible = 0;
        reshowDelay = kReshowSteps;
    } else {
        countdown = kShownSteps;
        visible = 1;
    }
}

void Notification::Tick() {
    // A notice brought back here is counted down in the same tick, from 6 to 5, so it goes after
    // five more ticks. One shown directly by NotifyWithStatus goes on the sixth.
    if (reshowDelay > 0 && --reshowDelay == 0) {
        RequestRedraw();
        countdown = kShownSteps;
        visible = 1;
    }
    if (countdown >= 1) {
        if (countdown == 1) {
            RequestRedraw();
            reshowDelay = 0;
            visible = 0;
        }
        --countdown;
    }
}

void Notification::Hide() {
    countdown = 0;
    reshowDelay = 0;
    visible = 0;
    RequestRedraw();
}

void Notification::Draw() {
    GfxController* gfx = Gfx();
    if (visible == 0 || kind < 0 || gfx == nullptr || gfx->gameGraphics == nullptr || gfx->interfaceGraphics == nullptr)
        return;
    GameGraphics& view = *gfx->gameGraphics;
    TDx_DrawSurface* plates = gfx->interfaceGraphics->hudIcons;
    // The tall plate is made of two cuts of the same art, 45 rows and then the 16 rows from 34 to
    // 50, 61 in all. The one-row separator lies on the join.
    if (secondAmount.IsEmpty()) {
        view.BlitClippedAlpha(x, y, plates, kPlate, kPlateAlpha);
    } else {
        view.BlitClippedAlpha(x, y, plates, kUpperPlate, kPlateAlpha);
        view.BlitClippedAlpha(x, y + 45, plates, kLowerPlate, kPlateAlpha);
        view.BlitClipped(x + 16, y + 45, plates, kSeparator);
    }
    if (kind == kItem) DrawItem();
    if (kind == kSpell) DrawSpell();
}

// The badge's plate in view coordinates, its number in screen coordinates,
// as the art is cut.
void Notification::DrawBadge(int bx, int by) {
    // A status of 0 has no badge. A status above 3 has none either, though DrawSpell still picks
    // the other icon half for it.
    if (status < 1 || status > kLastBadge) return;
    GfxController& gfx = *Gfx();
    TDx_DrawSurface* plates = gfx.interfaceGraphics->hudIcons;
    gfx.gameGraphics->BlitClippedAlpha(bx, by, plates, BadgeRect(0), kBadgeAlpha);
    if (plates == nullptr || MainForm->OffscreenSurface == nullptr) return;
    const Rect badge = BadgeRect(status);
    MainForm->OffscreenSurface->BltFast(bx + 9, by + 8, plates, &badge, kBltFastSourceKey | kBltFastWait);
}

void Notification::DrawItem() {
    GfxController& gfx = *Gfx();
    SubItemWrapper* picture = gfx.itemGraphics.GetSubItemGraphic(graphic);
    if (picture == nullptr || picture->resource == nullptr || MainForm->OffscreenSurface == nullptr) return;
    const int s = sizeCode;
    // Size codes below 4 start further in than the larger ones. An amount moves the picture up
    // from 12 to 5 to make room for the text, and codes 2 and 5 go up 11 more: with an amount they
    // start at y - 6.
    const int ix = s < 4 ? x + 13 : x + 2;
    int iy = firstAmount.IsEmpty() ? y + 12 : y + 5;
    if (Tall(s)) iy -= 11;
    const ResourceSurface& surface = picture->resource->picture;
    MainForm->OffscreenSurface->BltFast(ix + 8, iy + 9, surface.Surface(), &surface.rect,
                                        kBltFastSourceKey | kBltFastWait);
    DrawBadge(s < 4 ? ix + 13 : ix + 20, Tall(s) ? iy + 22 : iy + 15);
    // Comes last so the text lies over the picture. When the picture is not there, the return
    // above leaves the amounts out as well.
    if (!firstAmount.IsEmpty()) DrawAmounts();
}

void Notification::DrawSpell() {
    GfxController& gfx = *Gfx();
    IconWrapper* icon = gfx.iconGraphics.GetGraphic(graphic);
    if (icon == nullptr || icon->resource == nullptr || MainForm->OffscreenSurface == nullptr) return;
    const Rect frame = IconResource::GetIconRect(status == 0 ? 1 : 0);
    MainForm->OffscreenSurface->BltFast(x + 17, y + 17, icon->resource->picture.Surface(), &frame,
                                        kBltFastSourceKey | kBltFastWait);
    DrawBadge(x + 26, y + 27);
}

void Notification::DrawAmounts() {
    Fonts* fonts = MainForm->Fonts;
    if (fonts == nullptr || !fonts->BeginOffscreenIf(0)) return;
    // An exception ends here so that End below still closes what BeginOffscreenIf opened.
    try {
        fonts->face = 1;
        fonts->size = 8;
        fonts->colour = kAmountColours[amountMode <= kTechPoints ? amountMode : 0];
        // The text is centred on x + 32: one 20 pixels wide starts at x + 22.
        fonts->DrawString(static_cast<short>(x + 32 - fonts->TextWidth(firstAmount) / 2), static_cast<short>(y + 41),
                          firstAmount);
        if (!secondAmount.IsEmpty()) {
            fonts->colour = kSecondAmountColour;
            fonts->DrawString(static_cast<short>(x + 32 - fonts->TextWidth(secondAmount) / 2),
                              static_cast<short>(y + 53), secondAmount);
        }
    } catch (const Sysutils::Exception&) {
    }
    fonts->End();
}
