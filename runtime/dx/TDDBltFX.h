/*
 * Carries the extra parameters of a Blt: the value for a colour fill and the mirror bits for a
 * copy.
 */
#pragma once

#include <cstdint>

#include "runtime/classes/TComponent.h"

class TDDBltFX : public Classes::TComponent {
public:
    explicit TDDBltFX(Classes::TComponent* owner) : TComponent(owner) {}
    static constexpr uint32_t kMirrorLeftRight = 0x2;
    static constexpr uint32_t kMirrorUpDown = 0x4;

    uint32_t fillColor = 0;  // raw pixel value
    uint32_t effects = 0;
};
