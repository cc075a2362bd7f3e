#include "runtime/host/KeyCodes.h"

#include <array>
#include <cstddef>

namespace morvane::host {

namespace {

struct KeyRow {
    int scancode;
    int code;
};

// DirectInput codes of the same physical keys. Scancodes 102 to 223 (F13
// upward, the extra keypad and media keys) have none on purpose.
constexpr KeyRow kDik[] = {
    {4, 30},     // A
    {5, 48},     // B
    {6, 46},     // C
    {7, 32},     // D
    {8, 18},     // E
    {9, 33},     // F
    {10, 34},    // G
    {11, 35},    // H
    {12, 23},    // I
    {13, 36},    // J
    {14, 37},    // K
    {15, 38},    // L
    {16, 50},    // M
    {17, 49},    // N
    {18, 24},    // O
    {19, 25},    // P
    {20, 16},    // Q
    {21, 19},    // R
    {22, 31},    // S
    {23, 20},    // T
    {24, 22},    // U
    {25, 47},    // V
    {26, 17},    // W
    {27, 45},    // X
    {28, 21},    // Y
    {29, 44},    // Z
    {30, 2},     // 1
    {31, 3},     // 2
    {32, 4},     // 3
    {33, 5},     // 4
    {34, 6},     // 5
    {35, 7},     // 6
    {36, 8},     // 7
    {37, 9},     // 8
    {38, 10},    // 9
    {39, 11},    // 0
    {40, 28},    // Enter
    {41, 1},     // Escape
    {42, 14},    // Backspace
    {43, 15},    // Tab
    {44, 57},    // Space
    {45, 12},    // -
    {46, 13},    // =
    {47, 26},    // [
    {48, 27},    // ]
    {49, 43},    // backslash
    {50, 43},    // non-US hash, where the backslash key sits
    {51, 39},    // ;
    {52, 40},    // '
    {53, 41},    // `
    {54, 51},    // ,
    {55, 52},    // .
    {56, 53},    // /
    {57, 58},    // Caps Lock
    {58, 59},    // F1
    {59, 60},    // F2
    {60, 61},    // F3
    {61, 62},    // F4
    {62, 63},    // F5
    {63, 64},    // F6
    {64, 65},    // F7
    {65, 66},    // F8
    {66, 67},    // F9
    {67, 68},    // F10
    {68, 87},    // F11
    {69, 88},    // F12
    {70, 183},   // Print Screen
    {71, 70},    // Scroll Lock
    {72, 197},   // Pause
    {73, 210},   // Insert
    {74, 199},   // Home
    {75, 201},   // Page Up
    {76, 211},   // Delete
    {77, 207},   // End
    {78, 209},   // Page Down
    {79, 205},   // Right
    {80, 203},   // Left
    {81, 208},   // Down
    {82, 200},   // Up
    {83, 69},    // Num Lock
    {84, 181},   // keypad /
    {85, 55},    // keypad *
    {86, 74},    // keypad -
    {87, 78},    // keypad +
    {88, 156},   // keypad Enter
    {89, 79},    // keypad 1
    {90, 80},    // keypad 2
    {91, 81},    // keypad 3
    {92, 75},    // keypad 4
    {93, 76},    // keypad 5
    {94, 77},    // keypad 6
    {95, 71},    // keypad 7
    {96, 72},    // keypad 8
    {97, 73},    // keypad 9
    {98, 82},    // keypad 0
    {99, 83},    // keypad .
    {100, 86},   // non-US backslash
    {101, 221},  // Application
    {224, 29},   // left Ctrl
    {225, 42},   // left Shift
    {226, 56},   // left Alt
    {227, 219},  // left GUI
    {228, 157},  // right Ctrl
    {229, 54},   // right Shift
    {230, 184},  // right Alt
    {231, 220},  // right GUI
};

// Virtual keys beyond the letter, digit and F-key runs.
constexpr KeyRow kVirtualKeys[] = {
    {39, 48},   // 0
    {40, 13},   // Enter
    {41, 27},   // Escape
    {42, 8},    // Backspace
    {43, 9},    // Tab
    {44, 32},   // Space
    {57, 20},   // Caps Lock
    {70, 44},   // Print Screen
    {72, 19},   // Pause
    {73, 45},   // Insert
    {74, 36},   // Home
    {75, 33},   // Page Up
    {76, 46},   // Delete
    {77, 35},   // End
    {78, 34},   // Page Down
    {79, 39},   // Right
    {80, 37},   // Left
    {81, 40},   // Down
    {82, 38},   // Up
    {88, 13},   // keypad Enter
    {224, 17},  // left Ctrl
    {228, 17},  // right Ctrl
    {225, 16},  // left Shift
    {229, 16},  // right Shift
    {226, 18},  // left Alt
    {230, 18},  // right Alt
};

template <size_t N>
constexpr std::array<unsigned char, 256> Index(const KeyRow (&rows)[N]) {
    std::array<unsigned char, 256> table{};
    for (const KeyRow& row : rows) table[static_cast<size_t>(row.scancode)] = static_cast<unsigned char>(row.code);
    return table;
}

constexpr auto kDikByScancode = Index(kDik);
constexpr auto kVirtualKeyByScancode = Index(kVirtualKeys);

}  // namespace

int DikFromScancode(int scancode) {
    if (scancode < 0 || scancode > 255) return 0;
    return kDikByScancode[static_cast<size_t>(scancode)];
}

int VirtualKeyFromScancode(int scancode) {
    if (scancode >= 4 && scancode <= 29) return 65 + scancode - 4;
    if (scancode >= 30 && scancode <= 38) return 49 + scancode - 30;
    if (scancode >= 58 && scancode <= 69) return 112 + scancode - 58;
    if (scancode < 0 || scancode > 255) return 0;
    return kVirtualKeyByScancode[static_cast<size_t>(scancode)];
}

}  // namespace morvane::host
