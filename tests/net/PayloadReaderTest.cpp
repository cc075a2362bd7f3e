/*
 * Runs PayloadReader through scripts of reads, comparing each result, then the failure flag and
 * the cursor, with values worked out by hand. Two further tests read the same bytes with the
 * client's tokenizer and number decoder, so the reader and the client cannot drift apart
 * unnoticed. Failed() and Position() are looked at after the last step of a script, so a row
 * states the sum of its steps and not which of them failed.
 */
#include "net/PayloadReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/Client.h"
#include "tests/support/HexBytes.h"

namespace {

using morvane::net::PayloadReader;
using morvane::test::HexBytes;

// One read of a script: what is read, its arguments and what it must give.
struct Step {
    // The kind decides which of the other fields count; the rest keep their defaults and are
    // ignored by the switch in the test.
    enum Kind { Number, NumberAt, Text, Raw, Rest } kind;
    int a = 0;               // width; position for NumberAt; count for Raw
    int b = 0;               // width for NumberAt
    int value = 0;           // the number a Number or NumberAt gives
    const char* bytes = "";  // the bytes a Text, Raw or Rest gives, as hex
};

Step Num(int width, int value) { return {Step::Number, width, 0, value}; }
Step At(int position, int width, int value) { return {Step::NumberAt, position, width, value}; }
Step Txt(const char* hex) { return {Step::Text, 0, 0, 0, hex}; }
Step RawBytes(int count, const char* hex) { return {Step::Raw, count, 0, 0, hex}; }
Step RestBytes(const char* hex) { return {Step::Rest, 0, 0, 0, hex}; }

struct ReadCase {
    const char* name;
    const char* payload;  // hex
    std::vector<Step> steps;
    bool failed;
    // Counted from 1, so a reader that has consumed n bytes stands at n + 1, and an empty payload
    // leaves it at 1.
    std::size_t position;  // after the last step
};

TEST(PayloadReaderTest, ReadsFieldsAndMarksShortOnes) {
    // The first row in numbers: 06 is 5 and FE ends that field; 2F 02 is 46 + 1 * 253 = 299; four
    // bytes FD are 253^4 - 1 = 4097152080, which as a 32-bit int is -197815216. Eight bytes are
    // used up, so the cursor ends at 9.
    const ReadCase cases[] = {
        {"fields_in_a_row", "06 FE 2F 02 FD FD FD FD", {Num(2, 5), Num(2, 46 + 253), Num(4, -197815216)}, false, 9},
        {"pad_ends_a_number_but_not_the_field", "02 FE 05 07", {Num(3, 1), Num(1, 6)}, false, 5},
        {"zero_byte_is_digit_minus_one", "00", {Num(1, -1)}, false, 2},
        {"field_cut_by_the_end_reads_its_digits", "06", {Num(2, 5)}, true, 2},
        {"field_past_the_end_reads_zero", "06", {Num(1, 5), Num(2, 0)}, true, 2},
        {"empty_payload_reads_zero", "", {Num(4, 0)}, true, 1},
        {"width_out_of_range_reads_nothing", "06 07", {Num(0, 0), Num(5, 0), Num(1, 5)}, true, 2},
        {"fixed_positions_leave_the_cursor", "02 03 04 FE", {At(3, 2, 3), At(1, 1, 1), Num(1, 1)}, false, 2},
        {"fixed_position_cut_by_the_end", "02 03 04", {At(3, 2, 3)}, true, 1},
        {"fixed_position_zero_is_no_position", "02", {At(0, 1, 0)}, true, 1},
        {"texts_consume_their_separator", "61 62 FF 63 FF", {Txt("61 62"), Txt("63"), Txt("")}, false, 6},
        {"last_text_runs_to_the_end", "61 FF 62 63", {Txt("61"), Txt("62 63")}, false, 5},
        {"text_after_the_last_fails", "61", {Txt("61"), Txt("")}, true, 2},
        {"empty_payload_holds_one_empty_text", "", {Txt(""), Txt("")}, true, 1},
        {"number_then_text", "0B FE 41 FF 42", {Num(2, 10), Txt("41"), Txt("42")}, false, 6},
        {"text_then_number", "41 FF 0B", {Txt("41"), Num(1, 10)}, false, 4},
        {"raw_bytes_are_not_decoded", "FF FE 00 07", {RawBytes(3, "FF FE 00"), Num(1, 6)}, false, 5},
        {"raw_cut_by_the_end", "41 42", {RawBytes(3, "41 42")}, true, 3},
        {"rest_then_nothing", "07 41 FF 42", {Num(1, 6), RestBytes("41 FF 42"), Txt(""), Num(1, 0)}, true, 5},
        {"rest_of_a_read_payload_is_empty", "07", {Num(1, 6), RestBytes("")}, false, 2},
    };
    for (const auto& c : cases) {
        const std::string payload = HexBytes(c.payload);
        PayloadReader reader(payload);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const std::string where = std::string(c.name) + " step " + std::to_string(i + 1);
            switch (s.kind) {
                case Step::Number:
                    EXPECT_EQ(reader.Number(s.a), s.value) << where;
                    break;
                case Step::NumberAt:
                    EXPECT_EQ(reader.NumberAt(static_cast<std::size_t>(s.a), s.b), s.value) << where;
                    break;
                case Step::Text:
                    EXPECT_EQ(reader.Text(), HexBytes(s.bytes)) << where;
                    break;
                case Step::Raw:
                    EXPECT_EQ(reader.Raw(static_cast<std::size_t>(s.a)), HexBytes(s.bytes)) << where;
                    break;
                case Step::Rest:
                    EXPECT_EQ(reader.Rest(), HexBytes(s.bytes)) << where;
                    break;
            }
        }
        EXPECT_EQ(reader.Failed(), c.failed) << c.name;
        EXPECT_EQ(reader.Position(), c.position) << c.name;
        // The cursor can stand one past the last byte. Remaining() is unsigned, so a subtraction
        // gone below zero would show here as a huge number.
        EXPECT_LE(reader.Remaining(), payload.size()) << c.name;
    }
}

// Handlers read texts with the reader and with the client's tokenizer side
// by side; the two must cut a payload into the same texts.
TEST(PayloadReaderTest, TextsMatchTheClientTokenizer) {
    const char* const payloads[] = {"", "FF", "FF FF", "41", "41 FF", "FF 41", "41 FF FF 42 43 FF 44", "00 FE FF FD"};
    for (const char* hex : payloads) {
        const std::string payload = HexBytes(hex);
        Client client;
        client.BeginTokens(payload, '\xFF');
        PayloadReader reader(payload);
        // One text more than the payload holds: both must then give nothing.
        const std::size_t texts = static_cast<std::size_t>(std::count(payload.begin(), payload.end(), '\xFF')) + 2;
        for (std::size_t i = 0; i < texts; ++i) {
            EXPECT_EQ(std::string(reader.Text()), client.NextToken().str()) << hex << " text " << i + 1;
        }
        // The extra text is what sets the flag. For 41 FF one separator makes three reads: 41, the
        // empty text after the separator, and one past the end.
        EXPECT_TRUE(reader.Failed()) << hex;
    }
}

// The reader decodes by the client's rule for every width it accepts.
TEST(PayloadReaderTest, NumbersMatchTheClientDecoder) {
    const char* const fields[] = {"01", "FD FD", "02 FE 09", "00 00 00 00", "FF FF FF FF", "30 02 FE FE", "FE"};
    for (const char* hex : fields) {
        const std::string field = HexBytes(hex);
        PayloadReader reader(field);
        // The width asked for is the length of the field, so nothing is cut short and the flag
        // must stay clear, even for a field that is padding alone.
        EXPECT_EQ(reader.Number(static_cast<int>(field.size())), Client::DecodeNumber(field)) << hex;
        EXPECT_FALSE(reader.Failed()) << hex;
    }
}

}  // namespace
