// The sheet composer of the players: each character's front and back sheets
// and emote faces are stacked from the shared body cells and the equipment
// bitmaps of its gender, a part at a time, only the parts its state shows.

#include <cstdint>
#include <limits>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/pub/ItemValues.h"
#include "net/Client.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/forms/TApplication.h"
#include "runtime/system/Exception.h"
#include "world/EmoteBuffer.h"
#include "world/GfxController.h"
#include "world/GfxVault.h"
#include "world/PlayerResources.h"
#include "world/Players.h"
#include "world/SpriteGlobalGraphics.h"
#include "world/WeaponMapper.h"

namespace {

using morvane::gfx::Rect;
using Player = Players::Player;

// The values index ids_, selectedFiles and equipmentFiles, so their order has to stay the one
// Players.h gives for those arrays. kKinds is the number of kinds, not a kind.
enum Kind { kHair, kBoots, kArmour, kHat, kWeapon, kShield, kKinds };
// Graphics file of each kind for gender 1; gender 0's is the next one.
constexpr int kGenderOneFile[kKinds] = {9, 11, 13, 15, 17, 19};

// Readiness flags of the parts, and flag 4: the sheets were cleared.
constexpr int kCleared = 4;
// Each value is an index into Player::partReady, whose 13 entries make kFaces = 12 the last one
// that fits.
constexpr int kWalkFirst = 5, kWalkSecond = 6, kStanding = 7, kSeated = 8, kAttack = 9, kCast = 11, kFaces = 12;
// A record stops being dirty only when every flag listed here is set. Parts are composed on
// demand, so a character that has only stood and walked stays dirty, and its missing parts are
// still picked up when it first sits, attacks, casts or emotes.
constexpr int kNeeded[] = {kCleared, kWalkFirst, kWalkSecond, kStanding, kSeated, kAttack, kCast, kFaces};
// A call composes whole characters until this many parts were composed.
constexpr int kPartsPerCall = 4;

// A position inside a frame: (x + xg g, y + yg g) for gender g.
struct At {
    // The gender terms save a second table. With {39, 0, 17, -1} gender 0 lands on (39, 17) and
    // gender 1 on (39, 16).
    int x, xg, y, yg;
    int X(int g) const { return x + xg * g; }
    int Y(int g) const { return y + yg * g; }
};
// An equipment layer: resource id offset from the kind's base id (-1 none)
// and where it goes.
struct Piece {
    // Added to the id the Composer constructor worked out for the look. Boots 2 have base id 141,
    // so offset 6 draws resource 147.
    int offset;
    At at;
};
// Layers of these kinds mostly share one place in the frame whatever the pose; the rows of kFrames
// spell out a position only where a pose departs from it.
constexpr At kWeaponAt{0, 0, 0, 0}, kShieldAt{19, 0, 34, 0}, kArmourAt{26, 0, 7, 0}, kBootsAt{26, 0, 56, 0};
constexpr Piece kNone{-1, {}};

// One row a frame: front and back pieces of every layer.
struct FrameLayers {
    // F pieces go to the front sheet and B pieces to the back sheet. A shield for which
    // IsBackShield holds uses the backShield pair in place of the shield pair; Layers never draws
    // both.
    Piece weaponF, weaponB, bootsF, bootsB, armourF, armourB, shieldF, shieldB, backShieldF, backShieldB;
    At hairF, hairB, hatF, hatB;
    // The pose numbers choose a cell of kindSheet through GetKindFrameRect. They are not resource
    // offsets, and only characters with kindSkin_ set use them.
    int kindPoseF;
    At kindF;
    int kindPoseB;
    At kindB;
};
// clang-format off
constexpr FrameLayers kFrames[PlayerResources::kFrames] = {
    {{0, kWeaponAt}, {1, kWeaponAt}, {0, kBootsAt}, {1, kBootsAt}, {0, kArmourAt}, {1, kArmourAt}, {0, kShieldAt}, {1, kShieldAt}, {0, {18, 0, 0, 0}}, {1, {18, 0, 0, 0}}, {28, 0, 7, 0}, {28, 0, 7, 0}, {28, 0, 4, 0}, {28, 0, 4, 0}, 0, {39, 0, 17, -1}, 1, {39, 0, 17, -1}},
    {{2, kWeaponAt}, {6, kWeaponAt}, {2, kBootsAt}, {6, kBootsAt}, {2, kArmourAt}, {6, kArmourAt}, {2, kShieldAt}, {6, kShieldAt}, {0, {18, 0, 1, 0}}, {1, {18, 0, 1, 0}}, {28, 0, 8, 0}, {28, 0, 8, 0}, {28, 0, 5, 0}, {28, 0, 5, 0}, 0, {39, 0, 17, -1}, 1, {39, 0, 17, -1}},
    {{3, kWeaponAt}, {7, kWeaponAt}, {3, kBootsAt}, {7, kBootsAt}, {3, kArmourAt}, {7, kArmourAt}, {3, kShieldAt}, {7, kShieldAt}, {0, {18, 0, 1, 0}}, {1, {18, 0, 1, 0}}, {28, 0, 8, 0}, {28, 0, 8, 0}, {28, 0, 5, 0}, {28, 0, 5, 0}, 0, {39, 0, 17, -1}, 1, {39, 0, 17, -1}},
    {{4, kWeaponAt}, {8, kWeaponAt}, {4, kBootsAt}, {8, kBootsAt}, {4, kArmourAt}, {8, kArmourAt}, {4, kShieldAt}, {8, kShieldAt}, {0, {18, 0, 1, 0}}, {1, {18, 0, 1, 0}}, {28, 0, 8, 0}, {28, 0, 8, 0}, {28, 0, 5, 0}, {28, 0, 5, 0}, 0, {39, 0, 18, -1}, 1, {39, 0, 18, -1}},
    {{5, kWeaponAt}, {9, kWeaponAt}, {5, kBootsAt}, {9, kBootsAt}, {5, kArmourAt}, {9, kArmourAt}, {5, kShieldAt}, {9, kShieldAt}, {0, {18, 0, 1, 0}}, {1, {18, 0, 1, 0}}, {28, 0, 8, 0}, {28, 0, 8, 0}, {28, 0, 5, 0}, {28, 0, 5, 0}, 0, {39, 0, 18, -1}, 1, {39, 0, 18, -1}},
    {{12, kWeaponAt}, {14, kWeaponAt}, {0, kBootsAt}, {1, kBootsAt}, {12, kArmourAt}, {14, kArmourAt}, {12, kShieldAt}, {14, kShieldAt}, {2, {18, 0, 0, 0}}, {3, {18, 0, 0, 0}}, {28, 0, 7, 0}, {28, 0, 7, 0}, {28, 0, 4, 0}, {28, 0, 4, 0}, 2, {40, 0, 18, -1}, 3, {40, 0, 17, -1}},
    {{13, kWeaponAt}, {15, kWeaponAt}, {10, kBootsAt}, {11, kBootsAt}, {13, kArmourAt}, {15, kArmourAt}, {13, kShieldAt}, {15, kShieldAt}, {2, {18, 0, 0, 0}}, {3, {18, 0, 0, 0}}, {26, 0, 12, -1}, {26, 2, 8, 0}, {26, 0, 9, -1}, {26, 2, 5, 0}, 0, {41, 0, 18, -1}, 1, {41, 0, 17, -1}},
    {{10, kWeaponAt}, {11, kWeaponAt}, {0, kBootsAt}, {1, kBootsAt}, {10, kArmourAt}, {11, kArmourAt}, {10, kShieldAt}, {11, kShieldAt}, {0, {18, 0, 0, 0}}, {1, {18, 0, 0, 0}}, {28, 0, 7, 0}, {28, 0, 7, 0}, {28, 0, 4, 0}, {28, 0, 4, 0}, 0, {39, 0, 17, -1}, 1, {39, 0, 17, -1}},
    {kNone, kNone, {12, {26, 0, 55, 0}}, {13, {26, 0, 48, 0}}, {16, kArmourAt}, {17, kArmourAt}, kNone, kNone, {0, {18, 0, 6, 0}}, {1, {18, 0, 6, 0}}, {28, 0, 13, 0}, {28, 0, 13, 0}, {28, 0, 10, 0}, {28, 0, 10, 0}, 0, {39, 0, 23, -1}, 1, {39, 0, 23, -1}},
    {kNone, kNone, {14, {25, 1, 48, 1}}, {15, {27, 0, 41, 0}}, {18, {25, 1, 7, 0}}, {19, {27, 0, 7, 0}}, kNone, kNone, {0, {18, 0, 6, 0}}, {1, {21, 0, 6, 0}}, {28, 0, 13, 0}, {30, 1, 13, 0}, {28, 0, 10, 0}, {30, 1, 10, 0}, 0, {39, 0, 24, -1}, 1, {39, 0, 24, -1}},
    {{17, kWeaponAt}, {18, kWeaponAt}, {10, {27, -1, 56, 0}}, {11, {27, -4, 56, 0}}, {20, kArmourAt}, {21, kArmourAt}, kNone, kNone, {2, {21, 0, 0, 0}}, {3, {21, -2, 1, 0}}, {33, -2, 6, 1}, {31, -2, 7, 0}, {33, -2, 3, 1}, {31, -2, 4, 0}, 2, {43, 0, 16, -1}, 3, {42, 0, 17, -1}},
};
// clang-format on

// Body cells, by frame: front and back positions.
struct BodyAt {
    At front, back;
};
// Rows follow the same frame numbers as kFrames, BodyCell and BodySheet, so a frame added or moved
// in one has to change in all four. For gender 1, attack step 1 puts the front cell at (32 + 1, 19
// + 1) = (33, 20).
constexpr BodyAt kBody[PlayerResources::kFrames] = {
    {{34, 0, 19, 1}, {34, 0, 19, 1}},     // stand
    {{30, -1, 19, 1}, {30, 0, 19, 1}},    // walk, steps 0..3
    {{30, -1, 19, 1}, {30, 0, 19, 1}},    //
    {{30, -1, 19, 1}, {30, 0, 19, 1}},    //
    {{30, -1, 19, 1}, {30, 0, 19, 1}},    //
    {{30, -1, 19, 1}, {30, -1, 19, 1}},   // attack, step 0
    {{32, 1, 19, 1}, {32, 1, 19, 1}},     // attack, step 1
    {{34, 0, 15, 1}, {34, 0, 15, 1}},     // spell cast
    {{29, -1, 27, -1}, {28, 0, 27, -1}},  // chair
    {{29, -1, 27, -1}, {29, 0, 27, -1}},  // floor
    {{30, -1, 19, 1}, {30, -1, 19, 1}},   // ranged attack
};

// Hats that hide the hair when the server sent no list of its own, and
// those the hair is drawn over.
constexpr int kHairHidingHats[] = {16, 17, 18, 19, 20, 21, 25, 26, 28, 30, 31, 34, 35, 36, 37, 38, 40, 41, 44, 46, 47};
// Consulted only for hats that do not hide the hair, so a hat the server lists as hiding wins even
// when it also stands here.
constexpr int kHairOverHats[] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 32, 33, 48, 50};

template <size_t N>
bool In(const int (&table)[N], int value) {
    for (int v : table)
        if (v == value) return true;
    return false;
}

// The server's own list of hair-hiding hats, once it sent one, replaces
// the built-in one.
bool HidesHair(int hat) {
    const Client* client = MainForm != nullptr ? MainForm->Client : nullptr;
    // The test is whether a list arrived, not whether it holds anything: an empty list from the
    // server means that no hat hides the hair.
    if (client != nullptr && client->hairHidingHats.has_value()) return client->hairHidingHats->contains(hat);
    return In(kHairHidingHats, hat);
}

// A base id inside its valid range, else 0 (none); in 64 bits, as server
// numbers times the kind's step may leave int's range.
int Valid(int64_t id, int64_t low, int64_t high) { return id >= low && id <= high ? static_cast<int>(id) : 0; }

class Composer {
public:
    // The sheets must exist already, as r_ binds to *p.resources here. Ids and layering choices
    // are worked out once from the looks and kept for every part this composer draws, so a
    // composer must not outlive a change of looks or a rebuild of the sheets.
    Composer(Player& p, Players& players, SpriteGlobalGraphics& shared)
        : p_(p), players_(players), s_(shared), r_(*p.resources), g_(p.gender) {
        // Each style spans 40 ids, and each colour takes four: rear and front hair for the front
        // view, then the same for the back view. Style 2, colour 3 gives 80 + 12 + 61 = 153. Style
        // 0 with colours 0 to 9 gives 61 to 97, below 101, and so no hair.
        const int64_t hairId = int64_t{p.hairStyle} * 40 + int64_t{p.hairColour} * 4 + 61;
        ids_[kHair] = Valid(hairId, 101, 10000);
        // In these formulas item 1 comes out at 101, and item 0 falls below the lowest valid id
        // and becomes none: boots 0 give 61, boots 1 give 101. The factor is the number of ids
        // between one item and the next.
        ids_[kBoots] = Valid(int64_t{p.boots} * 40 + 61, 101, 10000);
        ids_[kArmour] = Valid(int64_t{p.armour} * 50 + 51, 101, 10000);
        ids_[kHat] = Valid(int64_t{p.hat} * 10 + 91, 101, 10000);
        const int64_t weapon = int64_t{p.weapon} * 100;
        ids_[kWeapon] = weapon >= 100 ? Valid(weapon + 1, 0, std::numeric_limits<int>::max()) : 0;
        // Shield 0 gives 51, which passes this range. It still draws nothing, because Equip and
        // Layers both require an id above 100.
        ids_[kShield] = Valid(int64_t{p.shield} * 50 + 51, 0, std::numeric_limits<int>::max());
        hidesHair_ = HidesHair(p.hat);
        // Hidden hair is ruled out here, so at most one of the two flags is true and the front
        // hair is drawn once at most.
        hairOverHat_ = !hidesHair_ && In(kHairOverHats, p.hat);
        ItemValues* items = MainForm != nullptr ? MainForm->ItemValues : nullptr;
        backShield_ = items != nullptr && items->IsBackShield(p.shield);
        kindSkin_ = p.skin == 8 || p.skin == 9 || p.skin == 11;
        ranged_ = IsRangedWeapon(p.weapon);
    }

    // Runs before every part, as selectedFiles belongs to Players and still holds the files of
    // whichever character was composed last. A gender other than 0 or 1 gets null files, so its
    // equipment is skipped and equipmentFiles is never indexed out of range. Boots for gender 0
    // come from file 11 + 1 = 12.
    void OpenFiles() {
        GfxVault* vault = MainForm != nullptr ? MainForm->GfxVault : nullptr;
        const bool known = g_ == 0 || g_ == 1;
        for (int k = 0; k < kKinds; ++k) {
            HMODULE file = nullptr;
            if (known && vault != nullptr) {
                file = vault->OpenLibrary(kGenderOneFile[k] + (g_ == 0 ? 1 : 0));
                players_.equipmentFiles[k][g_] = file;
            }
            players_.selectedFiles[k] = file;
        }
    }

    void Standing() {
        Layers(0);
        // Only frame 0 has been drawn by this composer at this point, since the standing row comes
        // first in kParts. Marking the sheets lost makes the next call with the application active
        // throw them away and compose anew.
        if (bodyLost_) p_.sheetsLost = true;
    }
    void Seated() {
        // Frame 8 is the chair and frame 9 the floor. Both are made together, so one flag serves
        // either seat.
        Layers(8);
        Layers(9);
    }
    void WalkFirst() {
        Layers(1);
        Layers(2);
    }
    void WalkSecond() {
        Layers(3);
        Layers(4);
    }
    // Step 0 is common to all weapons. A ranged weapon takes its full second pose in frame 10 and
    // puts only the kind layers in frame 6; other weapons do the reverse.
    void Attack() {
        Layers(5);
        if (ranged_) {
            KindFront(6);
            KindBack(6);
            Layers(10);
        } else {
            Layers(6);
            KindFront(10);
            // Drawn after all of frame 6, so this weapon piece lies over the body, armour and hat
            // in the front view. Weapon 3 has id 301 and uses resource 317.
            Equip(kWeapon, true, 6, Piece{16, kWeaponAt});
        }
    }
    void Cast() { Layers(7); }

    // The equipment is stacked once into a shared buffer, which is then stamped over every face in
    // the strip. This avoids drawing armour, hair and hat again for each face.
    void Faces() {
        s_.CreateEmoteBuffer();
        const int g = g_;
        auto into = [&](Kind kind, int offset, int x, int y, bool pixelKeyed) {
            HMODULE file = players_.selectedFiles[kind];
            const int id = ids_[kind];
            if (id <= 100 || file == nullptr) return;
            if (pixelKeyed)
                s_.DrawLayerToEmoteBufferPixelKeyed(x, y, file, id + offset);
            else
                s_.DrawLayerToEmoteBuffer(x, y, file, id + offset);
        };
        into(kArmour, 0, 10, 14 - g, false);
        // Offset 1 is the front hair. It goes under the hat here, or over it after the hat is
        // drawn for the hats in kHairOverHats, as Layers does for the body frames.
        if (!hidesHair_ && !hairOverHat_) into(kHair, 1, 8, 14 - g, false);
        into(kHat, 0, 8, 17 - g, true);
        if (hairOverHat_) into(kHair, 1, 8, 14 - g, false);
        if (!s_.emoteBufferExists) return;
        TDx_DrawSurface* faces = r_.Faces();
        // The strip of bare faces is copied without a colour key and replaces what was there, so
        // it has to come before the stamps.
        const Rect strip = SpriteGlobalGraphics::GetFaceStripRect(g, p_.skin);
        if (faces->Created && s_.faceSheet.Surface()->Created)
            faces->BltFast(0, 0, s_.faceSheet.Surface(), &strip, kBltFastWait);
        const Rect stamp = s_.emoteBuffer->rect;
        // Face n starts at n times kFaceWidth. The source key leaves the empty parts of the stamp
        // transparent, so the face beneath shows through.
        for (int face = 0; face < PlayerResources::kFaces; ++face)
            faces->BltFast(PlayerResources::kFaceWidth * face, 0, s_.emoteBuffer->Surface(), &stamp,
                           kBltFastSourceKey | kBltFastWait);
        s_.FreeEmoteBuffer();
    }

private:
    static bool IsRangedWeapon(int weapon) {
        return MainForm != nullptr && MainForm->WeaponMapper != nullptr &&
               MainForm->WeaponMapper->IsRangedWeapon(weapon);
    }

    // Paints frame f from the rearmost layer to the foremost, each call covering the ones before
    // it, so the order of the calls is the depth order. Front and back sheets are filled in the
    // same pass and do not affect each other.
    void Layers(int f) {
        const FrameLayers& l = kFrames[f];
        const bool seat = f == 8 || f == 9;
        KindFront(f);
        // A back shield lies behind the character in the front view, so its front piece goes down
        // before the body, while its back piece comes after the hat and covers the character seen
        // from behind.
        if (backShield_) Equip(kShield, true, f, l.backShieldF);
        // In frame 10 the weapon is drawn over the rear hair; in the other frames the rear hair
        // covers the weapon. Either way the body comes later and covers both.
        if (f != 10) Weapon(f);
        HairPart(f, 0);
        if (f == 10) Weapon(f);
        Body(f);
        Equip(kBoots, true, f, l.bootsF);
        Equip(kBoots, false, f, l.bootsB);
        Equip(kArmour, true, f, l.armourF);
        Equip(kArmour, false, f, l.armourB);
        if (!hidesHair_ && !hairOverHat_) HairPart(f, 1);
        Hat(f);
        if (hairOverHat_) HairPart(f, 1);
        // Seen from behind, this layer lies over the hair and hat but under an ordinary shield.
        // With a back shield, or when seated, it is drawn last instead.
        if (kindSkin_ && !backShield_ && !seat) KindBack(f);
        if (!backShield_ && ids_[kShield] > 100) {
            Equip(kShield, true, f, l.shieldF);
            Equip(kShield, false, f, l.shieldB);
        }
        if (backShield_) Equip(kShield, false, f, l.backShieldB);
        if (kindSkin_ && (backShield_ || seat)) KindBack(f);
    }

    void Weapon(int f) {
        Equip(kWeapon, true, f, kFrames[f].weaponF);
        Equip(kWeapon, false, f, kFrames[f].weaponB);
    }

    // Draws nothing for a piece the pose lacks, an item that is not worn or a file that is not
    // open, so callers need not test for any of these. Ids up to 100 count as not worn, which
    // covers both the 0 from Valid and the 51 of shield 0.
    void Equip(Kind kind, bool front, int f, const Piece& piece, bool pixelKeyed = false) {
        HMODULE file = players_.selectedFiles[kind];
        const int id = ids_[kind];
        if (piece.offset < 0 || id <= 100 || file == nullptr) return;
        const int x = piece.at.X(g_), y = piece.at.Y(g_), layer = id + piece.offset;
        if (front)
            pixelKeyed ? r_.DrawFrontLayerPixelKeyed(f, x, y, file, layer) : r_.DrawFrontLayer(f, x, y, file, layer);
        else
            pixelKeyed ? r_.DrawBackLayerPixelKeyed(f, x, y, file, layer) : r_.DrawBackLayer(f, x, y, file, layer);
    }

    // part 0 the rear of the hair, 1 its front.
    void HairPart(int f, int part) {
        if (hidesHair_) return;
        const FrameLayers& l = kFrames[f];
        Equip(kHair, true, f, Piece{part, l.hairF});
        // The back view's hair follows the front view's two resources. For id 101 the front sheet
        // uses 101 and 102, the back sheet 103 and 104.
        Equip(kHair, false, f, Piece{part + 2, l.hairB});
    }

    void Hat(int f) {
        Equip(kHat, true, f, Piece{0, kFrames[f].hatF}, true);
        Equip(kHat, false, f, Piece{2, kFrames[f].hatB}, true);
    }

    void KindFront(int f) {
        if (!kindSkin_) return;
        const FrameLayers& l = kFrames[f];
        r_.DrawFrontLayerFrom(f, l.kindF.X(g_), l.kindF.Y(g_), s_.kindSheet.Surface(),
                              SpriteGlobalGraphics::GetKindFrameRect(g_, l.kindPoseF, p_.skin));
    }
    void KindBack(int f) {
        if (!kindSkin_) return;
        const FrameLayers& l = kFrames[f];
        // Only gender 1 stands two pixels further left in the ranged pose.
        const int x = f == 10 && g_ == 1 ? 40 : l.kindB.X(g_);
        r_.DrawBackLayerFrom(f, x, l.kindB.Y(g_), s_.kindSheet.Surface(),
                             SpriteGlobalGraphics::GetKindFrameRect(g_, l.kindPoseB, p_.skin));
    }

    // View 0 is the front and 1 the back. Frames 1 to 4 are walk steps 0 to 3, and frame 10 falls
    // to the default.
    Rect BodyCell(int f, int view) const {
        const int g = g_, s = p_.skin;
        switch (f) {
            case 0:
                return SpriteGlobalGraphics::GetStandFrameRect(g, view, s);
            case 1:
            case 2:
            case 3:
            case 4:
                return SpriteGlobalGraphics::GetWalkFrameRect(g, view, s, f - 1);
            case 5:
                return SpriteGlobalGraphics::GetAttackFrameRect(g, view, s, 0);
            case 6:
                return SpriteGlobalGraphics::GetAttackFrameRect(g, view, s, 1);
            case 7:
                return SpriteGlobalGraphics::GetSpellCastCellRect(g, view, s);
            case 8:
                return SpriteGlobalGraphics::GetChairSitFrameRect(g, view, s);
            case 9:
                return SpriteGlobalGraphics::GetFloorSitFrameRect(g, view, s);
            default:
                return SpriteGlobalGraphics::GetRangedAttackFrameRect(g, view, s);
        }
    }
    // The cases must pair with those of BodyCell, as the rectangle found there is only meaningful
    // on the sheet returned here.
    ResourceSurface& BodySheet(int f) const {
        switch (f) {
            case 0:
                return s_.standSheet;
            case 1:
            case 2:
            case 3:
            case 4:
                return s_.walkSheet;
            case 5:
            case 6:
                return s_.attackSheet;
            case 7:
                return s_.spellCastSheet;
            case 8:
                return s_.chairSitSheet;
            case 9:
                return s_.floorSitSheet;
            default:
                return s_.rangedAttackSheet;
        }
    }

    void Body(int f) {
        // A gender or skin the sheets have no cell for (a server may send
        // any) draws no body at all. Counted as a lost sheet, it would be
        // rebuilt and fail again on every later call.
        if (g_ < 0 || g_ >= SpriteGlobalGraphics::kGenders || p_.skin < 0) return;
        ResourceSurface& sheet = BodySheet(f);
        const Rect front = BodyCell(f, 0), back = BodyCell(f, 1);
        const Rect& bounds = sheet.rect;
        auto inside = [&bounds](const Rect& r) {
            return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom;
        };
        // A skin past the end of the sheet is skipped without setting bodyLost_, for the same
        // reason as above. Right and bottom may equal the bounds, since they are exclusive edges.
        if (!inside(front) || !inside(back)) return;
        const BodyAt& at = kBody[f];
        const bool frontDrawn = r_.DrawFrontLayerFrom(f, at.front.X(g_), at.front.Y(g_), sheet.Surface(), front);
        const bool backDrawn =
            frontDrawn && r_.DrawBackLayerFrom(f, at.back.X(g_), at.back.Y(g_), sheet.Surface(), back);
        // With the gender, skin and cell already checked, a failed draw is taken as a lost
        // surface. A failed front draw skips the back one and counts as well.
        if (!backDrawn) bodyLost_ = true;
    }

    Player& p_;
    Players& players_;
    SpriteGlobalGraphics& s_;
    PlayerResources& r_;
    int g_;
    // Base resource ids in the order of Kind.
    int ids_[kKinds] = {};
    bool hidesHair_ = false;
    bool hairOverHat_ = false;
    bool backShield_ = false;
    bool kindSkin_ = false;
    bool ranged_ = false;
    bool bodyLost_ = false;
};

// One composable part: the partReady flag it sets, the test whether the character's state or a
// waiting request calls for it, and the method that draws it. Requests count because a requested
// animation waits until its part is ready.
struct PartRow {
    int flag;
    bool (*needed)(const Player&, int ownId);
    void (Composer::*compose)();
};
constexpr PartRow kParts[] = {
    {kStanding,
     [](const Player& p, int) {
         // Standing is needed when no other pose is in use. A stand-up request asks for it while
         // the character still sits, so the pose is ready when it rises.
         return !(p.seatedOnChair || p.seatedOnFloor || p.walking || p.jumping || p.attacking || p.casting) ||
                p.standUpRequested;
     },
     &Composer::Standing},
    {kSeated,
     [](const Player& p, int) {
         return p.seatedOnChair || p.seatedOnFloor || p.chairSitRequested || p.floorSitRequested;
     },
     &Composer::Seated},
    // The own character's first steps are ready while it still stands, so
    // its first walk never waits.
    {kWalkFirst,
     [](const Player& p, int ownId) {
         return p.walking || p.walkRequested || p.jumping || p.jumpRequested || p.id == ownId;
     },
     &Composer::WalkFirst},
    {kWalkSecond, [](const Player& p, int) { return p.walking || p.walkRequested || p.jumping || p.jumpRequested; },
     &Composer::WalkSecond},
    {kAttack, [](const Player& p, int) { return p.attacking || p.attackRequested; }, &Composer::Attack},
    {kCast, [](const Player& p, int) { return p.casting || p.castRequested; }, &Composer::Cast},
    {kFaces, [](const Player& p, int) { return p.emoting || p.emoteRequested; }, &Composer::Faces},
};

}  // namespace

// The barber figure comes first, then the list in order, all sharing one count of parts. If three
// characters need two parts each, the first two bring the count to 4 and the third waits for a
// later call. The guard also covers ComposePending, which uses GfxController unchecked.
void Players::LoadPendingGraphics() {
    if (MainForm == nullptr || MainForm->GfxController == nullptr) return;
    const bool active = Forms::Application.GetActive();
    const bool fullscreen = MainForm->Config != nullptr && MainForm->Config->GetFullscreen();
    const int ownId = MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : -1;
    int composed = 0;
    if (barberPreview_ != nullptr && !ComposePending(*barberPreview_, active, fullscreen, ownId, composed)) return;
    for (Player& p : list)
        if (!ComposePending(p, active, fullscreen, ownId, composed)) break;
}

// The limit is tested only at the end, so a character is never cut off midway and the count may
// pass it: 3 parts so far plus 3 more gives 6. A record with nothing to do leaves the count alone
// and lets the caller go on.
bool Players::ComposePending(Player& p, bool active, bool fullscreen, int ownId, int& composed) {
    SpriteGlobalGraphics& shared = MainForm->GfxController->spriteDrawer;
    // Lost sheets are rebuilt only while the application is active; until then sheetsLost stays
    // set and blocks composing below. New sheets hold nothing, so every flag from kCleared up is
    // reset, which brings back both the clearing and all the parts.
    if (p.sheetsLost && active) {
        p.FreeResources();
        p.resources = new PlayerResources;
        p.sheetsDirty = true;
        p.sheetsLost = false;
        for (int flag = kCleared; flag <= kFaces; ++flag) p.partReady[flag] = false;
    }
    // A windowed game goes on composing in the background; a fullscreen one waits until it is
    // active again.
    if ((active || !fullscreen) && p.sheetsDirty && !p.sheetsLost && p.resources != nullptr) {
        Composer composer(p, *this, shared);
        for (const PartRow& part : kParts) {
            if (p.partReady[part.flag] || !part.needed(p, ownId)) continue;
            try {
                composer.OpenFiles();
                // Clearing happens once, before the first part. A second clearing would wipe
                // frames whose flags still say they are ready.
                if (!p.partReady[kCleared]) {
                    p.resources->ClearSheets();
                    p.partReady[kCleared] = true;
                }
                (composer.*part.compose)();
                p.redraw = true;
                // Set only after the compose method has returned. An exception skips this and the
                // count, so a failed part stays pending and uses none of the call's share.
                p.partReady[part.flag] = true;
                ++composed;
            } catch (const Sysutils::Exception&) {
                // The part is tried again on a later call.
            }
        }
        bool complete = true;
        for (int flag : kNeeded) complete = complete && p.partReady[flag];
        if (complete) {
            p.sheetsDirty = false;
            p.redraw = true;
        }
    }
    return composed < kPartsPerCall;
}
