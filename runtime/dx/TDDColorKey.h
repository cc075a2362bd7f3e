#pragma once

#include <cstdint>

#include "runtime/classes/TComponent.h"

// A range of raw pixel values; {0, 0} makes black transparent.
class TDDColorKey : public Classes::TComponent {
public:
    explicit TDDColorKey(Classes::TComponent* owner) : TComponent(owner) {}
    uint32_t low = 0;
    uint32_t high = 0;
};
