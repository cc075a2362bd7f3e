#pragma once
// The players around the own one as the server moves and poses them: steps
// and turns, chairs and the floor, emotes, the check of who is near, the own
// player's freeze, and the server's game sounds.

#include "dispatch/PacketHandler.h"

class OtherPlayers {
public:
    static void NearbyEntityCheck(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void PlayerStep(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    // 6/13 and 6/14.
    static void OwnPlayerFreeze(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void PlayerTurn(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    // Chairs (family 8) and the floor (family 41): the own player's sit and
    // stand-up, and another player's.
    static void Sit(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void StandUp(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void PlayerEmote(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void GameSound(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
};
