/*
 * Keeps one down flag per key code, written by Apply from host events and read by the queries.
 */
#include "runtime/legacy/Keyboard.h"

#include "runtime/legacy/KeyPacing.h"

namespace morvane::legacy {

Keyboard& Keyboard::Instance() {
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::Apply(const host::Event& event) {
    using host::EventType;
    if (event.type == EventType::Deactivate) {
        keys_.fill(0);
        return;
    }
    if (event.type != EventType::KeyDown && event.type != EventType::KeyUp) return;
    // The code is an array index, so it is checked first; flag 0 is never set.
    if (event.dik < 1 || event.dik > 255) return;
    keys_[event.dik] = event.type == EventType::KeyDown ? 1 : 0;
}

bool Keyboard::Down(int dik) const { return dik >= 1 && dik <= 255 && keys_[dik] != 0; }

int Keyboard::HeldNonModifiers() const {
    int held = 0;
    // Modifiers are left out, so Shift with one letter counts as 1.
    for (int k = 1; k < 256; ++k)
        if (keys_[k] && !KeyPacing::IsModifier(k)) ++held;
    return held;
}

}  // namespace morvane::legacy
