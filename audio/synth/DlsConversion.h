#pragma once
// A DLS level 1 bank turned into a complete SoundFont 2 file in memory.

#include <cstdint>
#include <span>
#include <vector>

#include "audio/synth/DlsPresetExtras.h"

namespace morvane::audio {

struct DlsConversion {
    std::vector<std::uint8_t> soundFont;  // empty when nothing could be converted
    std::vector<DlsPresetExtras> extras;  // one per written preset, in preset order
};

bool IsDls(std::span<const std::uint8_t> bytes);
DlsConversion SoundFontFromDls(std::span<const std::uint8_t> bytes);

}  // namespace morvane::audio
