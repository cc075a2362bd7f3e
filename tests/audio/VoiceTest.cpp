/*
 * Checks how a voice steps through a clip and adds it to a stereo float buffer. Most tests build a
 * clip whose samples name their own frames, mix a few output frames, and turn the left channel
 * back into frame numbers, so an expectation reads as the list of frames heard. Two tables cover
 * volume to gain and clip rate to step. The remaining tests follow one voice through Play, Stop
 * and repeated mixing, where its position carries over from one call to the next.
 */
#include "audio/Voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace morvane::audio {
namespace {

// Takes interleaved samples and does not check that they fill whole frames; one test relies on
// this to build half a frame.
std::shared_ptr<Clip> MakeClip(int32_t rate, int32_t channels, std::vector<int16_t> samples) {
    auto clip = std::make_shared<Clip>();
    clip->sampleRate = rate;
    clip->channelCount = channels;
    clip->samples = std::move(samples);
    return clip;
}

// A mono clip whose frame i holds (i + 1) * 1024, so each mixed left value
// names the frame it came from.
std::shared_ptr<Clip> Ramp(int32_t rate, int frames) {
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) samples.push_back(static_cast<int16_t>((i + 1) * 1024));
    return MakeClip(rate, 1, samples);
}

// Which frame each output frame took (0 for silence).
std::vector<int> FramesHeard(Voice& voice, std::size_t outFrames, int rate = 44100) {
    // MixInto adds to what the buffer holds, so it must start at zero for silence to read as 0.
    std::vector<float> out(outFrames * 2, 0.0f);
    voice.MixInto(out, rate);
    std::vector<int> heard;
    // Undoes the scaling of Ramp on the left channel: frame 3 holds 3072, is mixed as 0.09375 and
    // comes back as 3. This works only at unity gain, so callers leave the volume alone.
    for (std::size_t i = 0; i < outFrames; ++i)
        heard.push_back(static_cast<int>(std::lround(out[2 * i] * 32768.0f / 1024.0f)));
    return heard;
}

struct GainRow {
    const char* name;
    int32_t volume;
    double gain;
};

void PrintTo(const GainRow& row, std::ostream* os) { *os << row.name; }

// Volumes are hundredths of a decibel, so gain is 10^(volume / 2000): -600 gives 10^-0.3, about
// 0.501. The formula would still give 0.00001 at -10000, but from there down the gain is cut to
// exactly 0, and above 0 it is held at 1.
const GainRow kGains[] = {
    {"MinusTenThousandIsSilent", -10000, 0.0},
    {"FarBelowIsSilent", -50000, 0.0},
    {"MinusNineNineNineNineBarelyAudible", -9999, 1.0011519e-5},
    {"MinusSixHundredAboutHalf", -600, 0.50118723},
    {"MinusTwoThousandTenth", -2000, 0.1},
    {"ZeroIsUnity", 0, 1.0},
    {"PositiveDoesNotAmplify", 500, 1.0},
    {"LargePositiveDoesNotAmplify", 2147483647, 1.0},
};

class VoiceGain : public ::testing::TestWithParam<GainRow> {};

TEST_P(VoiceGain, FromHundredthsOfDecibel) {
    Voice voice(Ramp(44100, 4));
    voice.SetVolume(GetParam().volume);
    EXPECT_NEAR(voice.Gain(), GetParam().gain, GetParam().gain * 1e-6);
    // The two ends must be exact, not merely close: silence is a true zero and full volume leaves
    // samples unchanged.
    if (GetParam().gain == 1.0 || GetParam().gain == 0.0) {
        EXPECT_EQ(voice.Gain(), static_cast<float>(GetParam().gain));
    }
}

INSTANTIATE_TEST_SUITE_P(Voice, VoiceGain, ::testing::ValuesIn(kGains),
                         [](const auto& info) { return std::string(info.param.name); });

// A frequency of 0 or less means the clip's own rate; the heard frames count from 1.
struct StepRow {
    const char* name;
    int32_t clipRate;
    int32_t frequency;
    std::vector<int> heard;
};

void PrintTo(const StepRow& row, std::ostream* os) { *os << row.name; }

// The step is the rate in force divided by the output's 44100. At 33075 it is 0.75, so the
// positions 0, 0.75, 1.5, 2.25, 3 are cut down to frames 1, 1, 2, 3, 4.
const StepRow kSteps[] = {
    {"SameRateEveryFrame", 44100, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"HalfRateEachFrameTwice", 22050, 0, {1, 1, 2, 2, 3, 3, 4, 4}},
    {"OverrideDoubleSkipsEveryOther", 22050, 88200, {1, 3, 5, 7, 9, 11, 13, 15}},
    {"OverrideWinsOverClipRate", 8000, 44100, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"NonPositiveOverrideRestoresClipRate", 22050, -5, {1, 1, 2, 2, 3, 3, 4, 4}},
    {"TruncatesNoInterpolation", 33075, 0, {1, 1, 2, 3, 4, 4, 5, 6}},
};

class VoiceStep : public ::testing::TestWithParam<StepRow> {};

TEST_P(VoiceStep, NearestLowerFrame) {
    Voice voice(Ramp(GetParam().clipRate, 32));
    voice.SetFrequency(GetParam().frequency);
    voice.Play(false);
    EXPECT_EQ(FramesHeard(voice, 8), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Voice, VoiceStep, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Voice, OneShotStopsAtEndAndPlayRestartsFromStart) {
    Voice voice(Ramp(44100, 3));
    voice.Play(false);
    EXPECT_EQ(FramesHeard(voice, 5), (std::vector<int>{1, 2, 3, 0, 0}));
    EXPECT_FALSE(voice.Playing());
    EXPECT_EQ(voice.Position(), 3.0);  // stays at the end
    voice.Play(false);
    EXPECT_EQ(FramesHeard(voice, 2), (std::vector<int>{1, 2}));
}

// Stop keeps the position, so Play goes on at frame 5; only a voice that ran to its end starts
// over.
TEST(Voice, StoppedHalfwayResumesHalfway) {
    Voice voice(Ramp(44100, 8));
    voice.Play(false);
    FramesHeard(voice, 4);
    voice.Stop();
    EXPECT_EQ(FramesHeard(voice, 2), (std::vector<int>{0, 0}));  // a stopped voice adds nothing
    voice.Play(false);
    EXPECT_EQ(FramesHeard(voice, 3), (std::vector<int>{5, 6, 7}));
}

TEST(Voice, PlayOnPlayingVoiceOnlyChangesLoop) {
    Voice voice(Ramp(44100, 4));
    voice.Play(true);
    FramesHeard(voice, 2);
    voice.Play(false);
    EXPECT_FALSE(voice.Loop());
    EXPECT_EQ(FramesHeard(voice, 4), (std::vector<int>{3, 4, 0, 0}));
}

TEST(Voice, LoopPassesFromLastFrameToFirstWithoutGap) {
    Voice voice(Ramp(44100, 3));
    voice.Play(true);
    EXPECT_EQ(FramesHeard(voice, 7), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_TRUE(voice.Playing());
}

// The step is longer than the clip, so a single subtraction of the length is not enough to bring
// the position back inside.
TEST(Voice, LoopShorterThanOneStepStaysInsideClip) {
    Voice voice(Ramp(22050, 2));
    voice.SetFrequency(44100 * 5);  // five clip frames an output frame
    voice.Play(true);
    const auto heard = FramesHeard(voice, 6);
    for (int frame : heard) {
        EXPECT_GE(frame, 1);
        EXPECT_LE(frame, 2);
    }
    // Six steps of five frames would leave an unwrapped position at 30. The bound allows the
    // two-frame clip plus one step.
    EXPECT_LT(voice.Position(), 2.0 + 5.0);
}

TEST(Voice, StereoClipMapsFirstTwoChannelsAndIgnoresRest) {
    Voice voice(MakeClip(44100, 3, {16384, -8192, 30000}));
    voice.SetVolume(-600);
    voice.Play(false);
    // Starting from 0.25 shows that the voice is added to the buffer and does not overwrite it.
    // With a gain near 0.501 the left side ends near 0.501 and the right near 0.125.
    std::vector<float> out(2, 0.25f);
    voice.MixInto(out, 44100);
    const float gain = voice.Gain();
    EXPECT_FLOAT_EQ(out[0], 0.25f + 16384.0f / 32768.0f * gain);
    EXPECT_FLOAT_EQ(out[1], 0.25f - 8192.0f / 32768.0f * gain);
}

TEST(Voice, OddLastFloatUntouchedAndNothingWithoutWholeFrame) {
    Voice voice(Ramp(44100, 4));
    voice.Play(false);
    // Five floats are two stereo frames and one left over, which must keep its value.
    std::vector<float> out(5, 7.0f);
    voice.MixInto(out, 44100);
    EXPECT_EQ(out[4], 7.0f);

    Voice partial(MakeClip(44100, 2, {100}));  // half a frame only
    partial.Play(false);
    std::vector<float> none(4, 0.0f);
    partial.MixInto(none, 44100);
    EXPECT_EQ(none, std::vector<float>(4, 0.0f));
    // A clip without one whole frame adds nothing, yet the voice does not count as having reached
    // its end.
    EXPECT_TRUE(partial.Playing());
}

}  // namespace
}  // namespace morvane::audio
