#pragma once
// The in-game packets that stand outside the ordinary level and stats ones:
// extended progression (level, experience and points too large for the
// ordinary packets, switched on per connection), the boss bars and the bars
// over other players.

#include "dispatch/PacketHandler.h"

class ProgressionReplies {
public:
    static void ProgressionSwitch(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void OwnProgression(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void PlayerLevel(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void ExperienceBySource(PacketProcessor& processor, morvane::net::PacketPair pair,
                                   const System::AnsiString& payload);
    static void DisplayNumbers(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void BossHealth(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void OthersBars(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
};
