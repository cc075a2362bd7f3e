#pragma once

#include <array>
#include <cstdint>

#include "runtime/classes/TComponent.h"

// 256 key bytes by DirectInput code: 0x80 while the key is down, else 0.
class TDIKeyboardState : public Classes::TComponent {
public:
    explicit TDIKeyboardState(Classes::TComponent* owner) : TComponent(owner) {}
    uint8_t& operator[](int dik) { return keys[static_cast<uint8_t>(dik)]; }
    uint8_t operator[](int dik) const { return keys[static_cast<uint8_t>(dik)]; }

    std::array<uint8_t, 256> keys{};
};
