/*
 * Runs a synthesiser on banks and songs written in memory and checks its state against what each
 * song should have caused. A test starts a song and then renders: the clock moves on with each
 * rendered block, and messages that have come due take effect as it does. RenderUntil drives the
 * state directly, while the pull tests go through MixInto, which converts the render rate to the
 * caller's. Later tests cover the interpolator by itself and DLS banks, whose regions carry level
 * corrections and other extras applied at note-on. Unless a test says otherwise, the reverb is
 * off.
 */
#include "audio/synth/SoundFontSynthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "audio/synth/SoundFontGenerator.h"
#include "tests/support/DlsWriter.h"
#include "tests/support/MidiWriter.h"
#include "tests/support/SoundFontWriter.h"

namespace morvane::audio {
namespace {

using morvane::test::DlsWriter;
using morvane::test::MidiWriter;
using morvane::test::SfAmount;
using morvane::test::SoundFontWriter;
using synth::KitEnvelope;
using synth::KitVoice;
using Bytes = std::vector<uint8_t>;

// The default tempo is 120 quarter notes a minute, so two quarters of 96 ticks pass each second.
constexpr uint32_t kSecond = 192;  // ticks at division 96 and the default tempo

// Presets the trims and bank selection look for, all on one looped sine.
Bytes TestBank() {
    SoundFontWriter w;
    int s = w.AddSample(SoundFontWriter::Sine(50.0, 40));
    // The release of -2400 timecents is a quarter of a second, so released notes are gone well
    // before the tests that wait for silence look.
    std::vector<morvane::test::SfGen> looped = {SfAmount(synth::kSampleModes, 1),
                                                SfAmount(synth::kReleaseVolEnv, -2400)};
    // Program 4 is in banks 0 and 8 so that a bank selection can be seen to change the preset. No
    // bank 130 exists, which lets the fallback to bank 0 be tested.
    for (auto [bank, program] : {std::pair{0, 0}, {0, 123}, {128, 0}, {0, 5}, {0, 4}, {8, 4}}) {
        w.AddSimplePreset(bank, program, s, looped);
    }
    return w.Bytes();
}

SoundFontVoicing Quiet() {
    SoundFontVoicing v;
    v.reverbWet = 0.0f;
    return v;
}

std::shared_ptr<SoundFontSynthesizer> Make(const SoundFontVoicing& voicing = Quiet()) {
    auto synth = SoundFontSynthesizer::Create(TestBank(), voicing);
    // A fatal assertion cannot be used in a function that returns a value, so a failed creation is
    // reported here and null is still returned.
    EXPECT_TRUE(synth);
    return synth;
}

int PresetIndex(SoundFontSynthesizer& s, int bank, int program) {
    return s.state().kit->Bank().FindPreset(bank, program);
}

// Free slots are passed over by their negative preset, whatever channel and key they still hold.
// The pointer leads into the kit's pool, so it shows the voice's current state and not a snapshot
// from the time of the call.
const KitVoice* VoiceOn(SoundFontSynthesizer& s, int channel, int key) {
    for (const KitVoice& v : s.state().kit->Voices()) {
        if (v.preset >= 0 && v.channel == channel && v.key == key) return &v;
    }
    return nullptr;
}

// Renders whole blocks of 64 frames, so the clock can end up to one block past ms. At 22050 Hz a
// block is about 2.9 ms, so asking for 1 ms from the start of a song renders exactly one, enough
// to play what stands at time 0. Nothing is rendered if the clock is already there.
void RenderUntil(SoundFontSynthesizer& s, double ms) {
    std::array<float, 128> block;
    while (s.state().songTimeMs < ms) s.state().RenderBlock(block.data());
}

TEST(SynthesizerCreateTest, RefusesWhatGivesNoBank) {
    EXPECT_FALSE(SoundFontSynthesizer::Create({}, {}));
    Bytes junk(100, 7);
    EXPECT_FALSE(SoundFontSynthesizer::Create(junk, {}));
    DlsWriter empty;
    EXPECT_FALSE(SoundFontSynthesizer::Create(empty.Bytes(), {}));
    EXPECT_TRUE(SoundFontSynthesizer::Create(TestBank(), {}));
}

TEST(SynthesizerCreateTest, KeepingTheBytesPlaysAsACopyDoes) {
    Bytes song = MidiWriter(96).Track().NoteOn(0, 0, 60, 127).NoteOn(0, 0, 72, 90).Bytes();
    std::vector<float> copied(4096), kept(4096);
    auto a = SoundFontSynthesizer::Create(TestBank(), {});
    auto b = SoundFontSynthesizer::CreateOwning(TestBank(), {});
    ASSERT_TRUE(a && b);
    a->Start(song, 0.0);
    b->Start(song, 0.0);
    a->MixInto(copied, 44100);
    b->MixInto(kept, 44100);
    // Without this check two silent buffers would pass the comparison that follows.
    EXPECT_GT(a->TakePeak(), 0.01f);
    EXPECT_EQ(copied, kept);
    EXPECT_FALSE(SoundFontSynthesizer::CreateOwning(Bytes(100, 7), {}));
}

TEST(SynthesizerCurveTest, VelocityIsSquaredAndVolumeAndExpressionToo) {
    auto s = Make();
    Bytes song = MidiWriter(96)
                     .Track()
                     .Control(0, 1, 7, 100)
                     .Control(0, 2, 7, 127)
                     .Control(0, 2, 11, 127)
                     .NoteOn(0, 0, 60, 127)
                     .NoteOn(0, 3, 60, 64)
                     .NoteOn(0, 2, 60, 127)
                     .Bytes();
    s->Start(song, 0.0);
    RenderUntil(*s, 1.0);
    const KitVoice* loud = VoiceOn(*s, 0, 60);
    const KitVoice* soft = VoiceOn(*s, 3, 60);
    ASSERT_TRUE(loud && soft);
    // Channels 0 and 3 are both at the reset volume, so only velocity separates the notes: 40 *
    // log10(64 / 127) = -11.90 dB. The same square law turns volume 100 into 40 * log10(100 / 127)
    // = -4.15 dB.
    EXPECT_NEAR(soft->levelDb - loud->levelDb, -11.90, 0.01);
    EXPECT_NEAR(s->state().kit->Channel(1).gainDb, -4.15, 0.01);
    EXPECT_NEAR(s->state().kit->Channel(2).gainDb, 0.0, 1e-6);
    // The channel gain is in the voice's level: full volume is 4.15 dB above the reset's 100.
    EXPECT_NEAR(VoiceOn(*s, 2, 60)->levelDb - loud->levelDb, 4.15, 0.01);
}

TEST(SynthesizerCurveTest, WithoutCurvesTheCubedLawHolds) {
    SoundFontVoicing v = Quiet();
    v.curves = false;
    auto s = Make(v);
    s->Start(MidiWriter(96).Track().Control(0, 0, 7, 64).Control(0, 0, 11, 127).Bytes(), 0.0);
    RenderUntil(*s, 1.0);
    // The coarse value 64 fills the upper seven bits and the lower seven are taken as full: 8319 /
    // 16383 is about 0.508, which cubed gives about -17.7 dB. Expression at 127 is full scale by
    // the same rule.
    double volume = ((64 << 7) | 127) / 16383.0, expression = 1.0;
    EXPECT_NEAR(s->state().kit->Channel(0).gainDb, 20 * std::log10(std::pow(volume * expression, 3)), 0.01);
}

// With both parts sent, the bank is coarse * 128 + fine, so 1 and 2 give 130. With fine at 0, the
// coarse value is the bank itself: 8 stays 8 and does not become 1024.
struct BankSelectCase {
    const char* name;
    int coarse, fine, program;
    int bank;                       // the channel's bank after the program change
    int presetBank, presetProgram;  // the preset it plays
};

const BankSelectCase kBankSelects[] = {
    {"CoarseOnly", 8, 0, 4, 8, 8, 4},
    {"CoarseAndFine", 1, 2, 4, 130, 0, 4},
    {"NoneSelected", 0, 0, 5, 0, 0, 5},
};

class SynthesizerBankSelectTest : public testing::TestWithParam<BankSelectCase> {};

TEST_P(SynthesizerBankSelectTest, TakesEffectAtTheProgramChange) {
    const BankSelectCase& c = GetParam();
    auto s = Make();
    s->Start(
        MidiWriter(96).Track().Control(0, 0, 0, c.coarse).Control(0, 0, 32, c.fine).Program(0, 0, c.program).Bytes(),
        0.0);
    RenderUntil(*s, 1.0);
    EXPECT_EQ(s->state().kit->Channel(0).bank, c.bank);
    // The channel keeps the bank it was asked for even where another one supplies the preset: bank
    // 130 stays set while program 4 comes from bank 0.
    EXPECT_EQ(s->state().kit->CurrentPreset(0), PresetIndex(*s, c.presetBank, c.presetProgram));
}

INSTANTIATE_TEST_SUITE_P(Controllers, SynthesizerBankSelectTest, testing::ValuesIn(kBankSelects),
                         [](const auto& info) { return std::string(info.param.name); });

struct TrimCase {
    const char* name;
    int bank, program, key;
    float trim;
};

const TrimCase kTrims[] = {
    {"PresetOnlyOnEveryKey", 0, 123, 77, -1.8f}, {"PresetPlusInterpolatedKey", 0, 0, 38, -3.6f},
    {"BelowTheFirstPoint", 0, 0, 10, -3.7f},     {"AtAPoint", 0, 0, 40, -1.6f},
    {"AboveTheLastPoint", 0, 0, 120, -2.0f},     {"DrumKeyListed", 128, 0, 4, -10.9f},
    {"DrumKeyNotListed", 128, 0, 5, 1.1f},       {"NoTrimForThisPreset", 0, 5, 60, 0.0f},
};

class SynthesizerTrimTest : public testing::TestWithParam<TrimCase> {};

TEST_P(SynthesizerTrimTest, DefaultTrims) {
    const TrimCase& c = GetParam();
    auto s = Make();
    int preset = PresetIndex(*s, c.bank, c.program);
    // A missing preset gives -1, which would become a huge index once cast to size_t below.
    ASSERT_GE(preset, 0);
    EXPECT_NEAR(s->state().trims[static_cast<std::size_t>(preset)][static_cast<std::size_t>(c.key)], c.trim, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(GeneralUser, SynthesizerTrimTest, testing::ValuesIn(kTrims),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SynthesizerTrimTest, NoteOnAddsTheTrim) {
    auto s = Make();
    s->Start(MidiWriter(96).Track().NoteOn(0, 0, 38, 127).Program(0, 1, 5).NoteOn(0, 1, 38, 127).Bytes(), 0.0);
    RenderUntil(*s, 1.0);
    // Key, velocity and channel volume are the same on both channels. Channel 1 plays program 5,
    // which has no trim, so the difference is the trim of program 0 at key 38.
    EXPECT_NEAR(VoiceOn(*s, 0, 38)->levelDb - VoiceOn(*s, 1, 38)->levelDb, -3.6, 1e-4);
}

TEST(SynthesizerStartTest, CatchUpAppliesControllersButPlaysNoEarlierNote) {
    auto s = Make();
    // The times are steps from the message before: the volume change falls at 5 s and the second
    // note at 5 + 7 = 12 s. Starting at 10 s puts the program, the first note and the volume in
    // the past, and the last note two seconds ahead.
    Bytes song = MidiWriter(96)
                     .Track()
                     .Program(0, 0, 4)
                     .NoteOn(0, 0, 60, 100)
                     .Control(5 * kSecond, 0, 7, 50)
                     .NoteOn(7 * kSecond, 0, 62, 100)
                     .Bytes();
    EXPECT_TRUE(s->Start(song, 10.0));
    EXPECT_EQ(s->state().kit->ActiveVoices(), 0);
    EXPECT_EQ(s->state().kit->CurrentPreset(0), PresetIndex(*s, 0, 4));
    EXPECT_EQ(s->state().volume[0], 50);
    RenderUntil(*s, 11990.0);
    EXPECT_EQ(s->state().kit->ActiveVoices(), 0);
    RenderUntil(*s, 12010.0);
    const KitVoice* v = VoiceOn(*s, 0, 62);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->preset, PresetIndex(*s, 0, 4));
}

TEST(SynthesizerStartTest, NoteAtOneMillisecondSoundsFromTheSecondBlock) {
    auto s = Make();
    // Division 500 at the default tempo: one tick is one millisecond.
    s->Start(MidiWriter(500).Track().NoteOn(1, 0, 60, 100).Bytes(), 0.0);
    std::array<float, 128> block;
    s->state().RenderBlock(block.data());
    // Messages are taken at the start of a block. The first block starts at 0 ms, before the note
    // is due; the second starts at about 2.9 ms and finds it waiting.
    EXPECT_EQ(s->state().kit->ActiveVoices(), 0);
    s->state().RenderBlock(block.data());
    EXPECT_EQ(s->state().kit->ActiveVoices(), 1);
}

TEST(SynthesizerStartTest, EndsTheOldSongsNotes) {
    auto s = Make();
    s->Start(MidiWriter(96).Track().NoteOn(0, 0, 60, 100).Bytes(), 0.0);  // never let go
    RenderUntil(*s, 100.0);
    ASSERT_TRUE(VoiceOn(*s, 0, 60));
    // Start returns false because the bytes hold no song, yet it must still release what the old
    // song left sounding. That note has no note-off of its own and would otherwise sound on.
    EXPECT_FALSE(s->Start(Bytes{1, 2, 3}, 0.0));  // a song with nothing in it
    EXPECT_EQ(VoiceOn(*s, 0, 60)->volEnv.segment, KitEnvelope::kRelease);
    RenderUntil(*s, 1000.0);
    EXPECT_EQ(s->state().kit->ActiveVoices(), 0);
}

TEST(SynthesizerHaltTest, ReleasesVoicesAndPlaysNoMore) {
    auto s = Make();
    s->Start(MidiWriter(96).Track().NoteOn(0, 0, 60, 100).NoteOn(kSecond, 0, 62, 100).Bytes(), 0.0);
    RenderUntil(*s, 100.0);
    s->Halt();
    EXPECT_EQ(VoiceOn(*s, 0, 60)->volEnv.segment, KitEnvelope::kRelease);
    double before = s->state().songTimeMs;
    // This runs past the second note's time of one second, so its absence shows that Halt dropped
    // the rest of the song.
    RenderUntil(*s, 2000.0);
    EXPECT_GT(s->state().songTimeMs, before);  // the clock runs on
    EXPECT_FALSE(VoiceOn(*s, 0, 62));
}

TEST(SynthesizerControllerTest, ResetKeepsVolumeAndTakesTheVibratoOut) {
    auto s = Make();
    s->Start(MidiWriter(96)
                 .Track()
                 .Control(0, 0, 7, 90)
                 .Control(0, 0, 11, 30)
                 .Control(0, 0, 1, 127)
                 .Control(20, 0, 121, 0)
                 .Bytes(),
             0.0);
    // The reset comes after 20 ticks, about 104 ms. At 50 ms the wheel is still up, so the vibrato
    // must be moving the pitch; without that, the zero checked later would prove nothing.
    RenderUntil(*s, 50.0);
    EXPECT_NE(s->state().vibratoOffset[0], 0.0f);
    RenderUntil(*s, 200.0);
    EXPECT_EQ(s->state().volume[0], 90);
    EXPECT_EQ(s->state().expression[0], 127);
    EXPECT_EQ(s->state().modulation[0], 0);
    EXPECT_EQ(s->state().vibratoOffset[0], 0.0f);
    EXPECT_NEAR(s->state().kit->Channel(0).tuning, 0.0f, 1e-6);
}

// A song's own tuning (registered parameters 1 and 2) played one after
// another; the channel must end at the last song's tuning alone.
struct TuningCase {
    const char* name;
    std::vector<Bytes> songs;
    float tuning;  // semitones
};

// Chooses registered parameter 1 and sets its coarse part, where 64 is the centre and 64 steps
// make a semitone: 96 gives (96 - 64) / 64 = 0.5. The writer is returned so that a caller can
// chain more messages.
MidiWriter& FineTuning(MidiWriter& w, uint32_t delta, int msb) {
    return w.Control(delta, 0, 101, 0).Control(0, 0, 100, 1).Control(0, 0, 6, msb);
}

MidiWriter& CoarseTuning(MidiWriter& w, uint32_t delta, int value) {
    return w.Control(delta, 0, 101, 0).Control(0, 0, 100, 2).Control(0, 0, 6, value);
}

class SynthesizerTuningTest : public testing::TestWithParam<TuningCase> {};

TEST_P(SynthesizerTuningTest, SongTuningAlone) {
    auto s = Make();
    for (const Bytes& song : GetParam().songs) {
        s->Start(song, 0.0);
        // The limit is counted from the clock as it stands after Start. 400 ms covers the last
        // message of each song, the latest being at 30 ticks, about 156 ms.
        RenderUntil(*s, s->state().songTimeMs + 400.0);
    }
    EXPECT_NEAR(s->state().kit->Channel(0).tuning, GetParam().tuning, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, SynthesizerTuningTest,
    testing::Values(TuningCase{"FineTuningWhileTheWheelSwings",
                               {[] {
                                   MidiWriter w(96);
                                   // The tuning arrives while the vibrato is bending the channel,
                                   // and the wheel goes down afterwards. If the momentary bend
                                   // were taken as part of the tuning, the channel would not
                                   // settle at 0.5.
                                   FineTuning(w.Track().Control(0, 0, 1, 127), 10, 96).Control(20, 0, 1, 0);
                                   return w.Bytes();
                               }()},
                               0.5f},
                    TuningCase{"ANewSongForgetsTheCoarseTuningOfTheLast",
                               {[] {
                                    MidiWriter w(96);
                                    // 66 is two semitones above the centre of 64. Were it carried
                                    // into the second song, the channel would end at 2.5 instead
                                    // of 0.5.
                                    CoarseTuning(w.Track(), 0, 66);
                                    return w.Bytes();
                                }(),
                                [] {
                                    MidiWriter w(96);
                                    FineTuning(w.Track(), 0, 96);
                                    return w.Bytes();
                                }()},
                               0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SynthesizerVibratoTest, FullWheelSwingsHalfASemitone) {
    auto s = Make();
    s->Start(MidiWriter(96).Track().Control(0, 0, 1, 127).Bytes(), 0.0);
    float low = 0, high = 0;
    int crossings = 0;
    float last = 0;
    std::array<float, 128> block;
    while (s->state().songTimeMs < 1000.0) {
        s->state().RenderBlock(block.data());
        float t = s->state().kit->Channel(0).tuning;
        low = std::min(low, t);
        high = std::max(high, t);
        // Counts changes of sign between blocks. A 6 Hz swing passes zero twice a cycle, so one
        // second gives 12, with one either way for where the window begins and ends.
        crossings += (last < 0) != (t < 0);
        last = t;
    }
    EXPECT_NEAR(high, 0.5f, 0.01f);
    EXPECT_NEAR(low, -0.5f, 0.01f);
    EXPECT_NEAR(crossings, 12, 1);                       // 6 Hz
    EXPECT_EQ(s->state().kit->Channel(1).tuning, 0.0f);  // no wheel, no change at all
}

TEST(SynthesizerPullTest, WholeBlocksOnDemand) {
    auto s = Make();
    std::vector<float> out(2048);
    s->MixInto(out, 44100);
    // 2048 floats are 1024 stereo frames at 44100 Hz, which need 512 at the render rate of 22050:
    // eight blocks of 64. The queue is then used up, so the single frame asked for next costs a
    // whole new block.
    EXPECT_EQ(s->state().blocksRendered, 8u);
    EXPECT_EQ(s->state().readPos, s->state().queue.size());
    std::vector<float> two(2);
    s->MixInto(two, 44100);
    EXPECT_EQ(s->state().blocksRendered, 9u);
}

TEST(SynthesizerPullTest, RateOfZeroOrLessRendersNothing) {
    auto s = Make();
    // Filled with a value other than zero, so that both adding to the buffer and clearing it would
    // show.
    std::vector<float> out(64, 0.25f);
    s->MixInto(out, 0);
    s->MixInto(out, -44100);
    EXPECT_EQ(s->state().blocksRendered, 0u);
    for (float f : out) EXPECT_EQ(f, 0.25f);
}

TEST(SynthesizerPullTest, AddsIntoTheRunAndMetersThePeak) {
    auto s = Make();
    s->Start(MidiWriter(96).Track().NoteOn(0, 0, 60, 127).Bytes(), 0.0);
    std::vector<float> out(4096, 1.0f);
    s->MixInto(out, 44100);
    float peak = 0.0f;
    for (float f : out) peak = std::max(peak, std::fabs(f - 1.0f));
    EXPECT_GT(peak, 0.01f);
    // The meter must report the synthesiser's own sound, without the 1.0 already in the buffer.
    // Taking the peak also sets it back to zero, as the second call shows.
    EXPECT_NEAR(s->TakePeak(), peak, 1e-5);
    EXPECT_EQ(s->TakePeak(), 0.0f);
}

TEST(SynthesizerPullTest, EqualRatesDelayTheBlockByOneFrame) {
    SoundFontVoicing v = Quiet();
    v.renderRate = 44100;
    auto pulled = Make(v), direct = Make(v);
    Bytes song = MidiWriter(96).Track().NoteOn(0, 0, 60, 127).Bytes();
    pulled->Start(song, 0.0);
    direct->Start(song, 0.0);
    std::vector<float> out(256, 0.0f);
    pulled->MixInto(out, 44100);
    std::array<float, 128> a, b;
    direct->state().RenderBlock(a.data());
    direct->state().RenderBlock(b.data());
    // One silent frame, then the first block, then the second less its last frame: 2 + 128 + 126 =
    // 256 floats. A twin synthesiser supplies the blocks straight from its state.
    std::vector<float> expected(2, 0.0f);
    expected.insert(expected.end(), a.begin(), a.end());
    expected.insert(expected.end(), b.begin(), b.end() - 2);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], expected[i]) << i;
}

TEST(SynthesizerReverbTest, SkippedAtWetZeroOnly) {
    Bytes song = MidiWriter(96).Track().NoteOn(0, 0, 60, 127).Bytes();
    for (float wet : {0.0f, 0.027f}) {
        SoundFontVoicing v = Quiet();
        v.reverbWet = wet;
        auto s = Make(v);
        s->Start(song, 0.0);
        RenderUntil(*s, 200.0);
        float stored = 0.0f;
        // A comb line that holds something shows that the reverb was fed. Looking there tells a
        // skipped reverb from one that runs but is mixed in at nothing.
        for (float f : s->state().reverb.sides[0].combs[0].line) stored = std::max(stored, std::fabs(f));
        EXPECT_EQ(stored > 0.0f, wet > 0.0f) << wet;
    }
}

TEST(HalfBandInterpolatorTest, TapsSumToOneAndPassAConstant) {
    synth::HalfBandInterpolator h;
    double sum = 0.0;
    for (float t : h.taps) sum += t;
    EXPECT_NEAR(sum, 1.0, 4e-6);
    std::vector<float> ones(2 * 64, 1.0f), out;
    h.Process(ones.data(), 64, out);
    // Each input frame gives two stereo output frames, so four floats. The first pair is
    // interpolated through the taps and the second is the delayed input itself, hence exact.
    // Checking starts at kTaps, once the history holds nothing but ones.
    for (std::size_t f = synth::HalfBandInterpolator::kTaps; f < 64; ++f) {
        EXPECT_NEAR(out[4 * f], 1.0f, 4e-6);
        EXPECT_NEAR(out[4 * f + 1], 1.0f, 4e-6);
        EXPECT_EQ(out[4 * f + 2], 1.0f);
        EXPECT_EQ(out[4 * f + 3], 1.0f);
    }
}

TEST(HalfBandInterpolatorTest, InputComesOutElevenFramesLate) {
    synth::HalfBandInterpolator h;
    std::vector<float> impulse(2 * 32, 0.0f), out;
    // Opposite signs on the two sides would show up any mixing between left and right.
    impulse[0] = 1.0f;   // left
    impulse[1] = -1.0f;  // right
    h.Process(impulse.data(), 32, out);
    for (std::size_t f = 0; f < 32; ++f) {
        EXPECT_EQ(out[4 * f + 2], f == 11 ? 1.0f : 0.0f) << f;
        EXPECT_EQ(out[4 * f + 3], f == 11 ? -1.0f : 0.0f) << f;
        EXPECT_FLOAT_EQ(out[4 * f], f < 24 ? h.taps[f] : 0.0f) << f;
    }
}

// A synthesiser on the DLS bank with the system bank's voicing, the song
// started and rendered for a millisecond.
std::shared_ptr<SoundFontSynthesizer> PlayOnDls(const DlsWriter& w, const Bytes& song) {
    SoundFontVoicing voicing = GmDlsVoicing();
    voicing.reverbWet = 0.0f;
    auto s = SoundFontSynthesizer::Create(w.Bytes(), voicing);
    // A refused bank is handed back as null, so callers must check the result before they look for
    // a voice.
    if (!s) return s;
    s->Start(song, 0.0);
    RenderUntil(*s, 1.0);
    return s;
}

DlsWriter::Wave LoopedWave() {
    return {std::vector<int16_t>(2000, 1000), 22050, 1, 1, 16, DlsWriter::Wsmp{60, 0, 0, true, 0, 2000}};
}

// Takes the loss as a positive number of centibels and negates it, so 60 means 6 dB down.
DlsWriter::Connection Attenuation(double centibels) { return {0, 0, 1, 0, DlsWriter::Scale(-centibels)}; }

// A DLS bank: its extras correct region levels and scale the attack by velocity.
TEST(SynthesizerDlsTest, ExtrasApplyAtNoteOn) {
    DlsWriter w;
    std::vector<int16_t> wave(2000);
    for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = static_cast<int16_t>(10000 * std::sin(i * 0.1));
    w.waves.push_back({wave, 22050, 1, 1, 16, DlsWriter::Wsmp{60, 0, 0, true, 0, 2000}});
    DlsWriter::Instrument ins;
    ins.articulation = {{0, 0, 518, 0, DlsWriter::Scale(0)},      // attack 1 s
                        {2, 0, 518, 0, DlsWriter::Scale(-1200)},  // halved at full velocity
                        Attenuation(60),                          // 6 dB down
                        {1, 129, 3, 0, DlsWriter::Scale(30)},     // wheel vibrato 30 cents
                        {0, 0, 260, 0, DlsWriter::Scale(1200)}};  // at 16.352 Hz
    ins.regions.push_back({});
    w.instruments.push_back(ins);
    auto s =
        PlayOnDls(w, MidiWriter(96).Track().NoteOn(0, 0, 60, 127).NoteOn(0, 1, 60, 127).Control(0, 1, 1, 127).Bytes());
    ASSERT_TRUE(s);
    ASSERT_EQ(s->state().extras.size(), 1u);
    const KitVoice* v = VoiceOn(*s, 0, 60);
    ASSERT_TRUE(v);
    // gain -1, velocity twice 0 dB, channel -4.15, correction -6 subtracted
    EXPECT_NEAR(v->levelDb, -1.0 - 4.151 - 6.0, 0.01);
    // The attack of one second is scaled by 2^(-127/128), about 0.503, because full velocity is
    // 127 of 128 steps: about 11085 samples. The check adds back the 64 frames of the one block
    // already rendered.
    auto expected = static_cast<double>(22050) * std::exp2(-1200.0 * 127 / 128 / 1200);
    EXPECT_NEAR(static_cast<double>(v->volEnv.samplesLeft + 64), expected, 2.0);
    RenderUntil(*s, 200.0);
    // The wheel at full swings the pitch by 30 cents at most, which is 0.3 of a semitone.
    EXPECT_LE(std::fabs(s->state().kit->Channel(1).tuning), 0.3f + 1e-6f);
    EXPECT_NE(s->state().kit->Channel(1).tuning, 0.0f);
}

struct CorrectionCase {
    const char* name;
    std::function<void(DlsWriter&)> build;  // the region heard is 6 dB down, any other 20 dB
};

const CorrectionCase kCorrections[] = {
    // A region the kit cannot play (its key range is empty) keeps its
    // correction rather than handing it to the region after it.
    {"PastARegionThatPlaysNothing",
     [](DlsWriter& w) {
         DlsWriter::Instrument ins;
         ins.regions.resize(2);
         // The low key lies above the high key, so no note can match this region. Its 20 dB
         // correction must not reach the region after it.
         ins.regions[0].loKey = 100;
         ins.regions[0].hiKey = 10;
         ins.regions[0].articulation = {Attenuation(200)};
         ins.regions[1].articulation = {Attenuation(60)};
         w.instruments.push_back(ins);
     }},
    // Of two instruments with one bank and program the first plays, with its own.
    {"FirstOfTwoInstrumentsWithOneProgram",
     [](DlsWriter& w) {
         // Both instruments keep the same default bank and program. The first carries the 6 dB
         // correction, so finding the second one's 20 dB would show the wrong match.
         for (double centibels : {60.0, 200.0}) {
             DlsWriter::Instrument ins;
             ins.articulation = {Attenuation(centibels)};
             ins.regions.push_back({});
             w.instruments.push_back(ins);
         }
     }},
};

class SynthesizerDlsCorrectionTest : public testing::TestWithParam<CorrectionCase> {};

TEST_P(SynthesizerDlsCorrectionTest, TheRegionHeardHasItsOwnCorrection) {
    DlsWriter w;
    w.waves.push_back(LoopedWave());
    GetParam().build(w);
    auto s = PlayOnDls(w, MidiWriter(96).Track().NoteOn(0, 0, 60, 127).Bytes());
    ASSERT_TRUE(s);
    const KitVoice* v = VoiceOn(*s, 0, 60);
    ASSERT_TRUE(v);
    // The right correction gives about -11.15 dB and the other one about -25.15 dB, far outside
    // the tolerance.
    EXPECT_NEAR(v->levelDb, -1.0 - 4.151 - 6.0, 0.01);  // gain, channel volume, the correction
}

INSTANTIATE_TEST_SUITE_P(Banks, SynthesizerDlsCorrectionTest, testing::ValuesIn(kCorrections),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane::audio
