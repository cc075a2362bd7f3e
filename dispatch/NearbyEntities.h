#pragma once
// Who and what stands near the own player, as the server lists it after an
// entry, a warp or a refresh: players (a name and a record each), then the
// NPC records, then the ground-item records. Read wholly first and added to
// the world collections afterwards, so that a handler that empties the
// world before adding can refuse a cut payload while the world is as it was.

#include <string_view>
#include <vector>

#include "runtime/system/AnsiString.h"

class NearbyEntities {
public:
    struct Player {
        int id = 0;
        System::AnsiString name;
        int positionExtra = 0;
        int x = 0;
        int y = 0;
        int direction = 0;
        int kept10 = 0;
        System::AnsiString guildTag;  // three bytes as they came, not a number
        int unused14 = 0;
        int gender = 0;
        int hairStyle = 0;
        int hairColour = 0;
        int skin = 0;
        int kept19 = 0, kept21 = 0, kept23 = 0, kept25 = 0;
        int boots = 0;
        int kept29 = 0, kept31 = 0, kept33 = 0;
        int armour = 0;
        int kept37 = 0;
        int hat = 0;
        int shield = 0;
        int weapon = 0;
        int sitState = 0;
        int hidden = 0;
        int arrivalEffect = 0;
    };
    struct Npc {
        int index = 0;
        int npcId = 0;
        int x = 0;
        int y = 0;
        int direction = 0;
    };
    struct Item {
        int uid = 0;
        int itemId = 0;
        int x = 0;
        int y = 0;
        int amount = 0;
    };

    // A player record shorter than this is skipped; the fields up to 47 that
    // it lacks read 0.
    static constexpr std::size_t kShortestPlayerRecord = 42;
    static constexpr std::size_t kNpcRecordBytes = 6;
    static constexpr std::size_t kItemRecordBytes = 9;

    static NearbyEntities Read(std::string_view payload);
    // Adds what was read to the players, NPCs and ground items of the main
    // form; those already there stay as they are.
    void Apply() const;

    // False when the payload lacked even the player count: a handler that
    // would empty the world first drops such a packet instead.
    bool hasCount = false;
    std::vector<Player> players;
    std::vector<Npc> npcs;
    std::vector<Item> items;
    // The ground items are sorted after adding whenever their text held a
    // byte, even one too few for a whole record.
    bool sortItems = false;
};
