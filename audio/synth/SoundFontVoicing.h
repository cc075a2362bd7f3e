#pragma once
// The settings one music synthesiser plays with.

#include <cstdint>
#include <span>

namespace morvane::audio {

struct PresetTrim {
    std::int32_t bank;
    std::int32_t program;
    float level;  // dB
};

struct KeyTrim {
    std::int32_t bank;
    std::int32_t program;
    std::int32_t key;
    float level;  // dB
};

std::span<const PresetTrim> GeneralUserPresetTrims();
std::span<const KeyTrim> GeneralUserKeyTrims();

struct SoundFontVoicing {
    std::int32_t renderRate = 22050;  // Hz; 0 or less means 44100
    float gain = -5.7f;               // dB, the kit's global gain
    bool curves = true;               // squared velocity and volume laws
    float reverbWet = 0.027f;
    float reverbTime = 0.9f;  // seconds to fall by 60 dB
    float reverbDamping = 0.85f;
    float vibratoDepth = 50.0f;  // cents at full modulation wheel
    float vibratoRate = 6.0f;    // Hz
    std::int32_t voiceCount = 64;
    std::span<const PresetTrim> presetTrims = GeneralUserPresetTrims();
    std::span<const KeyTrim> keyTrims = GeneralUserKeyTrims();
};

// The voicing for the system's General MIDI DLS bank.
SoundFontVoicing GmDlsVoicing();

}  // namespace morvane::audio
