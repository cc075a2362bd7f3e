#pragma once
// The priest: the priest's offer, a wedding request from another player and
// the priest's replies.

#include "dispatch/PacketHandler.h"

class PriestReplies {
public:
    static void WeddingRequest(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void PriestReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void PriestOpen(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
};
