/*
 * Hands the cache an opener that stores the file handle and a loader that reads it; a lookup
 * restarts the age.
 */
#include "world/IconGraphics.h"

void IconGraphics::LoadPendingGraphic() {
    LoadOnePending([this] { fileHandle = OpenGraphicsFile(kGraphicsFile); },
                   [this](IconWrapper& entry) { return LoadEntrySurface(entry, fileHandle, entry.graphic + 100); });
}

IconWrapper* IconGraphics::GetGraphic(int g) {
    IconWrapper* entry = GraphicCache::GetGraphic(g);
    if (entry != nullptr) entry->age = 0;
    return entry;
}
