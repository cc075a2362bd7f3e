#pragma once
// Key-down flags by DirectInput key code, kept by the main loop from the
// host's key events and read by the DirectInput device and GetAsyncKeyState.

#include <array>
#include <cstdint>

#include "runtime/host/Event.h"

namespace morvane::legacy {

class Keyboard {
public:
    static Keyboard& Instance();

    // KeyDown and KeyUp set and clear their key; Deactivate clears every key,
    // so that a key released while the window had no focus is not stuck.
    void Apply(const host::Event& event);
    bool Down(int dik) const;
    // How many keys among 1 to 255 are down that are not modifiers.
    int HeldNonModifiers() const;

    void Reset() { keys_.fill(0); }

private:
    std::array<uint8_t, 256> keys_{};
};

}  // namespace morvane::legacy
