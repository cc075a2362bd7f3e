/*
 * Plays a parsed song on a loaded bank and adds the sound, as interleaved stereo floats, to the
 * caller's buffer. The factories build one State, and Start fills it with messages and a song
 * position. MixInto then pulls from a queue that Produce refills one block at a time: RenderBlock
 * dispatches the messages now due, moves the vibrato, renders the voices and adds reverb, and
 * Produce brings the block to the output rate. Song time therefore advances only as blocks are
 * rendered. State's own methods take no lock; the public calls that play, halt or meter hold its
 * mutex around them.
 */
#include "audio/synth/SoundFontSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "audio/synth/DlsConversion.h"
#include "audio/synth/MidiFile.h"

namespace morvane::audio {
namespace {

using synth::KitEnvelope;
using synth::MidiMessage;
using synth::SoundFontKit;

constexpr double kTwoPi = 6.283185307179586;

// Adds count floats of from into to and answers the peak raised to the
// largest of their magnitudes, four at a time where it can.
float AddAndMeter(float* to, const float* from, std::size_t count, float peak) {
    using Lanes = float __attribute__((vector_size(16)));
    // Every lane starts from the incoming peak, so folding them at the end can only raise it.
    Lanes top = {peak, peak, peak, peak};
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        Lanes a, b;
        // The copies stand in for direct vector loads, since neither pointer is known to lie on a
        // 16-byte boundary.
        std::memcpy(&a, from + k, sizeof a);
        std::memcpy(&b, to + k, sizeof b);
        b += a;
        std::memcpy(to + k, &b, sizeof b);
        // The magnitude is that of the incoming samples, not of the sum, so whatever else is
        // already in the buffer leaves the meter alone.
        Lanes size = a < 0.0f ? -a : a;
        top = top < size ? size : top;
    }
    for (int lane = 0; lane < 4; ++lane) peak = std::max(peak, top[lane]);
    for (; k < count; ++k) {
        to[k] += from[k];
        peak = std::max(peak, std::fabs(from[k]));
    }
    return peak;
}

// Level by key from a preset's sorted trim points: flat outside them,
// straight between neighbours.
void AddKeyCurve(std::array<float, 128>& trim, std::vector<std::pair<int, float>>& points) {
    // The list must not be empty, as front and back are read below. Points on one key sort by
    // level: keys below take their line towards the lower level, keys above start from the higher.
    std::sort(points.begin(), points.end());
    for (int k = 0; k < 128; ++k) {
        float level;
        if (k <= points.front().first) {
            level = points.front().second;
        } else if (k > points.back().first) {
            level = points.back().second;
        } else {
            // The key lies above the first point here, so hi ends at 1 or more and the point
            // before it has a strictly smaller key: the division cannot be by zero. With points
            // (40, 0) and (60, -6), key 50 gets 0 + 10 * -6 / 20 = -3.
            std::size_t hi = 0;
            while (points[hi].first < k) ++hi;
            const auto& [k1, l1] = points[hi];
            const auto& [k0, l0] = points[hi - 1];
            level = l0 + static_cast<float>(k - k0) * (l1 - l0) / static_cast<float>(k1 - k0);
        }
        trim[static_cast<std::size_t>(k)] += level;
    }
}

// Fills one row of 128 levels for each preset of the bank, so the kit and the voicing must be in
// place first. Preset trims overwrite a whole row and key trims add to it, which is why the preset
// pass has to come first.
void BuildTrims(SoundFontSynthesizer::State& s) {
    const auto& presets = s.kit->Bank().presets;
    s.trims.assign(presets.size(), std::array<float, 128>{});
    for (const PresetTrim& t : s.voicing.presetTrims) {
        int p = s.kit->Bank().FindPreset(t.bank, t.program);
        if (p >= 0) s.trims[static_cast<std::size_t>(p)].fill(t.level);
    }
    std::vector<std::vector<std::pair<int, float>>> points(presets.size());
    for (const KeyTrim& t : s.voicing.keyTrims) {
        int p = s.kit->Bank().FindPreset(t.bank, t.program);
        // A key outside the row or a preset the bank lacks is skipped, as either would index out
        // of bounds.
        if (t.key < 0 || t.key > 127 || p < 0) continue;
        // In the drum bank a trim touches its own key alone, with no curve drawn between
        // neighbours; repeated trims for a key add up.
        if (t.bank == 128) {
            s.trims[static_cast<std::size_t>(p)][static_cast<std::size_t>(t.key)] += t.level;
        } else {
            points[static_cast<std::size_t>(p)].emplace_back(t.key, t.level);
        }
    }
    for (std::size_t p = 0; p < presets.size(); ++p) {
        if (!points[p].empty()) AddKeyCurve(s.trims[p], points[p]);
    }
}

}  // namespace

std::shared_ptr<SoundFontSynthesizer> SoundFontSynthesizer::Create(std::span<const std::uint8_t> bytes,
                                                                   const SoundFontVoicing& voicing) {
    if (bytes.empty()) return nullptr;
    if (IsDls(bytes)) return FromDls(bytes, voicing);
    // With no DLS extras, the state's list stays empty, and the size checks in Dispatch and
    // ApplyVibrato then fall back to the plain voicing.
    return FromBank(synth::SoundFontBank::Load(bytes), {}, voicing);
}

std::shared_ptr<SoundFontSynthesizer> SoundFontSynthesizer::CreateOwning(std::vector<std::uint8_t>&& bytes,
                                                                         const SoundFontVoicing& voicing) {
    if (bytes.empty()) return nullptr;
    // On this path the vector is only read: the bank that is kept is the converted one.
    if (IsDls(bytes)) return FromDls(bytes, voicing);
    return FromBank(synth::SoundFontBank::LoadOwning(std::move(bytes)), {}, voicing);
}

std::shared_ptr<SoundFontSynthesizer> SoundFontSynthesizer::FromDls(std::span<const std::uint8_t> bytes,
                                                                    const SoundFontVoicing& voicing) {
    DlsConversion converted = SoundFontFromDls(bytes);
    if (converted.soundFont.empty()) return nullptr;
    // The converted bank is ours alone, so its samples are played where they lie.
    auto bank = synth::SoundFontBank::LoadOwning(std::move(converted.soundFont));
    return FromBank(std::move(bank), std::move(converted.extras), voicing);
}

// Builds the state in dependency order: the kit needs the bank, extras and trims are indexed by
// the kit's presets, and the channel reset needs both the kit and the voicing. A null bank, from a
// failed load, gives a null synthesiser.
std::shared_ptr<SoundFontSynthesizer> SoundFontSynthesizer::FromBank(std::unique_ptr<synth::SoundFontBank> bank,
                                                                     std::vector<DlsPresetExtras> extras,
                                                                     const SoundFontVoicing& voicing) {
    if (!bank) return nullptr;
    auto state = std::make_unique<State>();
    state->voicing = voicing;
    state->renderRate = voicing.renderRate > 0 ? voicing.renderRate : 44100;
    state->kit = std::make_unique<SoundFontKit>(std::move(bank));
    state->kit->SetOutput(state->renderRate, voicing.gain);
    state->kit->SetMaxVoices(std::max(voicing.voiceCount, state->kit->MaxVoices()));

    if (!extras.empty()) {
        const auto& presets = state->kit->Bank().presets;
        // One empty slot for each preset, so a preset without corrections can be told from one
        // that has them.
        state->extras.resize(presets.size());
        for (DlsPresetExtras& e : extras) {
            // Of two instruments with one bank and program, the first is the
            // preset that plays: a later one's corrections belong to other regions.
            int p = state->kit->Bank().FindPreset(e.bank, e.program);
            if (p >= 0 && !state->extras[static_cast<std::size_t>(p)])
                state->extras[static_cast<std::size_t>(p)] = std::move(e);
        }
    }
    BuildTrims(*state);

    state->reverb.Setup(state->renderRate, voicing.reverbTime, voicing.reverbDamping);
    // Room for one block at twice the render rate, so that steady pulls never allocate.
    state->queue.reserve(4 * kBlockFrames + 8);
    state->ResetChannels();
    return std::make_shared<SoundFontSynthesizer>(std::move(state));
}

// Puts the channels back to their starting controls without ending any voice, so Start ends those
// first. The bank is set before the preset because the preset lookup uses it.
void SoundFontSynthesizer::State::ResetChannels() {
    for (int ch = 0; ch < 16; ++ch) {
        kit->SetBank(ch, 0);
        kit->SetPresetNumber(ch, 0, ch == SoundFontKit::kDrumChannel);
        kit->SetPan(ch, 0.5f);
        kit->SetPitchRange(ch, 2.0f);
        kit->SetPitchWheel(ch, 8192);
        kit->SetSustain(ch, false);
        // The song's coarse and fine tuning go too, or the next song's first
        // fine-tuning change would bring back this one's transposition.
        kit->Channel(ch).coarseTuning = 0.0f;
        kit->Channel(ch).fineTuning = 0.0f;
        kit->SetTuning(ch, 0.0f);
        volume[ch] = 100;
        expression[ch] = 127;
        modulation[ch] = 0;
        // Cleared along with the tuning: a leftover offset would be subtracted from a tuning that
        // no longer holds it.
        vibratoOffset[ch] = 0.0f;
        bankCoarse[ch] = 0;
        bankFine[ch] = 0;
        ApplyVolume(ch);
    }
}

// Sends the stored volume and expression to the kit, either as one gain worked out here or as the
// raw controllers for the kit to interpret.
void SoundFontSynthesizer::State::ApplyVolume(int ch) {
    if (voicing.curves) {
        double v = volume[ch] / 127.0, e = expression[ch] / 127.0;
        // Both controls are squared. Volume 100 with expression 127 gives about 0.62, or -4.15 dB.
        // At 1e-5 the formula reaches -100 dB, so the floor joins on without a step and keeps zero
        // away from the logarithm.
        double product = v * v * e * e;
        auto db = static_cast<float>(product <= 1e-5 ? -100.0 : 20.0 * std::log10(product));
        if (db != kit->Channel(ch).gainDb) kit->SetGain(ch, db);
    } else {
        kit->MidiControl(ch, 7, volume[ch]);
        kit->MidiControl(ch, 11, expression[ch]);
    }
}

// With live false, notes are skipped but controllers, programs and bends still apply, which lets
// Start bring the channels to the state they would have at its offset.
void SoundFontSynthesizer::State::Dispatch(const MidiMessage& m, bool live) {
    int ch = m.channel & 15;
    switch (m.type) {
        case MidiMessage::kNoteOff:
            if (live) kit->NoteOff(ch, m.key);
            break;
        case MidiMessage::kNoteOn: {
            if (!live) break;
            // A note-on with velocity 0 is MIDI's other form of note-off; stopping here also keeps
            // zero out of the logarithm below.
            if (m.velocity == 0) {
                kit->NoteOff(ch, m.key);
                break;
            }
            float v = m.velocity / 127.0f;
            std::uint32_t played = kit->NoteOn(ch, m.key, v);
            if (played == 0) break;
            // One note can start several voices, one for each matching region; the shared play
            // index picks out just those.
            for (synth::KitVoice& voice : kit->Voices()) {
                if (voice.preset < 0 || voice.playIndex != played) continue;
                auto preset = static_cast<std::size_t>(voice.preset);
                // Velocity 64 takes off about 5.95 dB, on top of the level the kit gave the voice.
                if (voicing.curves) voice.levelDb += 20.0f * std::log10(v);
                if (preset < trims.size()) voice.levelDb += trims[preset][m.key % 128];
                if (preset < extras.size() && extras[preset]) {
                    const DlsPresetExtras& e = *extras[preset];
                    // Corrections are listed by region and subtracted, so a positive one makes the
                    // voice quieter.
                    if (voice.region >= 0 && static_cast<std::size_t>(voice.region) < e.levelCorrections.size()) {
                        voice.levelDb -= e.levelCorrections[static_cast<std::size_t>(voice.region)];
                    }
                    // Only a voice still in its attack is scaled, since samplesLeft counts
                    // whichever segment is running. The setting works in 1200ths of an octave:
                    // -2400 at velocity 64 gives 2 to the power -1, half the attack time.
                    if (e.velocityToAttack != 0.0f && voice.volEnv.segment == KitEnvelope::kAttack) {
                        double scale = std::exp2(e.velocityToAttack * m.velocity / 128.0 / 1200.0);
                        auto count = static_cast<std::int64_t>(static_cast<double>(voice.volEnv.samplesLeft) * scale);
                        // At least one sample must remain, as the slope is its reciprocal: the
                        // step that climbs from 0 to 1 in count samples.
                        count = std::max<std::int64_t>(count, 1);
                        voice.volEnv.samplesLeft = count;
                        voice.volEnv.slope = 1.0f / static_cast<float>(count);
                    }
                }
            }
            break;
        }
        case MidiMessage::kControlChange: {
            int value = m.value();
            switch (m.control()) {
                case 0:
                case 32:
                    (m.control() == 0 ? bankCoarse : bankFine)[ch] = value;
                    // With a fine part of 0 the coarse part alone is the bank: 1 and 0 give bank
                    // 1, while 1 and 2 give 130. This only stores the number; the preset changes
                    // at the next program change.
                    kit->SetBank(ch, bankFine[ch] == 0 ? bankCoarse[ch] : bankCoarse[ch] * 128 + bankFine[ch]);
                    break;
                case 1:
                    // Takes effect at the next block, when ApplyVibrato reads it.
                    modulation[ch] = value;
                    break;
                case 7:
                    volume[ch] = value;
                    ApplyVolume(ch);
                    break;
                case 11:
                    expression[ch] = value;
                    ApplyVolume(ch);
                    break;
                // The fine halves of volume and expression are dropped here, so they do not reach
                // the kit through the default case.
                case 39:
                case 43:
                    break;
                case 121:
                    // The kit resets its own controllers, then the copies kept here follow.
                    // Channel volume is left as it was, and ApplyVolume sends it again with the
                    // full expression.
                    kit->MidiControl(ch, 121, value);
                    expression[ch] = 127;
                    modulation[ch] = 0;
                    // Take the vibrato out of the tuning too, or the channel would stay detuned.
                    if (vibratoOffset[ch] != 0.0f) kit->SetTuning(ch, kit->Channel(ch).tuning - vibratoOffset[ch]);
                    vibratoOffset[ch] = 0.0f;
                    ApplyVolume(ch);
                    break;
                default: {
                    kit->MidiControl(ch, m.control(), value);
                    // A tuning parameter sets the channel's whole tuning and drops the
                    // vibrato offset riding on it; put the offset back, so that the
                    // next vibrato step takes off only what it added.
                    synth::KitChannel& c = kit->Channel(ch);
                    // A tuning equal to coarse plus fine has lost its offset. With coarse 2, fine
                    // 0 and an offset of 0.3, the tuning reads 2.3 until a tuning parameter makes
                    // it 2, and is then put back to 2.3.
                    if (vibratoOffset[ch] != 0.0f && c.tuning == c.coarseTuning + c.fineTuning) {
                        kit->SetTuning(ch, c.tuning + vibratoOffset[ch]);
                    }
                    break;
                }
            }
            break;
        }
        case MidiMessage::kProgramChange:
            kit->SetPresetNumber(ch, m.program, ch == SoundFontKit::kDrumChannel);
            break;
        case MidiMessage::kPitchBend:
            if (m.pitchBend != kit->Channel(ch).pitchWheel) kit->SetPitchWheel(ch, m.pitchBend);
            break;
        default:
            break;
    }
}

void SoundFontSynthesizer::State::EndSounding() {
    for (synth::KitVoice& v : kit->Voices()) {
        // Relies on the enum listing the earlier segments before kRelease; a voice already
        // releasing is not ended a second time.
        if (v.preset >= 0 && v.volEnv.segment < KitEnvelope::kRelease) kit->VoiceEnd(v);
    }
}

// Swaps each channel's previous vibrato offset for a new one, leaving the rest of the tuning
// alone. Rate and depth come from the preset's DLS extras when it has them, otherwise from the
// voicing.
void SoundFontSynthesizer::State::ApplyVibrato(double stepMs) {
    for (int ch = 0; ch < 16; ++ch) {
        float rate = voicing.vibratoRate, depth = voicing.vibratoDepth;
        int preset = kit->CurrentPreset(ch);
        if (preset >= 0 && static_cast<std::size_t>(preset) < extras.size() &&
            extras[static_cast<std::size_t>(preset)]) {
            rate = extras[static_cast<std::size_t>(preset)]->vibratoRate;
            depth = extras[static_cast<std::size_t>(preset)]->vibratoDepth;
        }
        // fmod gives back any phase inside one turn as it is: only a phase
        // past a turn needs the division.
        double phase = vibratoPhase[ch] + rate * kTwoPi * stepMs / 1000.0;
        vibratoPhase[ch] = std::fabs(phase) < kTwoPi ? phase : std::fmod(phase, kTwoPi);
        // The phase has already moved on, even for a still channel. When modulation drops to 0
        // with an offset left over, one more pass runs to take it out.
        if (modulation[ch] == 0 && vibratoOffset[ch] == 0.0f) continue;
        // Depth is in cents and tuning in semitones: depth 50 at modulation 127 swings the pitch
        // by half a semitone each way.
        auto offset = static_cast<float>(modulation[ch] * (depth / 100.0) / 127.0 * std::sin(vibratoPhase[ch]));
        float tuning = kit->Channel(ch).tuning - vibratoOffset[ch] + offset;
        if (tuning != kit->Channel(ch).tuning) kit->SetTuning(ch, tuning);
        vibratoOffset[ch] = offset;
    }
}

void SoundFontSynthesizer::State::RenderBlock(float* out) {
    // Messages take effect only at block starts. At 44100 a block lasts about 1.45 ms, so one
    // stamped 1.0 ms waits for the second block.
    double blockMs = kBlockFrames * 1000.0 / renderRate;
    while (next < song.size() && song[next].timeMs <= songTimeMs) Dispatch(song[next++], true);
    songTimeMs += blockMs;
    ApplyVibrato(blockMs);
    // Overwrites the buffer, so the last block need not be cleared. This runs after the song's end
    // too, letting releases and reverb fade out.
    kit->Render(out, kBlockFrames, false);
    if (voicing.reverbWet > 0.0f) reverb.Process(out, kBlockFrames, voicing.reverbWet);
    ++blocksRendered;
}

// Appends one rendered block to the queue at the output rate: by the interpolator at exactly
// double, by a straight copy at equal rates, and by linear interpolation otherwise.
void SoundFontSynthesizer::State::Produce(int outputRate) {
    RenderBlock(block.data());
    if (outputRate == 2 * renderRate) {
        interpolator.Process(block.data(), kBlockFrames, queue);
        return;
    }
    // Rendered frames passed for each output frame: about 0.46 from 22050 to 48000, and 2 from
    // 44100 to 22050.
    double step = static_cast<double>(renderRate) / outputRate;
    // A fraction left over from another output rate sends equal rates through the general loop
    // instead.
    if (step == 1.0 && fraction == 0.0) {
        // At equal rates each frame gives the one before it, the fraction staying 0.
        const std::size_t at = queue.size();
        queue.resize(at + 2 * kBlockFrames);
        // The block with the frame before it, in a copy of its own, so that
        // the writes to the queue cannot be taken to change it.
        std::array<float, 2 * kBlockFrames + 2> in;
        in[0] = previous[0];
        in[1] = previous[1];
        std::copy(block.begin(), block.end(), in.begin() + 2);
        float* o = queue.data() + at;
        for (int k = 0; k < 2 * kBlockFrames; ++k) o[k] = in[k] + (in[k + 2] - in[k]) * 0.0f;
        // The last frame is held back to open the next block, so output runs one frame late and
        // joins without a gap.
        previous = {in[2 * kBlockFrames], in[2 * kBlockFrames + 1]};
        return;
    }
    // Room for the most frames a block can give, trimmed to what it gave.
    const std::size_t at = queue.size();
    // From 22050 to 48000, 64 frames give about 139.3, so room is made for 141 frames, or 282
    // floats.
    queue.resize(at + 2 * (static_cast<std::size_t>(kBlockFrames / step) + 2));
    float* o = queue.data() + at;
    for (int f = 0; f < kBlockFrames; ++f) {
        float l = block[2 * f], r = block[2 * f + 1];
        // fraction is the place between the previous frame and this one. At a step of 2 it goes
        // from 0 to 2, then 1 after the subtraction, so the next frame gives nothing and every
        // second frame is kept.
        while (fraction < 1.0) {
            *o++ = previous[0] + (l - previous[0]) * static_cast<float>(fraction);
            *o++ = previous[1] + (r - previous[1]) * static_cast<float>(fraction);
            fraction += step;
        }
        fraction -= 1.0;
        previous = {l, r};
    }
    queue.resize(static_cast<std::size_t>(o - queue.data()));
}

void SoundFontSynthesizer::MixInto(std::span<float> out, int outputRate) {
    // A rate of 0 or less would never fill the queue.
    if (outputRate <= 0) return;
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    float peak = s.peak;
    std::size_t i = 0;
    while (i < out.size()) {
        // Refills only once the queue is used up, so nothing unread is lost; clearing keeps its
        // capacity. A very large step can yield an empty block, and the loop then simply renders
        // another.
        if (s.readPos >= s.queue.size()) {
            s.queue.clear();
            s.readPos = 0;
            s.Produce(outputRate);
        }
        // What the caller does not need now stays queued for the next call.
        std::size_t take = std::min(s.queue.size() - s.readPos, out.size() - i);
        peak = AddAndMeter(out.data() + i, s.queue.data() + s.readPos, take, peak);
        i += take;
        s.readPos += take;
    }
    s.peak = peak;
}

bool SoundFontSynthesizer::Start(std::span<const std::uint8_t> midi, double offsetSeconds) {
    // Parsed before the lock is taken, so that a long file does not hold up MixInto.
    auto messages = synth::LoadMidiMessages(midi);
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    // The old song's notes end here, or one without its note-off would sound on for ever.
    s.EndSounding();
    s.song = std::move(messages);
    s.next = 0;
    // Has to come before the catch-up below, or it would wipe the controls that sets.
    s.ResetChannels();
    // A negative offset starts at 0. The catch-up stops short of the offset itself: with 2
    // seconds, a note at 2000 ms is left for the first block, which plays it.
    s.songTimeMs = offsetSeconds > 0.0 ? offsetSeconds * 1000.0 : 0.0;
    while (s.next < s.song.size() && s.song[s.next].timeMs < s.songTimeMs) s.Dispatch(s.song[s.next++], false);
    // False means the file gave no messages; by then the old song has already been replaced.
    return !s.song.empty();
}

void SoundFontSynthesizer::Halt() {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    // Moving past the last message stops the song, while MixInto goes on rendering the voices'
    // releases.
    s.next = s.song.size();
    s.EndSounding();
}

float SoundFontSynthesizer::TakePeak() {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    // Reading and clearing happen under one lock, so no block's peak falls between two calls.
    return std::exchange(s.peak, 0.0f);
}

}  // namespace morvane::audio
