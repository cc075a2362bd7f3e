#pragma once
// The trade between the player and another player, as the server carries it
// through its stages: the request, the window opening, every change of the
// two offers, each side's agreement, the exchange and the end.

#include <string_view>
#include <vector>

#include "dispatch/PacketHandler.h"

class TradeReplies {
public:
    struct Offered {
        int itemId;
        int amount;
        bool operator==(const Offered&) const = default;
    };
    // One side of a two-token payload: its player id and its records.
    struct Side {
        int playerId = 0;
        std::vector<Offered> records;
    };
    // The records after a token's 2-byte id; a tail shorter than a record
    // is ignored. Amounts past the int range are held at its top.
    static std::vector<Offered> ReadOffers(std::string_view records);

    static void TradeRequest(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void TradeOpen(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void TradeOffers(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void TraderAgreement(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void OwnTradeAgreement(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void TradeDone(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void TradeClosed(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
};
