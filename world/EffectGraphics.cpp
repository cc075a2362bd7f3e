/*
 * Gives the cache's loading step an opener and a loader that share fileHandle.
 */
#include "world/EffectGraphics.h"

void EffectGraphics::LoadPendingGraphic() {
    LoadOnePending([this] { fileHandle = OpenGraphicsFile(kGraphicsFile); },
                   [this](EffectWrapper& entry) {
                       entry.CreateResource();
                       const auto [frameWidth, height] =
                           entry.resource->LoadSurfaces(fileHandle, 3 * entry.graphic + 101);
                       entry.width = static_cast<uint16_t>(frameWidth);
                       entry.height = static_cast<uint16_t>(height);
                       // A failed load answers -1, which the casts above turn into 65535, so the
                       // uncast width is tested.
                       return frameWidth != -1;
                   });
}
