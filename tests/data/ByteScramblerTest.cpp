/*
 * Checks a two-pass byte scrambler: runs of neighbouring bytes divisible by the multiple are
 * reversed, then the result is dealt out alternately from its front and its back. A table of exact
 * byte strings fixes the format in both directions, and random round trips cover further lengths
 * and multiples. The last tests hold the pointer-range entry points and the constexpr form to the
 * same output.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/ByteScrambler.h"
#include "data/FileController.h"
#include "data/StringContainer.h"

namespace {

struct ScrambleCase {
    const char* name;
    int multiple;
    // Texts holding zero bytes are built with an explicit length, since the plain constructor
    // would stop at the first zero. Traced with multiple 2, a 02 04 06 first becomes a 06 04 02;
    // taking front, back, front, back then gives a 02 06 04.
    std::string plain;
    std::string scrambled;
};

// 1000 divides no byte but 0, so letters keep their places in the first pass.
const ScrambleCase kCases[] = {
    {"Empty", 1000, "", ""},
    {"OneByte", 1000, "x", "x"},
    {"EvenLengthInterleaves", 1000, "abcdef", "afbecd"},
    {"OddLengthEndsInTheMiddle", 1000, "abcde", "aebdc"},
    {"MultipleOneReversesEverything", 1, "abcdef", "faebdc"},
    // With 2, the runs are 02 | 02 | FE 06 FE F2 04 ... as in the packet example.
    {"RunsOfMultiplesReverse", 2, std::string("\x02\x01\x02\x03\xFE\x06\xFE\xF2\x04", 9),
     std::string("\x02\xFE\x01\x06\x02\xFE\x03\xF2\x04", 9)},
    {"TrailingRunReleasedReversed", 2, std::string("a\x02\x04\x06", 4), std::string("a\x02\x06\x04", 4)},
    {"ZeroAlwaysCounts", 1000, std::string("a\0\0b", 4), std::string("ab\0\0", 4)},
    {"NonPositiveMultipleCountsOnlyZero", 0, "abcdef", "afbecd"},
};

class ScramblerCases : public testing::TestWithParam<ScrambleCase> {};

TEST_P(ScramblerCases, ScramblesAndUnscramblesBothWays) {
    const ScrambleCase& c = GetParam();
    EXPECT_EQ(ByteScrambler::Scramble(c.multiple, c.plain), c.scrambled);
    EXPECT_EQ(ByteScrambler::Unscramble(c.multiple, c.scrambled), c.plain);
}

INSTANTIATE_TEST_SUITE_P(Scrambler, ScramblerCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scrambler, RoundTripsRandomBytesUnderEveryMultiple) {
    std::mt19937 random(7);
    // Multiple 1 puts every byte in one run, while 256 and 1000 exceed the largest byte, so only
    // zeros count as multiples.
    for (int multiple : {1, 2, 3, 5, 7, 13, 128, 255, 256, 1000}) {
        std::vector<int> lengths = {255, 256, 257, 600};  // long ones take the table
        for (int n = 0; n < 70; ++n) lengths.push_back(n);
        for (int length : lengths) {
            std::string bytes(static_cast<std::size_t>(length), '\0');
            for (char& b : bytes) b = static_cast<char>(random() % 256);
            std::string scrambled = ByteScrambler::Scramble(multiple, bytes);
            ASSERT_EQ(scrambled.size(), bytes.size());
            ASSERT_EQ(ByteScrambler::Unscramble(multiple, scrambled), bytes) << multiple << " " << length;
        }
    }
}

// Long packets take a table of the byte values instead of a remainder per
// byte; with multiple 1 the whole packet is one run, reversed, then interleaved.
TEST(Scrambler, LongPacketsAreOneRunUnderMultipleOne) {
    std::string bytes(300, '\0');
    // The factor 7 is odd, so the low byte runs through 256 different values before repeating, and
    // a misplaced byte shows up.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 1);
    const std::string reversed(bytes.rbegin(), bytes.rend());
    std::string expected;
    for (std::size_t front = 0, back = reversed.size(); front < back;) {
        expected.push_back(reversed[front++]);
        // With an odd length the middle byte is taken from the front, and this check keeps it from
        // being taken twice.
        if (front < back) expected.push_back(reversed[--back]);
    }
    EXPECT_EQ(ByteScrambler::Scramble(1, bytes), expected);
    EXPECT_EQ(ByteScrambler::Unscramble(1, expected), bytes);
}

TEST(Scrambler, EveryEntryPointIsTheSameRoutine) {
    const std::string scrambled = ByteScrambler::Scramble(3, "Hello, world");
    const char* first = scrambled.data();
    const char* last = first + scrambled.size();
    EXPECT_EQ(StringContainer::UnscrambleString(3, first, last), "Hello, world");
    EXPECT_EQ(FileController::UnscrambleString(3, first, last), "Hello, world");
    EXPECT_EQ(ByteScrambler::Unscramble(3, first, last), "Hello, world");
    EXPECT_EQ(ByteScrambler::Scramble(3, "Hello, world").size(), 12u);
}

TEST(Scrambler, CompileTimeFormMatchesTheRoutine) {
    static constexpr char kText[] = "gfx!gfx#.mgf";
    // The array ends in a zero byte, so the comparison holds only if the result covers the 12
    // characters without it.
    constexpr auto scrambled = ByteScrambler::ScrambleLiteral(5, kText);
    EXPECT_EQ(std::string(scrambled.data(), scrambled.size()), ByteScrambler::Scramble(5, "gfx!gfx#.mgf"));
}

}  // namespace
