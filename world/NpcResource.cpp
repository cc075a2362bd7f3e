/*
 * Builds the sheets of one NPC graphic and tells where a frame lies on them. CreateSheets has to
 * run first, since it sets the cell size from which positions are computed. LoadFrame then places
 * one bitmap in its cell and records its visible bounds, and MirrorFrame copies a finished cell
 * into the mirrored sheets. GetVisibleBounds reflects the recorded bounds on request, so none are
 * stored for the mirrored side.
 */
#include "world/NpcResource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/TMainForm.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "world/GfxTransfers.h"
#include "world/Saturated.h"

int NpcResource::CreateSheets(int file, int first) {
    GfxTransfers* transfers = ResourceSurface::Transfers();
    if (sheetsCreated || transfers == nullptr || !transfers->LoadResourceBitmap(file, first)) return -1;
    cellWidth = 0;
    cellHeight = 0;
    for (int id = first; id < first + kBitmaps; ++id) {
        // A later bitmap that is missing just does not count towards the cell size. Bitmaps of 30
        // by 50 and 41 by 60 give cells of 41 by 60 and sheets 369 wide.
        if (!transfers->LoadResourceBitmap(file, id)) continue;
        cellWidth = std::max(cellWidth, transfers->loadedWidth);
        cellHeight = std::max(cellHeight, transfers->loadedHeight);
    }
    // A bitmap of a damaged file may be wider than nine cells fit in an int;
    // saturated, its sheets are refused as too large like any other.
    const int sheetWidth = Saturated::To<int>(std::int64_t{kFrames} * cellWidth);
    sheetRect = {0, 0, sheetWidth, cellHeight};
    for (ResourceSurface* sheet : {&front, &back, &mirroredFront, &mirroredBack}) {
        sheet->Make(sheetWidth, cellHeight);
        sheet->rect = sheetRect;
        sheet->KeyBlack();
    }
    sheetsCreated = true;
    return 0;
}

bool NpcResource::LoadFrontFrame(int frame, int file, int id) { return LoadFrame(front, frame, frame, file, id); }

bool NpcResource::LoadBackFrame(int frame, int file, int id) {
    return LoadFrame(back, kFrames + frame, frame, file, id);
}

bool NpcResource::LoadFrame(ResourceSurface& sheet, int boundsSlot, int frame, int file, int id) {
    GfxTransfers* transfers = ResourceSurface::Transfers();
    if (!ValidFrame(frame) || boundsSlot < 0 || boundsSlot >= kBitmaps) return false;
    if (transfers == nullptr || !transfers->LoadResourceBitmap(file, id)) return false;
    const int width = transfers->loadedWidth;
    const int height = transfers->loadedHeight;
    // A 30 by 50 bitmap in a 41 by 60 cell gets dx = 20 - 15 = 5 and dy = 60 - 50 = 10.
    const int dx = cellWidth / 2 - width / 2;
    const int dy = cellHeight - height;
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (transfers->LoadedPixel(x, y) == 0) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    // A bitmap with no pixel other than 0 leaves right at -1, and the slot keeps what it held.
    // Adding dx and dy turns bitmap coordinates into cell coordinates.
    if (right >= 0) visibleBounds[boundsSlot] = {left + dx, top + dy, right + dx, bottom + dy};
    transfers->SetTransparentColor(0);
    if (!transfers->BeginDraw(sheet.Surface())) {
        if (MainForm != nullptr) MainForm->CountDrawError();
        return false;
    }
    transfers->DrawAt(sheet.Surface(), CellLeft(frame) + dx, dy);
    transfers->EndDraw(sheet.Surface());
    return true;
}

void NpcResource::MirrorFrame(int frame) {
    if (!ValidFrame(frame)) return;
    const std::pair<ResourceSurface*, ResourceSurface*> pairs[] = {{&front, &mirroredFront}, {&back, &mirroredBack}};
    for (const auto& [from, to] : pairs) {
        const auto& source = from->Surface()->Buffer;
        const auto& target = to->Surface()->Buffer;
        // Pixels are copied as raw bytes, so both buffers must share one format.
        if (!source || !target || source->format != target->format) continue;
        const int bytes = source->format.BytesPerPixel();
        const int x0 = CellLeft(frame);
        // The sum is taken in 64 bits because CellLeft may already sit at the int limit.
        if (std::int64_t{x0} + cellWidth > std::min(source->width, target->width)) continue;
        const int rows = std::min({cellHeight, source->height, target->height});
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cellWidth; ++x)
                std::memcpy(target->At(x0 + cellWidth - 1 - x, y), source->At(x0 + x, y), static_cast<size_t>(bytes));
    }
}

int NpcResource::CellLeft(int frame) const { return Saturated::To<int>(std::int64_t{frame} * cellWidth); }

morvane::gfx::Rect NpcResource::GetFrameRect(int frame) const {
    return {CellLeft(frame), 0, CellLeft(frame + 1), cellHeight};
}

morvane::gfx::Rect NpcResource::GetVisibleBounds(int frame, bool frontFacing, bool mirrored) const {
    if (!ValidFrame(frame)) return {};
    const morvane::gfx::Rect& b = visibleBounds[frontFacing ? frame : kFrames + frame];
    if (!mirrored) return b;
    // The right edge is exclusive, so in a cell 41 wide the span 5 to 35 becomes 6 to 36.
    return {cellWidth - b.right, b.top, cellWidth - b.left, b.bottom};
}
