#pragma once

#include <cstdint>

#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/PixelFormat.h"

namespace morvane::gfx {

// How a channel narrower than 8 bits widens to 8 bits.
enum class Expansion : int {
    Replicate = 0,  // the channel's bits repeat downwards (5 bits: v << 3 | v >> 2)
    Shift = 1,      // shifted up, low bits 0
};

Expansion CurrentExpansion();
void SetExpansion(Expansion mode);

// Pixel value to 0x00BBGGRR.
uint32_t ToColorRef(uint32_t value, const PixelFormat& format);
// 0x00BBGGRR to pixel value; narrowing truncates.
uint32_t FromColorRef(uint32_t colour, const PixelFormat& format);

// Every pixel of src to the same place in dst, converted through the colour
// when the formats differ. dst must be at least as large as src.
void ConvertInto(PixelBuffer& dst, const PixelBuffer& src);

}  // namespace morvane::gfx
