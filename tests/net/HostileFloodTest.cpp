// The test server's hostile packets: every handled pair each round, drawn
// from the seed alone, on the roads and in the shapes the client takes.

#include "tools/test-server/HostileFlood.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/pub/Format.h"
#include "data/pub/PartLayout.h"
#include "dispatch/HandledPairList.h"

namespace {

using morvane::net::PacketPair;
using testserver::HostileFlood;
using testserver::HostilePacket;

const std::vector<int> kIds = {1000, 2001, 2002};

// Draws the next n packets and moves the flood on, so a second call on the same flood continues
// its stream instead of repeating it.
std::vector<HostilePacket> Take(HostileFlood& flood, std::size_t n) {
    std::vector<HostilePacket> packets;
    while (packets.size() < n) packets.push_back(flood.Next());
    return packets;
}

// Compares pair, payload and raw code in order. The kind label is left out, so streams that differ
// just in labels count as equal.
bool Same(const std::vector<HostilePacket>& a, const std::vector<HostilePacket>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].pair != b[i].pair || a[i].payload != b[i].payload || a[i].rawCode != b[i].rawCode) return false;
    }
    return true;
}

// Takes one packet per table row. If the rows are distinct, a sent set equal to the table rules
// out a repeat, because a repeat would leave a row out.
TEST(HostileFlood, EachRoundSendsEveryHandledPairOnceInAnOrderOfTheSeed) {
    const std::size_t rows = std::size(kHandledPairList);
    HostileFlood flood(7, kIds);
    const std::vector<HostilePacket> round = Take(flood, rows);
    std::set<PacketPair> sent;
    for (const HostilePacket& p : round) {
        ASSERT_TRUE(p.pair.OnWire()) << p.pair;
        // The table holds family 200 as one row with kEveryAction while packets carry an action of
        // their own, so the action is folded back before the sets are compared.
        sent.insert(p.pair.family == 200 ? PacketPair{200, kEveryAction} : p.pair);
    }
    EXPECT_EQ(sent, std::set<PacketPair>(std::begin(kHandledPairList), std::end(kHandledPairList)));
    EXPECT_EQ(flood.PairsCovered(), static_cast<int>(rows));
    EXPECT_EQ(flood.Sent(), static_cast<int>(rows));

    // The repeat needs a new generator, since the first has already moved past its opening round.
    HostileFlood again(7, kIds), other(8, kIds);
    EXPECT_TRUE(Same(Take(again, rows), round)) << "a seed gives its packets again";
    EXPECT_FALSE(Same(Take(other, rows), round));
}

TEST(HostileFlood, PayloadsComeInEveryKindOnTheRoadsTheClientTakes) {
    HostileFlood flood(11, kIds);
    // Forty rounds give the rarer kinds room to turn up, and the fixed seed keeps the outcome the
    // same from run to run.
    const std::vector<HostilePacket> packets = Take(flood, 40 * std::size(kHandledPairList));
    const std::map<PacketPair, const morvane::pub::Format*> dataParts = {{{5, 241}, &morvane::pub::Items},
                                                                         {{5, 242}, &morvane::pub::Npcs},
                                                                         {{5, 243}, &morvane::pub::Skills},
                                                                         {{5, 244}, &morvane::pub::Classes}};
    const std::set<PacketPair> rawRoads = {{19, 8},  {5, 240},  {5, 241}, {5, 242}, {5, 243},
                                           {5, 244}, {22, 18}, {19, 6},  {22, 3}};
    std::set<std::string> kinds;
    std::set<int> wholeFamilyActions;
    int pings = 0, raw = 0;
    for (const HostilePacket& p : packets) {
        kinds.insert(p.kind);
        EXPECT_LE(p.payload.size(), 4096u) << p.pair;
        // Zero stands for no raw code, so the road check applies to other values.
        if (p.rawCode != 0) {
            ++raw;
            EXPECT_TRUE(rawRoads.count(p.pair)) << "no raw road for " << p.pair;
        }
        if (p.pair.family == 200) wholeFamilyActions.insert(p.pair.action);
        if (p.pair == PacketPair{1, 8}) ++pings;
        if (p.kind == std::string("switch-on")) {
            EXPECT_EQ(p.payload, "\x02");
        }
        if (p.kind == std::string("map-file")) {
            EXPECT_EQ(p.payload.substr(0, 3), "MMF");
        }
        if (p.kind == std::string("data-part")) {
            // Part 1 of a whole file, which the client's own count reads.
            const std::string part = p.payload.substr(1);
            // at() throws for a pair outside the four above, which fails the test if a data part
            // goes out elsewhere.
            const int records = morvane::pub::CountRecords(part, *dataParts.at(p.pair));
            EXPECT_GT(records, 0) << p.pair;
            EXPECT_EQ(morvane::pub::HeaderRecordCount(part), records) << p.pair;
            EXPECT_EQ(p.payload[0], '\x02');
        }
    }
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    // Equality fails on a missing kind and on a new one.
    EXPECT_EQ(kinds, (std::set<std::string>{"empty", "short", "random", "long", "separators", "fields", "extremes",
                                            "switch-on", "map-file", "data-part"}));
    // Without this the road check above could pass by having seen no raw packet.
    EXPECT_GT(raw, 0);
    EXPECT_GT(wholeFamilyActions.size(), 20u) << "family 200 goes out under many actions";
    EXPECT_EQ(flood.PingsSent(), pings);
}

}  // namespace
