/*
 * Supplies the base cache's loading step with two callbacks that share fileHandle.
 */
#include "world/TopGraphics.h"

void TopGraphics::LoadPendingGraphic() {
    LoadOnePending([this] { fileHandle = OpenGraphicsFile(kGraphicsFile); },
                   [this](TopWrapper& entry) { return LoadEntrySurface(entry, fileHandle, entry.graphic + 100); });
}
