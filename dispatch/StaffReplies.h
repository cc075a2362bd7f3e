#pragma once
// The information window's pages from the server (an item's or an NPC's
// extra sections, free text pages, a player's items and statistics for
// inspection), players' help requests and reports for the staff, the hiding
// and translucent drawing of staff characters, and the server's notice and
// warning.

#include <string_view>

#include "dispatch/PacketHandler.h"

class StaffReplies {
public:
    static void InformationPage(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void HelpRequest(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void HidePlayer(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void UnhidePlayer(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void TextPage(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void TextPageRows(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void PlayerItems(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void PlayerStatistics(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);
    static void PlayerTranslucent(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void InformationWindow(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void Notice(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void Warning(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);

    // "2h.5m." for 125 minutes: the inspection windows' online time.
    static System::AnsiString TimeText(int minutes);
};
