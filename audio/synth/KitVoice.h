#pragma once
// One sounding sample of the SoundFont kit: a region of a preset played on a
// key, with its envelopes, LFOs, low-pass filter and pan.

#include <cstdint>
#include <limits>
#include <span>

#include "audio/synth/KitEnvelope.h"

namespace morvane::audio::synth {

struct KitLfo {
    std::int64_t delay = 0;  // samples left before it starts
    float phase = 0.0f;      // 0..1 of a triangle that starts rising from 0
    float step = 0.0f;       // phase per sample

    float Value() const {
        if (delay > 0) return 0.0f;
        if (phase < 0.25f) return 4.0f * phase;
        if (phase < 0.75f) return 2.0f - 4.0f * phase;
        return 4.0f * phase - 4.0f;
    }
    void Advance(int n) {
        if (delay > 0) {
            delay -= n;
            if (delay >= 0) return;
            n = static_cast<int>(-delay);
            delay = 0;
        }
        phase += step * static_cast<float>(n);
        phase -= static_cast<float>(static_cast<int>(phase));
    }
};

class KitVoice {
public:
    // Renders n frames of interleaved stereo from the bank's 16-bit sample
    // data, adding into out; envelopes and LFOs move once for the n.
    // Answers false when the voice has finished and is free again.
    bool Render(float* out, int n, const std::int16_t* data);
    // One block of kBlockFrames of every voice in use, added into out in the
    // order of the voices, each sounding exactly as Render would make it.
    // The filters of voices that play the whole block run side by side, one
    // voice a vector lane. scratch holds kBlockFrames floats a voice.
    static void RenderBlock(std::span<KitVoice> voices, float* out, const std::int16_t* data, float* scratch);
    static constexpr int kBlockFrames = 64;
    // Updates the step from the channel's pitch, in cents above the key's.
    void SetChannelPitch(float cents) { channelCents = cents; }
    void SetPan(float channelPan);
    // Into the release phase, as a note-off does; a loop held until release ends.
    void End();
    // Out within a few milliseconds (exclusive class, all sound off).
    void EndQuick(int rate);

    // Read and written by the synthesiser.
    int preset = -1;  // -1: free
    int channel = 0;
    int key = 0;
    int region = 0;               // the region's place in its preset (SoundFontRegion::index)
    std::uint32_t playIndex = 0;  // shared by all voices of one note-on
    std::uint64_t startOrder = 0;
    float levelDb = 0.0f;
    KitEnvelope volEnv;
    KitEnvelope modEnv;
    bool held = false;  // released by the key but held by the sustain pedal
    int exclusiveClass = 0;

    // Playback, set at note-on.
    std::uint64_t position = 0;  // 32.32 fixed point, in samples of the bank's data
    std::uint32_t end = 0, loopStart = 0, loopEnd = 0;
    bool looping = false;
    bool loopUntilRelease = false;
    double rateRatio = 1.0;  // sample rate / output rate
    float keyCents = 0.0f;
    float channelCents = 0.0f;
    float regionPan = 0.0f;  // -0.5..0.5
    float panLeft = 0.70710678f, panRight = 0.70710678f;
    float modLfoToPitch = 0, vibLfoToPitch = 0, modEnvToPitch = 0;
    float modLfoToFilter = 0, modEnvToFilter = 0, modLfoToVolume = 0;
    float filterCents = 13500.0f;
    float filterQ = 0.7071f;
    float outputRate = 44100.0f;
    KitLfo modLfo, vibLfo;

private:
    static constexpr int kMaxFrames = kBlockFrames;
    static constexpr int kLanes = 8;
    static constexpr int kFewestLanes = 6;
    static constexpr std::size_t kMaxVoicesABlock = 64;  // a block's plans at a time, on the stack

    // What a block plays with, worked out from the voice's state before its samples.
    struct Plan {
        std::uint64_t step;
        float amp, ampStep;
    };
    Plan Begin(int n);
    bool Finish(bool alive);
    int FetchAny(float* mono, int n, const std::int16_t* data, std::uint64_t step) {
        return looping ? Fetch<true>(mono, n, data, step) : Fetch<false>(mono, n, data, step);
    }
    // The filter of up to kLanes voices over a whole block each, one a lane.
    static void FilterLanes(KitVoice* const* voices, float* const* monos, int count);

    template <bool kFiltered, bool kLooping>
    bool Play(float* out, int n, const std::int16_t* data, std::uint64_t step, float amp, float ampStep);
    // Interpolated samples from the position on; answers how many there were
    // before a sample that does not loop ran out.
    template <bool kLooping>
    int Fetch(float* mono, int n, const std::int16_t* data, std::uint64_t step);
    void Filter(float* mono, int n);
    void Mix(float* out, const float* mono, int n, float amp, float ampStep) const;
    void UpdateFilter(float cents);

    float lastFilterCents_ = -1.0f;
    // The last pitch and level and what they gave; NaN matches nothing.
    float lastCents_ = std::numeric_limits<float>::quiet_NaN();
    std::uint64_t lastStep_ = 0;
    float lastDb_ = std::numeric_limits<float>::quiet_NaN();
    float lastGain_ = 0.0f;
    bool filterOn_ = false;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;

    friend class SoundFontKit;
};

}  // namespace morvane::audio::synth
