#pragma once
// The two entry replies that take a client waiting in the menus into the
// game, as frames of the dispatch targets' input (action, family, a length
// byte, the payload): the character accepted with its welcome values, then
// the game entered with its inventory, spells and the players, NPCs and
// items around it. The in-game dispatch seeds start with them, so that the
// packets after meet a character in a world; the targets build the form
// these ids and records fit.

#include <string>

#include "data/NumberCodec.h"

namespace morvane::fuzz {

inline constexpr int kOwnPlayer = 1001;
inline constexpr int kOtherPlayer = 1002;
inline constexpr int kEntryMap = 1;
inline constexpr int kEntryX = 6;
inline constexpr int kEntryY = 7;
// The data sets the form loads hold this many records each.
inline constexpr int kDataRecords = 24;

inline std::string Number(unsigned value, int width) { return pub::NumberCodec::EncodeNumber(value, width); }

inline std::string Frame(int family, int action, const std::string& payload) {
    return std::string{static_cast<char>(action), static_cast<char>(family), static_cast<char>(payload.size())} +
           payload;
}

// A player of the nearby list: its name, then its 47-byte record.
inline std::string NearbyPlayer(const std::string& name, int id, int x, int y) {
    std::string record = Number(static_cast<unsigned>(id), 2) + Number(0, 2) + Number(static_cast<unsigned>(x), 2) +
                         Number(static_cast<unsigned>(y), 2) + Number(2, 1) + Number(0, 1) + "ABC" + Number(0, 1) +
                         Number(1, 1) + Number(3, 1) + Number(2, 1) + Number(1, 1);
    // Kept values, boots, kept, armour, kept, hat, shield, weapon.
    for (unsigned piece : {0u, 0u, 0u, 0u, 2u, 0u, 0u, 0u, 3u, 0u, 4u, 5u, 6u}) record += Number(piece, 2);
    return name + "\xFF" + record + Number(0, 1) + Number(0, 1) + Number(0, 1);
}

inline std::string EntryFrames() {
    const std::string sep = "\xFF";
    // The welcome's numeric block by position: class, admin level, level,
    // experience, minutes played, health, mana and stamina with their
    // maxima, points, karma, ranges, the six stats, the fifteen pieces of
    // equipment, guild rank, restricted map and command delays.
    std::string block = Number(1, 1) + "GLD" + Number(0, 1) + Number(5, 1) + Number(1200, 4) + Number(90, 4);
    for (unsigned v : {40u, 50u, 20u, 30u, 25u, 2u, 1u, 1000u, 3u, 8u, 0u, 0u, 0u}) block += Number(v, 2);
    for (unsigned stat = 1; stat <= 6; ++stat) block += Number(10 + stat, 2);
    for (unsigned piece = 0; piece < 15; ++piece) block += Number(piece % 3 == 0 ? piece / 3 + 1 : 0, 2);
    block += Number(2, 1) + Number(0, 2) + std::string(4, '\x01');
    for (int delay = 0; delay < 4; ++delay) block += Number(40, 2);
    block += Number(1, 1);
    const std::string welcome = "Vesper" + sep + "Wanderer" + sep + "Guild" + sep + "Rank" + sep + block;
    std::string accepted = Number(1, 2) + Number(7, 2) + Number(123456, 4) + Number(kEntryMap, 2) + Number(1, 2) +
                           Number(2, 2) + Number(120, 3);
    for (int set = 0; set < 4; ++set) accepted += Number(1, 2) + Number(1, 2) + Number(kDataRecords, 2);

    std::string inventory = Number(12, 1) + Number(40, 1);
    for (unsigned item : {1u, 2u, 3u, 6u}) inventory += Number(item, 2) + Number(item == 1 ? 250 : item, 4);
    const std::string spells = Number(1, 2) + Number(2, 2) + Number(2, 2) + Number(1, 2);
    // Two NPCs (index, id, cell, direction) and two ground items (uid,
    // item, cell, amount).
    const std::string npcs = Number(1, 1) + Number(3, 2) + Number(kEntryX + 2, 1) + Number(kEntryY, 1) + Number(1, 1) +
                             Number(2, 1) + Number(4, 2) + Number(kEntryX, 1) + Number(kEntryY + 2, 1) + Number(0, 1);
    const std::string items = Number(1, 2) + Number(2, 2) + Number(kEntryX + 1, 1) + Number(kEntryY + 1, 1) +
                              Number(3, 3) + Number(2, 2) + Number(1, 2) + Number(kEntryX - 1, 1) +
                              Number(kEntryY, 1) + Number(40, 3);
    const std::string nearby = Number(2, 1) + sep + NearbyPlayer("Vesper", kOwnPlayer, kEntryX, kEntryY) + sep +
                               NearbyPlayer("Rook", kOtherPlayer, kEntryX - 2, kEntryY + 1) + sep + npcs + sep + items;
    const std::string entered =
        Number(2, 2) + sep + "welcome" + sep + "news" + std::string(7, '\xFF') + sep + inventory + sep + spells + sep +
        nearby;
    return Frame(5, 3, accepted + welcome) + Frame(5, 3, entered);
}

}  // namespace morvane::fuzz
