/*
 * Checks the mixer from its smallest step to its whole output: float to 16-bit conversion, the
 * music volume's gain, then rendered sums of voices and music. Voices hold constant samples and
 * the music source adds a constant, so each expected output can be worked out by hand. The mixer
 * is one process-wide object, so whatever a test adds or sets has to be undone before the next one
 * runs.
 */
#include "audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace morvane::audio {
namespace {

// Adds a constant to every float it is given and remembers what it saw.
class ConstantSource : public Source {
public:
    explicit ConstantSource(float value) : value_(value) {}
    void MixInto(std::span<float> out, int outputRate) override {
        rate = outputRate;
        // Starts true on each call and falls at the first nonzero sample, so it describes the
        // latest call only. The test comes before the addition, or the source would see its own
        // value.
        sawSilence = true;
        for (float& x : out) {
            if (x != 0.0f) sawSilence = false;
            x += value_;
        }
    }
    int rate = 0;
    bool sawSilence = false;

private:
    float value_;
};

// The clip is a single stereo frame at the 44100 Hz output rate. Looped, it gives the same pair in
// every output frame; played once, it gives one frame and then silence.
std::shared_ptr<Voice> ConstantVoice(int16_t left, int16_t right, bool loop = true) {
    auto clip = std::make_shared<Clip>();
    clip->sampleRate = 44100;
    clip->channelCount = 2;
    clip->samples = {left, right};
    auto voice = std::make_shared<Voice>(clip);
    voice->Play(loop);
    return voice;
}

class MixerTest : public ::testing::Test {
protected:
    Mixer& mixer = Mixer::Instance();
    // Remembers every voice handed to the mixer so that TearDown can take it off again.
    std::vector<std::shared_ptr<Voice>> added;

    void Add(const std::shared_ptr<Voice>& voice) {
        added.push_back(voice);
        mixer.Add(voice);
    }
    // The 12345 fill shows up in the result if the mixer leaves a sample unwritten. The size
    // counts samples, so 4 means two stereo frames.
    std::vector<int16_t> Render(std::size_t samples) {
        std::vector<int16_t> out(samples, 12345);
        mixer.Render(out);
        return out;
    }
    // Voices a test has removed or added twice are removed again here, which is harmless because
    // removing an unlisted voice changes nothing.
    void TearDown() override {
        for (const auto& voice : added) mixer.Remove(voice);
        mixer.SetMusic(nullptr);
        mixer.SetMusicVolume(0);
    }
};

struct ConvertRow {
    const char* name;
    float in;
    int16_t out;
};

// GoogleTest finds this by argument type and prints the row's name in place of its raw bytes.
void PrintTo(const ConvertRow& row, std::ostream* os) { *os << row.name; }

const ConvertRow kConversions[] = {
    {"OneIsFullScale", 1.0f, 32767},
    {"JustAboveLastStepClips", 32767.0f / 32768.0f + 1e-7f, 32767},
    {"LastStepExact", 32767.0f / 32768.0f, 32767},
    {"FarAboveClipsNotWraps", 3.5f, 32767},
    {"MinusOneIsFloor", -1.0f, -32768},
    {"FarBelowClipsNotWraps", -7.0f, -32768},
    {"HalfIs16384", 0.5f, 16384},
    {"TruncatesTowardZeroPositive", 1.9f / 32768.0f, 1},
    {"TruncatesTowardZeroNegative", -1.9f / 32768.0f, -1},
    {"Zero", 0.0f, 0},
    {"NaNIsSilence", std::nanf(""), 0},
    {"InfinityClips", INFINITY, 32767},
};

class Conversion : public ::testing::TestWithParam<ConvertRow> {};

// The output starts at 99 so that rows expecting 0 fail if nothing is written.
TEST_P(Conversion, FloatTo16Bit) {
    const float in[] = {GetParam().in};
    int16_t out[] = {99};
    ConvertToPcm16(in, out);
    EXPECT_EQ(out[0], GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Mixer, Conversion, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

struct MusicGainRow {
    const char* name;
    int32_t volume;
    double gain;
};

void PrintTo(const MusicGainRow& row, std::ostream* os) { *os << row.name; }

// The gain is 10^(volume/2000), so 2000 gives 10. Volumes outside -20000 to 2000 give the gain of
// the nearer end, as 5000 and -90000 show.
const MusicGainRow kMusicGains[] = {
    {"ZeroIsExactlyUnity", 0, 1.0},
    {"PlusTwentyDecibels", 2000, 10.0},
    {"ClampedAtPlusTwenty", 5000, 10.0},
    {"MinusSixDecibels", -600, 0.50118723},
    {"FloorMinusTwoHundredDecibels", -20000, 1e-10},
    {"ClampedAtFloor", -90000, 1e-10},
};

class MusicGain : public ::testing::TestWithParam<MusicGainRow> {};

TEST_P(MusicGain, FromHundredthsOfDecibel) {
    Mixer::Instance().SetMusicVolume(GetParam().volume);
    // The tolerance scales with the expected gain; a fixed 1e-6 would let almost any tiny value
    // pass for 1e-10.
    EXPECT_NEAR(Mixer::Instance().MusicGain(), GetParam().gain, GetParam().gain * 1e-6);
    // This suite doesn't use the MixerTest fixture, so it puts the shared volume back itself.
    Mixer::Instance().SetMusicVolume(0);
}

INSTANTIATE_TEST_SUITE_P(Mixer, MusicGain, ::testing::ValuesIn(kMusicGains),
                         [](const auto& info) { return std::string(info.param.name); });

// Left sums to 8192 + 8192 + 30000 = 46384, past the 16-bit range, and must stop at 32767 instead
// of wrapping negative.
TEST_F(MixerTest, SumsVoicesAndClipsTheSum) {
    Add(ConstantVoice(8192, -8192));
    Add(ConstantVoice(8192, -8192));
    EXPECT_EQ(Render(4), (std::vector<int16_t>{16384, -16384, 16384, -16384}));
    Add(ConstantVoice(30000, -30000));
    EXPECT_EQ(Render(2), (std::vector<int16_t>{32767, -32768}));
}

TEST_F(MixerTest, OverwritesWholeSpanWithSilenceWhenIdle) { EXPECT_EQ(Render(6), std::vector<int16_t>(6, 0)); }

TEST_F(MixerTest, AddTwiceListsOnceAndRemoveUnlistedChangesNothing) {
    const std::size_t before = mixer.VoiceCount();
    auto voice = ConstantVoice(4096, 4096);
    Add(voice);
    Add(voice);
    EXPECT_EQ(mixer.VoiceCount(), before + 1);
    EXPECT_EQ(Render(2), (std::vector<int16_t>{4096, 4096}));
    mixer.Remove(ConstantVoice(1, 1));
    EXPECT_EQ(mixer.VoiceCount(), before + 1);
    mixer.Remove(voice);
    EXPECT_EQ(mixer.VoiceCount(), before);
    EXPECT_EQ(Render(2), (std::vector<int16_t>{0, 0}));
}

TEST_F(MixerTest, FinishedOneShotStaysListedButSilent) {
    auto voice = ConstantVoice(4096, 4096, false);
    Add(voice);
    EXPECT_EQ(Render(4), (std::vector<int16_t>{4096, 4096, 0, 0}));
    EXPECT_FALSE(voice->Playing());
    EXPECT_EQ(mixer.VoiceCount(), 1u);
}

// The voice is 8192/32768 = 0.25, and 0.25 of music brings the mix to 0.5, or 16384.
TEST_F(MixerTest, MusicAtUnityMixesStraightIntoTheVoices) {
    Add(ConstantVoice(8192, 8192));
    auto music = std::make_shared<ConstantSource>(0.25f);
    mixer.SetMusic(music);
    EXPECT_EQ(Render(2), (std::vector<int16_t>{16384, 16384}));
    EXPECT_FALSE(music->sawSilence);  // it was handed the running mix
    EXPECT_EQ(music->rate, 44100);
}

// Volume 2000 is a gain of 10, so the music becomes 0.25 and the sum 0.5. Scaling the whole mix
// instead would give (0.25 + 0.025) * 10 and clip.
TEST_F(MixerTest, MusicAtOtherGainMixesIntoScratchThenScales) {
    Add(ConstantVoice(8192, 8192));
    auto music = std::make_shared<ConstantSource>(0.025f);
    mixer.SetMusic(music);
    mixer.SetMusicVolume(2000);
    EXPECT_EQ(Render(2), (std::vector<int16_t>{16384, 16384}));
    EXPECT_TRUE(music->sawSilence);
}

TEST_F(MixerTest, ReplacedMusicIsReleased) {
    auto first = std::make_shared<ConstantSource>(0.5f);
    std::weak_ptr<ConstantSource> watch = first;
    // Moved in, so the test keeps no reference of its own that would hold the watch open.
    mixer.SetMusic(std::move(first));
    mixer.SetMusic(std::make_shared<ConstantSource>(0.0f));
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace morvane::audio
