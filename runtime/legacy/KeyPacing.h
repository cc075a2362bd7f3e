#pragma once
// The game polls its keyboard on the 6 ms multimedia tick, so a key pressed
// and released between two ticks would never be seen. The main loop holds a
// key change back until a tick has polled the key's previous change.

#include <array>
#include <cstdint>

#include "runtime/host/Event.h"

namespace morvane::legacy {

class KeyPacing {
public:
    KeyPacing() { slots_.fill(kNever); }

    static bool IsModifier(int dik);
    // The change must wait while a tick has not passed since this key's last
    // change, or since the last change that left one non-modifier key held.
    bool MustWait(const host::Event& event, uint64_t ticks) const;
    void Applied(const host::Event& event, uint64_t ticks, int heldNonModifiers);

private:
    static constexpr uint64_t kNever = ~uint64_t{0};
    static constexpr int kSingleKeySlot = 256;
    std::array<uint64_t, 257> slots_;
};

}  // namespace morvane::legacy
