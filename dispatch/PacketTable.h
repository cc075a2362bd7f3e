#pragma once
// The lookup from a packet's pair to its row of a handled-pairs table: one
// slot for every pair the wire can carry, so finding a row costs an index
// whatever the table's size. Built once from a table; the rows must outlive
// it.

#include <cstdint>
#include <span>
#include <vector>

#include "dispatch/HandledPairs.h"
#include "net/PacketPair.h"

class PacketTable {
public:
    explicit PacketTable(std::span<const HandledPair> rows);

    // The row of a pair, or null for a pair the table does not list (and for
    // numbers that no frame can carry).
    const HandledPair* Find(morvane::net::PacketPair pair) const;

private:
    static constexpr int kSlots = 256 * 256;
    // 0 is no row; n is rows_[n - 1].
    using Slot = std::uint16_t;

    std::span<const HandledPair> rows_;
    std::vector<Slot> slots_;
};
