/*
 * Static handlers that share one signature and hold no state: opening fills the shop window, while
 * the answers to a trade or a craft write new amounts and weight into the inventory and status
 * panels.
 */
#pragma once
// The shop window and the answers to buying, selling and crafting.

#include "dispatch/PacketHandler.h"

class ShopReplies {
public:
    static void ShopOpen(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void ItemBought(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void ItemSold(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void ItemCrafted(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
};
