/*
 * Loads waiting ground tiles through the base cache; both callbacks share fileHandle, set on
 * opening.
 */
#include "world/TileGraphics.h"

void TileGraphics::LoadPendingGraphic() {
    LoadOnePending([this] { fileHandle = OpenGraphicsFile(kGraphicsFile); },
                   [this](TileWrapper& entry) { return LoadEntrySurface(entry, fileHandle, entry.graphic + 100); });
}
