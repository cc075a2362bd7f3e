#pragma once
// The server's book of a player, asked for from the player menu.

#include "dispatch/PacketHandler.h"

class BookReplies {
public:
    static void Book(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
};
