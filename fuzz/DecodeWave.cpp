// WAV files come from the data folder, which may be third-party: decoding
// any bytes must either fill a consistent clip or leave it untouched.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "audio/DecodeWave.h"
#include "audio/Voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace morvane::audio;
    auto clip = std::make_shared<Clip>();
    clip->sampleRate = 7;
    clip->channelCount = 3;
    clip->samples = {1, 2};
    if (!DecodeWave(std::span<const uint8_t>(data, size), *clip)) {
        if (clip->sampleRate != 7 || clip->channelCount != 3 || clip->samples.size() != 2) std::abort();
        return 0;
    }
    if (clip->sampleRate <= 0 || clip->channelCount < 1 || clip->samples.size() > size) std::abort();
    // Whatever decoded must also play without reading outside the clip.
    Voice voice(clip);
    voice.SetFrequency(static_cast<int32_t>(size * 977));
    voice.Play(true);
    float out[64] = {};
    voice.MixInto(out, 44100);
    return 0;
}
