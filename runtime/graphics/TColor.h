#pragma once

#include <cstdint>

namespace Graphics {

// 0x00BBGGRR for values of 0 or more (bits 24-31 ignored); a negative value
// names a system colour by its low byte.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);

// The 0x00BBGGRR colour a TColor draws as. Of the system colours only the
// window (5) and button face (15) colours are told apart; every other one
// is black.
constexpr std::uint32_t ColorToRGB(TColor color) {
    if (color >= 0) return static_cast<std::uint32_t>(color) & 0xFFFFFFu;
    switch (color & 0xFF) {
        case 5:
            return 0xFFFFFFu;
        case 15:
            return 0xC8D0D4u;
        default:
            return 0u;
    }
}

}  // namespace Graphics
