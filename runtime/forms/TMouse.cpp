/*
 * Stores one cursor position, shared by every TMouse object and by the free function SetCursorPos.
 */
#include "runtime/forms/TMouse.h"

namespace Controls {

namespace {
Windows::TPoint g_cursor{0, 0};
}

TMouse Mouse;

Windows::TPoint TMouse::GetCursorPos() { return g_cursor; }

void TMouse::SetCursorPos(Windows::TPoint point) { g_cursor = point; }

}  // namespace Controls

int SetCursorPos(int x, int y) {
    Controls::TMouse::SetCursorPos({x, y});
    return 1;
}
