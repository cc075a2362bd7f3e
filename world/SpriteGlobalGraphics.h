#pragma once
// The shared character body sheets of graphics file 8, from which every
// character's sheets are composed, and the drawer of characters: one copy of
// a composed 68 x 84 frame per character, clipped to the map view on
// rectangles before the copy, mirrored for directions 2 and 3, or blended
// through a scratch frame when translucent; then its emote face, bar and
// damage numbers; and once a frame the overlays over characters.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "runtime/gfx/Rect.h"
#include "runtime/system/AnsiString.h"
#include "runtime/win32/Win32Types.h"
#include "world/Players.h"
#include "world/ResourceSurface.h"
#include "world/Saturated.h"

class EmoteBuffer;
class TDDBltFX;
class TDx_DrawSurface;

class SpriteGlobalGraphics {
public:
    using Rect = morvane::gfx::Rect;
    using Player = Players::Player;

    // Skins and genders the body sheets have rows and blocks for.
    static constexpr int kSkins = 12;
    static constexpr int kGenders = 2;
    static constexpr Rect kViewClip{9, 8, 629, 308};
    static constexpr int kTranslucentAlpha = 100;

    SpriteGlobalGraphics();
    ~SpriteGlobalGraphics();
    SpriteGlobalGraphics(const SpriteGlobalGraphics&) = delete;
    SpriteGlobalGraphics& operator=(const SpriteGlobalGraphics&) = delete;

    // Each loader fills its sheet from bitmap `id` of the open graphics
    // file `file` and keys it on black whether or not it drew; false when
    // the bitmap is missing.
    bool LoadStandSheet(int file, int id) { return LoadKeyed(standSheet, file, id); }
    bool LoadWalkSheet(int file, int id) { return LoadKeyed(walkSheet, file, id); }
    bool LoadAttackSheet(int file, int id) { return LoadKeyed(attackSheet, file, id); }
    bool LoadSpellCastSheet(int file, int id) { return LoadKeyed(spellCastSheet, file, id); }
    bool LoadChairSitSheet(int file, int id) { return LoadKeyed(chairSitSheet, file, id); }
    bool LoadFloorSitSheet(int file, int id) { return LoadKeyed(floorSitSheet, file, id); }
    bool LoadRangedAttackSheet(int file, int id) { return LoadKeyed(rangedAttackSheet, file, id); }
    bool LoadFaceSheet(int file, int id) { return LoadKeyed(faceSheet, file, id); }
    bool LoadKindSheet(int file, int id) { return LoadKeyed(kindSheet, file, id); }
    // The same for any surface, without the key.
    static bool LoadSheet(ResourceSurface& surface, int file, int id) { return surface.Load(file, id).first != -1; }

    // Cells of the body sheets for gender g, view v (0 and 3 the front
    // cells, 1 and 2 the back ones) and skin s: one row a skin, one block of
    // columns a gender, front before back inside a block. The server sends
    // gender and skin unchecked: the sums are taken in 64 bits, and a cell
    // past a sheet stays past it.
    static constexpr int Back(int view) { return view == 1 || view == 2 ? 1 : 0; }
    static constexpr Rect Cell(std::int64_t left, std::int64_t top, int w, int h) {
        const int l = Saturated::Coordinate(left), t = Saturated::Coordinate(top);
        return {l, t, l + w, t + h};
    }
    static constexpr Rect GetStandFrameRect(int g, int v, int s) {
        return Cell(36 * std::int64_t{g} + 18 * Back(v), 58 * std::int64_t{std::min(s, 11)}, 18, 58);
    }
    static constexpr Rect GetWalkFrameRect(int g, int v, int s, int step) {
        return Cell(208 * std::int64_t{g} + 104 * Back(v) + 26 * std::clamp(step, 0, 3), 61 * std::int64_t{s}, 26, 61);
    }
    static constexpr Rect GetAttackFrameRect(int g, int v, int s, int step) {
        return Cell(96 * std::int64_t{g} + 48 * Back(v) + (step > 0 ? 24 : 0), 58 * std::int64_t{s}, 24, 58);
    }
    static constexpr Rect GetSpellCastCellRect(int g, int v, int s) {
        return Cell(36 * std::int64_t{g} + 18 * Back(v), 62 * std::int64_t{s}, 18, 62);
    }
    static constexpr Rect GetChairSitFrameRect(int g, int v, int s) {
        return Cell(48 * std::int64_t{g} + 24 * Back(v), 52 * std::int64_t{s}, 24, 52);
    }
    static constexpr Rect GetFloorSitFrameRect(int g, int v, int s) {
        return Cell(48 * std::int64_t{g} + 24 * Back(v), 43 * std::int64_t{s}, 24, 43);
    }
    static constexpr Rect GetRangedAttackFrameRect(int g, int v, int s) {
        return Cell(50 * std::int64_t{g} + 25 * Back(v), 58 * std::int64_t{s}, 25, 58);
    }
    static constexpr Rect GetFaceStripRect(int g, int s) {
        return Cell(0, 168 * std::int64_t{g} + 14 * std::int64_t{s}, 143, 14);
    }
    // Pose 0 front, 1 back, 2 front attacking, 3 back attacking; rows for
    // the kind skins 8, 9 and 11.
    static constexpr Rect GetKindFrameRect(int /*gender*/, int pose, int skin) {
        return Cell(24 * pose, skin == 9 ? 43 : skin >= 11 ? 86 : 0, 24, 43);
    }
    // The head of the front standing cell in the stand sheet, for the
    // screens that show a face alone.
    static constexpr Rect GetHeadRect(int gender, int skin) {
        return Cell(36 * std::int64_t{gender}, 58 * std::int64_t{std::min(skin, 11)}, 15, 16);
    }
    // The same with the neck, which reaches lower on gender 0's body.
    static constexpr Rect GetHeadAndNeckRect(int gender, int skin) {
        return Cell(36 * std::int64_t{gender}, 58 * std::int64_t{std::min(skin, 11)}, 15, gender == 1 ? 20 : 22);
    }

    // The scratch face area of the emote-face composition.
    void CreateEmoteBuffer();
    void FreeEmoteBuffer();
    // The 13 x 14 area of the bitmap that starts at (x, y) into the buffer.
    void DrawLayerToEmoteBuffer(int x, int y, HMODULE library, int id);
    void DrawLayerToEmoteBufferPixelKeyed(int x, int y, HMODULE library, int id);

    // One world player; records of the preview groups are not drawn here.
    void DrawPlayer(const Player& player, bool translucent, int shake);
    // The standing frame about the screen point (x, y), unclipped.
    void DrawPlayerAt(const Player& player, int, int, int x, int y);
    // The preview characters of one draw group (0 the character-select
    // slots, 1 the create-character preview) at their screen points.
    void DrawPreviewPlayers(int drawGroup);
    // The bar over a character at view point (x, y).
    void DrawHealthBar(int x, int y, const Player& player);
    // The overlays over characters, NPCs and ground items, once a frame.
    void DrawNameLabel();
    // Has the graphics controller make the hover label for a text.
    void ShowNameLabel(const System::AnsiString& text, int colour, int element);

    bool BlitFrame(const Rect& destination, TDx_DrawSurface* source, const Rect& sourceRect, bool clip, bool keyed,
                   const Player& player);
    // Records how far the rectangle reaches out of the view on each side
    // and moves it onto the view's edges.
    void ComputeClip(Rect& rect);
    // Trims a source rectangle by the cuts, sides swapped when mirrored.
    void ApplyClip(Rect& rect) const;
    void DrawTranslucentBuffer(const Rect& rect);

    ResourceSurface standSheet;
    ResourceSurface walkSheet;
    ResourceSurface attackSheet;
    ResourceSurface spellCastSheet;
    ResourceSurface chairSitSheet;
    ResourceSurface floorSitSheet;
    ResourceSurface rangedAttackSheet;
    ResourceSurface faceSheet;
    ResourceSurface translucentFrame;
    ResourceSurface kindSheet;
    EmoteBuffer* emoteBuffer = nullptr;
    bool emoteBufferExists = false;
    Rect viewClip = kViewClip;
    std::unique_ptr<TDDBltFX> mirrorFx;

    int cutLeft = 0;
    int cutTop = 0;
    int cutRight = 0;
    int cutBottom = 0;
    bool mirrored = false;
    bool translucent = false;
    bool facePass = false;
    bool seatedFace = false;
    int faceDirection = 0;
    int faceGender = 0;
    Rect frameRect;
    Rect faceRect;
    // While a mirrored character's frame is drawn: its sheet's mirror image,
    // read instead of reversing every row of the frame again.
    TDx_DrawSurface* mirroredSheet = nullptr;

private:
    static bool LoadKeyed(ResourceSurface& sheet, int file, int id);
    void DrawLayerToEmoteBuffer(int x, int y, HMODULE library, int id, bool pixelKeyed);
    void SetFacing(int direction);
    void DrawDamage(int ax, int ay, const Player& player, bool spellCast);
    void DrawStanding(const Player& player, int i, int h, bool emoteFace);
    void DrawFace(const Player& player, int i, int h, int top);
};
