#pragma once
// The server's answer to entering the world, 5/3: the character accepted
// (session, map and data-file versions, the character itself), the entry
// into the game (news, inventory, spells, what stands near the player), or
// the entry refused.

#include "dispatch/PacketHandler.h"

class WorldEntry {
public:
    static void WorldEntryReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
};
