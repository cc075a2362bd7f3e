#pragma once
// The server's answers to using, dropping, junking and picking up items, and
// its item notices: an item gained, lost or changed in amount, ground items
// added or gone, a protected pickup, another player's level-up flash and the
// descriptions of timed item effects.

#include "dispatch/PacketHandler.h"

class ItemReplies {
public:
    static void LevelUpFlash(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void ItemUsed(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void GroundItemGone(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void ItemGone(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void ProtectedGroundItem(PacketProcessor& processor, morvane::net::PacketPair pair,
                                    const System::AnsiString& payload);
    static void ProtectedItemNotice(PacketProcessor& processor, morvane::net::PacketPair pair,
                                    const System::AnsiString& payload);
    static void ItemDropped(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void ItemJunked(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void ItemGained(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void ItemPickedUp(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void ItemAmountChanged(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void ItemEffectDescriptions(PacketProcessor& processor, morvane::net::PacketPair pair,
                                       const System::AnsiString& payload);
};
