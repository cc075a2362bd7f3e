#include "dispatch/HandledPairs.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "dispatch/HandledPairList.h"
#include "dispatch/PacketTable.h"
#include "net/PacketPair.h"

namespace {

using morvane::net::PacketPair;

// Every pair a row answers for: one, or all 256 of a whole-family row.
std::vector<PacketPair> PairsOf(const HandledPair& row) {
    if (!row.TakesWholeFamily()) return {row.pair};
    std::vector<PacketPair> pairs;
    for (int action = 0; action <= 255; ++action) pairs.push_back({row.pair.family, action});
    return pairs;
}

// The pairs of the list written out apart from the table, family by family.
std::set<PacketPair> ExpectedPairs() {
    std::set<PacketPair> pairs;
    for (const PacketPair& listed : kHandledPairList) {
        for (const PacketPair& p : PairsOf({listed, "expected"})) pairs.insert(p);
    }
    return pairs;
}

TEST(HandledPairsTest, RowsAreWellFormedSortedAndDistinct) {
    std::set<PacketPair> seen;
    const HandledPair* previous = nullptr;
    for (const HandledPair& row : kHandledPairs) {
        const PacketPair& p = row.pair;
        EXPECT_FALSE(row.name.empty()) << p;
        EXPECT_TRUE(p.OnWire() || (row.TakesWholeFamily() && PacketPair{p.family, 0}.OnWire())) << p;
        if (previous != nullptr) {
            EXPECT_LT(previous->pair, p) << "out of order or repeated: " << p;
        }
        previous = &row;
        for (const PacketPair& each : PairsOf(row)) {
            EXPECT_TRUE(seen.insert(each).second) << "registered twice: " << each;
        }
    }
}

TEST(HandledPairsTest, TableListsExactlyTheHandledPairs) {
    std::set<PacketPair> listed;
    for (const HandledPair& row : kHandledPairs) {
        for (const PacketPair& p : PairsOf(row)) listed.insert(p);
    }
    const std::set<PacketPair> expected = ExpectedPairs();
    for (const PacketPair& p : expected) EXPECT_TRUE(listed.count(p)) << "missing: " << p;
    for (const PacketPair& p : listed) EXPECT_TRUE(expected.count(p)) << "not a handled pair: " << p;

    // 222 pairs in 48 families, besides every action of family 200: a pair
    // dropped from both lists alike still shows here.
    std::set<int> families;
    int single = 0;
    for (const HandledPair& row : kHandledPairs) {
        if (row.TakesWholeFamily()) continue;
        families.insert(row.pair.family);
        ++single;
    }
    EXPECT_EQ(single, 222);
    EXPECT_EQ(families.size(), 48u);
}

// The game's lookup finds the row of every pair the wire can carry that the
// table lists, and nothing for any other.
TEST(HandledPairsTest, LookupFindsEveryListedPairAndNoOther) {
    const PacketTable table(kHandledPairs);
    const std::set<PacketPair> expected = ExpectedPairs();
    for (int family = 0; family <= 255; ++family) {
        for (int action = 0; action <= 255; ++action) {
            const PacketPair p{family, action};
            const HandledPair* row = table.Find(p);
            if (!expected.count(p)) {
                EXPECT_EQ(row, nullptr) << p;
                continue;
            }
            ASSERT_NE(row, nullptr) << p;
            EXPECT_TRUE(row->pair == p || (row->TakesWholeFamily() && row->pair.family == family)) << p;
        }
    }
}

}  // namespace
