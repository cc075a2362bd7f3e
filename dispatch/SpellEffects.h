#pragma once
// Spell effects on map cells and on players, the ground shaking, the spike
// traps, and the damage that does not come from an attack between
// characters.

#include "dispatch/PacketHandler.h"

class SpellEffects {
public:
    static void CellEffects(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void PlayerEffects(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
    static void GroundShake(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void OwnLoss(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void PlayerDamage(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void SpikeTraps(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void AreaDamage(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
};
