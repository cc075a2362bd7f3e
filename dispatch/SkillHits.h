#pragma once
// Spells the players cast on NPCs: a hit, a kill, and a kill that brings the
// own player a new level. They are the spell side of the attack hits and
// kills, whose experience, level, death and drop steps they share.

#include "dispatch/PacketHandler.h"

class SkillHits {
public:
    static void NpcHitBySpell(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
    // 44/2 (the kill brings the own player a level) and 44/16.
    static void NpcKilledBySpell(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);
};
