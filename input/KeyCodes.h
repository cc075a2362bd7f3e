/*
 * Names keys by position, not by the character they type: kQ is 0x10 in every layout, although
 * built-in layout 3 types 'a' there. KeyBoard uses the names both for single tests and as the
 * start of runs such as kF1 + n, so the values must match the device.
 */
#pragma once
// DirectInput key codes, the numbers the key-state record is indexed by.

namespace KeyCodes {

inline constexpr int kEscape = 0x01;
inline constexpr int kMain1 = 0x02;  // main row 1 to 9 are 0x02 to 0x0A, 0 is 0x0B
inline constexpr int kMain0 = 0x0B;
inline constexpr int kMinus = 0x0C;
inline constexpr int kBackspace = 0x0E;
inline constexpr int kTab = 0x0F;
inline constexpr int kQ = 0x10;
inline constexpr int kW = 0x11;
inline constexpr int kE = 0x12;
inline constexpr int kO = 0x18;
inline constexpr int kP = 0x19;
inline constexpr int kEnter = 0x1C;
inline constexpr int kLeftCtrl = 0x1D;
inline constexpr int kA = 0x1E;
inline constexpr int kS = 0x1F;
inline constexpr int kD = 0x20;
inline constexpr int kF = 0x21;
inline constexpr int kG = 0x22;
inline constexpr int kH = 0x23;
inline constexpr int kLeftShift = 0x2A;
inline constexpr int kZ = 0x2C;
inline constexpr int kC = 0x2E;
inline constexpr int kV = 0x2F;
inline constexpr int kB = 0x30;
inline constexpr int kN = 0x31;
inline constexpr int kI = 0x17;
inline constexpr int kM = 0x32;
inline constexpr int kRightShift = 0x36;
inline constexpr int kLeftAlt = 0x38;
inline constexpr int kSpace = 0x39;
inline constexpr int kF1 = 0x3B;  // F1 to F8 are 0x3B to 0x42
inline constexpr int kScrollLock = 0x46;
// Keypad codes follow the rows from the top, 7 8 9, 4 5 6, 1 2 3, with gaps between them, so a
// digit cannot be computed from kPad1.
inline constexpr int kPad7 = 0x47;
inline constexpr int kPad8 = 0x48;
inline constexpr int kPad9 = 0x49;
inline constexpr int kPad4 = 0x4B;
inline constexpr int kPad5 = 0x4C;
inline constexpr int kPad6 = 0x4D;
inline constexpr int kPad1 = 0x4F;
inline constexpr int kPad2 = 0x50;
inline constexpr int kPad3 = 0x51;
inline constexpr int kPad0 = 0x52;
inline constexpr int kPadDecimal = 0x53;
inline constexpr int kF11 = 0x57;
inline constexpr int kF12 = 0x58;
// From here on the codes have the high bit set: 0x1D for left Ctrl becomes 0x9D, and keypad 8 at
// 0x48 becomes Up at 0xC8.
inline constexpr int kRightCtrl = 0x9D;
inline constexpr int kRightAlt = 0xB8;
inline constexpr int kUp = 0xC8;
inline constexpr int kLeft = 0xCB;
inline constexpr int kRight = 0xCD;
inline constexpr int kDown = 0xD0;
inline constexpr int kDelete = 0xD3;

// Keypad 1 to 9 in digit order.
inline constexpr int kPadDigits[9] = {kPad1, kPad2, kPad3, kPad4, kPad5, kPad6, kPad7, kPad8, kPad9};

}  // namespace KeyCodes
