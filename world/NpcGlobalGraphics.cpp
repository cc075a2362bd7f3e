/*
 * Draws an NPC's sprite with its damage number and bar, and collects a marker place for each quest
 * NPC the server has marked. The markers wait in a list shared between the two passes: drawing an
 * NPC adds to it, and the marker pass draws and empties it, so that pass has to come after the
 * NPCs of the frame. The marker pass also keeps the bob offset it used, which later tells whether
 * the markers have moved enough to be drawn again.
 */
#include "world/NpcGlobalGraphics.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "app/TMainForm.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "windows/GameGraphics.h"
#include "world/GfxController.h"
#include "world/GraphicCache.h"
#include "world/NpcGraphics.h"
#include "world/NpcResource.h"
#include "world/ViewProjection.h"

using morvane::gfx::Rect;

namespace {

constexpr int kOpaqueFromFrame = 6;  // attack frames are never see-through
constexpr int kOpaque = 255;

// Null while the main form or its graphics controller is absent, so callers test the result before
// drawing.
GameGraphics* View() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->gameGraphics : nullptr;
}

TDx_DrawSurface* HudSheet() {
    if (MainForm == nullptr || MainForm->GfxController == nullptr) return nullptr;
    const InterfaceGraphics* hud = MainForm->GfxController->interfaceGraphics;
    return hud != nullptr ? hud->hudSheet : nullptr;
}

// The marker kind of a quest NPC the server has marked, 0 for none.
int MarkerKind(const Npcs::Npc& npc) {
    // NPC ids count from 1 and the records from 0, hence the lower bound here and the id less one
    // below. A dying NPC loses its marker at once.
    if (npc.dying || npc.npcId < 1 || MainForm == nullptr || MainForm->NpcValues == nullptr ||
        MainForm->Client == nullptr)
        return 0;
    const NpcValue* record = MainForm->NpcValues->GetNpc(npc.npcId - 1);
    if (record == nullptr || record->behaviour != NpcGlobalGraphics::kQuestBehaviour) return 0;
    int kind = 0;
    return MainForm->Client->questMarkers.Get(record->value10, kind) ? kind : 0;
}

}  // namespace

void NpcGlobalGraphics::DrawNpc(int x, int y, const Npcs::Npc& npc, int shift, int alpha) {
    if (MainForm == nullptr || MainForm->GfxController == nullptr) return;
    // Without loaded sheets nothing at all appears for the NPC: no sprite, number, bar or marker.
    NpcWrapper* entry = MainForm->GfxController->npcGraphics.GetGraphic(npc.graphic);
    if (entry == nullptr || !entry->resource) return;
    NpcResource& sheets = *entry->resource;
    const int f = npc.GetSpriteFrame();
    // The sum is made in 64 bits, so a large x plus the shake cannot overflow before it is
    // clamped.
    const int shaken = ViewProjection::Clamp(std::int64_t{x} + shift);
    const auto [ax, ay] = npc.GetSpriteAnchor(shaken, y);
    const auto [ux, uy] = npc.GetAnimatedPosition(shaken, y);
    const bool front = npc.IsFrontFacing();
    const bool mirrored = npc.IsMirrored();
    ResourceSurface& sheet =
        front ? (mirrored ? sheets.mirroredFront : sheets.front) : (mirrored ? sheets.mirroredBack : sheets.back);
    // A mirrored cell sits half a pixel further left, so that an odd cell
    // width turns about the same column.
    const int left = ax - (sheets.cellWidth + (mirrored ? 1 : 0)) / 2;
    // The anchor is the bottom middle of the cell. A cell 33 wide starts at ax - 16, or ax - 17
    // when mirrored; one 32 wide starts at ax - 16 either way.
    const int top = ay - sheets.cellHeight;
    if (GameGraphics* view = View()) {
        const Rect cell = sheets.GetFrameRect(f);
        if (f >= kOpaqueFromFrame || alpha == kOpaque)
            view->BlitClipped(left, top, sheet.Surface(), cell);
        else
            view->BlitClippedAlpha(left, top, sheet.Surface(), cell, alpha);
    }
    if (const int kind = MarkerKind(npc); kind != 0) {
        // The bounds are relative to the cell, so left and top turn them into view coordinates. A
        // frame with nothing visible queues no marker.
        const Rect b = sheets.GetVisibleBounds(f, front, mirrored);
        if (b.right > b.left && b.bottom > b.top)
            markerDraws.push_back({left + b.left, top + b.top, left + b.right, top + b.bottom, kind});
    }
    // Number and bar hang from the animated position, not the sprite's anchor, raised by the
    // graphic's label height.
    const int overlayY = uy - (MainForm->Npcs != nullptr ? MainForm->Npcs->GetLabelHeight(npc.graphic) : 0);
    if (npc.damageShown) DrawDamageNumber(ux, overlayY, npc);
    // A bar of a kind without a fill still shows its background and frame.
    if (npc.barShown) DrawHealthBar(ux, overlayY, npc.barKind, npc.barKind <= 2 ? npc.barFill[npc.barKind] : 0);
}

void NpcGlobalGraphics::DrawDamageNumber(int x, int y, const Npcs::Npc& npc) {
    GameGraphics* view = View();
    TDx_DrawSurface* sheet = HudSheet();
    if (view == nullptr) return;
    // Kind 0 with an amount of zero or less is shown as a miss; any other kind shows its digits
    // even for zero.
    if (npc.damageAmount > 0 || npc.damageKind != 0) {
        const std::string digits = std::to_string(npc.damageAmount);
        int i = 0;
        for (const char c : digits) {
            ++i;
            // A negative amount's sign has no cell in the digit sheet.
            if (c < '0' || c > '9') continue;
            // Digits are 8 pixels apart and centred by damageDigits: with three of them they start
            // at x - 8, x and x + 8. Each unit of damageTimer puts them two pixels lower.
            view->BlitClipped(x + 4 + 8 * (i - 1) - 4 * npc.damageDigits, y - 82 + 2 * npc.damageTimer, sheet,
                              InterfaceGraphics::GetDamageDigitRect(npc.damageKind, c - '0'));
        }
        return;
    }
    view->BlitClipped(x - 13, y + 2 * npc.damageTimer - 81, sheet, InterfaceGraphics::GetMissRect(npc.damageKind));
}

void NpcGlobalGraphics::DrawHealthBar(int x, int y, int kind, int fill) {
    GameGraphics* view = View();
    TDx_DrawSurface* sheet = HudSheet();
    if (view == nullptr) return;
    view->BlitClippedHalfBlend(x - 17, y - 52, sheet, InterfaceGraphics::kHealthBarBackground);
    view->BlitClipped(x - 17, y - 52, sheet, InterfaceGraphics::kHealthBarFrame);
    int style;
    // The plain bar changes style with its fill: 13 and more gives style 0, 6 to 12 style 1, and 5
    // or less style 2.
    if (kind == 0)
        style = fill > 12 ? 0 : fill >= 6 ? 1 : 2;
    else if (kind == 1)
        style = 4;
    else if (kind == 2)
        style = 5;
    else
        return;
    view->BlitClipped(x - 15, y - 50, sheet, InterfaceGraphics::GetHealthBarFillRect(style, fill));
}

int NpcGlobalGraphics::BobAt(Clock::time_point now) {
    const double ms = std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
    // Rounding to whole pixels keeps the offset unchanged over many calls, which is what lets the
    // redraw test skip frames. For example, 60 ms into a period the sine gives 0.77, so the offset
    // is 1.
    return static_cast<int>(std::lround(std::sin(ms / 230.0) * 3.0));
}

void NpcGlobalGraphics::LoadMarkerIcons() {
    // Once only, whether or not the file and its bitmaps are there.
    iconsLoaded = true;
    // A bitmap that fails to load leaves its width and height at 0, and the drawing skips markers
    // of that kind.
    const int file = OpenGraphicsFile(kMarkerFile);
    const auto [w1, h1] = firstKindIcon.Load(file, kFirstKindIcon);
    if (w1 > 0 && h1 > 0) firstKindWidth = w1, firstKindHeight = h1;
    const auto [w2, h2] = otherKindIcon.Load(file, kOtherKindIcon);
    if (w2 > 0 && h2 > 0) otherKindWidth = w2, otherKindHeight = h2;
}

void NpcGlobalGraphics::DrawQuestMarkersAt(Clock::time_point now) {
    // Cleared before the early return, so a frame without markers asks for no redraw.
    markersDrawn = false;
    if (markerDraws.empty()) return;
    if (!iconsLoaded) LoadMarkerIcons();
    bobOffset = BobAt(now);
    GameGraphics* view = View();
    for (const QuestMarkerDraw& m : markerDraws) {
        const bool first = m.kind == 1;
        const int w = first ? firstKindWidth : otherKindWidth;
        const int h = first ? firstKindHeight : otherKindHeight;
        if (view == nullptr || w <= 0 || h <= 0) continue;
        // Centres the icon on the visible part, with halves rounded up: left 100, right 131 and
        // width 20 give 105.5, so x is 106.
        const int x = static_cast<int>(std::floor((m.left + m.right - w) * 0.5 + 0.5));
        const int y = bobOffset + m.top - h - 5;
        TDx_DrawSurface* icon = first ? firstKindIcon.Surface() : otherKindIcon.Surface();
        if (view->BlitClipped(x, y, icon, Rect{0, 0, w, h})) markersDrawn = true;
    }
    // Emptied even when nothing could be drawn; otherwise old places would pile up and be drawn
    // again with the next frame's.
    markerDraws.clear();
}

bool NpcGlobalGraphics::QuestMarkersNeedRedrawAt(Clock::time_point now) const {
    return markersDrawn && BobAt(now) != bobOffset;
}
