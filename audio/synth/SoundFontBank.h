#pragma once
// A SoundFont 2.01 bank in memory, flattened for playing: each preset is a
// list of regions (one preset zone joined with one instrument zone), kept in
// the file's zone order, with the generator amounts already combined.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/synth/SoundFontGenerator.h"

namespace morvane::audio::synth {

struct SoundFontSample {
    std::uint32_t start = 0;  // in samples of the bank's sample data
    std::uint32_t end = 0;    // one past the last sample
    std::uint32_t loopStart = 0;
    std::uint32_t loopEnd = 0;  // loopEnd > loopStart when the sample has a usable loop
    std::uint32_t rate = 44100;
    std::uint8_t originalPitch = 60;
    std::int8_t pitchCorrection = 0;
};

struct SoundFontRegion {
    std::uint8_t loKey = 0, hiKey = 127, loVel = 0, hiVel = 127;
    std::uint32_t sample = 0;  // index into the bank's samples
    // Its place among the zones its preset reaches, counting the zones that
    // play nothing (no usable sample, no keys or velocities left), so that
    // per-zone settings kept beside the bank stay with their own zone.
    std::uint32_t index = 0;
    // Instrument amounts (defaults, global zone, local zone) plus the preset's.
    std::array<std::int32_t, kGeneratorCount> gen{};
};

struct SoundFontPreset {
    std::string name;
    int bank = 0;
    int program = 0;
    std::vector<SoundFontRegion> regions;
};

class SoundFontBank {
public:
    // Samples kept after the data, so that reading one past any end is safe.
    static constexpr std::size_t kGuardSamples = 64;

    // A bank, or null for bytes that are not a usable SoundFont 2 file. The
    // sample data is copied, so the bytes may go once this returns.
    static std::unique_ptr<SoundFontBank> Load(std::span<const std::uint8_t> bytes);
    // The same, keeping the file's bytes and playing the samples where they
    // lie in them, so that a large bank is held once rather than twice.
    static std::unique_ptr<SoundFontBank> LoadOwning(std::vector<std::uint8_t>&& bytes);

    // The generator amounts a zone starts from before any zone sets them.
    static std::array<std::int32_t, kGeneratorCount> DefaultGenerators();

    // The first preset with this bank and program, or -1.
    int FindPreset(int bank, int program) const;

    // Sample data in the bank's own 16-bit form, kGuardSamples longer than
    // the samples, so that interpolation may read a little beyond any end.
    std::span<const std::int16_t> Data() const { return data_; }

    std::vector<SoundFontPreset> presets;  // in file (phdr) order
    std::vector<SoundFontSample> samples;

private:
    static std::unique_ptr<SoundFontBank> Parse(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>* keep);

    std::vector<std::uint8_t> file_;    // the whole file, when the samples are read in place
    std::vector<std::int16_t> copied_;  // the samples and zeros after them, otherwise
    std::span<const std::int16_t> data_;
};

}  // namespace morvane::audio::synth
