/*
 * Writes small MIDI files byte by byte and checks three readers of them: the one that measures a
 * song's length, the one that loads timed messages, and the one that finds MIDI data inside its
 * input. The first two turn ticks into time through the same kind of tempo map, and one test holds
 * them to the same result. They differ in what they accept, so a header that one skips over makes
 * the other return nothing.
 */
#include "audio/synth/MidiFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/MidiWriter.h"

namespace morvane::audio {
namespace {

using morvane::test::MidiWriter;
using synth::LoadMidiMessages;
using synth::MidiMessage;
using Bytes = std::vector<uint8_t>;

// One note from tick 0 to the given tick, on a file of division 96.
Bytes OneNote(uint32_t endTick, uint16_t division = 96) {
    return MidiWriter(division).Track().NoteOn(0, 0, 60, 100).NoteOff(endTick, 0, 60).Bytes();
}

// The time is -1 for a file that must be refused; a valid file without events gives 0.
struct DurationCase {
    const char* name;
    std::function<Bytes()> file;
    double seconds;
};

// Times given to the writer are deltas from the previous event in the track. With a division of 96
// and the default 500000 microseconds per quarter, 1920 ticks are 20 quarters, or 10 s. When the
// tempo changes to 250000 at tick 960, the halves last 5 s and 2.5 s.
const DurationCase kDurations[] = {
    {"TicksAtDefaultTempo", [] { return OneNote(1920); }, 10.0},
    {"TempoHalvedHalfway",
     [] { return MidiWriter(96).Track().NoteOn(0, 0, 60, 100).Tempo(960, 250000).NoteOff(960, 0, 60).Bytes(); }, 7.5},
    {"LaterTempoAtSameTickReplaces",
     [] {
         // Both tempos fall on tick 0 and the later one stands: 20 quarters at 0.25 s are 5 s,
         // where the first would give 20 s.
         return MidiWriter(96)
             .Track()
             .Tempo(0, 1000000)
             .Tempo(0, 250000)
             .NoteOn(0, 0, 60, 1)
             .NoteOff(1920, 0, 60)
             .Bytes();
     },
     5.0},
    {"TempoInAnotherTrackCounts",
     [] { return MidiWriter(96, 1).Track().Tempo(0, 250000).Track().NoteOn(0, 0, 60, 1).NoteOff(1920, 0, 60).Bytes(); },
     5.0},
    {"TracksRunSideBySide",
     [] {
         // Both tracks start at tick 0, so the longer one decides: 10 s, not the 15 s of one after
         // the other.
         return MidiWriter(96, 1).Track().NoteOn(0, 0, 60, 1).NoteOff(960, 0, 60).Track().NoteOff(1920, 1, 61).Bytes();
     },
     10.0},
    {"FormatTwoTracksAlsoSideBySide",
     [] { return MidiWriter(96, 2).Track().NoteOff(960, 0, 60).Track().NoteOff(1920, 0, 60).Bytes(); }, 10.0},
    {"TempoAtTheEndDoesNotCount",
     [] { return MidiWriter(96).Track().NoteOn(0, 0, 60, 1).NoteOff(1920, 0, 60).Tempo(0, 100).Bytes(); }, 10.0},
    {"NoEvents", [] { return MidiWriter(96).Track().NoEnd().Bytes(); }, 0.0},
    {"LongerHeaderIsSkipped",
     [] { return MidiWriter(96, 0, 10).Track().NoteOn(0, 0, 60, 1).NoteOff(1920, 0, 60).Bytes(); }, 10.0},
    {"FourByteDeltaWithMoreEndsTheTrack",
     [] {
         // A delta time has at most four bytes. The fourth one here still has its top bit set, so
         // the track ends at tick 960.
         return MidiWriter(96).Track().NoteOff(960, 0, 60).Raw({0x81, 0x81, 0x81, 0x81, 0x01}).NoEnd().Bytes();
     },
     5.0},
    {"EventCutByTrackEndDoesNotCount",
     [] {
         // The delta 0x83 0x60 is 3 * 128 + 96 = 480 ticks, but the note lacks its velocity byte.
         // If it counted, the song would be 2.5 s longer.
         return MidiWriter(96).Track().NoteOff(960, 0, 60).Raw({0x83, 0x60, 0x90, 0x3C}).NoEnd().Bytes();
     },
     5.0},
    {"MissingTracksAreNotRequired", [] { return MidiWriter(96).Track().NoteOff(960, 0, 60).Bytes(3); }, 5.0},
    {"TimeCodeDivisionRefused", [] { return OneNote(1920, 0xE728); }, -1.0},
    {"ZeroDivisionRefused", [] { return OneNote(1920, 0); }, -1.0},
    {"ShortFileRefused", [] { return Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0}; }, -1.0},
    {"ForeignChunkInsteadOfTrackRefused",
     [] {
         Bytes b = OneNote(1920);
         // The header chunk takes 14 bytes, so this is the first letter of the track's id.
         b[14] = 'X';
         return b;
     },
     -1.0},
};

class MidiDurationTest : public testing::TestWithParam<DurationCase> {};

TEST_P(MidiDurationTest, Seconds) { EXPECT_NEAR(MidiDurationSeconds(GetParam().file()), GetParam().seconds, 1e-9); }

INSTANTIATE_TEST_SUITE_P(Files, MidiDurationTest, testing::ValuesIn(kDurations),
                         [](const auto& info) { return std::string(info.param.name); });

// The third number of a message is the program for type 0xC0 and the bend for 0xE0, where the
// value is not compared. For a 0xB0 message, key and velocity hold the controller number and its
// value.
struct LoadCase {
    const char* name;
    std::function<Bytes()> file;
    // type, channel, key, value, time in ms
    std::vector<std::tuple<int, int, int, int, double>> messages;
};

// The loader is stricter than the duration reader: the header length of 10 that still gave a
// duration above gives no messages here.
const LoadCase kLoads[] = {
    {"NoteTimesFollowTheTempoMap",
     [] { return MidiWriter(96).Track().NoteOn(0, 2, 60, 100).Tempo(960, 250000).NoteOff(960, 2, 60).Bytes(); },
     {{0x90, 2, 60, 100, 0.0}, {0x80, 2, 60, 64, 7500.0}}},
    {"RunningStatus",
     [] {
         // Delta 96, key 62 and velocity 90 with no status byte: the note-on status carries over,
         // and 96 ticks are 500 ms.
         return MidiWriter(96).Track().NoteOn(0, 0, 60, 100).Raw({0x60, 62, 90}).Bytes();
     },
     {{0x90, 0, 60, 100, 0.0}, {0x90, 0, 62, 90, 500.0}}},
    {"RunningStatusBeforeAnyStatusIsSkipped",
     [] {
         // With no earlier status to repeat, these data bytes yield no message, and loading goes
         // on with the note after them.
         return MidiWriter(96).Track().Raw({0x00, 0x3C, 0x40}).NoteOn(0, 1, 61, 5).Bytes();
     },
     {{0x90, 1, 61, 5, 0.0}}},
    {"ProgramAndBend",
     [] { return MidiWriter(96).Track().Program(0, 3, 42).Bend(96, 3, 0x2000 + 5).Bytes(); },
     {{0xC0, 3, 42, 0, 0.0}, {0xE0, 3, 0x2005, 0, 500.0}}},
    {"SystemExclusiveAndMetaSkipped",
     [] {
         return MidiWriter(96)
             .Track()
             .Event(0, {0xF0, 0x02, 0x7E, 0xF7})
             .Event(0, {0xFF, 0x01, 0x01, 'x'})
             .Control(0, 0, 7, 99)
             .Bytes();
     },
     {{0xB0, 0, 7, 99, 0.0}}},
    {"EarlierTrackFirstAtOneTick",
     [] { return MidiWriter(96, 1).Track().NoteOn(96, 1, 1, 1).Track().NoteOn(96, 0, 2, 2).Bytes(); },
     {{0x90, 1, 1, 1, 500.0}, {0x90, 0, 2, 2, 500.0}}},
    {"HeaderLengthOtherThanSixGivesNothing",
     [] { return MidiWriter(96, 0, 10).Track().NoteOn(0, 0, 60, 1).Bytes(); },
     {}},
    {"FormatAboveTwoGivesNothing", [] { return MidiWriter(96, 3).Track().NoteOn(0, 0, 60, 1).Bytes(); }, {}},
    {"TimeCodeGivesNothing", [] { return MidiWriter(0xE728).Track().NoteOn(0, 0, 60, 1).Bytes(); }, {}},
    {"TruncatedTrackKeepsWhatWasWhole",
     [] {
         Bytes b = MidiWriter(96).Track().NoteOn(0, 0, 60, 1).NoteOn(10, 0, 61, 1).Bytes();
         // The end of track takes four bytes; the other two are the second note's key and
         // velocity.
         b.resize(b.size() - 6);  // cuts the second note and the end of track
         return b;
     },
     {{0x90, 0, 60, 1, 0.0}}},
};

class MidiLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(MidiLoadTest, Messages) {
    auto messages = LoadMidiMessages(GetParam().file());
    const auto& expected = GetParam().messages;
    // Fatal, because the loop indexes messages by the expected count.
    ASSERT_EQ(messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        auto [type, channel, key, value, ms] = expected[i];
        const MidiMessage& m = messages[i];
        EXPECT_EQ(m.type, type) << i;
        EXPECT_EQ(m.channel, channel) << i;
        if (type == 0xC0) {
            EXPECT_EQ(m.program, key) << i;
        } else if (type == 0xE0) {
            EXPECT_EQ(m.pitchBend, key) << i;
        } else {
            EXPECT_EQ(m.key, key) << i;
            EXPECT_EQ(m.velocity, value) << i;
        }
        EXPECT_NEAR(m.timeMs, ms, 1e-9) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MidiLoadTest, testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

// Deltas put the tempo changes at ticks 0, 1000 and 4000 and the last note at 7787. At division
// 480 that is 1250 + 2500 + 7100.625 = 10850.625 ms, with the tempos in one track and the notes in
// another.
TEST(MidiLoadTest, LastMessageTimeIsTheSongLength) {
    Bytes b = MidiWriter(480, 1)
                  .Track()
                  .Tempo(0, 600000)
                  .Tempo(1000, 400000)
                  .Tempo(3000, 900000)
                  .Track()
                  .NoteOn(10, 0, 60, 1)
                  .NoteOff(7777, 0, 60)
                  .Bytes();
    auto messages = LoadMidiMessages(b);
    ASSERT_FALSE(messages.empty());
    EXPECT_NEAR(messages.back().timeMs, MidiDurationSeconds(b) * 1000.0, 1e-6);
}

struct SniffCase {
    const char* name;
    std::function<Bytes()> input;
    std::size_t offset;  // where the MIDI data starts, or SIZE_MAX for none
    std::size_t size;
};

// Must stay above kSniffs, whose initialisers call kSmf.size(); objects in one file are
// initialised in the order they are defined.
const Bytes kSmf = OneNote(96);

const SniffCase kSniffs[] = {
    {"BareFile", [] { return kSmf; }, 0, kSmf.size()},
    {"RmidDataChunk", [] { return MidiWriter::Rmid(kSmf); }, 20, kSmf.size()},
    {"RmidDataCutToTheInput",
     [] {
         Bytes b = MidiWriter::Rmid(kSmf);
         // An odd-sized file is followed by a pad byte, which is the first thing to go: 35 bytes
         // would keep 33, while 34 keep 31. The chunk still states the full size, so the result
         // must be limited to the input.
         b.resize(b.size() - 3);
         return b;
     },
     20, kSmf.size() - 3 + (kSmf.size() & 1)},
    {"RmidWithoutData",
     [] { return Bytes{'R', 'I', 'F', 'F', 12, 0, 0, 0, 'R', 'M', 'I', 'D', 'L', 'I', 'S', 'T', 0, 0, 0, 0}; },
     SIZE_MAX, 0},
    {"OtherRiff", [] { return Bytes{'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0, 0, 0, 0, 0, 0, 0}; },
     SIZE_MAX, 0},
    {"TooShort",
     [] {
         return Bytes{'M', 'T', 'h'};
     },
     SIZE_MAX, 0},
};

class StandardMidiFileTest : public testing::TestWithParam<SniffCase> {};

TEST_P(StandardMidiFileTest, FindsTheData) {
    // Kept in a local because the result points into it.
    Bytes input = GetParam().input();
    auto found = StandardMidiFile(input);
    if (GetParam().offset == SIZE_MAX) {
        EXPECT_TRUE(found.empty());
        return;
    }
    // Comparing addresses shows that the result is a view of the input and not a copy. In the RMID
    // cases it starts at 20, after the 12-byte RIFF header and the 8-byte header of the data
    // chunk.
    EXPECT_EQ(found.data(), input.data() + GetParam().offset);
    EXPECT_EQ(found.size(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Inputs, StandardMidiFileTest, testing::ValuesIn(kSniffs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane::audio
