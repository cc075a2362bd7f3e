#include "dispatch/PacketTable.h"

#include <limits>

namespace {

int SlotOf(int family, int action) { return family * 256 + action; }

}  // namespace

PacketTable::PacketTable(std::span<const HandledPair> rows) : rows_(rows), slots_(kSlots, 0) {
    // A slot already taken keeps its first row: a pair listed twice must not
    // silently change handler by the order of the rows.
    const auto claim = [this](int slot, std::size_t row) {
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        if (s == 0) s = static_cast<Slot>(row + 1);
    };
    for (std::size_t i = 0; i < rows_.size() && i < std::numeric_limits<Slot>::max(); ++i) {
        const morvane::net::PacketPair pair = rows_[i].pair;
        if (pair.family < 0 || pair.family > 255) continue;
        if (rows_[i].TakesWholeFamily()) {
            for (int action = 0; action <= 255; ++action) claim(SlotOf(pair.family, action), i);
        } else if (pair.OnWire()) {
            claim(SlotOf(pair.family, pair.action), i);
        }
    }
}

const HandledPair* PacketTable::Find(morvane::net::PacketPair pair) const {
    if (!pair.OnWire()) return nullptr;
    const Slot slot = slots_[static_cast<std::size_t>(SlotOf(pair.family, pair.action))];
    return slot == 0 ? nullptr : &rows_[slot - 1];
}
