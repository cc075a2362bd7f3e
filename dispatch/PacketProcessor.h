#pragma once
// The handler of every packet the server sends, by family and action. A pair
// without a handler is ignored: no reply, no log.

#include "runtime/system/AnsiString.h"

class PacketProcessor {
public:
    // Handles one server packet; no pair has a handler yet.
    void DispatchPacket(int action, int family, System::AnsiString payload);
};
