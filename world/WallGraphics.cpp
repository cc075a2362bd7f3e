#include "world/WallGraphics.h"

void WallGraphics::LoadPendingGraphic() {
    LoadOnePending([this] { fileHandle = OpenGraphicsFile(kGraphicsFile); },
                   [this](WallWrapper& entry) { return LoadEntrySurface(entry, fileHandle, entry.graphic + 100); });
}
