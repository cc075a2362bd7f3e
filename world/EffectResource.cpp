/*
 * Loads an effect's marked layers into black-keyed surfaces and works out where each frame lies in
 * them. GetFrameRect slices by the rect and frameCount that LoadSurfaces leaves behind.
 */
#include "world/EffectResource.h"

#include "app/TMainForm.h"
#include "world/GfxTransfers.h"
#include "world/MagicMapper.h"

std::pair<int, int> EffectResource::LoadSurfaces(int file, int firstId) {
    constexpr std::pair<int, int> kMissing{-1, -1};
    // Undoes the id formula 3e + 101: id 107 gives effect 2.
    const int effect = (firstId - 101) / 3;
    frameCount = MagicMapper::GetFrameCount(effect);
    GfxTransfers* transfers = ResourceSurface::Transfers();
    bool anyLayer = false;
    for (int k = 0; k < kLayers; ++k) {
        if (!MagicMapper::HasLayer(effect, k)) continue;
        if (transfers == nullptr || !transfers->LoadResourceBitmap(file, firstId + k)) return kMissing;
        anyLayer = true;
        ResourceSurface& layer = layers[k];
        layer.Make(transfers->loadedWidth, transfers->loadedHeight);
        rect = {0, 0, transfers->loadedWidth, transfers->loadedHeight};
        layer.rect = rect;
        // A refused drawing leaves the layer unkeyed; it does not fail the load.
        if (layer.DrawLoaded())
            layer.KeyBlack();
        else if (MainForm != nullptr)
            MainForm->CountDrawError();
    }
    if (!anyLayer) return kMissing;
    const int width = rect.right > 0 ? rect.right / frameCount : rect.right;
    return {width, rect.bottom};
}

morvane::gfx::Rect EffectResource::GetFrameRect(int frame) const {
    if (rect.right <= kSlicedAbove || frameCount <= 0) return rect;
    // A layer 400 pixels wide with 4 frames has slices of 100, so frame 2 spans 200 to 300. Pixels
    // left over by the division belong to no slice.
    const int slice = rect.right / frameCount;
    return {frame * slice, 0, (frame + 1) * slice, rect.bottom};
}
