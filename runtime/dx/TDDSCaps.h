/*
 * Carries the capability bits that choose between the screen primary and an ordinary surface.
 */
#pragma once

#include <cstdint>

#include "runtime/classes/TComponent.h"

// Surface capability bits.
inline constexpr uint32_t kCapsBackBuffer = 0x4;
// Matters in surface creation only together with kCapsPrimary and a back buffer count above zero.
inline constexpr uint32_t kCapsFlip = 0x10;
inline constexpr uint32_t kCapsOffscreenPlain = 0x40;
inline constexpr uint32_t kCapsPrimary = 0x200;
inline constexpr uint32_t kCapsSystemMemory = 0x800;
inline constexpr uint32_t kCapsVideoMemory = 0x4000;

class TDDSCaps : public Classes::TComponent {
public:
    explicit TDDSCaps(Classes::TComponent* owner) : TComponent(owner) {}
    uint32_t caps = 0;
};
