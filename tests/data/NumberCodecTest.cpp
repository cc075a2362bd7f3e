/*
 * Pins down the number format used in text fields: base 253, lowest digit first, each digit stored
 * as its value plus one. Digits therefore use bytes 0x01 to 0xFD, and 0xFE pads a field to its
 * width. The encoder is checked byte by byte, then the general, frame length and data file
 * decoders, which differ in how they treat zero bytes, pads and short input. Round trips at the
 * end join the encoder to the general decoder.
 */
#include "data/NumberCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using morvane::pub::NumberCodec;

// Building from a range keeps zero bytes, which a plain C string literal would end at.
std::string Bytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

struct EncodeCase {
    const char* name;
    unsigned int value;
    int width;
    std::string bytes;
};

TEST(NumberCodecTest, EncodesDigitsThenPads) {
    // For example, 300 is 47 + 1 * 253, so its digits 47 and 1 are stored as 0x30 and 0x02. Width
    // only adds padding and never cuts: 253 at width 1 still takes two bytes. A fifth digit starts
    // at 253^4, which is 4097152081.
    const EncodeCase cases[] = {
        {"zero_is_one_byte", 0, 1, Bytes({0x01})},
        {"one", 1, 1, Bytes({0x02})},
        {"largest_single_digit", 252, 1, Bytes({0xFD})},
        {"width_is_a_minimum", 253, 1, Bytes({0x01, 0x02})},
        {"two_digits", 300, 1, Bytes({0x30, 0x02})},
        {"largest_two_digits", 64008, 1, Bytes({0xFD, 0xFD})},
        {"three_digits", 64009, 1, Bytes({0x01, 0x01, 0x02})},
        {"zero_at_width_two", 0, 2, Bytes({0x01, 0xFE})},
        {"zero_at_width_four", 0, 4, Bytes({0x01, 0xFE, 0xFE, 0xFE})},
        {"five_at_width_three", 5, 3, Bytes({0x06, 0xFE, 0xFE})},
        {"largest_four_digits", 4097152080u, 1, Bytes({0xFD, 0xFD, 0xFD, 0xFD})},
        {"fifth_digit", 4097152081u, 1, Bytes({0x01, 0x01, 0x01, 0x01, 0x02})},
        {"unsigned_minus_one", 4294967295u, 1, Bytes({0x51, 0x6D, 0x37, 0x0D, 0x02})},
        {"width_zero_or_negative_pads_nothing", 7, -3, Bytes({0x08})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberCodec::EncodeNumber(c.value, c.width), c.bytes) << c.name;
    }
}

struct DecodeCase {
    const char* name;
    std::string field;
    int value;
};

TEST(NumberCodecTest, GeneralDecoder) {
    // Only four places count. 4294967295 encodes to five bytes, and without the fifth it reads as
    // 4294967295 - 4097152081 = 197815214. A zero byte isn't an end mark here but the digit -1,
    // worth -253 in the second place. Four full digits exceed the int range and come out as a
    // negative int, hence the cast.
    const DecodeCase cases[] = {
        {"empty_is_zero", "", 0},
        {"pad_ends_the_number", Bytes({0x01, 0xFE, 0x05}), 0},
        {"pad_after_digits", Bytes({0x06, 0x02, 0xFE, 0x09}), 5 + 253},
        {"fifth_digit_walked_and_ignored", Bytes({0xFD, 0xFD, 0xFD, 0xFD, 0xFD}), static_cast<int>(4097152080u)},
        {"zero_byte_counts_minus_one", Bytes({0x00}), -1},
        {"zero_byte_in_second_place", Bytes({0x01, 0x00}), -253},
        {"separator_byte_counts_254", Bytes({0xFF}), 254},
        {"fifth_digit_of_unsigned_minus_one_dropped", Bytes({0x51, 0x6D, 0x37, 0x0D, 0x02}), 197815214},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberCodec::DecodeNumber(c.field), c.value) << c.name;
    }
}

TEST(NumberCodecTest, FrameLengthDecoder) {
    // Unlike the general decoder, this one stops at a zero byte and reads at most two places, so
    // 64008 is the largest result.
    const DecodeCase cases[] = {
        {"empty_is_zero", "", 0},
        {"zero_byte_ends_it", Bytes({0x00, 0x05}), 0},
        {"pad_ends_it", Bytes({0x06, 0xFE}), 5},
        {"two_places", Bytes({0x06, 0x02}), 258},
        {"third_place_ignored", Bytes({0xFD, 0xFD, 0x05}), 64008},
        {"zero_in_second_place_ends_it", Bytes({0x06, 0x00}), 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberCodec::DecodeLength(c.field), c.value) << c.name;
    }
}

struct FieldCase {
    const char* name;
    std::string text;
    std::size_t offset;
    int width;
    int value;
};

TEST(NumberCodecTest, DataFileFields) {
    // Both digits 0x02 and 0x03 give 1 + 2 * 253 = 507. A pad ends the number, but a field that
    // runs past the end of the text reads as 0 as a whole, even if some of its bytes are there.
    const FieldCase cases[] = {
        {"width_two_led_by_pad", Bytes({0xFE, 0x05}), 0, 2, 0},
        {"width_two_pad_second", Bytes({0x02, 0xFE}), 0, 2, 1},
        {"width_two_both_digits", Bytes({0x02, 0x03}), 0, 2, 507},
        {"width_three", Bytes({0x02, 0x03, 0x04}), 0, 3, 1 + 2 * 253 + 3 * 64009},
        {"width_three_pad_ends", Bytes({0x02, 0xFE, 0x04}), 0, 3, 1},
        {"width_three_cut_short", Bytes({0x02, 0x03}), 0, 3, 0},
        {"offset_inside_text", Bytes({0x09, 0x02, 0x03}), 1, 2, 507},
        {"offset_past_end", Bytes({0x02}), 5, 1, 0},
        {"width_zero", Bytes({0x02}), 0, 0, 0},
        {"generic_width_one_reads_zero_byte_as_minus_one", Bytes({0x00}), 0, 1, -1},
        {"generic_width_one_pad", Bytes({0xFE}), 0, 1, 0},
        {"width_four", Bytes({0x01, 0x01, 0x01, 0x02}), 0, 4, 16194277},
        {"width_five_fifth_place_ignored", Bytes({0x02, 0x01, 0x01, 0x01, 0x09}), 0, 5, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberCodec::DecodeField(c.text, c.offset, c.width), c.value) << c.name;
    }
}

TEST(NumberCodecTest, OneByteDataFileFields) {
    // Bytes outside 0x01 to 0xFD read as 0. This differs from DecodeField at width 1, where a zero
    // byte gives -1.
    const FieldCase cases[] = {
        {"digit", Bytes({0x06}), 0, 1, 5},
        {"largest_digit", Bytes({0xFD}), 0, 1, 252},
        {"zero_byte_reads_zero", Bytes({0x00}), 0, 1, 0},
        {"pad_reads_zero", Bytes({0xFE}), 0, 1, 0},
        {"separator_reads_zero", Bytes({0xFF}), 0, 1, 0},
        {"past_end_reads_zero", "", 0, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberCodec::DecodeByteField(c.text, c.offset), c.value) << c.name;
    }
}

TEST(NumberCodecTest, EveryFourDigitValueRoundTrips) {
    // Walk the boundaries of each place, where carries go wrong.
    const unsigned int edges[] = {0u,     252u,      253u,      254u,        64008u,      64009u,
                                  64010u, 16194276u, 16194277u, 2147483647u, 2147483648u, 4097152080u};
    for (unsigned int value : edges) {
        for (int width = 1; width <= 4; ++width) {
            const std::string field = NumberCodec::EncodeNumber(value, width);
            EXPECT_EQ(field.find('\0'), std::string::npos) << value;
            // The decoder returns int, so values from 2147483648 up come back negative and match
            // only after the cast to unsigned.
            EXPECT_EQ(static_cast<unsigned int>(NumberCodec::DecodeNumber(field)), value)
                << value << " width " << width;
        }
    }
    // 7 shares no factor with 253, so the steps pass through every low digit. From 64009 on the
    // field takes three bytes although width 2 is asked for.
    for (unsigned int value = 0; value < 70000; value += 7) {
        EXPECT_EQ(NumberCodec::DecodeNumber(NumberCodec::EncodeNumber(value, 2)), static_cast<int>(value)) << value;
    }
}

TEST(NumberCodecTest, ByteValueIsUnsigned) {
    // Where char is signed, 0xFF would otherwise turn into -1.
    EXPECT_EQ(NumberCodec::ByteValue(0x00), 0);
    EXPECT_EQ(NumberCodec::ByteValue(0xFF), 255);
}

}  // namespace
