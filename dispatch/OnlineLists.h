#pragma once
// Who is online (the player-list panel and the friend window's names), a
// player leaving the view, a batch coming into it, notices about a player,
// and the doors the server opens or keeps locked.

#include "dispatch/PacketHandler.h"

class OnlineLists {
public:
    // The readers of the two online lists; they also serve the raw replies.
    static void ReadOnlinePlayers(const System::AnsiString& payload);
    static void ReadOnlineNames(const System::AnsiString& payload);

    static void OnlineNames(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void PlayerRemoved(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
    static void EntitiesInView(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void OnlinePlayers(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
    // 22/240, 22/241 and 22/242.
    static void PlayerNotice(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void DoorOpened(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void DoorLocked(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
};
