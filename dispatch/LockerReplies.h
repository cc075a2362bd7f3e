#pragma once
// Chests on the map and the player's locker: their windows' contents, the
// answers to putting an item in and taking one out, locked chests, the
// locker's limits and a bought locker upgrade.

#include "dispatch/PacketHandler.h"
#include "net/PayloadReader.h"

class LockerReplies {
public:
    static void ChestItemPut(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void ChestContents(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
    static void ChestOpen(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void ChestLocked(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void ChestNotice(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void ChestItemTaken(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void LockerItemPut(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
    static void LockerUpgradeBought(PacketProcessor& processor, morvane::net::PacketPair pair,
                                    const System::AnsiString& payload);
    static void LockerOpen(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void LockerFull(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void LockerItemTaken(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void LockerStackLimit(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);

    // An amount or gold figure of `width` bytes: the wire's numbers are
    // unsigned and may pass the largest int, which they are held to.
    static int ReadAmount(morvane::net::PayloadReader& fields, int width);
};
