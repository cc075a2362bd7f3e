// SoundFont 2 banks from outside: loading, then a short note on each of the
// first presets, so that fuzzed generators also reach the voice renderer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/synth/SoundFontKit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvane::audio::synth;
    auto bank = SoundFontBank::Load(std::span<const uint8_t>(data, size));
    if (!bank) return 0;
    std::size_t presets = bank->presets.size();
    SoundFontKit kit(std::move(bank));
    kit.SetOutput(22050, 0.0f);
    kit.SetMaxVoices(8);
    std::vector<float> out(2 * 256);
    for (std::size_t p = 0; p < presets && p < 4; ++p) {
        const SoundFontPreset& preset = kit.Bank().presets[p];
        kit.SetBank(0, preset.bank);
        kit.SetPresetNumber(0, preset.program, false);
        kit.NoteOn(0, 60, 1.0f);
        kit.Render(out.data(), 128, false);
        kit.NoteOff(0, 60);
        kit.Render(out.data(), 128, false);
    }
    return 0;
}
