#pragma once
// A synthesiser that only records what it was asked to do.

#include <vector>

#include "audio/synth/Synthesizer.h"

namespace morvane::test {

class FakeSynthesizer : public audio::Synthesizer {
public:
    void MixInto(std::span<float> out, int outputRate) override {}
    bool Start(std::span<const std::uint8_t> midi, double offsetSeconds) override {
        starts.push_back(offsetSeconds);
        lastSongSize = midi.size();
        return true;
    }
    void Halt() override { ++halts; }

    std::vector<double> starts;  // offsets in seconds, in call order
    std::size_t lastSongSize = 0;
    int halts = 0;
};

}  // namespace morvane::test
