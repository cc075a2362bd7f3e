#pragma once

namespace morvane::host {

// The DirectInput key code of the physical key with this SDL scancode,
// 0 when it has none.
int DikFromScancode(int scancode);
// The Windows virtual-key code the game reads for this scancode, 0 when
// the game has none for it (punctuation, the keypad, F13 upward, ...).
int VirtualKeyFromScancode(int scancode);

}  // namespace morvane::host
