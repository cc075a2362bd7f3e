#include "dispatch/PacketProcessor.h"

namespace {

const PacketTable& GameTable() {
    static const PacketTable table(kHandledPairs);
    return table;
}

}  // namespace

PacketProcessor::PacketProcessor() : table_(&GameTable()) {}

void PacketProcessor::DispatchPacket(int action, int family, System::AnsiString payload) {
    const HandledPair* row = table_->Find({family, action});
    if (row == nullptr || row->handler == nullptr) return;
    row->handler(*this, payload);
}
