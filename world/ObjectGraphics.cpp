/*
 * Loads the waiting map objects of the cache, at most one entry for each call. The scan passes
 * over entries that are loaded or out of attempts; an animated object gathers its matching frames
 * and counts as loaded even with none, while a static one needs its single picture and may try
 * again on a later call.
 */
#include "world/ObjectGraphics.h"

#include <memory>
#include <utility>

void ObjectGraphics::LoadPendingGraphic() {
    if (PendingCount() <= 0) return;
    for (ObjectWrapper& entry : Entries()) {
        if (entry.loaded || entry.failedAttempts >= kAttemptsBeforeGivingUp) continue;
        if (entry.graphic >= kFirstAnimated && entry.graphic <= kLastAnimated) {
            // An animated object never fails: it is drawn with the frames found.
            LoadAnimatedFrames(entry);
            MarkLoaded(entry);
        } else if (LoadStaticFrame(entry)) {
            MarkLoaded(entry);
        } else if (++entry.failedAttempts == kAttemptsBeforeGivingUp) {
            // Runs once per entry: from here on the scan skips it.
            DropFromPending();
        }
        return;
    }
}

bool ObjectGraphics::LoadStaticFrame(ObjectWrapper& entry) {
    const int file = OpenGraphicsFile(kStaticFile);
    auto frame = std::make_unique<ObjectResource>();
    if (frame->LoadSurface(file, entry.graphic + 100, false).first <= 0) return false;
    entry.frames.push_back(std::move(frame));
    return true;
}

void ObjectGraphics::LoadAnimatedFrames(ObjectWrapper& entry) {
    const int file = OpenGraphicsFile(kAnimatedFile);
    if (file == 0) return;
    // Object 20003 starts at picture 12 * 3 + 101 = 137 and ends at 148.
    const int first = kAnimatedFrames * (entry.graphic - kFirstAnimated) + 101;
    std::pair<int, int> firstSize;
    for (int k = 0; k < kAnimatedFrames; ++k) {
        auto frame = std::make_unique<ObjectResource>();
        const std::pair<int, int> size = frame->LoadSurface(file, first + k, true);
        if (size.first <= 0) continue;
        // A frame of another size than the first would jump on screen.
        if (entry.frames.empty())
            firstSize = size;
        else if (size != firstSize)
            continue;
        entry.frames.push_back(std::move(frame));
    }
}
