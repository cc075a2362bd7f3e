/*
 * Keeps one boss bar from its claim to its timeout. Show claims the bar for an NPC and requests a
 * name render, RenderName fills the name surface, and until then Update and Draw return at once.
 * Health, dying and lastUpdate are written from outside by BossBars; Update turns them into the
 * death blink and hides a bar that has heard nothing for kTimeoutMs. Draw reads that state and
 * stores only the colour row it picked.
 */
#include "interface/BossBar.h"

#include <algorithm>

#include "app/TMainForm.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/forms/MorvaneLegacyClock.h"
#include "runtime/system/Exception.h"
#include "windows/GameGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using morvane::gfx::Rect;

namespace {

constexpr int kNameMargin = 20;
constexpr Graphics::TColor kNameColour = 0xFFFFFF;
constexpr int kTrack = 200;
constexpr int kFullGreyRow = 3;

void RequestRedraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

uint32_t Now() { return static_cast<uint32_t>(MorvaneLegacyClock()); }

GfxController* Gfx() { return MainForm != nullptr ? MainForm->GfxController : nullptr; }

const NpcValue* Record(int recordIndex) {
    if (MainForm == nullptr || MainForm->NpcValues == nullptr || recordIndex < 0) return nullptr;
    return MainForm->NpcValues->GetNpc(recordIndex);
}

}  // namespace

// Both limits are inclusive and the lower one is tested first: 13 gives row 2, 14 and 35 give row
// 1, 36 gives row 0.
int BossBar::HealthRow(int value) {
    if (value <= kLowHealth) return 2;
    if (value <= kMiddleHealth) return 1;
    return 0;
}

void BossBar::Show(int mapIndex, int record) {
    // The same NPC, or another of the same kind, keeps the bar as it is.
    if (npcIndex == mapIndex || recordIndex == record) return;
    npcIndex = mapIndex;
    recordIndex = record;
    blinkPhase = 0;
    healthKnown = 0;
    dying = 0;
    health = 0;
    // RenderName works only while this is 1; clearing rendered below keeps the former boss's name
    // off the screen until the new one is ready.
    needsRender = 1;
    rendered = 0;
    visible = 1;
    lastUpdate = Now();
    // Mended: clearing the request instead would drop redraws others asked for.
    RequestRedraw();
}

void BossBar::Hide() {
    // The index -1 is what makes FindFreeBar offer this bar again.
    npcIndex = -1;
    recordIndex = -1;
    dying = 0;
    // A bar that hides asks for the redraw that takes it off the screen.
    if (visible != 0) RequestRedraw();
    visible = 0;
}

void BossBar::RenderName() {
    if (needsRender != 1) return;
    TDx_DrawSurface* surface = name.Surface();
    // The surface is made on the first render and reused later, so the black fill below has to
    // wipe the former name.
    if (!surface->Created) {
        name.Make(kNameWidth, kNameHeight);
        name.KeyBlack();
    }
    const NpcValue* record = Record(recordIndex);
    const int rank = record != nullptr ? record->boss : 0;
    rankIcons = rank <= 0 ? 0 : (rank == 1 ? 1 : 2);
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (surface->Created) {
        TDDBltFX black(nullptr);
        black.fillColor = 0;
        surface->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &black);
        if (fonts != nullptr && fonts->BeginOn(surface)) {
            try {
                fonts->face = 1;
                fonts->size = 8;
                fonts->colour = kNameColour;
                const System::AnsiString text = record != nullptr ? record->name : System::AnsiString();
                nameWidth = fonts->TextWidth(text) + kNameMargin;
                fonts->DrawString(0, 0, text);
            } catch (const Sysutils::Exception&) {
            }
            // Reached after a drawing exception as well, because the handler swallows it, so each
            // successful BeginOn gets its End.
            fonts->End();
        }
    }
    RequestRedraw();
    needsRender = 0;
    // Set even when no text could be drawn, so that the health line still shows and the bar can
    // time out.
    rendered = 1;
}

void BossBar::Update() {
    if (visible == 0 || rendered == 0) return;
    if (dying != 0) {
        // The counter runs from 0 to 8: phase 1 covers steps 0 to 3, phase 0 steps 4 to 8, and
        // only the two changes ask for a redraw.
        if (blinkCounter == 0) {
            blinkPhase = 1;
            RequestRedraw();
        } else if (blinkCounter == kBlinkOff) {
            blinkPhase = 0;
            RequestRedraw();
        }
        blinkCounter = blinkCounter >= kBlinkCycle ? 0 : blinkCounter + 1;
    }
    // The unsigned difference stays right when the 32-bit clock wraps.
    if (Now() - lastUpdate > kTimeoutMs) Hide();
}

void BossBar::Draw(int x, int y, int dy) {
    GfxController* gfx = Gfx();
    if (visible == 0 || rendered == 0 || gfx == nullptr || gfx->interfaceGraphics == nullptr ||
        gfx->gameGraphics == nullptr || MainForm->OffscreenSurface == nullptr)
        return;
    TDx_DrawSurface* sheet = gfx->interfaceGraphics->popupIcons;
    GameGraphics& view = *gfx->gameGraphics;
    TDx_DrawSurface* target = MainForm->OffscreenSurface;
    const int row = y + dy, w = nameWidth, p = blinkPhase;
    view.BlitClippedHalfBlend(x - 9, row + 7, sheet, InterfaceGraphics::GetBarRowRect(0));
    if (sheet != nullptr) {
        for (int i = 0; i < rankIcons; ++i) {
            // Phase 1 picks the icon 9 pixels further along the sheet. With w = 100 and one icon,
            // the icon lies at x + 193 - 100 = x + 93 and the name starts at x + 100.
            const Rect icon{207 + 9 * p, 0, 216 + 9 * p, 9};
            target->BltFast(x - w + 193 + 10 * i, row + 3, sheet, &icon, kBltFastSourceKey | kBltFastWait);
        }
    }
    // Mended: a name wider than its surface would have the blend refuse the
    // whole rectangle, and the bar would show no name at all; it is cut.
    if (name.Surface()->Created)
        view.BlitClippedAlpha(x - w + 190 + 10 * rankIcons, row - 8, name.Surface(),
                              {0, 0, std::min(w, kNameWidth), kNameHeight}, 200 - 10 * p);
    if (sheet == nullptr) return;
    // A known health of 0 and a dying boss take the coloured row; the grey one is for a health not
    // yet known.
    if (dying != 0 || healthKnown != 0 || health > 0) {
        healthRow = HealthRow(health);
        const Rect line = InterfaceGraphics::GetPercentBarRect(health, healthRow);
        // Each lost percent moves the start 2 pixels to the right: at 75 the line begins 50 pixels
        // into the track.
        target->BltFast(x + 4 + (kTrack - 2 * health), row + 17, sheet, &line, kBltFastWait);
    } else {
        const Rect line = InterfaceGraphics::GetPercentBarRect(100, kFullGreyRow);
        target->BltFast(x + 4, row + 17, sheet, &line, kBltFastWait);
    }
}
