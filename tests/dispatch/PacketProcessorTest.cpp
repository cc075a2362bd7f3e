/*
 * Checks that a packet's action and family select one row of a small test table, and that the
 * row's handler receives the packet unchanged. The handlers share one template, instantiated with
 * the row number, and append what they got to a common log. The test dispatches through a
 * processor built on the table and clears the log before each packet, or earlier calls would be
 * counted again.
 */
#include "dispatch/PacketProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/HandledPairs.h"
#include "dispatch/PacketTable.h"

namespace {

using System::AnsiString;

struct Call {
    std::string row;
    const PacketProcessor* processor;
    morvane::net::PacketPair pair;
    std::string payload;
};

std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

// Declared ahead because the table takes its address while its body reads the table.
template <int Row>
void Record(PacketProcessor& processor, morvane::net::PacketPair pair, const AnsiString& payload);

const HandledPair kRows[] = {
    {{5, 241}, "DataPart", &Record<0>},
    {{7, 8}, "NotYetHandled", nullptr},
    {{9, 9}, "First", &Record<2>},
    {{9, 9}, "Second", &Record<3>},
    {{200, kEveryAction}, "WholeFamily", &Record<4>},
};

template <int Row>
void Record(PacketProcessor& processor, morvane::net::PacketPair pair, const AnsiString& payload) {
    Calls().push_back({std::string(kRows[Row].name), &processor, pair, payload.str()});
}

struct DispatchCase {
    const char* name;
    int action;
    int family;
    const char* reached;  // the row whose handler runs; empty: none
};

TEST(PacketProcessorTest, RunsTheHandlerOfTheRowOrNothing) {
    // Rows name the family first and dispatch takes the action first. 241 + 256 has the low byte
    // 241, so cutting values to a byte would wrongly reach DataPart.
    const DispatchCase cases[] = {
        {"listed_pair", 241, 5, "DataPart"},
        {"action_and_family_swapped", 5, 241, ""},
        {"other_action_of_a_listed_family", 240, 5, ""},
        {"listed_without_a_handler", 8, 7, ""},
        {"first_of_a_repeated_pair", 9, 9, "First"},
        {"whole_family_lowest_action", 0, 200, "WholeFamily"},
        {"whole_family_highest_action", 255, 200, "WholeFamily"},
        {"neighbouring_family", 0, 201, ""},
        {"family_0", 8, 0, ""},
        {"negative_action", -1, 5, ""},
        {"action_beyond_a_byte", 241 + 256, 5, ""},
        {"family_beyond_a_byte", 0, 200 + 256, ""},
    };
    const PacketTable table(kRows);
    PacketProcessor processor(table);
    for (const auto& c : cases) {
        Calls().clear();
        // The explicit length keeps the zero byte, which would otherwise end the string after two.
        processor.DispatchPacket(c.action, c.family, AnsiString(std::string("\x01\xFF\x00", 3)));
        if (*c.reached == '\0') {
            EXPECT_TRUE(Calls().empty()) << c.name << " reached " << Calls().front().row;
            continue;
        }
        ASSERT_EQ(Calls().size(), 1u) << c.name;
        EXPECT_EQ(Calls()[0].row, c.reached) << c.name;
        EXPECT_EQ(Calls()[0].processor, &processor) << c.name;
        EXPECT_EQ(Calls()[0].pair, (morvane::net::PacketPair{c.family, c.action})) << c.name;
        EXPECT_EQ(Calls()[0].payload, std::string("\x01\xFF\x00", 3)) << c.name;
    }
}

}  // namespace
