#include "dispatch/PacketProcessor.h"

namespace {

const PacketTable& GameTable() {
    static const PacketTable table(kHandledPairs);
    return table;
}

}  // namespace

PacketProcessor::PacketProcessor() : table_(&GameTable()) {}

void PacketProcessor::DispatchPacket(int action, int family, System::AnsiString payload) {
    const morvane::net::PacketPair pair{family, action};
    const HandledPair* row = table_->Find(pair);
    if (row == nullptr || row->handler == nullptr) return;
    row->handler(*this, pair, payload);
}
