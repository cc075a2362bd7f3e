#pragma once
// The server's equipment answers: a character's paperdoll, an item taken off
// or put on (also in exchange for another), the own badge, the hats that
// hide the hair and a class change.

#include "dispatch/PacketHandler.h"

class EquipmentReplies {
public:
    static void Paperdoll(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void ItemUnequipped(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void ItemEquipped(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void OwnBadge(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void HairHidingHats(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void ClassChange(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
};
