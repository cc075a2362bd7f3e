#include "audio/Mixer.h"

#include <algorithm>

namespace morvane::audio {

Mixer& Mixer::Instance()
{
    static Mixer mixer;
    return mixer;
}

void Mixer::Render(std::span<int16_t> samples)
{
    std::fill(samples.begin(), samples.end(), int16_t{0});
}

}  // namespace morvane::audio
