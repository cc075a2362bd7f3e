/*
 * Looks up USB-style key scancodes in two functions, one giving DirectInput codes and the other
 * Windows virtual keys, and compares the answers with fixed tables. Both functions answer 0 where
 * a scancode has no code. The rows need no setup and no order, and a mismatch does not stop the
 * rows after it.
 */
#include "runtime/host/KeyCodes.h"

#include <gtest/gtest.h>

namespace morvane::host {
namespace {

TEST(KeyCodes, DirectInputCodes) {
    struct Row {
        const char* name;
        int scancode, dik;
    };
    static const Row rows[] = {
        {"A", 4, 30},
        {"Z", 29, 44},
        {"1", 30, 2},
        {"0", 39, 11},
        {"Enter", 40, 28},
        {"Escape", 41, 1},
        {"Space", 44, 57},
        {"backslash", 49, 43},
        {"non-US hash", 50, 43},
        {"non-US backslash", 100, 86},
        {"F10", 67, 68},
        {"F11", 68, 87},
        {"F12", 69, 88},
        {"Print Screen", 70, 183},
        {"Scroll Lock", 71, 70},
        {"Pause", 72, 197},
        {"Num Lock", 83, 69},
        {"keypad /", 84, 181},
        {"keypad Enter", 88, 156},
        {"keypad 0", 98, 82},
        {"Application", 101, 221},
        {"left Ctrl", 224, 29},
        {"left Shift", 225, 42},
        {"left Alt", 226, 56},
        {"left GUI", 227, 219},
        {"right Ctrl", 228, 157},
        {"right Shift", 229, 54},
        {"right Alt", 230, 184},
        {"right GUI", 231, 220},
        {"F13 has none", 104, 0},
        {"Mute has none", 127, 0},
        {"below 4", 3, 0},
        {"past 231", 232, 0},
        {"negative", -1, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(DikFromScancode(r.scancode), r.dik) << r.name;

    int withCode = 0;
    // Runs well past 231, the last scancode with a code, and adds each comparison as 0 or 1. An
    // entry gained or lost changes the total even when no row above names that key.
    for (int sc = 0; sc < 512; ++sc) withCode += DikFromScancode(sc) != 0;
    EXPECT_EQ(withCode, 106);
}

TEST(KeyCodes, VirtualKeys) {
    struct Row {
        const char* name;
        int scancode, vk;
    };
    // The digits need two rules: 1 to 9 lie 19 above their scancodes (30 + 19 = 49), but 0 has
    // scancode 39 and key 48, not 58. Both Enter keys share 13, though their DirectInput codes
    // differ.
    static const Row rows[] = {
        {"A", 4, 65},
        {"Z", 29, 90},
        {"1", 30, 49},
        {"9", 38, 57},
        {"0", 39, 48},
        {"Enter", 40, 13},
        {"keypad Enter", 88, 13},
        {"Backspace", 42, 8},
        {"Tab", 43, 9},
        {"F1", 58, 112},
        {"F12", 69, 123},
        {"Home", 74, 36},
        {"Up", 82, 38},
        {"right Shift", 229, 16},
        {"right Alt", 230, 18},
        {"left Ctrl", 224, 17},
        {"minus has none", 45, 0},
        {"F13 has none", 104, 0},
        {"keypad 1 has none", 89, 0},
        {"Num Lock has none", 83, 0},
        {"left GUI has none", 227, 0},
        {"Scroll Lock has none", 71, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(VirtualKeyFromScancode(r.scancode), r.vk) << r.name;
}

}  // namespace
}  // namespace morvane::host
