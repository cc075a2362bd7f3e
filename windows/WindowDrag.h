#pragma once
// Dragging a window by any press inside it, held so that the window stays
// inside the map view. Each window gives its own limits for its top-left
// corner.

#include <algorithm>

struct DragLimits {
    int minX, maxX, minY, maxY;
};

class WindowDrag {
public:
    explicit WindowDrag(const DragLimits& limits) : limits(limits) {}

    void Start(int px, int py, int wx, int wy) {
        dragging = 1;
        grabX = px - wx;
        grabY = py - wy;
    }
    // Moves the window after the pointer; true when a drag runs.
    bool Follow(int px, int py, int& wx, int& wy) const {
        if (dragging == 0) return false;
        wx = std::clamp(px - grabX, limits.minX, limits.maxX);
        wy = std::clamp(py - grabY, limits.minY, limits.maxY);
        return true;
    }
    void Stop() { dragging = 0; }

    const DragLimits limits;
    unsigned char dragging = 0;
    int grabX = 0, grabY = 0;
};
