/*
 * Draws characters with their bars, damage numbers and labels, and composes emote pictures in a
 * buffer of its own. DrawPlayer turns a player's state into a frame, a place and anchors, and
 * BlitFrame puts that frame on the offscreen surface or, for a translucent player, into a scratch
 * frame that DrawTranslucentBuffer blends in later. The steps talk through members: SetFacing must
 * come before any blit, and each ComputeClip overwrites the cuts of the one before. Labels are
 * drawn in a separate pass, from pictures prepared beforehand.
 */
#include "world/SpriteGlobalGraphics.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/system/Exception.h"
#include "windows/GameGraphics.h"
#include "world/EmoteBuffer.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/GfxTransfers.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/PlayerNameGraphics.h"
#include "world/PlayerResources.h"
#include "world/ViewProjection.h"
#include "world/WeaponMapper.h"

namespace {

using morvane::gfx::Rect;

constexpr int kFrameW = PlayerResources::kFrameWidth;
constexpr int kFrameH = PlayerResources::kFrameHeight;
constexpr int kFaceW = PlayerResources::kFaceWidth;
constexpr int kFaceH = PlayerResources::kFaceHeight;
// A lit circle under each character's feet.
constexpr int kLightRadius = 100;
constexpr int kLightStrength = 100;
// Cells of the interface sheet the bar is drawn from.
constexpr Rect kBarBackground{0, 77, 40, 84};
constexpr Rect kBarFrame{0, 28, 40, 35};
constexpr int kLabelFace = 1;  // MS Sans Serif
constexpr int kLabelSize = 8;
constexpr int kLabelHeight = 20;
// Taken off a corner before the translucent blend, which goes through the game view: a corner at
// (9, 8) becomes (0, 0) there.
constexpr int kViewOriginX = 9, kViewOriginY = 8;

bool IsRangedWeapon(int weapon) {
    return MainForm != nullptr && MainForm->WeaponMapper != nullptr && MainForm->WeaponMapper->IsRangedWeapon(weapon);
}

TDx_DrawSurface* Offscreen() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }
GameGraphics* View() {
    return MainForm != nullptr && MainForm->GfxController ? MainForm->GfxController->gameGraphics : nullptr;
}
InterfaceGraphics* Hud() {
    return MainForm != nullptr && MainForm->GfxController ? MainForm->GfxController->interfaceGraphics : nullptr;
}

// The comparisons are strict: a rectangle that only touches the clip's edge is not outside, and
// clipping then leaves it with no width or height.
bool Outside(const Rect& r, const Rect& clip) {
    return r.right < clip.left || r.bottom < clip.top || r.left > clip.right || r.top > clip.bottom;
}

// A frame's left edge for the states that step 18 pixels right when the
// character faces 2 or 3 (the mirrored views).
int FacingLeft(int i, int facing) { return facing >= 2 ? i - 16 : i - 34; }

// Where a walk or a jump puts the frame and its bar anchor: by direction,
// with the two offsets of the step.
struct Slide {
    int left, top, ax, ay;
};
// The fixed parts place a step short of its goal. With f8 = 24 and f4 = 12 all four directions
// meet at left i - 34, top h + 83 and anchor (i, h + 102), which is the default place but for one
// pixel of height. The left edge is meant for facings 0 and 1; DrawPlayer shifts it for the
// mirrored ones.
Slide SlideFor(int direction, int i, int h, int f8, int f4) {
    switch (direction) {
        case 0:
            return {i - f8 - 10, h + f4 + 71, i - f8 + 24, h + f4 + 90};
        case 1:
            return {i - f8 - 10, h - f4 + 95, i - f8 + 24, h - f4 + 114};
        case 2:
            return {i + f8 - 58, h - f4 + 95, i + f8 - 24, h - f4 + 114};
        case 3:
            return {i + f8 - 58, h + f4 + 71, i + f8 - 24, h + f4 + 90};
        default:
            return {i - 34, h + 84, i, h + 102};
    }
}

}  // namespace

SpriteGlobalGraphics::SpriteGlobalGraphics() : mirrorFx(std::make_unique<TDDBltFX>(nullptr)) {}

// The emote buffer is held by a plain owning pointer, so it has to be freed by hand.
SpriteGlobalGraphics::~SpriteGlobalGraphics() { FreeEmoteBuffer(); }

bool SpriteGlobalGraphics::LoadKeyed(ResourceSurface& sheet, int file, int id) {
    const bool drawn = sheet.Load(file, id).first != -1;
    // Load returns before keying when the bitmap is missing, so the key is set again here for a
    // surface left from an earlier load.
    sheet.KeyBlack();
    return drawn;
}

void SpriteGlobalGraphics::CreateEmoteBuffer() {
    // Frees the old buffer first; a second call would otherwise leak it.
    FreeEmoteBuffer();
    emoteBuffer = new EmoteBuffer;
    emoteBufferExists = true;
}

void SpriteGlobalGraphics::FreeEmoteBuffer() {
    if (!emoteBufferExists) return;
    delete emoteBuffer;
    emoteBuffer = nullptr;
    emoteBufferExists = false;
}

void SpriteGlobalGraphics::DrawLayerToEmoteBuffer(int x, int y, HMODULE library, int id, bool pixelKeyed) {
    GfxTransfers* transfers = ResourceSurface::Transfers();
    if (!emoteBufferExists || transfers == nullptr || !transfers->LoadResourceBitmap(library, id)) return;
    if (pixelKeyed)
        transfers->SetTransparentPixel(1, 32);
    else
        transfers->SetTransparentColor(0);
    TDx_DrawSurface* target = emoteBuffer->Surface();
    if (!transfers->BeginDraw(target)) return;
    // The position is negated because x and y name the point of the layer that lands on the
    // buffer's corner: with x = 10, the layer's column 10 falls on column 0.
    transfers->DrawAt(target, -x, -y);
    transfers->EndDraw(target);
}

void SpriteGlobalGraphics::DrawLayerToEmoteBuffer(int x, int y, HMODULE library, int id) {
    DrawLayerToEmoteBuffer(x, y, library, id, false);
}
void SpriteGlobalGraphics::DrawLayerToEmoteBufferPixelKeyed(int x, int y, HMODULE library, int id) {
    DrawLayerToEmoteBuffer(x, y, library, id, true);
}

// The sheets hold two views only. Facing 3 is the front view of 0 mirrored, and facing 2 the back
// view of 1 mirrored.
void SpriteGlobalGraphics::SetFacing(int direction) {
    mirrored = direction == 2 || direction == 3;
    mirrorFx->effects = mirrored ? TDDBltFX::kMirrorLeftRight : 0;
}

// Trims the rectangle in place to viewClip and remembers how much went from each side, for
// ApplyClip to take from the source. A left edge 5 pixels outside gives cutLeft = 5.
void SpriteGlobalGraphics::ComputeClip(Rect& r) {
    cutLeft = cutTop = cutRight = cutBottom = 0;
    if (r.left < viewClip.left) {
        cutLeft = viewClip.left - r.left;
        r.left = viewClip.left;
    }
    if (r.top < viewClip.top) {
        cutTop = viewClip.top - r.top;
        r.top = viewClip.top;
    }
    if (r.right > viewClip.right) {
        cutRight = r.right - viewClip.right;
        r.right = viewClip.right;
    }
    if (r.bottom > viewClip.bottom) {
        cutBottom = r.bottom - viewClip.bottom;
        r.bottom = viewClip.bottom;
    }
}

void SpriteGlobalGraphics::ApplyClip(Rect& s) const {
    // In a mirrored picture the screen's left side comes from the source's right side, so the two
    // cuts change places: 5 pixels cut at the left of the screen are taken from s.right.
    s.left += mirrored ? cutRight : cutLeft;
    s.right -= mirrored ? cutLeft : cutRight;
    s.top += cutTop;
    s.bottom -= cutBottom;
}

bool SpriteGlobalGraphics::BlitFrame(const Rect& destination, TDx_DrawSurface* source, const Rect& sourceRect,
                                     bool /*clip*/, bool /*keyed*/, const Player& player) {
    // Comes before the visibility test, so a character just out of view still adds its light. The
    // face pass is left out, or an emoting character would add a second one.
    if (!facePass && MainForm != nullptr && MainForm->ExtBlts != nullptr) {
        const int facing = player.direction;
        MainForm->ExtBlts->AddLight(destination.left + (facing == 2 || facing == 3 ? 17 : 34), destination.bottom - 14,
                                    kLightRadius, kLightStrength);
    }
    if (Outside(destination, viewClip) || source == nullptr) return false;
    Rect d = destination;
    ComputeClip(d);
    if (translucent) {
        // Made on first use and then reused for every translucent character. The blit below has no
        // source key, so a body frame replaces the previous character's picture completely, black
        // areas included.
        if (!translucentFrame.Surface()->Created) translucentFrame.Make(kFrameW, kFrameH);
        Rect into{0, 0, kFrameW, kFrameH};
        if (facePass) {
            // The face's place inside the frame, matching DrawFace less the frame's corner. Facing
            // 0: (i + 2) - (i - 34) = 36; facing 3: (i + 3) - (i - 16) = 19. Downwards, standing
            // gives 105 - 84 = 21, and both seats give 27 (124 - 97 and 119 - 92). A change to
            // those offsets in DrawPlayer or DrawFace has to be repeated here.
            const int left = faceDirection / 3 + (faceDirection == 2 || faceDirection == 3 ? 18 : 36);
            const int top = (seatedFace ? 27 : 21) - faceGender;
            into = {left, top, left + kFaceW, top + kFaceH};
        }
        return translucentFrame.Surface()->Blt(&into, source, &sourceRect, kBltWait | kBltEffects, mirrorFx.get());
    }
    Rect s = sourceRect;
    ApplyClip(s);
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr) return false;
    if (mirrored && mirroredSheet != nullptr) {
        // The same columns read from the sheet's mirror image, unreversed.
        const int w = mirroredSheet->Buffer->width;
        // In a sheet 100 wide, columns 10 to 30 are found at 70 to 90 of its mirror image.
        const Rect m{w - s.right, s.top, w - s.left, s.bottom};
        return target->Blt(&d, mirroredSheet, &m, kBltWait | kBltSourceKey, nullptr);
    }
    return target->Blt(&d, source, &s, kBltWait | kBltEffects | kBltSourceKey, mirrorFx.get());
}

void SpriteGlobalGraphics::DrawTranslucentBuffer(const Rect& rect) {
    if (Outside(rect, viewClip)) return;
    Rect visible = rect;
    // Computed afresh, since a face drawn in between has left its own cuts in the members.
    ComputeClip(visible);
    GameGraphics* view = View();
    if (view == nullptr || !translucentFrame.Surface()->Created) return;
    // The left and right cuts are not swapped here as in ApplyClip, because the scratch frame
    // already holds the mirrored picture.
    view->BlitClippedAlpha(visible.left - kViewOriginX, visible.top - kViewOriginY, translucentFrame.Surface(),
                           Rect{cutLeft, cutTop, kFrameW, kFrameH}, kTranslucentAlpha);
}

void SpriteGlobalGraphics::DrawHealthBar(int x, int y, const Player& player) {
    GameGraphics* view = View();
    InterfaceGraphics* hud = Hud();
    if (view == nullptr || hud == nullptr) return;
    // A character of gender 1 has its bar 2 pixels higher than one of gender 0; the damage numbers
    // follow the same rule.
    const int top = y - 2 * player.gender;
    view->BlitClippedHalfBlend(x, top, hud->hudSheet, kBarBackground);
    view->BlitClipped(x, top, hud->hudSheet, kBarFrame);
    int row = 0, width = 0;
    switch (player.barKind) {
        case 0:
            width = player.barFill[0];
            // The fill's row changes with its width: 13 and more takes row 0, 6 to 12 row 1, and 5
            // or less row 2. The other two kinds have one fixed row each.
            row = width > 12 ? 0 : width >= 6 ? 1 : 2;
            break;
        case 1:
            row = 4;
            width = player.barFill[1];
            break;
        case 2:
            row = 5;
            width = player.barFill[2];
            break;
        default:
            // An unknown kind leaves the empty bar already drawn above.
            return;
    }
    view->BlitClipped(x + 2, top + 2, hud->hudSheet, InterfaceGraphics::GetHealthBarFillRect(row, width));
}

void SpriteGlobalGraphics::DrawDamage(int ax, int ay, const Player& p, bool spellCast) {
    GameGraphics* view = View();
    InterfaceGraphics* hud = Hud();
    if (view == nullptr || hud == nullptr) return;
    const int n = p.damageDigits;
    // Each unit of damageTimer puts the number 2 pixels lower: at 5, with gender 0, it stands at
    // ay - 42.
    const int y = ay - 52 + 2 * p.damageTimer - 2 * p.gender;
    // Nothing lost in kind 0 shows as a miss, though during a spell cast only if damageDigits is
    // set. An amount of 0 in any other kind goes on to the digits and is drawn as 0.
    if (p.damageAmount <= 0 && p.damageKind == 0) {
        if (!spellCast || n > 0) view->BlitClipped(ax - 13, y, hud->hudSheet, InterfaceGraphics::GetMissRect(0));
        return;
    }
    if (n <= 0) return;
    const std::string digits = std::to_string(p.damageAmount);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A negative amount's sign has no cell on the digit sheet: only the
        // digits are drawn, so the sheet is never read left of its cells.
        if (digits[i] < '0' || digits[i] > '9') continue;
        // Cells are 8 pixels apart and 4 * n is half the width of n digits, which centres the
        // number: for n = 2 they start at ax - 5 and ax + 3.
        view->BlitClipped(ax + 3 - 4 * n + 8 * static_cast<int>(i), y, hud->hudSheet,
                          InterfaceGraphics::GetDamageDigitRect(p.damageKind, digits[i] - '0'));
    }
}

// Relies on SetFacing having been called for this player. It stores facing and gender because
// BlitFrame needs them to place the face inside the scratch frame when the player is translucent.
void SpriteGlobalGraphics::DrawFace(const Player& p, int i, int h, int top) {
    facePass = true;
    faceDirection = p.direction;
    faceGender = p.gender;
    const int left = i + 2 + (p.direction == 3 ? 1 : 0);
    faceRect = {left, h - p.gender + top, left + kFaceW, h - p.gender + top + kFaceH};
    // Emotes count from 1 and the face cells from 0, so emote 1 takes cell 0.
    BlitFrame(faceRect, p.resources->Faces(), PlayerResources::GetEmoteFaceRect(p.emote - 1), true, true, p);
    facePass = false;
}

void SpriteGlobalGraphics::DrawPlayer(const Player& p, bool translucentFlag, int shake) {
    translucent = translucentFlag;
    facePass = false;
    seatedFace = false;
    // Other draw groups are left to DrawPreviewPlayers.
    if (p.drawGroup != 0 || p.resources == nullptr) return;
    const ViewProjection view = ViewProjection::Now();
    SetFacing(p.direction);
    const int i = view.X(p.x, p.y, 310 + std::int64_t{shake});
    const int h = view.Y(p.x, p.y);
    const int f = p.direction;

    // The state's frame, sheet selector, top-left corner and anchors.
    enum class Kind { Attack, Cast, Moving, Floor, Chair, Standing };
    Kind kind = Kind::Standing;
    // These are the values of the standing pose. The branches below change only what differs, and
    // a state whose frame number is out of its range falls through to standing.
    int frame = 0, selector = f, left = FacingLeft(i, f), top = h + 84, ax = i, ay = h + 102, damageY = h + 102;
    try {
        if (p.attacking) {
            const int d = p.attackDirection, af = p.attackFrame;
            if (IsRangedWeapon(p.weapon)) {
                // A ranged weapon has a picture for attack frames 1 and 2 only; in the others the
                // character stands.
                if (af == 1 || af == 2) {
                    kind = Kind::Attack;
                    frame = 10;
                    selector = d;
                    constexpr int kLeft[] = {-40, -38, -12, -10};
                    left = i + (d >= 0 && d <= 3 ? kLeft[d] : -10);
                    top = h + (d == 0 || d == 3 ? 85 : 84);
                    // The anchor moves 2 pixels to the side: i - 2 for directions 0 and 1, i + 2
                    // for 2 and 3.
                    ax = i - 2 + (d >= 2 ? 4 : 0);
                    ay = h + (d == 0 || d == 3 ? 103 : 102);
                }
            } else if (af <= 0) {
                kind = Kind::Attack;
                frame = 5;
                selector = d;
                left = i - 34 + (d >= 2 ? 18 : 0);
                top = h + 84;
            } else if (af <= 3) {
                kind = Kind::Attack;
                frame = 6;
                selector = d;
                left = d < 2 ? i - 40 : i - 10;
                top = h + (d == 0 || d == 3 ? 85 : 83);
                ax = d < 2 ? i - 6 : i + 6;
                ay = h + (d == 0 || d == 3 ? 105 : 101);
            }
        } else if (p.casting) {
            // From cast frame 3 on the character is drawn standing again, and kind stays Standing
            // with it.
            if (p.castFrame <= 2) {
                kind = Kind::Cast;
                frame = 7;
                selector = p.castDirection;
                left = i - 34 + (p.castDirection >= 2 ? 18 : 0);
            }
        } else if (p.jumping || p.walking) {
            kind = Kind::Moving;
            Slide slide;
            if (p.jumping) {
                const int c = p.jumpFrame;
                frame = 1;
                slide = SlideFor(p.jumpDirection, i, h, 8 * c, 4 * c);
                // The jump is highest in the middle: 14, 22 and 14 pixels for frames 0, 1 and 2,
                // then back on the ground. The anchor rises by twice the lift, so the bar and the
                // damage move further up than the body.
                const int lift = c == 1 ? 22 : c == 0 || c == 2 ? 14 : 0;
                slide.top -= lift;
                slide.ay -= 2 * lift;
            } else {
                // The clamp keeps the cell within 0 to 4 for any step count: 2 gives 3, while 9
                // gives 4.
                frame = std::clamp(p.walkFrame.frames + 1, 0, 4);
                slide = SlideFor(p.walkDirection, i, h, p.walkFrame.Times(8), p.walkFrame.Times(4));
            }
            // Goes by the facing and not by the direction of the step, because it makes up for the
            // mirrored picture.
            left = slide.left + (f >= 2 ? 18 : 0);
            top = slide.top;
            ax = slide.ax;
            ay = slide.ay;
        } else if (p.seatedOnFloor) {
            kind = Kind::Floor;
            frame = 9;
            top = h + (f == 0 || f == 3 ? 97 : 100);
            ay = h + 120;
            damageY = h + 119;
        } else if (p.seatedOnChair) {
            kind = Kind::Chair;
            frame = 8;
            top = h + (f == 0 || f == 3 ? 92 : 94);
            ay = h + 115;
        }
        // Only on the floor does the damage have a height of its own, one pixel above the anchor;
        // elsewhere it follows ay.
        if (kind != Kind::Floor) damageY = ay;

        frameRect = {left, top, left + kFrameW, top + kFrameH};
        // An attack or a cast picks the sheet by its own direction, while mirroring still follows
        // the facing given to SetFacing.
        TDx_DrawSurface* sheet = selector == 0 || selector == 3 ? p.resources->Front() : p.resources->Back();
        if (mirrored && !translucent)
            mirroredSheet = selector == 0 || selector == 3 ? p.resources->MirroredFront() : p.resources->MirroredBack();
        BlitFrame(frameRect, sheet, PlayerResources::GetFrameRect(frame), true, true, p);
        // Has to be cleared before the face is drawn, or BlitFrame would read the face's cell from
        // the body's mirrored sheet.
        mirroredSheet = nullptr;
        // Attack and cast frames never get a face, so they are blended at once, below the bar and
        // the damage. The other kinds wait for the end, since a face is first added to the scratch
        // frame and would be lost if the blend came earlier.
        const bool blendsFirst = kind == Kind::Attack || kind == Kind::Cast;
        if (translucent && blendsFirst) DrawTranslucentBuffer(frameRect);
        // Facings 1 and 2 show the back, where there is no face to draw.
        if (p.emoting && (f == 0 || f == 3)) {
            if (kind == Kind::Standing) DrawFace(p, i, h, 105);
            if (kind == Kind::Floor || kind == Kind::Chair) {
                seatedFace = true;
                DrawFace(p, i, h, kind == Kind::Floor ? 124 : 119);
            }
        }
        if (p.barShown) DrawHealthBar(ax - 18, ay - 25, p);
        if (p.damageShown) DrawDamage(ax, damageY, p, kind == Kind::Cast);
        if (translucent && !blendsFirst) DrawTranslucentBuffer(frameRect);
    } catch (const Sysutils::Exception&) {
        // One character that cannot be drawn leaves the rest of the frame be.
    }
    // Repeated after the handler because an exception can leave either one set in the middle of a
    // blit, and the next drawing would use it.
    facePass = false;
    mirroredSheet = nullptr;
}

// Draws the standing frame at a given pixel of the offscreen surface, with no clipping to
// viewClip, light, bar or translucency.
void SpriteGlobalGraphics::DrawPlayerAt(const Player& p, int, int, int x, int y) {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr || p.resources == nullptr) return;
    SetFacing(p.direction);
    const int left = mirrored ? x - 16 : x - 34;
    const Rect to{left, y - 18, left + kFrameW, y + 66};
    const bool front = p.direction == 0 || p.direction == 3;
    const Rect from = PlayerResources::GetFrameRect(0);
    target->Blt(&to, front ? p.resources->Front() : p.resources->Back(), &from, kBltWait | kBltEffects | kBltSourceKey,
                mirrorFx.get());
}

void SpriteGlobalGraphics::DrawPreviewPlayers(int drawGroup) {
    if (MainForm == nullptr || MainForm->Players == nullptr) return;
    // For these players x and y are used directly as pixels, where DrawPlayer sends them through
    // the view projection.
    for (const Player& p : MainForm->Players->list)
        if (p.drawGroup == drawGroup) DrawPlayerAt(p, 0, 0, p.x, p.y);
}

void SpriteGlobalGraphics::DrawNameLabel() {
    if (MainForm == nullptr) return;
    const int ownId = MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : -1;
    const int adminLevel = MainForm->Client != nullptr ? MainForm->Client->GetAdminLevel() : 0;
    if (::Players* players = MainForm->Players) {
        for (int n = 0; n < players->GetCount(); ++n) {
            const Player p = players->GetPlayer(n);
            // A bar or a damage number, shown or only requested, takes precedence over everything
            // this pass would draw for the player. After that an emote goes before a balloon, and
            // a balloon before a label.
            if (p.barShown || p.barRequested || p.damageShown || p.damageRequested) continue;
            const bool hiddenFromMe = p.invisible && p.id != ownId;
            if (p.emoting) {
                if (hiddenFromMe || p.walking || p.walkRequested || p.jumping || p.jumpRequested) continue;
                p.DrawEmote();
            } else if (p.balloonShown) {
                p.DrawBalloon();
            } else {
                // From admin level 4 on, the labels of invisible players are drawn as well.
                if (hiddenFromMe && adminLevel < 4) continue;
                // The hover label replaces the text label. A blinking text label shows while its
                // timer modulo 4 is 0 or 1 and is hidden for 2 and 3.
                if (p.hoverLabelShown)
                    p.DrawHoverLabel();
                else if (p.textLabelShown && (!p.textLabelBlinks || p.textLabelTimer % 4 <= 1))
                    p.DrawTextLabel();
            }
        }
    }
    GfxController* gfx = MainForm->GfxController;
    GameGraphics* view = View();
    // Mended: returning here without a hover label left every NPC's balloon
    // undrawn; only the label's blit needs one.
    if (gfx == nullptr || view == nullptr || MainForm->MapController == nullptr) return;
    const PlayerNameGraphics* label = gfx->hoverLabel;
    // Shaken as the sprites under the labels are.
    const ViewProjection at = ViewProjection::Now();
    const int w = label != nullptr ? label->width : 0, h = label != nullptr ? label->height : 0;
    if (::Npcs* npcs = MainForm->Npcs) {
        for (int n = 0; n < npcs->GetCount(); ++n) {
            const Npcs::Npc npc = npcs->GetNpc(n);
            if (npc.barShown || npc.barRequested || npc.damageShown || npc.damageRequested) continue;
            if (npc.balloonShown) {
                npc.DrawBalloon();
                continue;
            }
            if (label == nullptr || !npc.hoverLabelShown || npc.walking || npc.attacking) continue;
            // Centres the label over the NPC and puts its lower edge higher by the label height of
            // the NPC's graphic. A label 64 wide gets the offset -60 / 2 + 306 = 276.
            view->BlitClipped(at.ShakenX(npc.x, npc.y, -(w - 4) / 2 + 306),
                              at.Y(npc.x, npc.y, -h - npcs->GetLabelHeight(npc.graphic) + 135), label->Surface(),
                              label->rect);
        }
    }
    // All hovered things share the one label picture, so its text has to be set by ShowNameLabel
    // before this pass.
    if (::MapItems* items = MainForm->MapItems; label != nullptr && items != nullptr && items->itemHovered) {
        for (int n = 0; n < items->GetCount(); ++n) {
            const auto item = items->GetItem(n);
            if (!item.hoverLabelShown) continue;
            view->BlitClipped(at.ShakenX(item.x, item.y, -(w - 4) / 2 + 306), at.Y(item.x, item.y, -h + 135),
                              label->Surface(), label->rect);
        }
    }
}

void SpriteGlobalGraphics::ShowNameLabel(const System::AnsiString& text, int colour, int element) {
    if (MainForm == nullptr || MainForm->GfxController == nullptr) return;
    const bool icons = MainForm->Config != nullptr && MainForm->Config->GetElementalIcons();
    int width = 0, height = 0;
    // The text is measured between Begin and End of the fonts' offscreen drawing. The exception is
    // caught inside, so End runs even when measuring fails.
    if (Fonts* fonts = MainForm->Fonts; fonts != nullptr && fonts->BeginOffscreenIf(0)) {
        try {
            fonts->face = kLabelFace;
            fonts->size = kLabelSize;
            width = fonts->TextWidth(text);
            height = kLabelHeight;
        } catch (const Sysutils::Exception&) {
            // The label is still created then, with no size, and takes the place of the earlier
            // text.
            width = height = 0;
        }
        fonts->End();
    }
    // With elemental icons switched off, the element is passed as 0.
    MainForm->GfxController->CreateHoverLabel(width, height, colour, icons ? element : 0, text);
}
