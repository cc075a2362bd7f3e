#pragma once
// The mouse as the framework sees it: one cursor position on the emulated
// 640 by 500 screen, which the main loop keeps from the mouse events. No
// real pointer is ever moved.

#include "runtime/forms/Property.h"
#include "runtime/forms/TPoint.h"

namespace Controls {

class TMouse {
public:
    TMouse() = default;
    TMouse(const TMouse&) = delete;

    static Windows::TPoint GetCursorPos();
    static void SetCursorPos(Windows::TPoint point);

    Windows::TPoint ReadPos() const { return GetCursorPos(); }
    void WritePos(const Windows::TPoint& point) { SetCursorPos(point); }

    compat::Property<TMouse, Windows::TPoint, &TMouse::ReadPos, &TMouse::WritePos> CursorPos{this};
};

extern TMouse Mouse;

}  // namespace Controls

// Writes the emulated cursor position; answers 1.
int SetCursorPos(int x, int y);
