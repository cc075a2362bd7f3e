/*
 * Pins down the byte layout of parts without touching the disk: how many records a part holds,
 * what count its header states and how its file is named. CountRecords walks from record to record
 * and accepts a part only if the last one ends exactly at its end. HeaderRecordCount decodes only
 * the stated number, so the two can disagree and it is for the callers to compare them.
 */
#include "data/pub/PartLayout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/pub/PartFile.h"
#include "tests/support/PubFileWriter.h"

namespace {

using morvane::test::PubFileWriter;
namespace pub = morvane::pub;

struct CountCase {
    const char* name;
    std::string part;
    int records;
};

TEST(PartLayoutTest, CountsRecordsOfValidPartsAndRefusesTheRest) {
    const PubFileWriter items = PubFileWriter::Items();
    const std::string sword = items.Record({"Sword"});
    const std::string header = items.Header(1, 2, 3);
    // -1 means refused and 0 means valid but empty. The count of 3 in the header plays no role,
    // since the bare header gives 0. A length byte is one more than the length, so 5 stands for
    // four letters and \x40 announces 63 where only three follow. 254 stands for an empty name,
    // while 0 and 255 are refused.
    const CountCase cases[] = {
        {"bare_header_holds_none", header, 0},
        {"three_records", header + sword + items.Record({""}) + sword, 3},
        {"last_record_one_byte_short", header + sword + sword.substr(0, sword.size() - 1), -1},
        {"one_byte_too_many", header + sword + "x", -1},
        {"length_byte_zero", header + std::string(1, '\0') + items.Block({}), -1},
        {"length_byte_255", header + std::string(1, '\xFF') + items.Block({}), -1},
        {"empty_name_byte_254", header + std::string(1, '\xFE') + items.Block({}), 1},
        {"name_runs_past_the_end", header + std::string(1, '\x40') + "abc", -1},
        {"wrong_magic", "MNF" + header.substr(3) + sword, -1},
        {"header_nine_bytes", header.substr(0, 9), -1},
        {"empty", "", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pub::CountRecords(c.part, pub::Items), c.records) << c.name;
    }
}

TEST(PartLayoutTest, SpellRecordsCarryTwoNameLengths) {
    const PubFileWriter skills = PubFileWriter::Skills();
    const std::string header = skills.Header(1, 1, 2);
    EXPECT_EQ(pub::CountRecords(header + skills.Record({"", "Heal"}) + skills.Record({"Fire", "Blaze"}), pub::Skills),
              2);
    // A single length byte and the block of an item: the second length is the
    // first data byte and the record no longer fits.
    EXPECT_EQ(pub::CountRecords(header + std::string(1, '\x05') + "Heal" + skills.Block({}), pub::Skills), -1);
    // Only the first length byte present at the very end.
    EXPECT_EQ(pub::CountRecords(header + std::string(1, '\x05'), pub::Skills), -1);
}

TEST(PartLayoutTest, HeaderRecordCount) {
    const PubFileWriter items = PubFileWriter::Items();
    struct Row {
        const char* name;
        std::string header;
        int count;
    };
    // The count is two base 253 digits, the lower first, each stored as digit + 1. 600 is 94 + 2 *
    // 253, so its bytes are 95 and 3. The byte 254 ends the number, and a stored 0 decodes to -1,
    // giving -1 + 2 * 253 = 505.
    const Row rows[] = {
        {"written_count", items.Header(7, 8, 25), 25},
        {"two_digits", items.Header(7, 8, 600), 600},
        {"a_pad_first_ends_the_count", std::string("MIF\x01\x01\x01\x01\xFE\x03\x01", 10), 0},
        {"a_pad_second_ends_it_after_one_digit", std::string("MIF\x01\x01\x01\x01\x05\xFE\x01", 10), 4},
        {"a_zero_byte_is_the_digit_minus_one", std::string("MIF\x01\x01\x01\x01\x00\x03\x01", 10), 2 * 253 - 1},
        {"nine_bytes_are_enough", items.Header(7, 8, 25).substr(0, 9), 25},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(pub::HeaderRecordCount(r.header), r.count) << r.name;
    }
    // The count's second byte is the ninth: a shorter header is refused
    // rather than read past its end.
    EXPECT_THROW(pub::HeaderRecordCount(items.Header(7, 8, 25).substr(0, 8)), std::out_of_range);
    EXPECT_THROW(pub::HeaderRecordCount(""), std::out_of_range);
}

TEST(PartLayoutTest, PartNames) {
    // The number is padded to three digits but not cut, so 1000 keeps all four. The extension
    // comes from the layout. Whether a part may have that number is not checked here.
    EXPECT_EQ(pub::PartName(1, pub::Items), "001.mif");
    EXPECT_EQ(pub::PartName(12, pub::Skills), "012.msf");
    EXPECT_EQ(pub::PartName(252, pub::Npcs), "252.mnf");
    EXPECT_EQ(pub::PartName(1000, pub::Classes), "1000.mcf");
}

}  // namespace
