#pragma once
// The own character's experience, level, points and stats as the server
// reports them, and a player's recovery shown over the player.

#include "dispatch/PacketHandler.h"

class LevelAndStats {
public:
    static void ExperienceAndLevel(PacketProcessor& processor, morvane::net::PacketPair pair,
                                   const System::AnsiString& payload);
    static void PlayerRecovery(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void OwnRecovery(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void OwnStats(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void OwnPointsAndMaxima(PacketProcessor& processor, morvane::net::PacketPair pair,
                                   const System::AnsiString& payload);
};
