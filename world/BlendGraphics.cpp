/*
 * Gives the cache's loading step its file opener and its picture loader, which share fileHandle.
 */
#include "world/BlendGraphics.h"

void BlendGraphics::LoadPendingGraphic() {
    LoadOnePending([this] { fileHandle = OpenGraphicsFile(kGraphicsFile); },
                   [this](BlendWrapper& entry) { return LoadEntrySurface(entry, fileHandle, entry.graphic + 100); });
}
