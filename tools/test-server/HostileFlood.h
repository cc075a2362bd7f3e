#pragma once
// The hostile mode's packets: every pair the client handles, each round in
// a fresh order drawn from the seed, each with a payload of one of a few
// hostile kinds (empty, a few bytes, many, random bytes, separators
// anywhere, the bytes that decode to the numbers' extremes, and numbers
// and texts one after another, some of them the ids of the players in
// view, so that a handler finds whom it names); map files and data-file
// parts that pass the first checks but hold random contents. The pairs the
// client also takes as raw replies go that way now and then. The pairs are
// the list the client's dispatch table is checked against, which is data.

#include <cstdint>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "net/PacketPair.h"

namespace testserver {

struct HostilePacket {
    morvane::net::PacketPair pair;
    std::string payload;
    // The raw reply code it goes under, 0 for a normal frame.
    int rawCode = 0;
    // What the payload was made as, for the log.
    const char* kind = "";
};

class HostileFlood {
public:
    static constexpr int kPacketsPerSecond = 50;

    // The handled pairs, sorted by family and action; a family handled
    // whatever its action appears once, with kEveryAction, and goes out
    // with a random action.
    static std::span<const morvane::net::PacketPair> Pairs();

    // `playerIds`: the own character's id first, then the others in view.
    HostileFlood(std::uint32_t seed, std::vector<int> playerIds);

    HostilePacket Next();

    std::uint32_t Seed() const { return seed_; }
    int Sent() const { return sent_; }
    // Rows of Pairs() sent at least once.
    int PairsCovered() const { return static_cast<int>(covered_.size()); }
    // Connection pings among them: each asks the client for an answer.
    int PingsSent() const { return pingsSent_; }

private:
    std::string Payload(const char*& kind);
    std::string Bytes(std::size_t count);
    std::string Fields();
    std::string DataPart(int names, int dataBytes, const char* magic);
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::uint32_t seed_;
    std::vector<int> playerIds_;
    std::mt19937 random_;
    std::vector<std::size_t> round_;  // rows still to send this round
    std::set<std::size_t> covered_;
    int sent_ = 0;
    int pingsSent_ = 0;
};

}  // namespace testserver
