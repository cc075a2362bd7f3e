#pragma once
// Fights and spells between players as the server reports them: attacks,
// casting poses and chants, heals on one player or a group, hits and attack
// spells between others, the own cast's cost, players leaving the view, the
// changes of a player's looks and the own title.

#include <cstdint>

#include "dispatch/PacketHandler.h"

struct SkillValue;

class PlayerCombat {
public:
    static void PlayerAttack(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    // 11/250 and 12/250.
    static void StatusNotice(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void PlayerSpellChant(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);
    static void OwnCastResult(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
    static void PlayerCastPose(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void OwnSpellOnPlayer(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);
    static void PlayerSpellOnPlayer(PacketProcessor& processor, morvane::net::PacketPair pair,
                                    const System::AnsiString& payload);
    static void GroupSpell(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void HitBetweenPlayers(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void PlayerLeavesView(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);
    static void AppearanceChange(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);
    static void OwnTitle(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void PlayerAttackSpell(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);

    static void ApplyAppearanceChange(const System::AnsiString& payload);

    // The steps the spell handlers of players and of NPCs share.

    // The record of a spell id, or null while the spell data set holds none:
    // every step that needs the record is then skipped.
    static const SkillValue* Spell(int spellId);
    // The own stamina lowered by the spell's stamina cost, without its number
    // on the bar; never below 0.
    static void PayStamina(const SkillValue& spell);
    // The spell's second name under the player, for 10 steps.
    static void ShowSpellLabel(int playerId, const SkillValue& spell);
    // A player's distance volume as the sound calls take it: saturated, since
    // a far player's volume wrapped to 16 bits would come out loud.
    static int16_t SoundVolume(int playerId);
};
