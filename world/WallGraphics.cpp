#include "world/WallGraphics.h"

void WallGraphics::LoadPendingGraphic() {
    LoadOnePending([this] { fileHandle = OpenGraphicsFile(kGraphicsFile); },
                   [this](WallWrapper& entry) { return LoadEntrySurface(entry, fileHandle, entry.graphic + 100); });
}

void WallGraphics::LoadGraphicNow(int g) {
    if (FindGraphic(g) != nullptr || GraphicQueueing::Refused()) return;
    // Queued as pending, so a failed immediate load waits like any other
    // entry: left out of the count, the loading step would later lower the
    // count for it too and strand a truly waiting wall.
    QueueGraphic(g);
    fileHandle = OpenGraphicsFile(kGraphicsFile);
    // A wall one pixel high does not count here; the loading step takes it
    // as it takes any other waiting wall.
    LoadNow(g, [this](WallWrapper& entry) {
        return LoadEntrySurface(entry, fileHandle, entry.graphic + 100) && entry.height != 1;
    });
}
