#pragma once
// The shared character body sheets of graphics file 8, from which every
// character's sheets are composed.

#include <algorithm>

#include "runtime/gfx/Rect.h"
#include "runtime/system/AnsiString.h"
#include "world/ResourceSurface.h"

class SpriteGlobalGraphics {
public:
    // Each loader fills its picture from bitmap `id` of the open graphics
    // file `file`; false when the bitmap is missing.
    bool LoadStandSheet(int file, int id) { return standSheet.Load(file, id).first != -1; }
    bool LoadWalkSheet(int file, int id) { return walkSheet.Load(file, id).first != -1; }
    bool LoadAttackSheet(int file, int id) { return attackSheet.Load(file, id).first != -1; }
    bool LoadSpellCastSheet(int file, int id) { return spellCastSheet.Load(file, id).first != -1; }
    bool LoadChairSitSheet(int file, int id) { return chairSitSheet.Load(file, id).first != -1; }
    bool LoadFloorSitSheet(int file, int id) { return floorSitSheet.Load(file, id).first != -1; }
    bool LoadRangedAttackSheet(int file, int id) { return rangedAttackSheet.Load(file, id).first != -1; }
    bool LoadFaceSheet(int file, int id) { return faceSheet.Load(file, id).first != -1; }
    bool LoadKindSheet(int file, int id) { return kindSheet.Load(file, id).first != -1; }

    // The head of the front standing cell in the stand sheet, for the
    // screens that show a face alone.
    static morvane::gfx::Rect GetHeadRect(int column, int row) {
        const int left = 36 * column, top = 58 * std::min(row, 11);
        return {left, top, left + 15, top + 16};
    }
    // The same with the neck, which reaches lower on gender 0's body.
    static morvane::gfx::Rect GetHeadAndNeckRect(int gender, int skin) {
        const int left = 36 * gender, top = 58 * std::min(skin, 11);
        return {left, top, left + 15, top + (gender == 1 ? 20 : 22)};
    }
    // The preview characters of one draw group (0 the character-select
    // slots, 1 the create-character preview) at their screen positions.
    // The characters' own drawing comes with the character sprites; until
    // then nothing is drawn.
    void DrawPreviewPlayers(int drawGroup) { static_cast<void>(drawGroup); }
    // Stand-in for the hover label maker of the character drawing; drop at merge.
    void ShowNameLabel(System::AnsiString, int, int) {}

    ResourceSurface standSheet;
    ResourceSurface walkSheet;
    ResourceSurface attackSheet;
    ResourceSurface spellCastSheet;
    ResourceSurface chairSitSheet;
    ResourceSurface floorSitSheet;
    ResourceSurface rangedAttackSheet;
    ResourceSurface faceSheet;
    ResourceSurface kindSheet;
};
