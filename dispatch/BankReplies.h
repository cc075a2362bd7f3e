#pragma once
// The bank window and the answer to a deposit or withdrawal; the barber's
// offer and the answer to a haircut.

#include "dispatch/PacketHandler.h"

class BankReplies {
public:
    static void BankOpen(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void BankTransfer(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void BarberOpen(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void HairstyleBought(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
};
