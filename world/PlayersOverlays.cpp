// The overlays over the players: speech balloons, text labels, damage
// numbers and bars, and where each is drawn about its character.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "interface/InterfaceGraphics.h"
#include "windows/GameGraphics.h"
#include "world/Balloon.h"
#include "world/GfxController.h"
#include "world/PlayerNameGraphics.h"
#include "world/PlayerResources.h"
#include "world/Players.h"
#include "world/ViewProjection.h"

namespace {

constexpr int kDamageSteps = 8;

struct Anchor {
    int x, y;
};

// The cell's anchor in view coordinates plus the overlay's offset, shaken
// as the character's sprite is, then moved with its walk, jump, seat or
// attack.
Anchor AnchorOf(const Players::Player& p, int dx, int dy) {
    const ViewProjection view = ViewProjection::Now();
    Anchor a{view.ShakenX(p.x, p.y, dx), view.Y(p.x, p.y, dy)};
    p.GetAnimatedPosition(a.x, a.y);
    return a;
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

void Players::Player::DrawBalloon() const {
    if (balloon == nullptr) return;
    const Anchor a = AnchorOf(*this, -balloon->width / 2 + 302, -balloon->height - 2 * gender + 76);
    balloon->Draw(a.x, a.y);
}

void Players::Player::DrawTextLabel() const {
    GameGraphics* view = View();
    if (resources == nullptr || view == nullptr) return;
    const int w = resources->nameTagWidth, h = resources->nameTagHeight;
    const Anchor a = AnchorOf(*this, -(w - 4) / 2 + 308, -2 * gender - h + 84);
    view->BlitClipped(a.x, a.y, resources->Tag(), {0, 0, w, h});
}

void Players::Player::DrawHoverLabel() const {
    GameGraphics* view = View();
    GfxController* gfx = MainForm != nullptr ? MainForm->GfxController : nullptr;
    if (view == nullptr || gfx == nullptr || gfx->hoverLabel == nullptr) return;
    const PlayerNameGraphics& label = *gfx->hoverLabel;
    const Anchor a = AnchorOf(*this, -(label.width - 4) / 2 + 306, -label.height - 2 * gender + 90);
    view->BlitClipped(a.x, a.y, label.Surface(), label.rect);
}

void Players::Player::DrawEmote() const {
    GameGraphics* view = View();
    GfxController* gfx = MainForm != nullptr ? MainForm->GfxController : nullptr;
    if (view == nullptr || gfx == nullptr || gfx->interfaceGraphics == nullptr) return;
    // The bubble fades over its first three steps and is gone from the fourth.
    const int alpha = emoteStep <= 1 ? 170 : emoteStep == 2 ? 150 : emoteStep == 3 ? 130 : 0;
    if (alpha == 0) return;
    const Anchor a = AnchorOf(*this, 284, 42);
    view->BlitClippedAlpha(a.x, a.y, gfx->interfaceGraphics->emoteSheet,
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
    if (kind >= 0 && kind <= 2) p->barFill[kind] = BarFill(percent);
}

unsigned char Players::BarFill(int percent) {
    // 0.36 of the percentage, truncated, in whole numbers so no rounding of
    // 0.36 moves the edge a pixel. Mended: a percent the server sends past
    // 100 would draw the fill beyond the bar's frame, from cells beside it.
    return static_cast<unsigned char>(std::clamp<std::int64_t>(std::int64_t{percent} * 36 / 100, 0, kFullBar));
}
