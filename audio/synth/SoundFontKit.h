#pragma once
// The SoundFont player under the music synthesiser: a loaded bank, sixteen
// MIDI channels and a fixed pool of voices, rendered as interleaved stereo
// floats at one output rate.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "audio/synth/KitChannel.h"
#include "audio/synth/KitVoice.h"
#include "audio/synth/SoundFontBank.h"

namespace morvane::audio::synth {

class SoundFontKit {
public:
    static constexpr int kChannels = 16;
    static constexpr int kDrumChannel = 9;

    explicit SoundFontKit(std::unique_ptr<SoundFontBank> bank);

    const SoundFontBank& Bank() const { return *bank_; }
    void SetOutput(int rate, float globalGainDb);
    int OutputRate() const { return rate_; }
    // Allocates the pool once; notes beyond it take over a releasing voice or are dropped.
    void SetMaxVoices(int count);
    int MaxVoices() const { return static_cast<int>(voices_.size()); }
    int ActiveVoices() const;
    std::span<KitVoice> Voices() { return voices_; }

    KitChannel& Channel(int ch) { return channels_[static_cast<std::size_t>(ch & 15)]; }
    int CurrentPreset(int ch) const { return channels_[static_cast<std::size_t>(ch & 15)].presetIndex; }

    void SetBank(int ch, int bank) { Channel(ch).bank = bank; }
    // Drums look in bank 128, others in the channel's bank; a miss falls back
    // to bank 0 (melodic) or the first drum kit, else leaves the channel mute.
    void SetPresetNumber(int ch, int program, bool drums);
    // Starts a voice for every region of the channel's preset that takes the
    // key and velocity (v = velocity / 127); answers their shared play index,
    // 0 when nothing started.
    std::uint32_t NoteOn(int ch, int key, float velocity);
    // Releases the oldest sounding instance of the key (or holds it under the sustain pedal).
    void NoteOff(int ch, int key);
    void NoteOffAll(int ch);
    void SoundOffAll(int ch);
    void MidiControl(int ch, int controller, int value);

    void SetPan(int ch, float pan);
    void SetPitchRange(int ch, float semitones);
    void SetPitchWheel(int ch, int wheel);
    void SetSustain(int ch, bool on);
    void SetTuning(int ch, float semitones);
    // Moves every sounding voice of the channel by the change of gain.
    void SetGain(int ch, float db);
    // Re-pitches the channel's voices from its tuning and wheel.
    void ApplyPitch(int ch);

    void VoiceEnd(KitVoice& voice) { voice.End(); }
    void VoiceEndQuick(KitVoice& voice) { voice.EndQuick(rate_); }

    // Renders frames of every active voice; adds to out when mix is set, else overwrites.
    void Render(float* out, int frames, bool mix = true);

private:
    KitVoice* Allocate();
    void StartVoice(KitVoice& v, int presetIndex, int regionIndex, int ch, int key, float velocity,
                    std::uint32_t playIndex);
    float ChannelCents(const KitChannel& c) const;
    void ApplyLoudness(int ch);
    void ReleaseHeld(int ch);

    std::unique_ptr<SoundFontBank> bank_;
    std::array<KitChannel, kChannels> channels_{};
    std::vector<KitVoice> voices_;
    std::vector<float> scratch_;  // a block of samples a voice, made with the pool
    int rate_ = 44100;
    float globalGainDb_ = 0.0f;
    std::uint32_t playCounter_ = 0;
    std::uint64_t startCounter_ = 0;
};

}  // namespace morvane::audio::synth
