/*
 * Plays notes on a kit whose bank is written in memory, then either reads the state of its voices
 * and channels or renders sound and measures it. MakeKit sets up the bank, output, voice pool and
 * preset before a test plays a note. Rendering is what moves envelopes and sample positions on, so
 * many tests render just to let time pass and then look at the pool. The later tests put a filter
 * on the zone and compare renders cut into different block sizes, voices rendered together and one
 * by one, and levels with and without the filter.
 */
#include "audio/synth/SoundFontKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "tests/support/SignalAnalysis.h"
#include "tests/support/SoundFontWriter.h"

namespace morvane::audio::synth {
namespace {

using morvane::test::SfAmount;
using morvane::test::SfGen;
using morvane::test::SfRange;
using morvane::test::SoundFontWriter;

constexpr int kRate = 22050;
constexpr double kSineHz = 441.0;  // a 50-sample period at 22050 Hz, root key 60

// A kit on a bank with preset (0, 0): one looped sine zone with extra generators.
SoundFontKit MakeKit(const std::vector<SfGen>& generators, int voices = 8) {
    SoundFontWriter w;
    int s = w.AddSample(SoundFontWriter::Sine(50.0, 40));
    // The looping default goes first so that a test's own kSampleModes, coming later in the list,
    // takes its place. The unlooped and loop-until-release tests depend on this order.
    std::vector<SfGen> g = {SfAmount(kSampleModes, 1)};
    g.insert(g.end(), generators.begin(), generators.end());
    w.AddSimplePreset(0, 0, s, g);
    SoundFontKit kit(SoundFontBank::Load(w.Bytes()));
    kit.SetOutput(kRate, 0.0f);
    kit.SetMaxVoices(voices);
    kit.SetPresetNumber(0, 0, false);
    return kit;
}

// Renders interleaved stereo and keeps the even positions. Each call carries on from where the
// last one stopped, so tests also call it for its effect on the kit and ignore the result.
std::vector<float> Left(SoundFontKit& kit, int frames) {
    std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
    kit.Render(stereo.data(), frames, false);
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
    return left;
}

struct PitchCase {
    const char* name;
    std::vector<SfGen> generators;
    int key;
    std::function<void(SoundFontKit&)> channel;
    double semitones;  // above the sample's own pitch
};

const PitchCase kPitches[] = {
    {"RootKey", {}, 60, nullptr, 0.0},
    {"OctaveUp", {}, 72, nullptr, 12.0},
    {"OverridingRootKey", {SfAmount(kOverridingRootKey, 48)}, 60, nullptr, 12.0},
    {"CoarseAndFineTune", {SfAmount(kCoarseTune, -2), SfAmount(kFineTune, 50)}, 60, nullptr, -1.5},
    {"ScaleTuningZeroIgnoresTheKey", {SfAmount(kScaleTuning, 0)}, 72, nullptr, 0.0},
    {"PitchWheelFullUp", {}, 60, [](SoundFontKit& k) { k.SetPitchWheel(0, 16383); }, 2.0 * 8191.0 / 8192.0},
    {"WheelRangeByRegisteredParameter",
     {},
     60,
     [](SoundFontKit& k) {
         // Controllers 101 and 100 choose registered parameter 0, the wheel's range, and
         // controller 6 sets it to 12 semitones. The wheel at 0 is fully down, hence -12. The
         // parameter must be chosen before the data entry.
         k.MidiControl(0, 101, 0);
         k.MidiControl(0, 100, 0);
         k.MidiControl(0, 6, 12);
         k.SetPitchWheel(0, 0);
     },
     -12.0},
    {"ChannelTuning", {}, 60, [](SoundFontKit& k) { k.SetTuning(0, 3.0f); }, 3.0},
    {"CoarseTuningParameter",
     {},
     60,
     [](SoundFontKit& k) {
         k.MidiControl(0, 101, 0);
         k.MidiControl(0, 100, 2);
         // Coarse tuning is centred on 64, so 69 means five semitones up.
         k.MidiControl(0, 6, 64 + 5);
     },
     5.0},
};

class KitPitchTest : public testing::TestWithParam<PitchCase> {};

TEST_P(KitPitchTest, PeakFrequency) {
    const PitchCase& c = GetParam();
    SoundFontKit kit = MakeKit(c.generators);
    kit.NoteOn(0, c.key, 1.0f);
    if (c.channel) c.channel(kit);  // after note-on: changes must reach sounding voices
    auto left = Left(kit, 8192);
    double expected = kSineHz * std::exp2(c.semitones / 12.0);
    // The search window reaches a factor of 1.3 each way, about four and a half semitones, so a
    // note an octave out has its peak outside it. The 0.002 tolerance below is about 3.5 cents.
    double peak = morvane::test::PeakFrequency(left, kRate, expected / 1.3, expected * 1.3);
    EXPECT_NEAR(peak / expected, 1.0, 0.002) << peak;
}

INSTANTIATE_TEST_SUITE_P(Zones, KitPitchTest, testing::ValuesIn(kPitches),
                         [](const auto& info) { return std::string(info.param.name); });

// Times are in timecents: 0 is one second and -1200 half a second. By that formula -12000 would
// still be about a millisecond, but the cases expect it, and anything below, to count as no time
// at all.
struct SegmentCase {
    const char* name;
    std::vector<SfGen> generators;
    KitEnvelope::Segment afterNoteOn;
};

const SegmentCase kSegments[] = {
    {"NoDelayStartsInAttack", {SfAmount(kAttackVolEnv, 0)}, KitEnvelope::kAttack},
    {"DelayFirst", {SfAmount(kDelayVolEnv, -1200), SfAmount(kAttackVolEnv, 0)}, KitEnvelope::kDelay},
    {"MinusTwelveThousandIsNoTime", {SfAmount(kAttackVolEnv, -12000), SfAmount(kHoldVolEnv, 0)}, KitEnvelope::kHold},
    {"BelowMinusTwelveThousandToo", {SfAmount(kAttackVolEnv, -32768)}, KitEnvelope::kSustain},
    {"DecayWhenAttackAndHoldAreZero", {SfAmount(kDecayVolEnv, 0), SfAmount(kSustainVolEnv, 200)}, KitEnvelope::kDecay},
};

class KitEnvelopeTest : public testing::TestWithParam<SegmentCase> {};

TEST_P(KitEnvelopeTest, SegmentRightAfterNoteOn) {
    SoundFontKit kit = MakeKit(GetParam().generators);
    ASSERT_NE(kit.NoteOn(0, 60, 1.0f), 0u);
    // Nothing has been rendered yet, so NoteOn itself must step over segments of no length. With
    // attack at -12000 and hold at 0, the voice is already in hold.
    EXPECT_EQ(kit.Voices()[0].volEnv.segment, GetParam().afterNoteOn);
}

INSTANTIATE_TEST_SUITE_P(Zones, KitEnvelopeTest, testing::ValuesIn(kSegments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KitEnvelopeTest, AttackRampsAndDecayFallsToSustain) {
    // Attack 1 s, decay 1 s (for 96 dB), sustain 48 dB down: the sustain is
    // reached half-way through the decay time.
    SoundFontKit kit = MakeKit({SfAmount(kAttackVolEnv, 0), SfAmount(kDecayVolEnv, 0), SfAmount(kSustainVolEnv, 480)});
    kit.NoteOn(0, 60, 1.0f);
    // The reference is held across renders, so the kit must keep its voices in place while it
    // renders.
    KitVoice& v = kit.Voices()[0];
    Left(kit, kRate / 2);
    EXPECT_NEAR(v.volEnv.level, 0.5f, 0.01f);
    // This brings the time to 1.25 s. A quarter of the one-second decay has passed, and a quarter
    // of 96 dB is the 24 dB checked below.
    Left(kit, kRate / 2 + kRate / 4);
    EXPECT_EQ(v.volEnv.segment, KitEnvelope::kDecay);
    EXPECT_NEAR(20 * std::log10(v.volEnv.level), -24.0, 0.5);
    // At 1.75 s the decay has been over for a quarter of a second, since 48 dB down is reached at
    // 1.5 s.
    Left(kit, kRate / 2);
    EXPECT_EQ(v.volEnv.segment, KitEnvelope::kSustain);
    EXPECT_NEAR(20 * std::log10(v.volEnv.level), -48.0, 0.01);
}

TEST(KitVoiceTest, LevelFollowsVelocityAttenuationAndChannelGain) {
    SoundFontKit kit = MakeKit({SfAmount(kInitialAttenuation, 100)});
    kit.SetOutput(kRate, -3.0f);
    kit.SetGain(0, -2.0f);
    kit.NoteOn(0, 60, 0.5f);
    // Attenuation is in centibels, so 100 takes off 10 dB. With about 6.02 dB lost to half
    // velocity, the sum is -3 - 6.02 - 10 - 2 = -21.02 dB.
    EXPECT_NEAR(kit.Voices()[0].levelDb, -3.0 + 20 * std::log10(0.5) - 10.0 - 2.0, 1e-4);
    kit.SetGain(0, -5.0f);  // moves the sounding voice too
    EXPECT_NEAR(kit.Voices()[0].levelDb, -3.0 + 20 * std::log10(0.5) - 10.0 - 5.0, 1e-4);
}

TEST(KitVoiceTest, NoteOffReleasesTheOldestInstanceFirst) {
    SoundFontKit kit = MakeKit({SfAmount(kReleaseVolEnv, 0)});
    std::uint32_t first = kit.NoteOn(0, 60, 1.0f);
    std::uint32_t second = kit.NoteOn(0, 60, 1.0f);
    kit.NoteOff(0, 60);
    for (const KitVoice& v : kit.Voices()) {
        // The voices are told apart by the number NoteOn returned, since both have the same
        // channel and key. The test therefore does not depend on which slot each took.
        if (v.playIndex == first) {
            EXPECT_EQ(v.volEnv.segment, KitEnvelope::kRelease);
        } else if (v.playIndex == second) {
            EXPECT_LT(v.volEnv.segment, KitEnvelope::kRelease);
        }
    }
}

TEST(KitVoiceTest, SustainPedalHoldsUntilLifted) {
    SoundFontKit kit = MakeKit({SfAmount(kReleaseVolEnv, 0)});
    kit.MidiControl(0, 64, 127);
    kit.NoteOn(0, 60, 1.0f);
    kit.NoteOff(0, 60);
    EXPECT_LT(kit.Voices()[0].volEnv.segment, KitEnvelope::kRelease);
    // Lifting the pedal releases the held note at once: the segment changes with no render in
    // between. Before that, the note-off must leave the voice in a segment that comes ahead of
    // kRelease.
    kit.MidiControl(0, 64, 0);
    EXPECT_EQ(kit.Voices()[0].volEnv.segment, KitEnvelope::kRelease);
}

TEST(KitVoiceTest, ExclusiveClassCutsTheOtherNote) {
    SoundFontKit kit = MakeKit({SfAmount(kExclusiveClass, 3), SfAmount(kReleaseVolEnv, 2400)});
    std::uint32_t first = kit.NoteOn(0, 60, 1.0f);
    kit.NoteOn(0, 62, 1.0f);
    Left(kit, kRate / 50);  // 20 ms: far shorter than the 4 s release
    for (const KitVoice& v : kit.Voices()) {
        // A preset below 0 marks a free slot. The first note's slot may be free or already playing
        // something else, so either state passes. The cut must use a faster fade than the zone's
        // own release to be over within 20 ms.
        EXPECT_TRUE(v.preset < 0 || v.playIndex != first);
    }
    EXPECT_EQ(kit.ActiveVoices(), 1);
}

TEST(KitVoiceTest, FullPoolTakesOverAReleasingVoiceOrDropsTheNote) {
    SoundFontKit kit = MakeKit({SfAmount(kReleaseVolEnv, 2400)}, 2);
    kit.NoteOn(0, 60, 1.0f);
    kit.NoteOn(0, 62, 1.0f);
    EXPECT_EQ(kit.NoteOn(0, 64, 1.0f), 0u);  // nothing releasing: dropped
    kit.NoteOff(0, 60);
    EXPECT_NE(kit.NoteOn(0, 64, 1.0f), 0u);
    int keys = 0;
    // The sum shows which notes survive: 62 + 64 = 126 means the new note took the releasing slot
    // of key 60 and left the held 62 alone.
    for (const KitVoice& v : kit.Voices()) keys += v.preset >= 0 ? v.key : 0;
    EXPECT_EQ(keys, 62 + 64);
}

TEST(KitVoiceTest, LoopedSampleSoundsPastItsEndAndUnloopedOneStops) {
    SoundFontKit looped = MakeKit({});
    looped.NoteOn(0, 60, 1.0f);
    auto sound = Left(looped, 4000);  // the sample is 2000 frames long
    // Frames 3000 to 3999 lie wholly beyond the 2000 frames of the sample, so sound there can come
    // only from the loop.
    EXPECT_GT(morvane::test::RmsDb(std::span<const float>(sound).subspan(3000, 1000)), -20.0);

    SoundFontKit once = MakeKit({SfAmount(kSampleModes, 0)});
    once.NoteOn(0, 60, 1.0f);
    Left(once, 4000);
    EXPECT_EQ(once.ActiveVoices(), 0);
}

TEST(KitVoiceTest, LoopUntilReleasePlaysOnToTheEndAfterRelease) {
    SoundFontKit kit = MakeKit({SfAmount(kSampleModes, 3), SfAmount(kReleaseVolEnv, 2400)});
    kit.NoteOn(0, 60, 1.0f);
    Left(kit, 4000);
    ASSERT_EQ(kit.ActiveVoices(), 1);
    kit.NoteOff(0, 60);
    // At the root key the sample advances one frame per output frame, so wherever the loop stood,
    // at most 2000 frames remain. The four-second release would last 88200 frames, so the sample's
    // end is what stops the voice.
    Left(kit, 2100);  // past the sample's end, long before the release ends
    EXPECT_EQ(kit.ActiveVoices(), 0);
}

TEST(KitChannelTest, ResetControllersKeepsVolumeAndPan) {
    SoundFontKit kit = MakeKit({});
    kit.MidiControl(0, 7, 50);
    kit.MidiControl(0, 10, 0);
    kit.MidiControl(0, 11, 20);
    kit.SetPitchWheel(0, 100);
    kit.MidiControl(0, 64, 127);
    kit.MidiControl(0, 121, 0);
    const KitChannel& c = kit.Channel(0);
    // The coarse controller value sits in the upper seven bits of the 14-bit volume, so the shift
    // recovers the 50 that was sent.
    EXPECT_EQ(c.volume14 >> 7, 50);
    EXPECT_FLOAT_EQ(c.pan, 0.0f);
    EXPECT_EQ(c.expression14, 16383);
    EXPECT_EQ(c.pitchWheel, 8192);
    EXPECT_FALSE(c.sustain);
    // 127 is the null parameter: after the reset, a stray data entry must not alter the parameter
    // chosen before it.
    EXPECT_EQ(c.rpnMsb, 127);
}

TEST(KitChannelTest, PresetSelectionFallsBack) {
    SoundFontWriter w;
    int s = w.AddSample(SoundFontWriter::Sine(50.0, 4));
    w.AddSimplePreset(0, 7, s);
    w.AddSimplePreset(128, 0, s);
    w.AddSimplePreset(3, 7, s);
    SoundFontKit kit(SoundFontBank::Load(w.Bytes()));
    kit.SetMaxVoices(4);
    kit.SetBank(0, 3);
    kit.SetPresetNumber(0, 7, false);
    // Presets are numbered in the order they were added, so bank 3 program 7 is index 2.
    EXPECT_EQ(kit.CurrentPreset(0), 2);
    kit.SetBank(0, 9);
    kit.SetPresetNumber(0, 7, false);
    EXPECT_EQ(kit.CurrentPreset(0), 0);  // bank 0 stands in
    kit.SetPresetNumber(9, 25, true);
    EXPECT_EQ(kit.CurrentPreset(9), 1);  // the first kit stands in
    kit.SetPresetNumber(1, 99, false);
    // Program 99 is in no bank, so even the fallback finds nothing. The channel is left without a
    // preset, and its notes return 0 for not started.
    EXPECT_EQ(kit.CurrentPreset(1), -1);
    EXPECT_EQ(kit.NoteOn(1, 60, 1.0f), 0u);
}

}  // namespace
}  // namespace morvane::audio::synth

namespace morvane::audio::synth {
namespace {

// Left channel of a held middle C on a kit whose zone has the given filter,
// rendered in pieces of the given sizes taken in turn.
std::vector<float> FilteredNote(int filterCents, int qCentibels, std::vector<int> pieces, int frames = 4096) {
    SoundFontKit kit = MakeKit({SfAmount(kInitialFilterFc, static_cast<int16_t>(filterCents)),
                                SfAmount(kInitialFilterQ, static_cast<int16_t>(qCentibels))});
    kit.NoteOn(0, 60, 1.0f);
    std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
    // The sizes are used in rotation, and the last piece is cut to the frames that remain, so the
    // total is exact. A size must be above zero, or the loop would not advance.
    for (int at = 0, i = 0; at < frames; ++i) {
        int n = std::min(pieces[static_cast<std::size_t>(i) % pieces.size()], frames - at);
        kit.Render(stereo.data() + 2 * at, n, false);
        at += n;
    }
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
    return left;
}

struct FilterPieces {
    const char* name;
    int filterCents;
    int qCentibels;
    std::vector<int> pieces;
};

const FilterPieces kFilterPieces[] = {
    {"SingleFrames", 6000, 0, {1}},
    {"OddSizes", 6000, 0, {3, 5, 7, 2}},
    {"ResonantInUnevenBlocks", 7000, 150, {13, 64, 1, 30}},
};

class KitFilterPiecesTest : public testing::TestWithParam<FilterPieces> {};

// The filter carries its state from one block to the next, whatever the
// blocks' sizes: pieces join into the same sound as one long render.
TEST_P(KitFilterPiecesTest, PiecesJoinIntoTheWholeRender) {
    const FilterPieces& c = GetParam();
    auto whole = FilteredNote(c.filterCents, c.qCentibels, {64});
    auto pieces = FilteredNote(c.filterCents, c.qCentibels, c.pieces);
    float peak = 0.0f;
    for (float f : whole) peak = std::max(peak, std::fabs(f));
    // Two silent renders would match each other, so the reference must first be shown to carry
    // sound.
    ASSERT_GT(peak, 0.01f);
    for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(pieces[i], whole[i], 1e-5f * peak) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Kit, KitFilterPiecesTest, testing::ValuesIn(kFilterPieces),
                         [](const auto& info) { return std::string(info.param.name); });

// A block of the whole pool, whose filters run side by side, sounds to the
// bit as each voice rendered alone in the pool's order: eleven filtered notes
// (a full set of eight filters and a part set) whose cut-off the modulation
// envelope moves, one voice silent, two unfiltered.
TEST(KitVoiceTest, ABlockOfThePoolSoundsAsItsVoicesOneByOne) {
    SoundFontKit kit =
        MakeKit({SfAmount(kInitialFilterFc, 5000), SfAmount(kInitialFilterQ, 120), SfAmount(kModEnvToFilterFc, 3000),
                 SfAmount(kDecayModEnv, -2400), SfAmount(kSustainModEnv, 500)},
                16);
    for (int key = 40; key < 51; ++key) kit.NoteOn(0, key, 0.3f + 0.05f * static_cast<float>(key - 40));
    kit.Voices()[4].preset = -1;
    for (int v : {12, 14}) {
        // Slots 12 and 14 lie beyond the eleven notes. Copying voice 0 gives them a playing state
        // without another NoteOn, and the cut-off of 13500 then takes the filter out of their
        // path.
        kit.Voices()[static_cast<std::size_t>(v)] = kit.Voices()[0];
        kit.Voices()[static_cast<std::size_t>(v)].filterCents = 13500.0f;
    }
    // Both copies start from the same state, and each is moved on by its own way of rendering. The
    // kit's own voices are not rendered after this.
    std::vector<KitVoice> together(kit.Voices().begin(), kit.Voices().end()), alone = together;
    const std::int16_t* data = kit.Bank().Data().data();
    std::vector<float> scratch(together.size() * KitVoice::kBlockFrames);
    std::vector<float> a(2 * KitVoice::kBlockFrames), b(a.size());
    for (int block = 0; block < 60; ++block) {
        // Voices add into the buffers, so both must be cleared for each block or the comparison
        // would include earlier ones.
        std::fill(a.begin(), a.end(), 0.0f);
        std::fill(b.begin(), b.end(), 0.0f);
        KitVoice::RenderBlock(together, a.data(), data, scratch.data());
        for (KitVoice& v : alone) {
            if (v.preset >= 0) v.Render(b.data(), KitVoice::kBlockFrames, data);
        }
        // Comparing bytes allows no rounding difference. Floating-point sums depend on their
        // order, so the block render must add the voices in pool order.
        ASSERT_EQ(std::memcmp(a.data(), b.data(), sizeof(float) * a.size()), 0) << "block " << block;
    }
    EXPECT_NE(*std::max_element(a.begin(), a.end()), 0.0f);
}

struct FilterLevel {
    const char* name;
    int filterCents;
    double lowDb, highDb;  // level against the unfiltered note
};

// A 441 Hz note through a two-pole low-pass: about 12 dB an octave above the
// cutoff, nothing much below it.
const FilterLevel kFilterLevels[] = {
    {"CutoffTwoOctavesBelow", 4500, -28.0, -20.0},  // about 110 Hz
    {"CutoffOneOctaveBelow", 5700, -16.0, -8.0},    // about 220 Hz
    {"CutoffWellAbove", 9000, -1.0, 1.0},           // about 1480 Hz
};

class KitFilterLevelTest : public testing::TestWithParam<FilterLevel> {};

TEST_P(KitFilterLevelTest, AttenuatesAsALowPass) {
    const FilterLevel& c = GetParam();
    // A cut-off of 13500 leaves the note unfiltered, which makes this the 0 dB reference. Two
    // octaves above the cutoff, a loss of 12 dB an octave gives about -24 dB, the middle of the
    // first case's range.
    auto open = FilteredNote(13500, 0, {64});
    auto filtered = FilteredNote(c.filterCents, 0, {64});
    // After the filter has settled.
    std::span<const float> tailOpen(open.data() + 2048, 2048), tailFiltered(filtered.data() + 2048, 2048);
    double db = morvane::test::RmsDb(tailFiltered) - morvane::test::RmsDb(tailOpen);
    EXPECT_GT(db, c.lowDb);
    EXPECT_LT(db, c.highDb);
}

INSTANTIATE_TEST_SUITE_P(Kit, KitFilterLevelTest, testing::ValuesIn(kFilterLevels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane::audio::synth
