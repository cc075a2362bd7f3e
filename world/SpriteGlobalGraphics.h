#pragma once
// The shared character body sheets of graphics file 8, from which every
// character's sheets are composed.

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
