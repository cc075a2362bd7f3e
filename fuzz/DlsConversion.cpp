// DLS banks from outside: whatever converts must load as a SoundFont bank.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "audio/synth/DlsConversion.h"
#include "audio/synth/SoundFontBank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvane::audio;
    DlsConversion c = SoundFontFromDls(std::span<const uint8_t>(data, size));
    if (c.soundFont.empty()) return 0;
    if (!synth::SoundFontBank::Load(c.soundFont)) std::abort();  // the converter wrote a bank it cannot read
    return 0;
}
