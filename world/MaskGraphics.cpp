/*
 * Hands the inherited loading step two callbacks: opening the file and loading one entry.
 */
#include "world/MaskGraphics.h"

void MaskGraphics::LoadPendingGraphic() {
    LoadOnePending([this] { fileHandle = OpenGraphicsFile(kGraphicsFile); },
                   [this](MaskWrapper& entry) { return LoadEntrySurface(entry, fileHandle, entry.graphic + 100); });
}
