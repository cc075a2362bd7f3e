#pragma once
// The server's answer to a ping: the statistics window's own, or the one
// the player's ping command sent.

#include "dispatch/PacketHandler.h"

class PingReplies {
public:
    static void PingReply(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    // Milliseconds from `start` to `now`, both on the steady clock.
    static long long PingMilliseconds(long long start, long long now);
};
