#pragma once
// Announcements the server writes to the chat tabs: a fixed notice, a
// countdown, a prize and another player's action.

#include "dispatch/PacketHandler.h"

class ServerMessages {
public:
    static void FixedNotice(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void CountdownNotice(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void PrizeAnnouncement(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void PlayerActionNotice(PacketProcessor& processor, morvane::net::PacketPair pair,
                                   const System::AnsiString& payload);
};
