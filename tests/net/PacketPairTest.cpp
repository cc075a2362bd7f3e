/*
 * Checks that PacketPair orders, compares and prints by family first, and that OnWire demands that
 * both halves lie between 0 and 255.
 */
#include "net/PacketPair.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using morvane::net::PacketPair;

TEST(PacketPairTest, FamilyComesFirst) {
    // A pair that compared or printed action first would sort and log the
    // tables wrongly.
    EXPECT_LT((PacketPair{5, 241}), (PacketPair{6, 3}));
    EXPECT_LT((PacketPair{5, 3}), (PacketPair{5, 240}));
    EXPECT_EQ((PacketPair{5, 241}), (PacketPair{5, 241}));
    EXPECT_NE((PacketPair{5, 241}), (PacketPair{241, 5}));
    EXPECT_EQ((PacketPair{5, 241}).Text(), "5/241");
    std::ostringstream out;
    out << PacketPair{19, 8};
    EXPECT_EQ(out.str(), "19/8");
}

// One half at a time steps just outside the range, to -1 or 256, so a check that forgot either
// half would fail.
TEST(PacketPairTest, OnWireMeansBothFitAByte) {
    const struct {
        PacketPair pair;
        bool onWire;
    } cases[] = {
        {{0, 0}, true}, {{255, 255}, true}, {{-1, 0}, false}, {{0, -1}, false}, {{256, 0}, false}, {{0, 256}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.pair.OnWire(), c.onWire) << c.pair;
}

}  // namespace
