/*
 * Checks DecodeWave against WAVE files built in memory, with two parameterised suites and one
 * truncation sweep. Each table row holds a function that builds the file's bytes, which the test
 * body calls before decoding. Rows of the first table must decode to the given rate, channel count
 * and interleaved 16-bit samples, replacing whatever the clip held. Rows of the second must return
 * false and leave the clip untouched. The sweep then cuts a good file at every shorter length and
 * expects a refusal each time.
 */
#include "audio/DecodeWave.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/WaveWriter.h"

namespace morvane::audio {
namespace {

using test::WaveWriter;
using Bytes = std::vector<uint8_t>;

// Low byte first, as WAVE stores samples: -7 is 0xFFF9 and becomes F9 FF. The cast to uint16_t
// makes the shift work on the unsigned bit pattern.
Bytes Le16(std::initializer_list<int16_t> samples) {
    Bytes out;
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(s));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return out;
}

struct Decoded {
    const char* name;
    std::function<Bytes()> file;
    int32_t rate;
    int32_t channels;
    std::vector<int16_t> samples;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on failure; without
// it the struct would be dumped as raw bytes.
void PrintTo(const Decoded& row, std::ostream* os) { *os << row.name; }

const Decoded kDecoded[] = {
    {"EightBitIsUnsignedAroundMidpoint",
     [] {
         // Each byte maps to (b - 128) * 256, so 255 gives 127 * 256 = 32512 and not 32767.
         return WaveWriter().Format(1, 1, 11025, 8).Data({0, 128, 255}).Bytes();
     },
     11025,
     1,
     {-32768, 0, 32512}},
    {"SixteenBitStereo",
     [] {
         return WaveWriter::Pcm16(44100, 2, {1, -2, 32767, -32768});
     },
     44100,
     2,
     {1, -2, 32767, -32768}},
    {"OddSixteenBitDataLosesLastByte",
     [] {
         auto body = Le16({7, -7});
         // Five bytes hold two whole samples; the fifth is half a sample and is dropped.
         body.push_back(0x55);
         return WaveWriter().Format(1, 1, 8000, 16).Data(body).Bytes();
     },
     8000,
     1,
     {7, -7}},
    {"OddListChunkPadByteSkipped",
     [] {
         // Three payload bytes are followed by one pad byte. A reader that did not step over it
         // would look for the data chunk's header one byte early.
         return WaveWriter().Format(1, 1, 22050, 16).Chunk("LIST", {1, 2, 3}).Data(Le16({5})).Bytes();
     },
     22050,
     1,
     {5}},
    {"ShortFmtChunkSkippedLikeUnknown",
     [] { return WaveWriter().Chunk("fmt ", Bytes(14, 0)).Format(1, 1, 16000, 16).Data(Le16({3})).Bytes(); },
     16000,
     1,
     {3}},
    {"LaterFormatOverridesEarlier",
     [] {
         // Under the first format the same four data bytes would be four 8-bit mono samples, so
         // the result shows which format was used.
         return WaveWriter().Format(1, 1, 8000, 8).Format(1, 2, 32000, 16).Data(Le16({1, 2})).Bytes();
     },
     32000,
     2,
     {1, 2}},
    {"ChunksAfterDataNeverRead",
     [] { return WaveWriter().Format(1, 1, 8000, 16).Data(Le16({9})).Chunk("junk", {}, 0xFFFFFFF0u).Bytes(); },
     8000,
     1,
     {9}},
    {"EmptyDataGivesEmptyClip", [] { return WaveWriter().Format(1, 1, 8000, 16).Data({}).Bytes(); }, 8000, 1, {}},
    {"ThreeChannelsKept",
     [] {
         // Four samples do not fill whole frames of three channels, yet all four are kept.
         return WaveWriter::Pcm16(8000, 3, {1, 2, 3, 4});
     },
     8000,
     3,
     {1, 2, 3, 4}},
};

class DecodeWaveAccepts : public ::testing::TestWithParam<Decoded> {};

TEST_P(DecodeWaveAccepts, FillsClip) {
    const auto& row = GetParam();
    const Bytes bytes = row.file();
    Clip clip;
    // Seven stale samples, more than any row expects, so a decoder that appended or only overwrote
    // the front would fail.
    clip.samples = {42, 42, 42, 42, 42, 42, 42};
    ASSERT_TRUE(DecodeWave(bytes, clip));
    EXPECT_EQ(clip.sampleRate, row.rate);
    EXPECT_EQ(clip.channelCount, row.channels);
    EXPECT_EQ(clip.samples, row.samples);
}

INSTANTIATE_TEST_SUITE_P(Wave, DecodeWaveAccepts, ::testing::ValuesIn(kDecoded),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    std::function<Bytes()> file;
};

void PrintTo(const Refused& row, std::ostream* os) { *os << row.name; }

Bytes Riff(std::string head, std::size_t size) {
    Bytes out(head.begin(), head.end());
    out.resize(size, 0);
    return out;
}

const Refused kRefused[] = {
    {"Empty", [] { return Bytes{}; }},
    {"ElevenBytes", [] { return Riff("RIFF\0\0\0\0WAV", 11); }},
    {"NotRiff",
     [] {
         auto b = WaveWriter::Pcm16(8000, 1, {1});
         b[0] = 'X';
         return b;
     }},
    {"NotWave",
     [] {
         auto b = WaveWriter::Pcm16(8000, 1, {1});
         b[11] = 'X';
         return b;
     }},
    {"HeaderOnlyNineteenBytes", [] { return Riff(std::string("RIFF\0\0\0\0WAVEfmt ", 16), 19); }},
    {"DataBeforeFmt", [] { return WaveWriter().Data(Le16({1})).Format(1, 1, 8000, 16).Bytes(); }},
    {"NoFmtAtAll",
     [] {
         return WaveWriter().Chunk("LIST", {1, 2}).Data(Le16({1})).Bytes();
     }},
    {"NoDataChunk", [] { return WaveWriter().Format(1, 1, 8000, 16).Bytes(); }},
    {"FloatFormat", [] { return WaveWriter().Format(3, 1, 8000, 32).Data(Bytes(4, 0)).Bytes(); }},
    {"ExtensibleFormat", [] { return WaveWriter().Format(0xFFFE, 2, 8000, 16).Data(Bytes(4, 0)).Bytes(); }},
    {"TwentyFourBits", [] { return WaveWriter().Format(1, 1, 8000, 24).Data(Bytes(3, 0)).Bytes(); }},
    {"ZeroChannels", [] { return WaveWriter().Format(1, 0, 8000, 16).Data(Le16({1})).Bytes(); }},
    {"ZeroRate", [] { return WaveWriter().Format(1, 1, 0, 16).Data(Le16({1})).Bytes(); }},
    {"RateNegativeAsSigned", [] { return WaveWriter().Format(1, 1, 0x80000000u, 16).Data(Le16({1})).Bytes(); }},
    {"DataOneBytePastEnd",
     [] {
         return WaveWriter().Format(1, 1, 8000, 16).Data(Le16({1, 2}), 5).Bytes();
     }},
    {"DataSizeHuge", [] { return WaveWriter().Format(1, 1, 8000, 16).Data(Le16({1}), 0xFFFFFFFFu).Bytes(); }},
    {"SkippedChunkPastEnd",
     [] {
         // Adding the 8-byte chunk header to this size gives exactly 2^32, so a 32-bit sum would
         // wrap to 0 and seem to fit.
         return WaveWriter().Format(1, 1, 8000, 16).Chunk("LIST", {1, 2}, 0xFFFFFFF8u).Data({}).Bytes();
     }},
    {"OddChunkEndsAtEofWithoutPad",
     [] {
         return WaveWriter().Format(1, 1, 8000, 16).Chunk("LIST", {1, 2, 3}, 3).Bytes();
     }},
    {"PartialChunkHeader",
     [] {
         auto b = WaveWriter().Format(1, 1, 8000, 16).Bytes();
         // A complete chunk id but only one of the four size bytes.
         b.insert(b.end(), {'d', 'a', 't', 'a', 0});
         return b;
     }},
};

class DecodeWaveRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(DecodeWaveRefuses, LeavesClipAsItWas) {
    const Bytes bytes = GetParam().file();
    // Decoding from an exact-size heap copy lets the sanitiser catch any read
    // past the end.
    const std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    // Recognisable values in every field reveal a partial write, such as a format stored before
    // the data chunk turns out to be bad.
    Clip clip;
    clip.sampleRate = 1234;
    clip.channelCount = 5;
    clip.samples = {1, 2, 3};
    EXPECT_FALSE(DecodeWave(exact, clip));
    EXPECT_EQ(clip.sampleRate, 1234);
    EXPECT_EQ(clip.channelCount, 5);
    EXPECT_EQ(clip.samples, (std::vector<int16_t>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Wave, DecodeWaveRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeWave, EveryTruncationOfAGoodFileIsRefused) {
    // The data chunk comes last and its 8 bytes need no padding, so losing even one byte leaves
    // its stated size past the end.
    const Bytes whole = WaveWriter().Format(1, 2, 22050, 16).Chunk("LIST", {9, 9, 9}).Data16({1, 2, 3, 4}).Bytes();
    Clip probe;
    // Proves the uncut file decodes; otherwise the refusals below could all come from some other
    // fault in it.
    ASSERT_TRUE(DecodeWave(whole, probe));
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        Clip clip;
        EXPECT_FALSE(DecodeWave(cut, clip)) << "cut at " << size;
    }
}

}  // namespace
}  // namespace morvane::audio
