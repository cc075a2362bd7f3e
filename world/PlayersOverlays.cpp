// The overlays over the players: speech balloons, text labels, damage
// numbers and bars, and where each is drawn about its character.

#include <string>
#include <utility>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "interface/InterfaceGraphics.h"
#include "windows/GameGraphics.h"
#include "world/Balloon.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/PlayerNameGraphics.h"
#include "world/PlayerResources.h"
#include "world/Players.h"

namespace {

constexpr int kDamageSteps = 8;

struct Anchor {
    int x, y;
};

// The cell's anchor in view coordinates, shaken. The character's walk,
// jump, seat and attack offsets are added here once the animation offers
// them.
Anchor AnchorOf(const Players::Player& p) {
    MapController* map = MainForm != nullptr ? MainForm->MapController : nullptr;
    const int sx = map != nullptr ? map->GetScrollOffsetX() : 0;
    const int sy = map != nullptr ? map->GetScrollOffsetY() : 0;
    // The interface's screen shake joins here with its screen effects.
    constexpr int kShake = 0;
    return {sx + 32 * (p.x - p.y) + kShake, sy + 16 * (p.x + p.y)};
}

GameGraphics* View() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->gameGraphics : nullptr;
}

}  // namespace

void Players::Player::ShowBalloon(System::AnsiString speaker, System::AnsiString text, int kind) {
    CloseBalloon();
    balloonTimer = static_cast<short>(text.Length() / 3 + 24);
    balloon = new ::Balloon(std::move(speaker), std::move(text), kind);
    balloonShown = true;
    redraw = true;
}

void Players::Player::HideBalloon() {
    balloonShown = false;
    balloonTimer = 0;
    CloseBalloon();
    redraw = true;
}

void Players::Player::DrawBalloon() const {
    if (balloon == nullptr) return;
    const Anchor a = AnchorOf(*this);
    balloon->Draw(a.x - balloon->width / 2 + 302, a.y - balloon->height - 2 * gender + 76);
}

void Players::Player::DrawTextLabel() const {
    GameGraphics* view = View();
    if (resources == nullptr || view == nullptr) return;
    const Anchor a = AnchorOf(*this);
    const int w = resources->nameTagWidth, h = resources->nameTagHeight;
    view->BlitClipped(a.x - (w - 4) / 2 + 308, a.y - 2 * gender - h + 84, resources->Tag(), {0, 0, w, h});
}

void Players::Player::DrawHoverLabel() const {
    GameGraphics* view = View();
    GfxController* gfx = MainForm != nullptr ? MainForm->GfxController : nullptr;
    if (view == nullptr || gfx == nullptr || gfx->hoverLabel == nullptr) return;
    const PlayerNameGraphics& label = *gfx->hoverLabel;
    const Anchor a = AnchorOf(*this);
    view->BlitClipped(a.x - (label.width - 4) / 2 + 306, a.y - label.height - 2 * gender + 90, label.Surface(),
                      label.rect);
}

void Players::Player::DrawEmote() const {
    GameGraphics* view = View();
    GfxController* gfx = MainForm != nullptr ? MainForm->GfxController : nullptr;
    if (view == nullptr || gfx == nullptr || gfx->interfaceGraphics == nullptr) return;
    // The bubble fades over its first three steps and is gone from the fourth.
    const int alpha = emoteStep <= 1 ? 170 : emoteStep == 2 ? 150 : emoteStep == 3 ? 130 : 0;
    if (alpha == 0) return;
    const Anchor a = AnchorOf(*this);
    view->BlitClippedAlpha(a.x + 284, a.y + 42, gfx->interfaceGraphics->emoteSheet,
                           InterfaceGraphics::GetWideIconRect(emoteIconBase + emoteFrame - 1), alpha);
}

void Players::ShowBalloon(int id, System::AnsiString text, int kind) { ShowBalloonFrom(id, "", std::move(text), kind); }

void Players::ShowBalloonFrom(int id, System::AnsiString speaker, System::AnsiString text, int kind) {
    if (MainForm == nullptr || MainForm->Config == nullptr || !MainForm->Config->GetShowBalloons()) return;
    Player* p = Find(id);
    if (p == nullptr) return;
    if (speaker.Length() == 0) speaker = p->name;
    if (kind < 0) speaker = "";
    p->ShowBalloon(std::move(speaker), std::move(text), kind);
}

bool Players::HasBalloon(int id) const {
    const Player* p = Find(id);
    return p != nullptr && p->balloonShown;
}

void Players::ShowTextLabel(int id, System::AnsiString text, int colour, bool blinks, int duration) {
    Player* p = Find(id);
    if (p == nullptr) return;
    if (p->resources != nullptr) p->resources->RenderNameTag(text, colour);
    p->textLabelShown = true;
    p->textLabelBlinks = blinks;
    p->textLabelTimer = duration;
}

void Players::ShowDamage(int id, int amount, char kind) {
    Player* p = Find(id);
    if (p == nullptr) return;
    // A negative amount keeps the digit count of the last number shown.
    if (amount >= 0) p->damageDigits = static_cast<int>(std::to_string(amount).size());
    p->damageShown = false;
    p->damageRequested = true;
    p->damageTimer = kDamageSteps;
    p->damageAmount = amount;
    p->damageKind = static_cast<unsigned char>(kind);
}

void Players::ShowHealthBar(int id, int percent, int duration) { ShowBar(id, 0, percent, duration); }

void Players::ShowManaBar(int id, int percent, int duration) { ShowBar(id, 1, percent, duration); }

void Players::ShowBar(int id, int kind, int percent, int duration) {
    Player* p = Find(id);
    if (p == nullptr) return;
    p->barShown = false;
    p->barRequested = true;
    p->barKind = static_cast<unsigned char>(kind);
    p->barTimer = duration;
    // 0.36 of the percentage, truncated, in whole numbers so no rounding of
    // 0.36 moves the edge a pixel.
    if (kind >= 0 && kind <= 2) p->barFill[kind] = static_cast<unsigned char>(percent * 36 / 100);
}
