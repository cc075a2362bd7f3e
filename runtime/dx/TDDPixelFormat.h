/*
 * Describes a pixel layout by flags, bit count and colour masks, which a surface fills in when it
 * is asked for its format.
 */
#pragma once

#include <array>
#include <cstdint>

#include "runtime/classes/TComponent.h"
#include "runtime/gfx/PixelFormat.h"

inline constexpr uint32_t kPixelFormatRgb = 0x40;

class TDDPixelFormat : public Classes::TComponent {
public:
    explicit TDDPixelFormat(Classes::TComponent* owner) : TComponent(owner) {}
    void Clear();
    // flags RGB and the format's bit count and masks.
    void Assign(const morvane::gfx::PixelFormat& format);

    uint32_t flags = 0;
    uint32_t bitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    // Zeroed by Clear, not written by Assign.
    std::array<uint32_t, 3> extra{};
};
