#pragma once
// What a preset converted from DLS carries beside its SoundFont generators:
// settings SoundFont 2 has no generator for, applied by the synthesiser.

#include <vector>

namespace morvane::audio {

struct DlsPresetExtras {
    int bank = 0;
    int program = 0;
    float vibratoDepth = 0.0f;            // cents at full modulation wheel
    float vibratoRate = 0.0f;             // Hz
    float vibratoDelay = 0.0f;            // seconds
    float velocityToAttack = 0.0f;        // timecents at full velocity
    std::vector<float> levelCorrections;  // dB, one per region of the preset, in order
};

}  // namespace morvane::audio
