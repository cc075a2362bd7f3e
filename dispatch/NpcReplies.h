#pragma once
// What the NPCs of the map do and what happens to them: NPCs coming into
// view, their walks, attacks and speech, the own player's hits and kills on
// them, and every NPC of one kind dying at once.

#include <cstdint>

#include "dispatch/PacketHandler.h"

class NpcReplies {
public:
    // 26/2 (the kill brings the own player a level) and 26/16.
    static void NpcKilledByAttack(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void NpcHitByAttack(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void NpcsInView(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void NpcActions(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void NpcsOfIdDie(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void NpcSpeech(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);

    // The steps the spell kills share with the attack kills.
    //
    // Every report of the own experience total goes through here: the total
    // is held at the largest the status keeps before the gain is taken, so
    // that a report past the top never tells a gain the total did not get.
    // Returns the gain told (nothing is told for 0 or less).
    static int64_t UpdateExperience(int64_t experience);
    static void UpdateLevel(int level, int statPoints, int skillPoints, int maxHealth, int maxMana, int maxStamina);
    static void KillNpc(int index, int damage, int killer);
    static void Splash(int playerId);
    static void Drop(int uid, int item, int x, int y, int amount, int owner);
    static void Speak(int index, const System::AnsiString& text);
};
