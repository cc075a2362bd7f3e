/*
 * These tests fix the exact results of the free functions that turn numbers into text and back,
 * fold case, compare, trim and find delimiters. Most of the rules sit in tables of named rows, and
 * a loop runs each row through the related calls. Text is treated as single bytes in Windows-1252,
 * so letters above 127 are written as hex escapes. No test changes shared state.
 */
#include "runtime/system/Sysutils.h"

#include <gtest/gtest.h>

#include "runtime/system/Exception.h"

using System::AnsiString;

namespace {

struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
    int value;
};

// Leading spaces are skipped, but a tab or a trailing space is an error. Decimal text may have one
// sign and must fit a 32-bit int. Hex starts with $, x or 0x in either case, takes no sign and may
// fill all 32 bits, so $FFFFFFFF is -1. Leading zeros don't count towards the width: $000000001 is
// 1, but $100000000 is refused.
constexpr ParseCase kParses[] = {
    {"Plain", "12", true, 12},
    {"LeadingSpaces", "  12", true, 12},
    {"Plus", "+5", true, 5},
    {"Minus", "-17", true, -17},
    {"Smallest", "-2147483648", true, INT32_MIN},
    {"Largest", "2147483647", true, INT32_MAX},
    {"LeadingZeros", "007", true, 7},
    {"Zero", "0", true, 0},
    {"Dollar", "$ff", true, 255},
    {"ZeroX", "0xFF", true, 255},
    {"ZeroUpperX", "0X1f", true, 31},
    {"LoneX", "x1F", true, 31},
    {"UpperX", "X10", true, 16},
    {"HexAllOnesIsMinusOne", "$FFFFFFFF", true, -1},
    {"HexLeadingZerosBeyondEight", "$000000001", true, 1},
    {"TrailingSpace", "12 ", false, 0},
    {"LonePlus", "+", false, 0},
    {"LoneMinus", "-", false, 0},
    {"Empty", "", false, 0},
    {"OnlySpaces", "   ", false, 0},
    {"TabIsNotSkipped", "\t1", false, 0},
    {"JustAboveLargest", "2147483648", false, 0},
    {"JustBelowSmallest", "-2147483649", false, 0},
    {"ElevenDigits", "21474836470", false, 0},
    {"SignBeforeHex", "-$10", false, 0},
    {"NineHexDigits", "$100000000", false, 0},
    {"PrefixOnly", "$", false, 0},
    {"ZeroXOnly", "0x", false, 0},
    {"BadHexDigit", "$fg", false, 0},
    {"DecimalPoint", "1.5", false, 0},
    {"SecondSign", "+-1", false, 0},
    {"Letters", "abc", false, 0},
};

TEST(Sysutils, ValLongGrammar) {
    for (const auto& c : kParses) {
        // Neither outcome is negative, so the preset shows that the call sets the code on success
        // and on failure.
        int code = -99;
        const int value = Sysutils::ValLong(c.text, code);
        if (c.ok) {
            EXPECT_EQ(code, 0) << c.name;
            EXPECT_EQ(value, c.value) << c.name;
            EXPECT_EQ(Sysutils::StrToInt(c.text), c.value) << c.name;
        } else {
            EXPECT_GT(code, 0) << c.name;
            EXPECT_EQ(value, 0) << c.name;
            EXPECT_EQ(Sysutils::StrToIntDef(c.text, 42), 42) << c.name;
        }
    }
}

TEST(Sysutils, ValLongStopsAtNul) {
    int code = -1;
    // The length of 4 keeps the NUL and the x in the argument. Parsing ends at the NUL, so the x
    // is not reported as a bad character.
    EXPECT_EQ(Sysutils::ValLong(AnsiString("12\0x", 4), code), 12);
    EXPECT_EQ(code, 0);
}

TEST(Sysutils, StrToIntMessageQuotesTheTextAsPassed) {
    // The message must quote the text untrimmed, which is why these samples carry spaces.
    for (const char* text : {"12 ", "", " +"}) {
        try {
            Sysutils::StrToInt(text);
            ADD_FAILURE() << text;
        } catch (const Sysutils::EConvertError& e) {
            EXPECT_EQ(e.Message, "'" + AnsiString(text) + "' is not a valid integer value");
        }
    }
}

TEST(Sysutils, IntToStr) {
    EXPECT_EQ(Sysutils::IntToStr(-42), "-42");
    // Unsigned values are printed as signed 32-bit numbers: 3000000000 - 4294967296 is
    // -1294967296. The unsigned long overload does the same, while long and long long keep their
    // full value.
    EXPECT_EQ(Sysutils::IntToStr(4294967295u), "-1");
    EXPECT_EQ(Sysutils::IntToStr(3000000000u), "-1294967296");
    EXPECT_EQ(Sysutils::IntToStr(3000000000ul), "-1294967296");
    EXPECT_EQ(Sysutils::IntToStr(-9000000000000LL), "-9000000000000");
    EXPECT_EQ(Sysutils::IntToStr(9000000000L), "9000000000");
}

struct HexCase {
    const char* name;
    long long value;
    int digits;
    bool wide;
    const char* expected;
};

// digits is a minimum, so it pads 255 to 00FF but never cuts FFFFFFFF down to two. With zero
// digits the value 0 has nothing to print. A negative value shows its two's complement at the
// width of its type, 8 or 16 digits.
constexpr HexCase kHexes[] = {
    {"ZeroWithNoDigitsIsEmpty", 0, 0, false, ""},
    {"Padded", 255, 4, false, "00FF"},
    {"MinusOneIsAllOnes", -1, 2, false, "FFFFFFFF"},
    {"NegativeDigitsCountAsZero", 10, -3, false, "A"},
    {"WideMinusOne", -1, 1, true, "FFFFFFFFFFFFFFFF"},
    {"WidePadded", 0x1234, 6, true, "001234"},
    {"WideZeroEmpty", 0, 0, true, ""},
};

TEST(Sysutils, IntToHex) {
    for (const auto& c : kHexes) {
        // The cast selects the 32-bit overload. Without it -1 would stay a long long and print
        // sixteen digits.
        const AnsiString text =
            c.wide ? Sysutils::IntToHex(c.value, c.digits) : Sysutils::IntToHex(static_cast<int>(c.value), c.digits);
        EXPECT_EQ(text, c.expected) << c.name;
    }
    EXPECT_EQ(Sysutils::IntToHex(0xDEADBEEFu, 2), "DEADBEEF");
    EXPECT_EQ(Sysutils::IntToHex(std::size_t{0xABC}, 4), "0ABC");
    EXPECT_EQ(Sysutils::IntToHex(-2L, 1), "FFFFFFFFFFFFFFFE");
    // The padding stops at 31 characters, however many are asked for.
    EXPECT_EQ(Sysutils::IntToHex(1, 200).Length(), 31);
}

TEST(Sysutils, AsciiCaseLeavesOtherBytes) {
    EXPECT_EQ(Sysutils::LowerCase("AbC\xC4"), "abc\xC4");
    EXPECT_EQ(Sysutils::UpperCase("aBc\xE4"), "ABC\xE4");
}

TEST(Sysutils, Windows1252CaseIsAnExactInverse) {
    // If two capitals shared one small letter, the way back could match just one of them, and the
    // other would fail here.
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        const unsigned char lower = Sysutils::AnsiLowerByte(byte);
        const unsigned char upper = Sysutils::AnsiUpperByte(byte);
        if (lower != byte) {
            EXPECT_EQ(Sysutils::AnsiUpperByte(lower), byte) << c;
        }
        if (upper != byte) {
            EXPECT_EQ(Sysutils::AnsiLowerByte(upper), byte) << c;
        }
    }
    // 0xD7 and 0xF7 lie 0x20 apart like the letter pairs around them, but they are the
    // multiplication and division signs and must stay. 0x9F and 0xFF are a pair that doesn't
    // follow that distance.
    EXPECT_EQ(Sysutils::AnsiLowerCase("\x8A\x8C\x8E\x9F\xC0\xD7\xDE"), "\x9A\x9C\x9E\xFF\xE0\xD7\xFE");
    EXPECT_EQ(Sysutils::AnsiUpperCase("\x9A\x9C\x9E\xFF\xE0\xF7\xFE"), "\x8A\x8C\x8E\x9F\xC0\xF7\xDE");
    // Sharp s and micro sign have no single-byte capital.
    EXPECT_EQ(Sysutils::AnsiUpperCase("\xDF\xB5"), "\xDF\xB5");
    EXPECT_EQ(Sysutils::AnsiLowerCase("\xDF\xB5"), "\xDF\xB5");
}

struct CompareCase {
    const char* name;
    const char* a;
    const char* b;
    int text;  // AnsiCompareText
    int str;   // AnsiCompareStr
};

// Base letters are compared first, and accents, hyphens and apostrophes count only on a tie:
// "coop" comes before "co-op", and "ez" before the same text with an accented e. Case is the last
// step and belongs to AnsiCompareStr alone, which puts "A" before "a" where AnsiCompareText gives
// 0. Symbols come before digits, and digits before letters.
constexpr CompareCase kCompares[] = {
    {"CaseIgnored", "ABC", "abc", 0, -1},
    {"UpperByteFirstOnTie", "A", "a", 0, -1},
    {"AccentSecondPass", "apple", "\xC4pple", -1, -1},
    {"AccentWeighsAsBaseFirst", "\xE9z", "ez", 1, 1},
    {"HyphenTieBreak", "coop", "co-op", -1, -1},
    {"ApostropheTieBreak", "dont", "don't", -1, -1},
    {"LettersAfterDigits", "Zebra", "apple", 1, 1},
    {"DigitsByCharacter", "10", "9", -1, -1},
    {"SymbolsBeforeDigits", "~", "0", -1, -1},
    {"DigitsBeforeLetters", "9", "a", -1, -1},
    {"ShorterFirst", "ab", "abc", -1, -1},
    {"Equal", "same", "same", 0, 0},
    {"Empty", "", "", 0, 0},
    {"EmptyFirst", "", "a", -1, -1},
    {"HyphenOnlyVsEmpty", "-", "", 1, 1},
    {"CaronWithS", "\x9A", "t", -1, -1},
    {"CapitalYDiaeresisWithY", "\x9F", "z", -1, -1},
    {"AeIsASymbolBeforeLetters", "\xC6", "a", -1, -1},
    {"OeCapitalWeighsAsSmall", "\x8C", "\x9C", 0, -1},
};

TEST(Sysutils, Collation) {
    for (const auto& c : kCompares) {
        EXPECT_EQ(Sysutils::AnsiCompareText(c.a, c.b), c.text) << c.name;
        // Swapping the arguments must flip the sign, or sorting with these functions would break.
        // The results are exactly -1, 0 or 1.
        EXPECT_EQ(Sysutils::AnsiCompareText(c.b, c.a), -c.text) << c.name;
        EXPECT_EQ(Sysutils::AnsiCompareStr(c.a, c.b), c.str) << c.name;
        EXPECT_EQ(Sysutils::AnsiCompareStr(c.b, c.a), -c.str) << c.name;
    }
}

TEST(Sysutils, TrimRemovesControlBytesAndNul) {
    // Bytes up to 32 are removed from the ends, NUL included, but the space between x and y stays.
    // Of the 8 bytes, three go on the left and two on the right. The escape \x1F ends at the x
    // because x is not a hex digit; a letter from a to f there would be read as part of it.
    const AnsiString padded("\0 \x1Fx y\t\0", 8);
    EXPECT_EQ(Sysutils::Trim(padded), "x y");
    EXPECT_EQ(Sysutils::TrimLeft(padded), AnsiString("x y\t\0", 5));
    EXPECT_EQ(Sysutils::TrimRight(padded), AnsiString("\0 \x1Fx y", 6));
    EXPECT_TRUE(Sysutils::Trim(" \r\n").IsEmpty());
    EXPECT_EQ(Sysutils::Trim("\xA0x"), "\xA0x");  // no-break space is above 32
}

TEST(Sysutils, Delimiters) {
    // The first argument is a set of single characters, not a text to find. The slash at 11 is
    // later than the backslash at 4, so it wins.
    EXPECT_EQ(Sysutils::LastDelimiter("\\/", "gfx\\themes/a.bmp"), 11);
    EXPECT_EQ(Sysutils::LastDelimiter(".", "none"), 0);
    EXPECT_EQ(Sysutils::LastDelimiter(AnsiString("\0", 1), AnsiString("a\0b", 3)), 2);
    EXPECT_TRUE(Sysutils::IsDelimiter(",;", "a;b", 2));
    EXPECT_FALSE(Sysutils::IsDelimiter(",;", "a;b", 1));
    // Positions outside the text, 0 and 4 here, give false and do not throw.
    EXPECT_FALSE(Sysutils::IsDelimiter(",;", "a;b", 0));
    EXPECT_FALSE(Sysutils::IsDelimiter(",;", "a;b", 4));
    EXPECT_EQ(Sysutils::AnsiPos("ca", "abcabc"), 3);
}

struct FloatCase {
    const char* name;
    double value;
    const char* expected;
};

// Fifteen significant digits are kept, so 0.1 + 0.2 prints as 0.3 and not 0.30000000000000004.
// 1e15 would need sixteen digits and switches to an exponent, as does 1e-5. The exponent has no
// plus sign and no leading zero.
constexpr FloatCase kFloats[] = {
    {"Half", 0.5, "0.5"},
    {"Fraction", 123.456, "123.456"},
    {"BigExponent", 1e20, "1E20"},
    {"SmallExponent", 1.5e-7, "1.5E-7"},
    {"FifteenDigitsGoExponent", 1e15, "1E15"},
    {"HundredThousand", 100000, "100000"},
    {"TenToMinusFive", 1e-5, "1E-5"},
    {"Negative", -0.25, "-0.25"},
    {"Zero", 0.0, "0"},
    {"ThreeDigitExponent", 1.25e-300, "1.25E-300"},
    {"FifteenSignificant", 0.1 + 0.2, "0.3"},
};

TEST(Sysutils, FloatToStr) {
    for (const auto& c : kFloats) EXPECT_EQ(Sysutils::FloatToStr(c.value), c.expected) << c.name;
}

}  // namespace
