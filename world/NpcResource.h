#pragma once
// The sheets of one NPC graphic: nine frames facing front and nine facing
// back, each centred and bottom-aligned in a cell as large as the graphic's
// largest bitmap, with left-to-right mirrored copies, and the visible bounds
// of every frame. The NPC cache fills them in stages.

#include <cstdint>

#include "runtime/gfx/Rect.h"
#include "world/ResourceSurface.h"

class NpcResource {
public:
    static constexpr int kFrames = 9;
    static constexpr int kBitmaps = 18;

    // Sizes the cells from the graphic's bitmaps first..first + 17 and makes
    // the four sheets; -1 when they exist already or bitmap `first` is missing.
    int CreateSheets(int file, int first);
    bool LoadFrontFrame(int frame, int file, int id);
    bool LoadBackFrame(int frame, int file, int id);
    bool LoadFrame(ResourceSurface& sheet, int boundsSlot, int frame, int file, int id);
    void MirrorFrame(int frame);
    morvane::gfx::Rect GetFrameRect(int frame) const;
    morvane::gfx::Rect GetVisibleBounds(int frame, bool front, bool mirrored) const;

    ResourceSurface front;
    ResourceSurface back;
    ResourceSurface mirroredFront;
    ResourceSurface mirroredBack;
    morvane::gfx::Rect sheetRect;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    // Front frames 0..8, then back frames 0..8, in cell coordinates.
    morvane::gfx::Rect visibleBounds[kBitmaps] = {};
    bool sheetsCreated = false;

private:
    static bool ValidFrame(int frame) { return frame >= 0 && frame < kFrames; }
    // Where frame's cell starts on a sheet.
    int CellLeft(int frame) const;
};
