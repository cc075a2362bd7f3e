#pragma once
// The music source: Standard MIDI files played on a SoundFont 2 (or
// converted DLS) bank, rendered in 64-frame blocks at the voicing's rate and
// brought to the mixer's rate.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "audio/synth/DlsPresetExtras.h"
#include "audio/synth/HalfBandInterpolator.h"
#include "audio/synth/MidiMessage.h"
#include "audio/synth/SoundFontKit.h"
#include "audio/synth/SoundFontVoicing.h"
#include "audio/synth/SynthReverb.h"
#include "audio/synth/Synthesizer.h"

namespace morvane::audio {

class SoundFontSynthesizer : public Synthesizer {
public:
    static constexpr int kBlockFrames = 64;

    struct State {
        std::mutex mutex;
        SoundFontVoicing voicing;
        int renderRate = 22050;
        std::unique_ptr<synth::SoundFontKit> kit;

        std::vector<synth::MidiMessage> song;
        std::size_t next = 0;
        double songTimeMs = 0.0;

        std::array<int, 16> volume{};
        std::array<int, 16> expression{};
        std::array<int, 16> modulation{};
        std::array<float, 16> vibratoOffset{};
        std::array<double, 16> vibratoPhase{};
        std::array<int, 16> bankCoarse{};
        std::array<int, 16> bankFine{};

        std::vector<std::optional<DlsPresetExtras>> extras;  // by kit preset index
        std::vector<std::array<float, 128>> trims;           // dB by key, by kit preset index

        std::array<float, 2 * kBlockFrames> block{};
        synth::SynthReverb reverb;
        synth::HalfBandInterpolator interpolator;
        double fraction = 0.0;
        std::array<float, 2> previous{};
        std::vector<float> queue;
        std::size_t readPos = 0;
        float peak = 0.0f;
        std::uint64_t blocksRendered = 0;

        void ResetChannels();
        void Dispatch(const synth::MidiMessage& m, bool live);
        void ApplyVolume(int ch);
        void Produce(int outputRate);
        void RenderBlock(float* block);
        void ApplyVibrato(double stepMs);
        // Ends every voice that has not yet reached its release.
        void EndSounding();
    };

    // A synthesiser for the bank, or empty for bytes that give no bank.
    static std::shared_ptr<SoundFontSynthesizer> Create(std::span<const std::uint8_t> bank,
                                                        const SoundFontVoicing& voicing);
    // The same, keeping the bank's bytes and playing its samples in place
    // rather than holding a second copy of them.
    static std::shared_ptr<SoundFontSynthesizer> CreateOwning(std::vector<std::uint8_t>&& bank,
                                                              const SoundFontVoicing& voicing);

    void MixInto(std::span<float> out, int outputRate) override;
    bool Start(std::span<const std::uint8_t> midi, double offsetSeconds) override;
    void Halt() override;
    // The largest absolute sample handed out since the last call.
    float TakePeak();

    State& state() { return *state_; }

    explicit SoundFontSynthesizer(std::unique_ptr<State> state) : state_(std::move(state)) {}

private:
    static std::shared_ptr<SoundFontSynthesizer> FromDls(std::span<const std::uint8_t> bytes,
                                                         const SoundFontVoicing& voicing);
    static std::shared_ptr<SoundFontSynthesizer> FromBank(std::unique_ptr<synth::SoundFontBank> bank,
                                                          std::vector<DlsPresetExtras> extras,
                                                          const SoundFontVoicing& voicing);

    std::unique_ptr<State> state_;
};

}  // namespace morvane::audio
