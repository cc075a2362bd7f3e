/*
 * Follows a download from single parts to a usable set. Receive takes parts strictly in order,
 * adds up their records and returns true once the sum equals the header's count; a part that does
 * not fit empties the receiver, so a download starts over with part 1. What was taken whole must
 * also load whole in an ItemValues. IsComplete applies similar rules to the parts already on disk.
 */
#include "data/pub/Receiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/pub/ItemValues.h"
#include "tests/support/PubFileWriter.h"
#include "tests/support/TempFolder.h"

namespace {

namespace pub = morvane::pub;
using morvane::test::PubFileWriter;
using morvane::test::TempFolder;

// Created at the first call and shared by the tests from then on. It is const, so no test can
// change it for another.
const PubFileWriter& Items() {
    static const PubFileWriter writer = PubFileWriter::Items();
    return writer;
}

// A part of one version (identities 7 and 8) holding `records` items.
std::string PartOf(int records, int headerCount, int identity2 = 8) {
    std::vector<std::string> list;
    for (int i = 0; i < records; ++i) list.push_back(Items().Record({"Item" + std::to_string(i)}));
    return Items().Part(7, identity2, headerCount, list);
}

struct Step {
    int part;
    std::string text;
    bool complete;
    int partsAfter;  // parts held after the call
};

// Steps share one receiver, so their order matters: each result depends on the parts taken before
// it.
struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

TEST(ReceiverTest, CollectsPartsInOrderAndEmptiesOnAnyMisfit) {
    // Zero bytes fill the part up to 64005 bytes.
    const std::string tooLarge = PartOf(1, 1) + std::string(64005 - PartOf(1, 1).size(), '\0');
    // In the first row the sums are 10, 20 and 25, and only the last equals the count. A second
    // part 1 starts afresh and is kept, so part 2 is still the next one due and part 3 is a
    // misfit. A part without records is accepted only when the count is 0 too.
    const std::vector<Sequence> sequences = {
        {"ten_ten_five_complete_on_the_third",
         {{1, PartOf(10, 25), false, 1}, {2, PartOf(10, 25), false, 2}, {3, PartOf(5, 25), true, 3}}},
        {"part_two_first", {{2, PartOf(10, 25), false, 0}}},
        {"part_one_twice_restarts", {{1, PartOf(10, 25), false, 1}, {1, PartOf(10, 25), false, 1}}},
        {"part_one_twice_then_three",
         {{1, PartOf(10, 25), false, 1}, {1, PartOf(10, 25), false, 1}, {3, PartOf(5, 25), false, 0}}},
        {"other_version_in_part_two", {{1, PartOf(10, 25), false, 1}, {2, PartOf(10, 25, 9), false, 0}}},
        {"bare_header_count_zero", {{1, PartOf(0, 0), true, 1}}},
        {"bare_header_count_five", {{1, PartOf(0, 5), false, 0}}},
        {"bare_header_as_later_part", {{1, PartOf(2, 4), false, 1}, {2, PartOf(0, 4), false, 0}}},
        {"more_records_than_the_count", {{1, PartOf(3, 2), false, 0}}},
        {"sum_passes_the_count", {{1, PartOf(3, 4), false, 1}, {2, PartOf(2, 4), false, 0}}},
        {"invalid_part", {{1, PartOf(3, 4), false, 1}, {2, PartOf(1, 4) + "x", false, 0}}},
        {"part_over_the_size_limit", {{1, tooLarge, false, 0}}},
        {"part_number_zero", {{0, PartOf(1, 1), false, 0}}},
        {"part_number_253", {{253, PartOf(1, 1), false, 0}}},
    };
    for (const auto& sequence : sequences) {
        pub::Receiver receiver;
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            const Step& step = sequence.steps[i];
            EXPECT_EQ(receiver.Receive(step.part, step.text, pub::Items), step.complete)
                << sequence.name << " step " << i;
            EXPECT_EQ(receiver.parts.size(), static_cast<std::size_t>(step.partsAfter))
                << sequence.name << " step " << i;
            // Emptying must also reset the running sum. A leftover total would be added to the
            // next download and make it miss its count.
            if (receiver.parts.empty()) {
                EXPECT_EQ(receiver.total, 0) << sequence.name;
            }
        }
    }
}

TEST(ReceiverTest, LastPossiblePartMustCompleteTheFile) {
    pub::Receiver receiver;
    // 251 parts of one record bring the sum to 251 of 253. Two records are still missing and only
    // part 252 is left to carry them.
    for (int part = 1; part <= 251; ++part) {
        ASSERT_FALSE(receiver.Receive(part, PartOf(1, 253), pub::Items)) << part;
    }
    // A copy lets both outcomes start from the same 251 parts. One more record makes 252, and as
    // no part 253 can follow, the receiver gives up; two more make exactly 253.
    pub::Receiver short_of_it = receiver;
    EXPECT_FALSE(short_of_it.Receive(252, PartOf(1, 253), pub::Items));
    EXPECT_TRUE(short_of_it.parts.empty());
    EXPECT_TRUE(receiver.Receive(252, PartOf(2, 253), pub::Items));
    EXPECT_EQ(receiver.total, 253);
}

TEST(ReceiverTest, PartOfExactlyTheLimitIsAccepted) {
    // Records of 209 bytes up to the limit, then one whose name takes up the
    // rest (at most 208 characters, so it fits its length byte).
    const std::size_t smallest = 1 + static_cast<std::size_t>(pub::Items.dataBytes);
    const std::string record = Items().Record({std::string(150, 'n')});
    std::vector<std::string> records;
    std::size_t size = pub::kHeaderSize;
    // Stops while at least the smallest record, a length byte and the data block, still fits in
    // the space left.
    while (pub::kMaxPartBytes - size - record.size() >= smallest) {
        records.push_back(record);
        size += record.size();
    }
    // The count is one higher than the list, because the filling record is appended afterwards.
    // Otherwise the part would hold more records than it states.
    std::string part = Items().Part(7, 8, static_cast<int>(records.size()) + 1, records);
    part += Items().Record({std::string(pub::kMaxPartBytes - part.size() - smallest, 'm')});
    ASSERT_EQ(part.size(), pub::kMaxPartBytes);
    pub::Receiver receiver;
    EXPECT_TRUE(receiver.Receive(1, part, pub::Items));
}

// What the receiver takes as a whole file must load as exactly that file,
// whatever bytes the header's count holds; otherwise it must not be taken.
TEST(ReceiverTest, AFileTakenWholeLoadsWhole) {
    struct Row {
        const char* name;
        std::string countBytes;
        int records;
        bool taken;
    };
    // Count bytes \x04\xFE mean 3. A leading \xFE ends the number at once, so the count is 0 and
    // only a part without records fits. \x00\x02 gives -1 + 1 * 253 = 252, so 252 records are
    // taken and 253 are refused.
    const Row rows[] = {
        {"a written count", std::string("\x04\xFE", 2), 3, true},
        {"a pad first, with records", std::string("\xFE\x02", 2), 253, false},
        {"a pad first, without records", std::string("\xFE\x02", 2), 0, true},
        {"a zero digit", std::string("\x00\x02", 2), 252, true},
        {"a zero digit, one record more", std::string("\x00\x02", 2), 253, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string part = PartOf(r.records, 0);
        // Overwrites two bytes in place, so the part keeps its length and only the stated count
        // changes.
        part.replace(pub::kRecordCountOffset, 2, r.countBytes);
        pub::Receiver receiver;
        ASSERT_EQ(receiver.Receive(1, part, pub::Items), r.taken);
        // A refused part leaves nothing to load, so the second half applies to accepted ones only.
        if (!r.taken) continue;
        ItemValues set("", 0);
        // The set reads the parts the receiver holds, which checks that both sides decode the
        // count in the same way.
        EXPECT_EQ(set.Load(&receiver.parts), r.records);
        EXPECT_TRUE(set.IsLoaded());
        EXPECT_EQ(set.Count(), r.records);
    }
}

struct DiskCase {
    const char* name;
    std::vector<std::string> parts;  // part n at n - 1; empty text for a missing file
    int expected;
    bool complete;
};

TEST(IsCompleteTest, ChecksThePartsOnDisk) {
    // The count expected by the caller has to agree as well: a sound file of 3 records is not
    // complete when 2 are expected. 3 + 2 records under a count of 4 fail for going past it, and 3
    // of 5 fail because part 2 is not there.
    const std::vector<DiskCase> cases = {
        {"header_only_file_of_zero", {PartOf(0, 0)}, 0, true},
        {"two_parts", {PartOf(3, 5), PartOf(2, 5)}, 5, true},
        {"a_part_missing", {PartOf(3, 5)}, 5, false},
        {"parts_past_the_count", {PartOf(3, 4), PartOf(2, 4)}, 4, false},
        {"later_part_of_another_version", {PartOf(3, 5), PartOf(2, 5, 9)}, 5, false},
        {"empty_later_part", {PartOf(3, 5), PartOf(0, 5)}, 5, false},
        {"damaged_part", {PartOf(3, 5), PartOf(2, 5) + "x"}, 5, false},
        {"expected_fewer_than_held", {PartOf(3, 3)}, 2, false},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that a part 2 from an earlier case cannot complete a
        // later one.
        TempFolder folder;
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            Items().WritePart(folder.Path() + "/dat", static_cast<int>(i) + 1, c.parts[i]);
        }
        EXPECT_EQ(pub::IsComplete((folder.Path() + "/dat").c_str(), pub::Items, c.expected), c.complete) << c.name;
    }
}

}  // namespace
