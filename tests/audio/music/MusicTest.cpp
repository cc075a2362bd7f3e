/*
 * Plays short in-memory MIDI files through the single shared music player and moves time by hand
 * through the fixture, so ten seconds of song need no real waiting. The tests check how long a
 * song counts as playing and what an attached synthesiser records: the positions it was started
 * at, its halts and the size of the song it was given. A synthesiser may be attached before Play
 * or in the middle of a song.
 */
#include "audio/music/Music.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio/Mixer.h"
#include "tests/support/FakeSynthesizer.h"
#include "tests/support/MidiWriter.h"
#include "tests/support/MusicFixture.h"

namespace morvane::audio {
namespace {

using morvane::test::FakeSynthesizer;
using morvane::test::MidiWriter;

// 10 s: 1920 ticks at division 96 and the default tempo.
std::vector<uint8_t> TenSeconds() { return MidiWriter(96).Track().NoteOn(0, 0, 60, 1).NoteOff(1920, 0, 60).Bytes(); }

class MusicTest : public testing::Test {
protected:
    morvane::test::MusicFixture fixture;
    Music& music = Music::Instance();
};

TEST_F(MusicTest, PlaysForTheSongsLengthByTheClock) {
    ASSERT_TRUE(music.Play(TenSeconds()));
    EXPECT_DOUBLE_EQ(music.Duration(), 10.0);
    EXPECT_TRUE(music.Playing());
    fixture.Advance(9.99);
    EXPECT_TRUE(music.Playing());
    fixture.Advance(0.02);
    EXPECT_FALSE(music.Playing());
}

TEST_F(MusicTest, RefusedFileChangesNothing) {
    ASSERT_TRUE(music.Play(TenSeconds()));
    fixture.Advance(3.0);
    // 0xE728 has its top bit set, which marks a time-code division; the next file wraps two bytes
    // that are no MIDI file.
    EXPECT_FALSE(music.Play(MidiWriter(0xE728).Track().NoteOn(0, 0, 60, 1).Bytes()));
    EXPECT_FALSE(music.Play(MidiWriter::Rmid({'x', 'y'})));
    EXPECT_DOUBLE_EQ(music.Duration(), 10.0);
    // 3 + 6 = 9 s of a 10 s song, so it still plays unless a refused call stopped it.
    fixture.Advance(6.0);
    EXPECT_TRUE(music.Playing());
}

TEST_F(MusicTest, RmidPlaysTheFileInside) {
    auto synth = std::make_shared<FakeSynthesizer>();
    music.AttachSynthesizer(synth);
    std::vector<uint8_t> smf = TenSeconds();
    ASSERT_TRUE(music.Play(MidiWriter::Rmid(smf)));
    EXPECT_DOUBLE_EQ(music.Duration(), 10.0);
    // The size is that of the inner file, so the RIFF wrapper does not reach the synthesiser.
    EXPECT_EQ(synth->lastSongSize, smf.size());
    EXPECT_EQ(synth->starts, std::vector<double>{0.0});
}

TEST_F(MusicTest, StopHaltsAndEndsPlaying) {
    auto synth = std::make_shared<FakeSynthesizer>();
    music.AttachSynthesizer(synth);
    music.Play(TenSeconds());
    music.Stop();
    EXPECT_FALSE(music.Playing());
    EXPECT_EQ(synth->halts, 1);
}

TEST_F(MusicTest, ABankArrivingMidSongJoinsItWhereTheClockIs) {
    music.Play(TenSeconds());
    fixture.Advance(7.5);
    auto synth = std::make_shared<FakeSynthesizer>();
    music.AttachSynthesizer(synth);
    ASSERT_EQ(synth->starts.size(), 1u);
    EXPECT_NEAR(synth->starts[0], 7.5, 1e-6);

    fixture.Advance(5.0);  // past the end: a later bank starts nothing
    auto late = std::make_shared<FakeSynthesizer>();
    music.AttachSynthesizer(late);
    EXPECT_TRUE(late->starts.empty());
}

}  // namespace
}  // namespace morvane::audio
