/*
 * Plays a SoundFont bank as a pool of voices driven by notes and MIDI controllers. NoteOn picks
 * the regions of the channel's preset that match key and velocity, and StartVoice turns each one's
 * generators into the levels, times and addresses a voice runs on. Channel settings are stored for
 * later notes and also pushed to the voices already sounding, so both agree. A voice slot is free
 * while its preset is negative. SetOutput and SetMaxVoices belong before the first note, since a
 * voice takes its rate when it starts and resizing the pool drops what is playing.
 */
#include "audio/synth/SoundFontKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace morvane::audio::synth {
namespace {

// Frames per rendering step. A full step takes the RenderBlock path in Render only if this equals
// KitVoice::kBlockFrames.
constexpr int kBlock = 64;

// Envelope and LFO times: timecents of -12000 or less are no time at all.
std::int64_t TimecentsToSamples(std::int32_t tc, int rate) {
    // 1200 timecents double the time and 0 is one second, so -1200 at 44100 Hz gives 22050
    // samples.
    if (tc <= -12000) return 0;
    tc = std::min(tc, 8000);  // about 100 s
    return static_cast<std::int64_t>(std::exp2(tc / 1200.0) * rate);
}

// Cycles per output sample. The cents count from 8.176 Hz, and the upper clamp of 4500 holds the
// LFO to about 110 Hz.
float LfoStep(std::int32_t cents, int rate) {
    double hz = 8.176 * std::exp2(std::clamp(cents, -16000, 4500) / 1200.0);
    return static_cast<float>(hz / rate);
}

// Half volume (8192) at full expression gives 0.5 cubed, about -18 dB. The floor meets the curve
// at -100 dB and keeps the result finite, which SetGain needs because it works with differences.
float CubedLawDb(int volume14, int expression14) {
    double v = (volume14 / 16383.0) * (expression14 / 16383.0);
    double g = v * v * v;
    return g <= 1e-5 ? -100.0f : static_cast<float>(20.0 * std::log10(g));
}

}  // namespace

SoundFontKit::SoundFontKit(std::unique_ptr<SoundFontBank> bank) : bank_(std::move(bank)) {}

// Voices already sounding keep the rate and global gain they started with, as both are read in
// StartVoice.
void SoundFontKit::SetOutput(int rate, float globalGainDb) {
    rate_ = rate > 0 ? rate : 44100;
    globalGainDb_ = globalGainDb;
}

// Every slot is replaced by a fresh voice, so sounding notes stop at once. The scratch buffer must
// grow with the pool: RenderBlock is handed one block's worth of floats per voice.
void SoundFontKit::SetMaxVoices(int count) {
    voices_.assign(static_cast<std::size_t>(std::max(count, 1)), KitVoice{});
    scratch_.assign(voices_.size() * KitVoice::kBlockFrames, 0.0f);
}

int SoundFontKit::ActiveVoices() const {
    int n = 0;
    for (const KitVoice& v : voices_) n += v.preset >= 0;
    return n;
}

// Drums look in bank 128 and fall back to its program 0; other channels fall back to the same
// program in bank 0. If that fails too the index is -1, and NoteOn starts nothing.
void SoundFontKit::SetPresetNumber(int ch, int program, bool drums) {
    KitChannel& c = Channel(ch);
    int index;
    if (drums) {
        index = bank_->FindPreset(128, program);
        if (index < 0) index = bank_->FindPreset(128, 0);
    } else {
        index = bank_->FindPreset(c.bank, program);
        if (index < 0) index = bank_->FindPreset(0, program);
    }
    c.presetIndex = index;
}

// A free slot comes first, then the longest-running voice already in release. Null means every
// voice is still before its release, including those held by the pedal, and none of them is cut
// for a new note.
KitVoice* SoundFontKit::Allocate() {
    KitVoice* oldestReleasing = nullptr;
    for (KitVoice& v : voices_) {
        if (v.preset < 0) return &v;
        if (v.volEnv.segment >= KitEnvelope::kRelease &&
            (!oldestReleasing || v.startOrder < oldestReleasing->startOrder)) {
            oldestReleasing = &v;
        }
    }
    return oldestReleasing;
}

// The wheel rests at 8192: with a range of 2 semitones, wheel 0 gives -200 cents and 12288 gives
// +100, added to the channel's tuning.
float SoundFontKit::ChannelCents(const KitChannel& c) const {
    return c.tuning * 100.0f + (static_cast<float>(c.pitchWheel - 8192) / 8192.0f) * c.pitchRange * 100.0f;
}

// Both indices must be valid, as NoteOn ensures. The slot is overwritten whole, so nothing of a
// stolen voice remains, and all regions of one note share playIndex so that NoteOff can end them
// together.
void SoundFontKit::StartVoice(KitVoice& v, int presetIndex, int regionIndex, int ch, int key, float velocity,
                              std::uint32_t playIndex) {
    const SoundFontRegion& r =
        bank_->presets[static_cast<std::size_t>(presetIndex)].regions[static_cast<std::size_t>(regionIndex)];
    const auto& g = r.gen;
    const SoundFontSample& s = bank_->samples[r.sample];
    const KitChannel& c = Channel(ch);

    v = KitVoice{};
    v.preset = presetIndex;
    // The zone's number in the bank, which can differ from regionIndex because zones that play
    // nothing are counted as well.
    v.region = static_cast<int>(r.index);
    v.channel = ch & 15;
    v.key = key;
    v.playIndex = playIndex;
    v.startOrder = ++startCounter_;
    v.outputRate = static_cast<float>(rate_);

    // A key fixed by the zone changes pitch and envelope scaling only; v.key keeps the played key,
    // by which NoteOff finds the voice.
    int pitchKey = g[kKeynum] >= 0 && g[kKeynum] <= 127 ? g[kKeynum] : key;
    if (g[kVelocity] > 0 && g[kVelocity] <= 127) velocity = g[kVelocity] / 127.0f;

    // Sample addresses with the zone's offsets, kept inside the bank's data.
    auto total =
        static_cast<std::int64_t>(bank_->Data().size()) - static_cast<std::int64_t>(SoundFontBank::kGuardSamples);
    // The limit leaves out the guard samples, so they stay available beyond the furthest possible
    // end.
    auto clampAddr = [&](std::int64_t a) { return std::clamp<std::int64_t>(a, 0, total); };
    // Coarse offsets count in steps of 32768 samples: coarse 1 with fine -100 moves the start by
    // 32668.
    std::int64_t start = clampAddr(std::int64_t{s.start} + g[kStartAddrsOffset] + 32768LL * g[kStartAddrsCoarseOffset]);
    std::int64_t end = clampAddr(std::int64_t{s.end} + g[kEndAddrsOffset] + 32768LL * g[kEndAddrsCoarseOffset]);
    if (end <= start) end = std::min(start + 1, total);
    std::int64_t loopStart =
        std::int64_t{s.loopStart} + g[kStartloopAddrsOffset] + 32768LL * g[kStartloopAddrsCoarseOffset];
    std::int64_t loopEnd = std::int64_t{s.loopEnd} + g[kEndloopAddrsOffset] + 32768LL * g[kEndloopAddrsCoarseOffset];
    int mode = g[kSampleModes] & 3;
    // Loop points are tested rather than clamped, so a loop pushed outside the sample is dropped
    // and the sample plays once. Offsets cannot create a loop where the sample header has none.
    bool loopValid = s.loopEnd > s.loopStart && loopStart >= start && loopStart < loopEnd && loopEnd <= end;
    // Fixed point, with the sample index in the upper 32 bits and the fraction in the lower 32.
    v.position = static_cast<std::uint64_t>(start) << 32;
    v.end = static_cast<std::uint32_t>(end);
    v.looping = loopValid && (mode == 1 || mode == 3);
    v.loopUntilRelease = v.looping && mode == 3;
    if (v.looping) {
        v.loopStart = static_cast<std::uint32_t>(loopStart);
        v.loopEnd = static_cast<std::uint32_t>(loopEnd);
    }

    int root = g[kOverridingRootKey] >= 0 && g[kOverridingRootKey] <= 127 ? g[kOverridingRootKey] : s.originalPitch;
    // With the usual scale tuning of 100, key 72 on a root of 60 gives +1200 cents, one octave up;
    // a scale tuning of 0 plays every key at the same pitch.
    v.keyCents = static_cast<float>((pitchKey - root) * g[kScaleTuning] + g[kCoarseTune] * 100 + g[kFineTune] +
                                    s.pitchCorrection);
    v.channelCents = ChannelCents(c);
    // A 22050 Hz sample on a 44100 Hz output advances half a sample per frame before any pitch
    // change.
    v.rateRatio = static_cast<double>(s.rate) / rate_;

    float attenuation = static_cast<float>(std::clamp(g[kInitialAttenuation], 0, 1440));
    // Attenuation is in tenths of a decibel, so 60 takes off 6 dB. The channel gain is included
    // here because SetGain later adds only the change to it.
    v.levelDb = globalGainDb_ + 20.0f * std::log10(std::max(velocity, 1e-5f)) - attenuation / 10.0f + c.gainDb;

    KitEnvelope::Times vol;
    vol.delay = TimecentsToSamples(g[kDelayVolEnv], rate_);
    vol.attack = TimecentsToSamples(g[kAttackVolEnv], rate_);
    // Key scaling pivots on key 60: an amount of 100 at key 72 adds -1200 timecents and halves the
    // hold time.
    vol.hold = TimecentsToSamples(g[kHoldVolEnv] + g[kKeynumToVolEnvHold] * (60 - pitchKey), rate_);
    vol.decay = TimecentsToSamples(g[kDecayVolEnv] + g[kKeynumToVolEnvDecay] * (60 - pitchKey), rate_);
    vol.release = TimecentsToSamples(g[kReleaseVolEnv], rate_);
    // Sustain is a drop in tenths of a decibel turned into an amplitude: 200 is 20 dB down, or
    // 0.1.
    vol.sustain = std::pow(10.0f, -static_cast<float>(std::clamp(g[kSustainVolEnv], 0, 1440)) / 200.0f);
    v.volEnv.Start(vol, true);

    KitEnvelope::Times mod;
    mod.delay = TimecentsToSamples(g[kDelayModEnv], rate_);
    mod.attack = TimecentsToSamples(g[kAttackModEnv], rate_);
    mod.hold = TimecentsToSamples(g[kHoldModEnv] + g[kKeynumToModEnvHold] * (60 - pitchKey), rate_);
    mod.decay = TimecentsToSamples(g[kDecayModEnv] + g[kKeynumToModEnvDecay] * (60 - pitchKey), rate_);
    mod.release = TimecentsToSamples(g[kReleaseModEnv], rate_);
    // Unlike the volume envelope's, this sustain is a linear drop in thousandths, so 250 leaves
    // 0.75.
    mod.sustain = 1.0f - static_cast<float>(std::clamp(g[kSustainModEnv], 0, 1000)) / 1000.0f;
    v.modEnv.Start(mod, false);

    v.modLfo.delay = TimecentsToSamples(g[kDelayModLfo], rate_);
    v.modLfo.step = LfoStep(g[kFreqModLfo], rate_);
    v.vibLfo.delay = TimecentsToSamples(g[kDelayVibLfo], rate_);
    v.vibLfo.step = LfoStep(g[kFreqVibLfo], rate_);
    // The sum of instrument and preset amounts can leave the usable range, so each depth is
    // clamped here.
    v.modLfoToPitch = static_cast<float>(std::clamp(g[kModLfoToPitch], -12000, 12000));
    v.vibLfoToPitch = static_cast<float>(std::clamp(g[kVibLfoToPitch], -12000, 12000));
    v.modEnvToPitch = static_cast<float>(std::clamp(g[kModEnvToPitch], -12000, 12000));
    v.modLfoToFilter = static_cast<float>(std::clamp(g[kModLfoToFilterFc], -12000, 12000));
    v.modEnvToFilter = static_cast<float>(std::clamp(g[kModEnvToFilterFc], -12000, 12000));
    v.modLfoToVolume = static_cast<float>(std::clamp(g[kModLfoToVolume], -960, 960));
    v.filterCents = static_cast<float>(std::clamp(g[kInitialFilterFc], 1500, 13500));
    float qDb = static_cast<float>(std::clamp(g[kInitialFilterQ], 0, 960)) / 10.0f;
    // Taking off 3.01 dB makes a resonance of 0 come out as a Q of about 0.707, which has no peak.
    v.filterQ = std::pow(10.0f, (qDb - 3.01f) / 20.0f);
    v.regionPan = static_cast<float>(std::clamp(g[kPan], -500, 500)) / 1000.0f;
    v.SetPan(c.pan);
    v.exclusiveClass = g[kExclusiveClass];
}

// Returns the number shared by the voices started, or 0 if there are none.
std::uint32_t SoundFontKit::NoteOn(int ch, int key, float velocity) {
    const KitChannel& c = Channel(ch);
    if (c.presetIndex < 0 || c.presetIndex >= static_cast<int>(bank_->presets.size())) return 0;
    if (key < 0 || key > 127 || velocity <= 0.0f) return 0;
    int vel = std::clamp(static_cast<int>(velocity * 127.0f + 0.5f), 0, 127);
    const SoundFontPreset& p = bank_->presets[static_cast<std::size_t>(c.presetIndex)];
    std::uint32_t playIndex = ++playCounter_;
    // Skips 0 when the counter wraps, since 0 means that nothing started.
    if (playIndex == 0) playIndex = ++playCounter_;
    bool started = false;
    for (std::size_t r = 0; r < p.regions.size(); ++r) {
        const SoundFontRegion& region = p.regions[r];
        if (key < region.loKey || key > region.hiKey || vel < region.loVel || vel > region.hiVel) continue;
        int exclusive = region.gen[kExclusiveClass];
        if (exclusive != 0) {
            for (KitVoice& v : voices_) {
                // Voices of the same class on this channel are cut, as a closed hi-hat cuts an
                // open one; the playIndex test spares the other layers of this very note.
                if (v.preset >= 0 && v.channel == (ch & 15) && v.exclusiveClass == exclusive &&
                    v.playIndex != playIndex) {
                    v.EndQuick(rate_);
                }
            }
        }
        KitVoice* v = Allocate();
        if (!v) continue;
        StartVoice(*v, c.presetIndex, static_cast<int>(r), ch, key, velocity, playIndex);
        started = true;
    }
    return started ? playIndex : 0;
}

// Ends one strike of the key, the oldest not yet released or held, with all its layers. A key
// struck twice therefore needs two note-offs, and with the pedal down the second one passes over
// the voices the first marked as held.
void SoundFontKit::NoteOff(int ch, int key) {
    ch &= 15;
    std::uint32_t oldest = 0;
    std::uint64_t oldestOrder = UINT64_MAX;
    for (const KitVoice& v : voices_) {
        if (v.preset >= 0 && v.channel == ch && v.key == key && !v.held && v.volEnv.segment < KitEnvelope::kRelease &&
            v.startOrder < oldestOrder) {
            oldest = v.playIndex;
            oldestOrder = v.startOrder;
        }
    }
    if (oldestOrder == UINT64_MAX) return;
    bool sustain = Channel(ch).sustain;
    for (KitVoice& v : voices_) {
        if (v.preset < 0 || v.playIndex != oldest || v.channel != ch) continue;
        if (sustain) {
            v.held = true;
        } else {
            v.End();
        }
    }
}

void SoundFontKit::NoteOffAll(int ch) {
    ch &= 15;
    bool sustain = Channel(ch).sustain;
    for (KitVoice& v : voices_) {
        if (v.preset < 0 || v.channel != ch || v.volEnv.segment >= KitEnvelope::kRelease) continue;
        if (sustain) {
            v.held = true;
        } else {
            v.End();
        }
    }
}

// Ignores the sustain pedal, unlike NoteOffAll, and uses the quick ending.
void SoundFontKit::SoundOffAll(int ch) {
    for (KitVoice& v : voices_) {
        if (v.preset >= 0 && v.channel == (ch & 15)) v.EndQuick(rate_);
    }
}

void SoundFontKit::ReleaseHeld(int ch) {
    for (KitVoice& v : voices_) {
        if (v.preset >= 0 && v.channel == (ch & 15) && v.held) {
            v.held = false;
            v.End();
        }
    }
}

void SoundFontKit::SetPan(int ch, float pan) {
    KitChannel& c = Channel(ch);
    c.pan = std::clamp(pan, 0.0f, 1.0f);
    for (KitVoice& v : voices_) {
        if (v.preset >= 0 && v.channel == (ch & 15)) v.SetPan(c.pan);
    }
}

void SoundFontKit::SetPitchRange(int ch, float semitones) {
    Channel(ch).pitchRange = semitones;
    ApplyPitch(ch);
}

void SoundFontKit::SetPitchWheel(int ch, int wheel) {
    Channel(ch).pitchWheel = std::clamp(wheel, 0, 16383);
    ApplyPitch(ch);
}

void SoundFontKit::SetSustain(int ch, bool on) {
    Channel(ch).sustain = on;
    if (!on) ReleaseHeld(ch);
}

// Sets the total directly; a later registered parameter 1 or 2 replaces it with coarseTuning plus
// fineTuning.
void SoundFontKit::SetTuning(int ch, float semitones) {
    Channel(ch).tuning = semitones;
    ApplyPitch(ch);
}

// Only the difference reaches sounding voices: going from -6 to -18 dB adds -12 to each levelDb,
// leaving its velocity and attenuation parts intact.
void SoundFontKit::SetGain(int ch, float db) {
    KitChannel& c = Channel(ch);
    float change = db - c.gainDb;
    c.gainDb = db;
    if (change == 0.0f) return;
    for (KitVoice& v : voices_) {
        if (v.preset >= 0 && v.channel == (ch & 15)) v.levelDb += change;
    }
}

void SoundFontKit::ApplyPitch(int ch) {
    float cents = ChannelCents(Channel(ch));
    for (KitVoice& v : voices_) {
        if (v.preset >= 0 && v.channel == (ch & 15)) v.SetChannelPitch(cents);
    }
}

// The result overwrites any gain set directly through SetGain.
void SoundFontKit::ApplyLoudness(int ch) {
    const KitChannel& c = Channel(ch);
    SetGain(ch, CubedLawDb(c.volume14, c.expression14));
}

// Volume, expression and pan are 14-bit values sent as two controllers. Each replaces its own
// seven bits and keeps the other half: volume 100 over a low half of 0 gives 12800.
void SoundFontKit::MidiControl(int ch, int controller, int value) {
    KitChannel& c = Channel(ch);
    value &= 127;
    switch (controller) {
        case 7:
            c.volume14 = (value << 7) | (c.volume14 & 127);
            ApplyLoudness(ch);
            break;
        case 39:
            c.volume14 = (c.volume14 & ~127) | value;
            ApplyLoudness(ch);
            break;
        case 11:
            c.expression14 = (value << 7) | (c.expression14 & 127);
            ApplyLoudness(ch);
            break;
        case 43:
            c.expression14 = (c.expression14 & ~127) | value;
            ApplyLoudness(ch);
            break;
        case 10:
            c.pan14 = (value << 7) | (c.pan14 & 127);
            SetPan(ch, c.pan14 / 16383.0f);
            break;
        case 42:
            c.pan14 = (c.pan14 & ~127) | value;
            SetPan(ch, c.pan14 / 16383.0f);
            break;
        case 64:
            SetSustain(ch, value >= 64);
            break;
        // Registered and non-registered numbers share the same two fields, and nrpn records which
        // kind was chosen last.
        case 101:
            c.rpnMsb = value;
            c.nrpn = false;
            break;
        case 100:
            c.rpnLsb = value;
            c.nrpn = false;
            break;
        case 99:
            c.rpnMsb = value;
            c.nrpn = true;
            break;
        case 98:
            c.rpnLsb = value;
            c.nrpn = true;
            break;
        case 6:
        case 38: {
            // The high byte is stored even if the parameter is then ignored. It takes effect at
            // once with a low byte of 0, and controller 38 refines it: 2 then 50 makes a pitch
            // range of 2.5 semitones.
            if (controller == 6) c.dataMsb = value;
            int lsb = controller == 38 ? value : 0;
            if (c.nrpn || c.rpnMsb != 0) break;  // only registered parameters 0-2 are known
            if (c.rpnLsb == 0) {
                c.pitchRange = static_cast<float>(c.dataMsb) + lsb / 100.0f;
                ApplyPitch(ch);
            } else if (c.rpnLsb == 1) {
                // The centre is 8192, a high byte of 64, which gives 0; a value of 0 gives -1
                // semitone.
                c.fineTuning = (static_cast<float>((c.dataMsb << 7) | lsb) - 8192.0f) / 8192.0f;
                c.tuning = c.coarseTuning + c.fineTuning;
                ApplyPitch(ch);
            } else if (c.rpnLsb == 2 && controller == 6) {
                c.coarseTuning = static_cast<float>(value - 64);
                c.tuning = c.coarseTuning + c.fineTuning;
                ApplyPitch(ch);
            }
            break;
        }
        case 120:
            SoundOffAll(ch);
            break;
        case 121:
            // Volume, pan, tuning and pitch range survive this reset. Parameter number 127/127
            // selects nothing, so data entry is ignored until a new one is chosen.
            c.expression14 = 16383;
            c.pitchWheel = 8192;
            c.rpnMsb = c.rpnLsb = 127;
            c.nrpn = false;
            ApplyPitch(ch);
            SetSustain(ch, false);
            ApplyLoudness(ch);
            break;
        case 123:
        case 124:
        case 125:
        case 126:
        case 127:
            NoteOffAll(ch);
            break;
        default:
            break;
    }
}

// The output is interleaved stereo, two floats per frame; with mix set, what it already holds is
// kept.
void SoundFontKit::Render(float* out, int frames, bool mix) {
    if (!mix) std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(std::max(frames, 0)));
    const std::int16_t* data = bank_->Data().data();
    for (int at = 0; at < frames; at += kBlock) {
        // 150 frames run as 64, 64 and 22; a short last step renders voice by voice.
        int n = std::min(kBlock, frames - at);
        if (n == KitVoice::kBlockFrames) {
            KitVoice::RenderBlock(voices_, out + 2 * at, data, scratch_.data());
            continue;
        }
        for (KitVoice& v : voices_) {
            if (v.preset >= 0) v.Render(out + 2 * at, n, data);
        }
    }
}

}  // namespace morvane::audio::synth
