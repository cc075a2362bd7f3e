#include "dispatch/HandledPairs.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "dispatch/PacketTable.h"
#include "net/PacketPair.h"

namespace {

using morvane::net::PacketPair;

// The handled actions of each family, written out a second time family by
// family, so that a pair mistyped or left out of the table shows up against
// this list.
struct FamilyActions {
    int family;
    std::vector<int> actions;
};

const FamilyActions kExpected[] = {
    {1, {8}},
    {2, {2, 3, 220}},
    {3, {3, 8}},
    {4, {2, 3, 5, 6, 9, 220}},
    {5, {3, 240, 241, 242, 243, 244}},
    {6, {3, 8, 13, 14}},
    {7, {8}},
    {8, {3, 4, 8, 14}},
    {9, {8}},
    {11, {8, 250}},
    {12, {1, 3, 8, 30, 31, 33, 250}},
    {13, {6, 11, 12, 13}},
    {14, {2, 3, 4, 5, 7, 16, 24, 25, 26, 27, 28, 220}},
    {16, {2, 3, 4, 8, 9, 13, 25}},
    {18, {1, 3, 5, 8, 13, 15, 16, 17, 18, 20, 22, 23, 250}},
    {19, {1, 5, 6, 8}},
    {21, {3, 5, 8, 10, 13, 15}},
    {22, {3, 4, 5, 18, 240, 241, 242}},
    {23, {3, 4, 5, 8, 17}},
    {24, {1, 3, 4, 5, 6, 7, 14, 18, 33}},
    {25, {3}},
    {26, {2, 3, 5, 8, 16, 25, 34}},
    {29, {3}},
    {30, {3, 4, 5, 16, 35, 220, 240}},
    {31, {5, 8, 10, 16, 17, 21, 31}},
    {32, {1, 3, 5, 10, 13, 14, 16, 17}},
    {33, {3, 5, 13, 14, 16, 27}},
    {34, {13, 14}},
    {35, {2, 13, 14, 241}},
    {36, {3, 13}},
    {37, {3, 11, 13, 16, 27, 220}},
    {38, {5, 13}},
    {39, {1, 2, 3, 5, 6, 9, 11, 12, 13, 20, 21, 28, 29}},
    {40, {8}},
    {41, {3, 4, 8, 14}},
    {42, {3, 5, 8, 18, 33}},
    {43, {8, 13}},
    {44, {2, 3, 16}},
    {45, {2, 10, 16, 24}},
    {46, {1, 3, 13}},
    {47, {3, 13}},
    {48, {2, 3, 4, 5, 6, 7, 18, 20, 220}},
    {49, {1, 2, 3, 4, 13}},
    {50, {4, 18, 21, 34}},
    {51, {3}},
    {52, {240}},
    {53, {3, 8, 16, 18, 220}},
    {200, {kEveryAction}},
    {249, {5, 13, 14}},
};

// Every pair a row answers for: one, or all 256 of a whole-family row.
std::vector<PacketPair> PairsOf(const HandledPair& row) {
    if (!row.TakesWholeFamily()) return {row.pair};
    std::vector<PacketPair> pairs;
    for (int action = 0; action <= 255; ++action) pairs.push_back({row.pair.family, action});
    return pairs;
}

std::set<PacketPair> ExpectedPairs() {
    std::set<PacketPair> pairs;
    for (const auto& f : kExpected) {
        for (int action : f.actions) {
            for (const PacketPair& p : PairsOf({{f.family, action}, "expected"})) pairs.insert(p);
        }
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
