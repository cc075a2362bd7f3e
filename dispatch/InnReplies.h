#pragma once
// The law office's window and answers; the inn keeper's window, the price
// of a night, the night slept and the answers about the town's citizenship.

#include "dispatch/PacketHandler.h"

class InnReplies {
public:
    static void LawOfficeReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void LawOfficeOpen(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
    static void InnNightPrice(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
    static void InnSlept(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void CitizenshipAnswers(PacketProcessor& processor, morvane::net::PacketPair pair,
                                   const System::AnsiString& payload);
    static void CitizenshipGivenUp(PacketProcessor& processor, morvane::net::PacketPair pair,
                                   const System::AnsiString& payload);
    static void InnKeeperOpen(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
};
