#pragma once
// The handler of every packet the server sends, by family and action. A pair
// without a handler is ignored: no reply, no log.

#include "dispatch/PacketTable.h"
#include "runtime/system/AnsiString.h"

class PacketProcessor {
public:
    // Dispatches by the game's table of handled pairs.
    PacketProcessor();
    // Dispatches by another table, which must outlive the processor; tests
    // give one whose handlers record what reaches them.
    explicit PacketProcessor(const PacketTable& table) : table_(&table) {}
    PacketProcessor(const PacketProcessor&) = delete;
    PacketProcessor& operator=(const PacketProcessor&) = delete;

    // Handles one server packet: runs the handler of its pair, if it has one.
    void DispatchPacket(int action, int family, System::AnsiString payload);

private:
    const PacketTable* table_;
};
