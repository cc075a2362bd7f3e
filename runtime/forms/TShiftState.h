#pragma once

namespace Classes {

// The shift-state set as bits: 1 Shift, 2 Alt, 4 Ctrl, 8 left, 16 right,
// 32 middle button held.
using TShiftState = int;

}  // namespace Classes
