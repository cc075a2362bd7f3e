#include "interface/PopupElement.h"

#include <utility>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/pub/NpcValue.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/forms/MorvaneLegacyClock.h"
#include "runtime/graphics/TCanvas.h"
#include "world/GfxController.h"

using morvane::gfx::Rect;

namespace {

constexpr Graphics::TColor kHeadingColour = 0xFFFFFF;
constexpr Graphics::TColor kNameColour = 0xBBC4C4;
constexpr int kTextCentre = 100;
constexpr int kHeadingY = 6;
constexpr int kNameY = 17;
constexpr int kIconX = 16;
constexpr int kIconY = 12;

InterfaceGraphics* Hud() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->interfaceGraphics
                                                                     : nullptr;
}

void RequestRedraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

uint32_t Now() { return static_cast<uint32_t>(MorvaneLegacyClock()); }

}  // namespace

bool MorvaneShowWeaknessPopup(const NpcValue* record) {
    if (record == nullptr || MainForm == nullptr || MainForm->AnimationController == nullptr) return false;
    PopupElement* popup = MainForm->AnimationController->popup;
    if (popup == nullptr) return false;
    // The element an NPC is weak to is the first of the three values its data
    // block keeps for other readers.
    popup->Show(PopupElement::kScreenX, PopupElement::kScreenY, record->keptValues[0], record->name);
    return true;
}

const char* PopupElement::Heading(int weakness) { return weakness > 0 ? "weakness discovered !" : "no weakness found"; }

void PopupElement::Show(int atX, int atY, int shownWeakness, System::AnsiString name) {
    needsRender = 1;
    visible = 1;
    x = atX;
    y = atY;
    npcName = std::move(name);
    weakness = shownWeakness;
    shownAt = Now();
}

void PopupElement::Render() {
    if (needsRender != 1) return;
    RenderText();
    RequestRedraw();
    needsRender = 0;
    rendered = 1;
}

// The frame copied in whole, then the heading and the name centred on it.
// Without a device context the frame stays without text.
void PopupElement::RenderText() {
    TDx_DrawSurface* surface = text.Surface();
    if (!surface->Created) {
        text.Make(kWidth, kHeight);
        text.rect = {0, 0, kWidth, kHeight};
        TDDBltFX black(nullptr);
        black.fillColor = 0;
        if (surface->Created) surface->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &black);
        text.KeyBlack();
    }
    if (!surface->Created) return;
    if (InterfaceGraphics* hud = Hud(); hud != nullptr && hud->elementIcons != nullptr) {
        const Rect frame = InterfaceGraphics::GetPopupFrameRect();
        surface->BltFast(0, 0, hud->elementIcons, &frame, kBltFastWait);
    }
    HDC context = nullptr;
    if (!surface->GetDC(&context)) return;
    Graphics::TCanvas canvas;
    canvas.Handle = context;
    canvas.Brush->Style = Graphics::bsClear;
    canvas.Font->Name = "Arial";
    canvas.Font->Size = 8;
    canvas.Font->Color = kHeadingColour;
    const System::AnsiString heading = Heading(weakness);
    canvas.TextOut(kTextCentre - canvas.TextWidth(heading) / 2, kHeadingY, heading);
    canvas.Font->Color = kNameColour;
    canvas.TextOut(kTextCentre - canvas.TextWidth(npcName) / 2, kNameY, npcName);
    canvas.Handle = nullptr;
    surface->ReleaseDC(context);
}

void PopupElement::Tick() {
    if (visible == 0 || rendered == 0 || Now() - shownAt <= kShownMs) return;
    visible = 0;
    // Mended: clearing the request here instead would drop redraws others
    // asked for and leave the pop-up standing on the screen.
    RequestRedraw();
}

void PopupElement::Draw() {
    if (visible == 0 || rendered == 0 || MainForm == nullptr || MainForm->OffscreenSurface == nullptr) return;
    // Mended: a negative weakness from the data file would cut the icon from
    // left of the sheet.
    const int icon = weakness > kLastIcon ? kLastIcon : (weakness < 0 ? 0 : weakness);
    TDx_DrawSurface* target = MainForm->OffscreenSurface;
    if (text.Surface()->Created) target->BltFast(x, y, text.Surface(), &text.rect, kBltFastSourceKey | kBltFastWait);
    if (InterfaceGraphics* hud = Hud(); hud != nullptr && hud->elementIcons != nullptr) {
        const Rect from = InterfaceGraphics::GetWeaknessIconRect(icon);
        target->BltFast(x + kIconX, y + kIconY, hud->elementIcons, &from, kBltFastSourceKey | kBltFastWait);
    }
}
