#pragma once

#include <cstdint>

namespace morvane::host {

enum class EventType : int {
    KeyDown = 0,
    KeyUp = 1,
    MouseDown = 2,
    MouseUp = 3,
    MouseMove = 4,
    Wheel = 5,
    Activate = 6,
    Deactivate = 7,
    Minimize = 8,
    Restore = 9,
    Close = 10,
};

// Shift-state bits of Event::shift.
inline constexpr int kShiftBit = 1;
inline constexpr int kAltBit = 2;
inline constexpr int kCtrlBit = 4;
inline constexpr int kLeftButtonBit = 8;
inline constexpr int kRightButtonBit = 16;
inline constexpr int kMiddleButtonBit = 32;

// Event::button, numbered as the forms' mouse buttons.
inline constexpr int kLeftButton = 0;
inline constexpr int kRightButton = 1;
inline constexpr int kMiddleButton = 2;

// Event::wheel.
inline constexpr int kWheelAway = 1;
inline constexpr int kWheelTowards = -1;

// One input event, real or scripted alike; the game cannot tell them apart.
struct Event {
    EventType type = EventType::KeyDown;
    int virtualKey = 0;  // Windows virtual-key code, 0 when the key has none
    int dik = 0;         // DirectInput key code, 0 when the key has none
    int button = 0;      // kLeftButton, kRightButton or kMiddleButton
    int x = 0;           // game coordinates (640 by 480)
    int y = 0;
    int wheel = 0;        // kWheelAway or kWheelTowards
    int shift = 0;        // the k*Bit values above
    uint64_t timeMs = 0;  // since the host started
    bool repeat = false;

    friend bool operator==(const Event&, const Event&) = default;
};

}  // namespace morvane::host
