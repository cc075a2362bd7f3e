#pragma once
// The message boards: a board opening with its posts, and a post's body.

#include "dispatch/PacketHandler.h"

class BoardReplies {
public:
    static void BoardOpen(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void BoardPostBody(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
};
