#pragma once
// The server's warp request and arrival, and its refreshes of who and what
// stands near the own player. The map file a warp fetches and the map
// changed in place are handled with the other file downloads.

#include "dispatch/PacketHandler.h"

class WarpReplies {
public:
    static void WarpRequest(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void WarpDone(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void Refresh(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void NearbyRefresh(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);

    // After a map is loaded on entering the world or arriving by a warp: the
    // minimap display goes off when the map forbids it.
    static void SwitchOffForbiddenMinimap();
};
