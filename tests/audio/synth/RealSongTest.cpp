// A real song on a real bank, both from Debian packages, played to its end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/synth/MidiFile.h"
#include "audio/synth/SoundFontSynthesizer.h"

namespace morvane::audio {
namespace {

constexpr const char* kBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kSong = "/usr/share/planetblupi/music/music004.mid";

std::vector<std::uint8_t> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RealSongTest, PlaysToItsComputedLength) {
    if (!std::filesystem::exists(kBank) || !std::filesystem::exists(kSong)) GTEST_SKIP() << "bank or song missing";
    auto song = ReadAll(kSong);
    double seconds = MidiDurationSeconds(song);
    EXPECT_NEAR(seconds, 600.04, 0.01);
    auto messages = synth::LoadMidiMessages(song);
    ASSERT_FALSE(messages.empty());
    // The song's length is the time of its last message, so the two agree to a millisecond once
    // seconds are turned into milliseconds.
    EXPECT_NEAR(messages.back().timeMs, seconds * 1000.0, 1.0);

    auto synth = SoundFontSynthesizer::Create(ReadAll(kBank), SoundFontVoicing{});
    ASSERT_TRUE(synth);
    // The last 12 seconds, joined the way a bank arriving late joins a song.
    ASSERT_TRUE(synth->Start(song, seconds - 12.0));
    std::vector<float> out(2048);
    float peak = 0.0f;
    bool finite = true;
    // The song clock moves on as MixInto renders. Running 10 ms past the computed length gives the
    // last message a block to fall into, which the check on next below depends on.
    while (synth->state().songTimeMs < seconds * 1000.0 + 10.0) {
        // MixInto adds to what the buffer holds, so without clearing it each pass would pile onto
        // the one before and push peak past the 1.0 limit.
        std::fill(out.begin(), out.end(), 0.0f);
        synth->MixInto(out, 44100);
        for (float f : out) {
            finite = finite && std::isfinite(f);
            peak = std::max(peak, std::fabs(f));
        }
    }
    EXPECT_TRUE(finite);
    // The index of the next message has reached the song's size, so no message is left unplayed.
    EXPECT_EQ(synth->state().next, synth->state().song.size());
    EXPECT_GT(peak, 0.01f);
    EXPECT_LT(peak, 1.0f);
}

}  // namespace
}  // namespace morvane::audio
