#include "app/WorldLayers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/pub/ItemValues.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/compat/RandomState.h"
#include "windows/GameGraphics.h"
#include "world/GfxController.h"
#include "world/Effects.h"
#include "world/MagicMapper.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"
#include "world/WeaponMapper.h"

using morvane::gfx::Rect;

WorldLayers::CellRange WorldLayers::ScanRange(int centerX, int centerY, int width, int height) {
    // The map's size and the centre come from the server; a header that
    // claims more than the grid, or a centre far outside it, must not make
    // the passes index past the 250 x 250 layers.
    constexpr int kLast = kGridSide - 1;
    CellRange r{};
    r.x0 = std::clamp(centerX - kReach, 0, kGridSide);
    r.x1 = std::min({centerX + kReach, width, kLast});
    r.y0 = std::clamp(centerY - kReach, 0, kGridSide);
    r.y1 = std::min(height, kLast);
    return r;
}

WorldLayers::WorldLayers(TMainForm& form, int shake)
    : form_(form),
      map_(*form.MapController),
      gfx_(*form.GfxController),
      view_(form.GfxController->gameGraphics),
      hud_(form.GfxController->interfaceGraphics),
      shake_(shake),
      sx_(form.MapController->GetScrollOffsetX()),
      sy_(form.MapController->GetScrollOffsetY()),
      cx_(form.MapController->GetCenterX()),
      cy_(form.MapController->GetCenterY()),
      height_(std::clamp(form.MapController->GetHeight(), -1, kGridSide - 1)),
      range_(ScanRange(cx_, cy_, form.MapController->GetWidth(), form.MapController->GetHeight())) {}

bool WorldLayers::Draw() {
    DrawGround();
    if (form_.Config != nullptr && form_.Config->GetShowShadows()) DrawShadows();
    DrawCells();
    DrawSecondMasks();
    return missing_;
}

int WorldLayers::Graphic(int layer, int x, int y) const {
    return map_.layers[static_cast<size_t>(layer)][static_cast<size_t>(MapController::CellIndex(x, y))];
}

bool WorldLayers::PlayerStandsOn(int x, int y) const {
    if (form_.Players == nullptr) return false;
    for (const Players::Player& p : form_.Players->list)
        if (p.x == x && p.y == y) return true;
    return false;
}

void WorldLayers::Blit(int x, int y, TDx_DrawSurface* source, const Rect& rect) {
    if (view_ != nullptr) view_->BlitClipped(x, y, source, rect);
}

void WorldLayers::DrawGround() {
    TileGraphics& tiles = gfx_.tileGraphics;
    for (int y = range_.y0; y <= range_.y1; ++y)
        for (int x = range_.x0; x <= range_.x1; ++x) {
            if (!Client::IsInDrawRange(cx_, cy_, x, y)) continue;
            const int g = Graphic(kGround, x, y);
            if (g == 0) continue;
            if (!tiles.RequestGraphic(g)) {
                missing_ = true;
                continue;
            }
            const TileWrapper* tile = tiles.GetGraphic(g);
            if (tile == nullptr || !tile->resource) continue;
            Blit(X(x, y) + kGroundX, Y(x, y) + kGroundY, tile->resource->picture.Surface(),
                 tile->resource->GetFrameRect(map_.tileFrame));
            if (tile->resource->animated) map_.animatedDrawn = 1;
        }
}

void WorldLayers::DrawShadows() {
    BlendGraphics& blends = gfx_.blendGraphics;
    for (int y = range_.y0; y <= range_.y1; ++y)
        for (int x = range_.x0; x <= range_.x1; ++x) {
            if (!Client::IsObjectInDrawRange(cx_, cy_, x, y)) continue;
            const int g = Graphic(kShadow, x, y);
            if (g == 0) continue;
            if (!blends.RequestGraphic(g)) {
                missing_ = true;
                continue;
            }
            const BlendWrapper* shadow = blends.GetGraphic(g);
            if (shadow == nullptr || !shadow->resource || view_ == nullptr) continue;
            view_->BlitClippedAlpha(X(x, y) + kShadowX, Y(x, y) + kShadowY, shadow->resource->picture.Surface(),
                                    shadow->resource->GetFrameRect(0), kShadowAlpha);
        }
}

void WorldLayers::DrawCells() {
    // The row above the first scanned one is visited for the walls its lower
    // neighbours carry, which reach up into it. Cells further from the centre
    // than any range reaches draw nothing and are passed by.
    for (int y = range_.y0 - 1; y <= range_.y1; ++y)
        for (int x = range_.x0; x <= range_.x1; ++x)
            if (std::abs(x - cx_) + std::abs(y - cy_) <= kFarthestDrawn + 1) DrawCell(x, y);
}

void WorldLayers::DrawCell(int x, int y) {
    if (y >= 0) {
        DrawPathMarker(x, y);
        DrawGridCursor(x, y);
        // Ground items stand here, under everything else on the cell.
        DrawGroundItems(x, y);
        DrawGround2(x, y);
        DrawObject(x, y);
        // Players, NPCs and map effects of the cell, between the objects
        // and the masks that cover them.
        DrawPlayers(x, y);
        DrawNpcs(x, y);
        DrawMapEffects(x, y);
        DrawMask(kMask, x, y);
        DrawWall(kWall1, x, y, x, y, kWallY);
    }
    if (y < height_) DrawWall(kWall2, x, y, x, y + 1, kLowerWallY);
    if (y >= 0) DrawTop(x, y);
}

void WorldLayers::DrawPathMarker(int x, int y) {
    if (!map_.HasPathMarker() || map_.GetPathMarkerX() != x || map_.GetPathMarkerY() != y) return;
    if (hud_ == nullptr || view_ == nullptr) return;
    const int timer = map_.GetPathMarkerTimer();
    const Rect cell = InterfaceGraphics::GetWideCellRect(timer < 5 ? 4 : 3);
    view_->BlitClippedAlpha(X(x, y) + kGroundX, Y(x, y) + kGroundY, hud_->tileCursor, cell, 24 * timer + 12);
}

void WorldLayers::DrawGridCursor(int x, int y) {
    if (map_.GetCursorX() != x || map_.GetCursorY() != y) return;
    if (form_.Config == nullptr || !form_.Config->GetShowGridCursor() || hud_ == nullptr) return;
    const auto cell = static_cast<size_t>(MapController::CellIndex(x, y));
    if (map_.wall[cell] != 0 || map_.tileSpec[cell] == kVoidSpec) return;
    // The pointer is on a row of the player menu, not on the map.
    const AnimationController* flow = form_.AnimationController;
    if (flow != nullptr && flow->game != nullptr && flow->game->playerMenuOpen != 0 && flow->game->playerMenuRow != -1)
        return;
    // The highlight says what a click there would meet: a blocked cell or a
    // character in red, free ground plain. An invisible player leaves the
    // cell plain: a red cell would give its place away.
    const bool item = form_.MapItems != nullptr && form_.MapItems->HasItemAt(x, y);
    const bool standing = (form_.Players != nullptr && form_.Players->HasVisiblePlayerAt(x, y)) ||
                          (form_.Npcs != nullptr && form_.Npcs->HasNpcAt(x, y));
    const int kind = item ? 2 : map_.blocking[cell] != 0 || standing ? 1 : 0;
    Blit(X(x, y) + kGroundX, Y(x, y) + kGroundY, hud_->tileCursor, InterfaceGraphics::GetWideCellRect(kind));
}

namespace {

// Whether a list entry on cell (ex, ey) comes before cell (x, y) in the
// row-by-row order of the cell pass.
bool Before(int ex, int ey, int x, int y) { return ey < y || (ey == y && ex < x); }

// Gold lies as one of five heaps, larger with the amount.
int GoldHeap(int amount) {
    if (amount <= 1) return 134;
    if (amount < 100) return 135;
    if (amount < 10000) return 136;
    if (amount < 100000) return 137;
    return 138;
}

}  // namespace

void WorldLayers::DrawGroundItems(int x, int y) {
    if (form_.MapItems == nullptr) return;
    const std::vector<MapItems::MapItem>& ground = form_.MapItems->ground;
    // An item on a cell the pass never visits (off the scanned columns, or
    // at a coordinate below 0) is passed over, so that it cannot hold back
    // the items after it.
    while (nextItem_ < static_cast<int>(ground.size()) &&
           Before(ground[static_cast<size_t>(nextItem_)].x, ground[static_cast<size_t>(nextItem_)].y, x, y))
        ++nextItem_;
    for (; nextItem_ < static_cast<int>(ground.size()); ++nextItem_) {
        const MapItems::MapItem& item = ground[static_cast<size_t>(nextItem_)];
        if (item.x != x || item.y != y) break;
        if (!Client::IsInDrawRange(cx_, cy_, x, y)) continue;
        int g = -1;
        if (item.itemId == MapItems::kGold)
            g = GoldHeap(item.amount);
        else if (form_.ItemValues != nullptr)
            g = form_.ItemValues->GetGraphic(item.itemId) - 1;
        if (g < 0) continue;
        ItemGraphics& pictures = gfx_.itemGraphics;
        if (!pictures.RequestGraphic(g)) {
            missing_ = true;
            continue;
        }
        const ItemWrapper* picture = pictures.GetGraphic(g);
        if (picture == nullptr || !picture->resource) continue;
        const auto [w, h] = pictures.GetGraphicSize(g);
        Blit(X(x, y) + kItemX - w / 2, Y(x, y) + kItemY - h / 2, picture->resource->picture.Surface(),
             picture->resource->picture.rect);
    }
}

void WorldLayers::DrawMapEffects(int x, int y) {
    if (form_.Effects == nullptr) return;
    const std::vector<Effects::MapEffect>& effects = form_.Effects->list;
    while (nextEffect_ < static_cast<int>(effects.size()) &&
           Before(effects[static_cast<size_t>(nextEffect_)].x, effects[static_cast<size_t>(nextEffect_)].y, x, y))
        ++nextEffect_;
    for (; nextEffect_ < static_cast<int>(effects.size()); ++nextEffect_) {
        const Effects::MapEffect& e = effects[static_cast<size_t>(nextEffect_)];
        if (e.x != x || e.y != y) break;
        if (e.finished) continue;
        EffectGraphics& cache = gfx_.effectGraphics;
        if (!cache.RequestGraphic(e.effect)) {
            missing_ = true;
            continue;
        }
        const EffectWrapper* effect = cache.GetGraphic(e.effect);
        if (effect == nullptr || !effect->resource || view_ == nullptr) continue;
        const int w = effect->width, h = effect->height;
        const int ex = X(x, y) + kEffectX - w / 2;
        const int ey = Y(x, y) + kEffectY + MagicMapper::GetVerticalOffset(e.effect) - h / 2;
        const EffectResource& layers = *effect->resource;
        const Rect frame = layers.GetFrameRect(e.effectFrame);
        // The back layer half-blended, then the front one plain over it.
        if (e.effectLayers[0]) view_->BlitClippedHalfBlend(ex, ey, layers.layers[0].Surface(), frame);
        if (e.effectLayers[2]) Blit(ex, ey, layers.layers[2].Surface(), frame);
    }
}

namespace {

// Where an effect stands on a character, from its frame: some rise, sink
// or sway as they play.
void ShiftEffect(int effect, int frame, int& ex, int& ey) {
    switch (effect) {
        case 13:
        case 20:
        case 22: ey += 30 * frame - 160; break;
        case 17: ey -= 10 * frame; break;
        case 19: ey -= 12; break;
        case 33: ey -= 44; break;
        case 18: {
            constexpr int kSwayX[4] = {-20, 0, 20, 0}, kSwayY[4] = {-10, 4, 0, -24};
            if (frame >= 0 && frame < 4) {
                ex += kSwayX[frame];
                ey += kSwayY[frame];
            }
            break;
        }
        default: break;
    }
}

}  // namespace

void WorldLayers::DrawCharacterEffect(int x, int y, const CharacterEffect& e, bool front) {
    if (view_ == nullptr) return;
    if (!(front ? e.layers[1] || e.layers[2] : e.layers[0])) return;
    EffectGraphics& cache = gfx_.effectGraphics;
    if (!cache.RequestGraphic(e.effect)) {
        missing_ = true;
        return;
    }
    const EffectWrapper* effect = cache.GetGraphic(e.effect);
    if (effect == nullptr || !effect->resource) return;
    int ex = X(x, y) + kEffectX - effect->width / 2;
    int ey = Y(x, y) + kEffectY + MagicMapper::GetVerticalOffset(e.effect) - effect->height / 2;
    if (e.walking) {
        // The effect goes along with the character between the two cells.
        const int t8 = e.walk.Times(8), t4 = e.walk.Times(4);
        const bool left = e.walkDirection == 0 || e.walkDirection == 1;
        const bool down = e.walkDirection == 0 || e.walkDirection == 3;
        ex += left ? 24 - t8 : t8 - 24;
        ey += down ? t4 - 12 : 12 - t4;
    }
    ShiftEffect(e.effect, e.frame, ex, ey);
    if (e.onPlayer && (e.effect == 21 || e.effect == 23)) ey -= 114;
    const EffectResource& layers = *effect->resource;
    const Rect frame = layers.GetFrameRect(e.frame);
    if (!front) {
        Blit(ex, ey, layers.layers[0].Surface(), frame);
        return;
    }
    if (e.layers[1]) view_->BlitClippedHalfBlend(ex, ey, layers.layers[1].Surface(), frame);
    if (e.layers[2]) Blit(ex, ey, layers.layers[2].Surface(), frame);
}

void WorldLayers::DrawGround2(int x, int y) {
    if (!Client::IsInDrawRange(cx_, cy_, x, y)) return;
    const int g = Graphic(kGround2, x, y);
    if (g == 0) return;
    TileGraphics& tiles = gfx_.tileGraphics;
    if (!tiles.RequestGraphic(g)) {
        missing_ = true;
        return;
    }
    const TileWrapper* tile = tiles.GetGraphic(g);
    if (tile == nullptr || !tile->resource) return;
    Blit(X(x, y) + kGroundX, Y(x, y) + kGround2Y, tile->resource->picture.Surface(), tile->resource->picture.rect);
}

void WorldLayers::DrawObject(int x, int y) {
    if (!Client::IsTallObjectInDrawRange(cx_, cy_, x, y)) return;
    const int g = Graphic(kObject, x, y);
    if (g == 0) return;
    const int kind = map_.GetTileSpec(x, y);
    if (kind == kTrapKind && map_.trapFlashTimer <= 0) return;
    if (kind == kStepOnKind && !PlayerStandsOn(x, y)) return;
    ObjectGraphics& objects = gfx_.objectGraphics;
    if (!objects.RequestGraphic(g)) {
        missing_ = true;
        return;
    }
    const ObjectWrapper* object = objects.GetGraphic(g);
    if (object == nullptr || object->frames.empty()) return;
    const int count = static_cast<int>(object->frames.size());
    // The running counter may have wrapped below zero; the frame stays in the list.
    const int frame = ((map_.objectFrame % count) + count) % count;
    const ObjectResource& picture = *object->frames[static_cast<size_t>(frame)];
    const Rect& r = picture.GetFrameRect(frame);
    Blit(X(x, y) + kStandingX - r.Width() / 2, Y(x, y) + kStandingY - r.Height(), picture.picture.Surface(), r);
    if (count > 1) map_.animatedDrawn = 1;
}

void WorldLayers::DrawPlayers(int x, int y) {
    if (form_.Players == nullptr) return;
    const std::vector<Players::Player>& list = form_.Players->list;
    const int ownId = form_.Client != nullptr ? form_.Client->GetPlayerId() : -1;
    const bool seesInvisible = form_.Client != nullptr && form_.Client->GetAdminLevel() >= 4;
    // Entries before this cell lie outside the scanned range; passing them
    // keeps one such entry from stopping every later one from being drawn.
    // The list is sorted as unsigned values, so the test is too.
    auto before = [x, y](const Players::Player& p) {
        const auto py = static_cast<uint32_t>(p.y), cy = static_cast<uint32_t>(y);
        return py < cy || (py == cy && static_cast<uint32_t>(p.x) < static_cast<uint32_t>(x));
    };
    while (nextPlayer_ < list.size() && before(list[nextPlayer_])) ++nextPlayer_;
    for (; nextPlayer_ < list.size() && list[nextPlayer_].x == x && list[nextPlayer_].y == y; ++nextPlayer_) {
        const Players::Player& p = list[nextPlayer_];
        if (p.drawGroup != 0) continue;
        const bool own = p.id == ownId;
        if (p.invisible && !own && !seesInvisible) continue;
        if (own) own_ = {static_cast<int>(nextPlayer_), p.shield > 0, p.weapon > 0};
        const bool translucent = p.hiding || p.dead || p.invisible || p.unhiding || p.staffTranslucent;
        if (p.effectPlaying) DrawPlayerEffect(x, y, p, false);
        gfx_.spriteDrawer.DrawPlayer(p, translucent, shake_);
        DrawWeaponSwing(x, y, p);
        if (p.effectPlaying) DrawPlayerEffect(x, y, p, true);
    }
}

// Effects 19, 21 and 23 flicker on a player: the frame is drawn at random
// between two, and the front only every other frame or so, half-blended.
void WorldLayers::DrawPlayerEffect(int x, int y, const Players::Player& p, bool front) {
    CharacterEffect e{p.effect, p.effectFrame, p.effectLayers, p.walking, p.walkDirection, p.walkFrame, true};
    const bool flickers = p.effect == 19 || p.effect == 21 || p.effect == 23;
    if (!flickers) {
        DrawCharacterEffect(x, y, e, front);
        return;
    }
    auto random = [] { return compat::borland::ThreadState()->Random(2); };
    const int loops = p.effectLoopsLeft;
    if (!front) {
        e.frame = loops > 0 ? 3 + random() : loops;
        DrawCharacterEffect(x, y, e, false);
        return;
    }
    if (random() != 1 || !p.effectLayers[1]) return;
    const bool halfBlendOnly[3] = {false, true, false};
    e.layers = halfBlendOnly;
    e.frame = p.effect == 23 ? 3 + random() : loops > 0 ? 4 : loops;
    DrawCharacterEffect(x, y, e, true);
}

void WorldLayers::DrawWeaponSwing(int x, int y, const Players::Player& p) {
    if (!p.attacking || p.attackFrame <= 1 || p.weapon <= 0 || view_ == nullptr) return;
    if (WeaponMapper::IsRangedWeapon(p.weapon)) return;
    const InterfaceGraphics* hud = gfx_.interfaceGraphics;
    if (hud == nullptr || hud->weaponEffects == nullptr) return;
    const int facing = p.direction >= 0 && p.direction <= 3 ? p.direction : 0;
    constexpr int kSwingX[4] = {0, -4, 32, 28}, kSwingY[4] = {0, -15, -15, 0};
    const int sx = X(x, y) + 267 + kSwingX[facing], sy = Y(x, y) + 100 + kSwingY[facing];
    view_->BlitClippedHalfBlend(sx, sy, hud->weaponEffects,
                                InterfaceGraphics::GetCellRect(WeaponMapper::GetWeaponKind(p.weapon), facing));
}

void WorldLayers::DrawMask(int layer, int x, int y) {
    if (!Client::IsObjectInDrawRange(cx_, cy_, x, y)) return;
    const int g = Graphic(layer, x, y);
    if (g == 0) return;
    MaskGraphics& masks = gfx_.maskGraphics;
    if (!masks.RequestGraphic(g)) {
        missing_ = true;
        return;
    }
    const MaskWrapper* mask = masks.GetGraphic(g);
    if (mask == nullptr || !mask->resource) return;
    const int w = mask->width, h = mask->height;
    Blit(X(x, y) + kStandingX - w / 2, Y(x, y) + kStandingY - h, mask->resource->picture.Surface(),
         mask->resource->GetFrameRect(0));
}

// (x, y) is the cell the wall is drawn from, (cellX, cellY) the cell whose
// layer holds it.
void WorldLayers::DrawWall(int layer, int x, int y, int cellX, int cellY, int baseY) {
    if (!Client::IsWallInDrawRange(cx_, cy_, cellX, cellY)) return;
    const int g = Graphic(layer, cellX, cellY);
    if (g == 0) return;
    WallGraphics& walls = gfx_.wallGraphics;
    if (!walls.RequestGraphic(g)) {
        missing_ = true;
        return;
    }
    const WallWrapper* wall = walls.GetGraphic(g);
    if (wall == nullptr || !wall->resource) return;
    Blit(X(x, y) + kGroundX, Y(x, y) + baseY - wall->height, wall->resource->picture.Surface(),
         wall->resource->GetFrameRect(map_.tileFrame));
    if (wall->resource->animated) map_.animatedDrawn = 1;
}

void WorldLayers::DrawTop(int x, int y) {
    if (!Client::IsInDrawRange(cx_, cy_, x, y)) return;
    const int g = Graphic(kTop, x, y);
    if (g == 0) return;
    TopGraphics& tops = gfx_.topGraphics;
    if (!tops.RequestGraphic(g)) {
        missing_ = true;
        return;
    }
    const TopWrapper* top = tops.GetGraphic(g);
    if (top == nullptr || !top->resource) return;
    Blit(X(x, y) + kGroundX, Y(x, y) + kTopY, top->resource->picture.Surface(), top->resource->GetFrameRect(0));
}

void WorldLayers::DrawSecondMasks() {
    // Row y0 - 1 exists only when the scan does not start at the grid's top;
    // above row 0 there is no cell to read.
    for (int y = std::max(range_.y0 - 1, 0); y <= range_.y1; ++y)
        for (int x = range_.x0; x <= range_.x1; ++x) DrawMask(kMask2, x, y);
}

void WorldLayers::DrawNpcs(int x, int y) {
    if (form_.Npcs == nullptr) return;
    const std::vector<Npcs::Npc>& npcs = form_.Npcs->list;
    // An NPC on a cell the scan never visits (off the grid, or beyond the
    // scanned columns) is passed over: left in place it would hold the
    // running index and hide every NPC after it.
    const auto before = [&](const Npcs::Npc& n) { return n.y < y || (n.y == y && n.x < x); };
    while (nextNpc_ < npcs.size() && before(npcs[nextNpc_])) ++nextNpc_;
    NpcGraphics& cache = gfx_.npcGraphics;
    for (; nextNpc_ < npcs.size() && npcs[nextNpc_].x == x && npcs[nextNpc_].y == y; ++nextNpc_) {
        const Npcs::Npc& npc = npcs[nextNpc_];
        const CharacterEffect effect{npc.effect,      npc.effectFrame,   npc.effectLayers,
                                     npc.walking,     npc.walkDirection, npc.walkFrame};
        // The spell effects show while the NPC's own sheet is still loading.
        if (npc.effectPlaying) DrawCharacterEffect(x, y, effect, false);
        if (cache.RequestGraphic(npc.graphic)) {
            int alpha = 255;
            if (npc.dying) alpha = npc.deathTimer >= 2 && npc.deathTimer <= 9 ? 25 * npc.deathTimer : 10;
            if (form_.Npcs->GetPlacement(npc.graphic).transparent)
                alpha = npc.attacking ? 90 : 24 + compat::borland::ThreadState()->Random(40);
            // The cell's point without the shake, which goes separately.
            gfx_.npcDrawer.DrawNpc(X(x, y) - shake_ + 310, Y(x, y) + 173, npc, shake_, alpha);
        } else {
            missing_ = true;
        }
        if (npc.effectPlaying) DrawCharacterEffect(x, y, effect, true);
    }
}

