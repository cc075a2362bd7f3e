#pragma once
// A packet's (family, action) pair, family first as the game writes it
// ("5/241" is family 5, action 241). The frame itself carries the action
// byte before the family byte; only the functions that mirror the wire
// (Client::SendPacket, PacketProcessor::DispatchPacket) take them in that
// order, as loose ints. Everything else passes a PacketPair, so that the two
// numbers cannot be swapped unnoticed.
//
// Header only and data only: the local test server uses it without linking
// the client.

#include <compare>
#include <ostream>
#include <string>

namespace morvane::net {

struct PacketPair {
    int family = 0;
    int action = 0;

    // Ordered by family, then action, as the tables are sorted.
    friend constexpr auto operator<=>(const PacketPair&, const PacketPair&) = default;

    // Both numbers fit the byte the frame gives them.
    constexpr bool OnWire() const { return family >= 0 && family <= 255 && action >= 0 && action <= 255; }

    // "family/action", the form of every log line and message.
    std::string Text() const { return std::to_string(family) + "/" + std::to_string(action); }

    friend std::ostream& operator<<(std::ostream& out, const PacketPair& pair) { return out << pair.Text(); }
};

}  // namespace morvane::net
