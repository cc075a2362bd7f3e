#pragma once
// A reverb of the Freeverb kind: per output channel eight damped combs in
// parallel and four all-passes in series, fed with the mono sum.

#include <array>
#include <vector>

namespace morvane::audio::synth {

class SynthReverb {
public:
    // Sizes the delay lines for the render rate; every comb falls by 60 dB in decaySeconds.
    void Setup(int rate, float decaySeconds, float damping);
    // Adds wet times the reverb of the block's mono sum to each of its frames.
    void Process(float* stereo, int frames, float wet);

    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0.0f;
        float feedback = 0.0f;
        float damping = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    struct Side {
        std::array<Comb, 8> combs;
        std::array<AllPass, 4> allPasses;
    };
    std::array<Side, 2> sides;

private:
    static constexpr int kMaxStretch = 64;
    // Damps and feeds every comb's stretch of its line, and adds up each
    // side's comb outputs (the line as it was) into sum.
    void DampAndFeed(float* const* rows, int n, const float* input, float (*sum)[kMaxStretch]);
    static void AllPassChain(std::array<AllPass, 4>& passes, float* signal, int n);
    static void MonoInput(const float* stereo, int n, float* input);
    static void AddWet(float* stereo, const float* left, const float* right, int n, float wet);

    int stretch_ = 1;  // frames taken at a time: at most the shortest delay line
};

}  // namespace morvane::audio::synth
