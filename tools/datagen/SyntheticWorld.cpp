#include "SyntheticWorld.h"

#include "data/pub/ItemValue.h"
#include "data/pub/NpcValue.h"
#include "data/pub/SkillValue.h"
#include "tests/support/MapFileWriter.h"
#include "tests/support/PubFileWriter.h"

using morvane::test::MapFileWriter;
using morvane::test::PubFileWriter;

namespace {

// The map file's graphic layers, in file order.
enum L : int { kGround, kObject, kOverlay, kWall1, kWall2, kTop, kGround2, kShadow, kOverlay2 };

// The identity numbers of each set's version: any change to a set's
// records must change them, or clients keep their old copies.
struct Version {
    int identity1;
    int identity2;
};
constexpr Version kItemVersion{16, 26};
constexpr Version kNpcVersion{18, 28};
constexpr Version kSkillVersion{19, 29};
constexpr Version kClassVersion{14, 24};

// Spec values of the map file's tile-spec section.
constexpr int kWallSpec = 0;
constexpr int kChairSpec = 1;
constexpr int kDoorSpec = 8;
constexpr int kChestSpec = 9;
constexpr int kBlockingSpec = 11;
constexpr int kLockerSpec = 16;
constexpr int kFirstBoardSpec = 20;  // board 0; boards 1 to 7 follow
constexpr int kJukeboxSpec = 28;

// A map under construction, in the calls the two maps below read best in.
struct MapBuilder {
    MapFileWriter file;

    MapBuilder(const char* name, int size, int fillTile) {
        file.name = name;
        file.width = size;
        file.height = size;
        file.fillTile = fillTile;
        file.contentChecksums = true;
        file.signSection = false;
    }
    MapBuilder& Graphic(L layer, int x, int y, int graphic) {
        file.layers[static_cast<std::size_t>(layer)].push_back({x, y, graphic});
        return *this;
    }
    MapBuilder& TileSpec(int x, int y, int spec) {
        file.specs.push_back({x, y, spec});
        return *this;
    }
    MapBuilder& Warp(int x, int y, int map, int targetX, int targetY) {
        file.warps.push_back({x, y, map, targetX, targetY, 0, 0});
        return *this;
    }
    MapBuilder& DoorKey(int x, int y, int key) {
        file.doorKeys.push_back({x, y, key});
        return *this;
    }
    MapBuilder& ChestKey(int x, int y, int key) {
        file.chestKeys.push_back({x, y, key});
        return *this;
    }
    MapBuilder& Sign(int x, int y, const char* text) {
        file.signs.push_back({x, y, text});
        return *this;
    }
    // Mode 3: the song starts unless it already plays, and comes back
    // whenever it has ended.
    MapBuilder& Song(int music) {
        file.musicId = music;
        file.musicMode = 3;
        return *this;
    }
    MapBuilder& NpcSpawn(int id) {
        file.npcIds.push_back(id);
        return *this;
    }
};

void Border(MapBuilder& map, int width, int height, int wallGraphic) {
    for (int x = 0; x <= width; ++x) {
        for (int y : {0, height}) map.Graphic(L::kWall1, x, y, wallGraphic).TileSpec(x, y, kWallSpec);
    }
    for (int y = 1; y < height; ++y) {
        for (int x : {0, width}) map.Graphic(L::kWall2, x, y, wallGraphic).TileSpec(x, y, kWallSpec);
    }
}

std::vector<std::string> Parts(const PubFileWriter& writer, Version v,
                               const std::vector<std::vector<std::string>>& parts) {
    int total = 0;
    for (const auto& records : parts) total += static_cast<int>(records.size());
    std::vector<std::string> out;
    for (const auto& records : parts) out.push_back(writer.Part(v.identity1, v.identity2, total, records));
    return out;
}

}  // namespace

std::string SyntheticWorld::TownMap() {
    constexpr int kSize = 19;
    MapBuilder map("Brindle", kSize, kTownFill);
    map.Song(kTownSong);
    Border(map, kSize, kSize, 1);
    // The square around the start, and the road north to the warp.
    for (int x = 7; x <= 13; ++x)
        for (int y = 7; y <= 13; ++y) map.Graphic(L::kGround, x, y, 2);
    for (int y = 1; y < 7; ++y) map.Graphic(L::kGround, kTownWarp.x, y, y == kTownWarp.y ? 7 : 3);
    map.Warp(kTownWarp.x, kTownWarp.y, kWoodMap, kWoodArrival.x, kWoodArrival.y);
    // Two crates, a chair, a locked chest, a door in the west wall and a sign.
    for (int x : {6, 14}) map.Graphic(L::kObject, x, 6, 2).TileSpec(x, 6, kBlockingSpec);
    map.Graphic(L::kObject, 8, 14, 3).TileSpec(8, 14, kChairSpec);
    map.Graphic(L::kObject, 12, 14, 4).TileSpec(12, 14, kChestSpec).ChestKey(12, 14, 5);
    map.DoorKey(0, 10, 0).TileSpec(0, 10, kDoorSpec).Graphic(L::kWall2, 0, 10, 3);
    map.Graphic(L::kOverlay, 11, 9, 1).Sign(11, 9, "Welcome to Brindle");
    // The notice board east of the square.
    map.Graphic(L::kObject, kTownBoard.x, kTownBoard.y, 10).TileSpec(kTownBoard.x, kTownBoard.y, kFirstBoardSpec);
    map.Graphic(L::kObject, kTownChest.x, kTownChest.y, 17).TileSpec(kTownChest.x, kTownChest.y, kChestSpec);
    map.Graphic(L::kObject, kTownLocker.x, kTownLocker.y, 12).TileSpec(kTownLocker.x, kTownLocker.y, kLockerSpec);
    map.Graphic(L::kObject, kTownJukebox.x, kTownJukebox.y, 11).TileSpec(kTownJukebox.x, kTownJukebox.y, kJukeboxSpec);
    for (int x = kTownHouses.left; x <= kTownHouses.right; ++x)
        map.Graphic(L::kWall1, x, kTownHouses.y, 7).TileSpec(x, kTownHouses.y, kWallSpec);
    map.Graphic(L::kObject, kTownHut.x, kTownHut.y, 8).TileSpec(kTownHut.x, kTownHut.y, kBlockingSpec);
    map.Graphic(L::kTop, 7, 7, 1).Graphic(L::kShadow, 13, 13, 1);
    // A short wall across the way south, for walking round it by a route.
    for (int x = kTownSouthWall.left; x <= kTownSouthWall.right; ++x)
        map.Graphic(L::kWall1, x, kTownSouthWall.y, 1).TileSpec(x, kTownSouthWall.y, kWallSpec);
    map.NpcSpawn(1).NpcSpawn(2);
    return map.file.Bytes();
}

std::string SyntheticWorld::WoodMap() {
    constexpr int kSize = 14;
    MapBuilder map("Fenreach Wood", kSize, kWoodFill);
    map.Song(kWoodSong);
    Border(map, kSize, kSize, 5);
    // A path across the wood, trees beside it, the way back to town by the arrival.
    for (int i = 1; i < kSize; ++i) map.Graphic(L::kGround, i, i, 6);
    for (int x : {3, 5, 9, 11}) map.Graphic(L::kObject, x, 4, 5).TileSpec(x, 4, kBlockingSpec);
    map.Warp(kWoodWayBack.x, kWoodWayBack.y, kTownMap, kTownStart.x, kTownStart.y);
    map.Graphic(L::kGround, kWoodWayBack.x, kWoodWayBack.y, 7);
    map.NpcSpawn(3);
    return map.file.Bytes();
}

std::vector<std::string> SyntheticWorld::ItemParts() {
    const PubFileWriter items = PubFileWriter::Items();
    using F = ItemValue;
    // Two parts, so that a download takes more than one request.
    return Parts(items, kItemVersion,
                 {{
                      items.Record({"Gold"}, {{F::kGraphic, 1}}),
                      items.Record({"Bread"}, {{F::kGraphic, 2}, {F::kHp, 10}, {F::kWeight, 1}}),
                      // A one-handed sword, 1 by 2 cells, with what its tooltip describes
                      // beyond the damage.
                      items.Record({"Wooden Sword"}, {{F::kGraphic, 3}, {F::kType, 10}, {F::kSpecValue, 1},
                                                      {F::kMinDamage, 2}, {F::kMaxDamage, 5}, {F::kSize, 1},
                                                      {F::kElement, 6}, {F::kElementDamage, 3}, {F::kAccuracy, 2},
                                                      {F::kStrength, 1}, {F::kLevelRequirement, 1}, {F::kWeight, 2}}),
                  },
                  {
                      items.Record({"Leather Armor"},
                                   {{F::kGraphic, 4}, {F::kType, 12}, {F::kArmor, 6}, {F::kSize, 6}, {F::kWeight, 4}}),
                      items.Record({"Brass Key"}, {{F::kGraphic, 5}, {F::kType, 9}, {F::kSpecValue, 5}}),
                      // What the demo character starts with besides: a potion that heals 30.
                      items.Record({"Healing Potion"},
                                   {{F::kGraphic, 6}, {F::kType, 3}, {F::kHp, 30}, {F::kWeight, 1}}),
                      items.Record({"Mana Potion"}, {{F::kGraphic, 7}, {F::kType, 3}, {F::kTp, 20}}),
                      items.Record({"Oak Shield"}, {{F::kGraphic, 8}, {F::kType, 11}, {F::kSpecValue, 1},
                                                    {F::kArmor, 3}, {F::kSize, 5}}),
                      items.Record({"Long Spear"}, {{F::kGraphic, 9}, {F::kType, 10}, {F::kSpecValue, 2},
                                                    {F::kMinDamage, 3}, {F::kMaxDamage, 8}, {F::kSize, 3}}),
                      // A picture document: the map of the town, larger than the view.
                      items.Record({"Town Map"}, {{F::kGraphic, 11}, {F::kType, 8}, {F::kSpecValue, 2}}),
                      // The merchant's lute: a weapon whose subtype makes it an instrument,
                      // whose gender field names the instrument's sound file.
                      items.Record({"Lute"}, {{F::kGraphic, 10}, {F::kType, 10}, {F::kSubType, 6}, {F::kGender, 1},
                                              {F::kSize, 1}, {F::kWeight, 2}}),
                      // The old woman's lost ring, which lies in the wood; drawn as the key is.
                      items.Record({"Silver Ring"}, {{F::kGraphic, 5}}),
                      // Clothing fits one gender: the leather armour above is the women's
                      // (gender 0), this the men's, so that every demo character has armour to wear.
                      items.Record({"Leather Jerkin"}, {{F::kGraphic, 4}, {F::kType, 12}, {F::kArmor, 6},
                                                        {F::kSize, 6}, {F::kGender, 1}, {F::kWeight, 4}}),
                  }});
}

std::vector<std::string> SyntheticWorld::NpcParts() {
    const PubFileWriter npcs = PubFileWriter::Npcs();
    using F = NpcValue;
    return Parts(npcs, kNpcVersion,
                 {{
                     // The guard is the town's boss, so that its bar shows over the view; its weakness
                     // is water.
                     npcs.Record({"Town Guard"}, {{F::kGraphic, 1}, {F::kBoss, 1}, {F::kBehaviour, 1}, {F::kHp, 80},
                                                  {F::kValue30, 5}}),
                     npcs.Record({"Merchant"}, {{F::kGraphic, 2}, {F::kBehaviour, 6}, {F::kHp, 40}}),
                     npcs.Record({"Wood Wolf"}, {{F::kGraphic, 3}, {F::kBehaviour, 2}, {F::kHp, 30}, {F::kLevel, 3}}),
                     // The town's training dummy: the test server keeps it by the entry cell.
                     // A discover spell cast at it finds it weak to fire.
                     npcs.Record({"Training Dummy"},
                                 {{F::kGraphic, 4}, {F::kBehaviour, 2}, {F::kHp, 20}, {F::kLevel, 1}, {F::kValue30, 6}}),
                     // The banker by the entry, whom the test server gives a bank.
                     npcs.Record({"Banker"}, {{F::kGraphic, 5}, {F::kBehaviour, 9}, {F::kHp, 40}}),
                     // The quest giver south-east of the entry, who asks for a lost ring.
                     npcs.Record({"Old Woman"}, {{F::kGraphic, 5}, {F::kBehaviour, 15}, {F::kHp, 10}}),
                     // The guild master north-west of the entry, who opens the guild window.
                     npcs.Record({"Guild Master"}, {{F::kGraphic, 5}, {F::kBehaviour, 11}, {F::kHp, 40}}),
                     // The town's service folk: inn, skill master, priest, barber and law office.
                     npcs.Record({"Innkeeper"}, {{F::kGraphic, 5}, {F::kBehaviour, 7}, {F::kHp, 40}}),
                     npcs.Record({"Skill Master"}, {{F::kGraphic, 5}, {F::kBehaviour, 14}, {F::kHp, 40}}),
                     npcs.Record({"Priest"}, {{F::kGraphic, 5}, {F::kBehaviour, 12}, {F::kHp, 40}}),
                     npcs.Record({"Barber"}, {{F::kGraphic, 5}, {F::kBehaviour, 10}, {F::kHp, 40}}),
                     npcs.Record({"Law Clerk"}, {{F::kGraphic, 5}, {F::kBehaviour, 13}, {F::kHp, 40}}),
                     // The minstrel south-west of the square teaches the ballad, as a skill master does.
                     npcs.Record({"Minstrel"}, {{F::kGraphic, 5}, {F::kBehaviour, 14}, {F::kHp, 40}}),
                 }});
}

std::vector<std::string> SyntheticWorld::SkillParts() {
    const PubFileWriter skills = PubFileWriter::Skills();
    using F = SkillValue;
    return Parts(skills, kSkillVersion,
                 {{
                     // The test server's town knows the heal and the fire bolt, which strikes its
                     // training dummy; each shows an effect of its own. The heal is aimed at a
                     // player (the byte before the heal target is the target rule: 1 players
                     // only), so that it can be cast on the own character.
                     skills.Record({"Heal", "Mend"}, {{F::kIcon, 1}, {F::kGraphic, 1}, {F::kTpCost, 4},
                                                      {F::kKind, SkillValue::kHealKind}, {F::kByte18, 1},
                                                      {F::kHeal, 10}}),
                     // Its damage range, fire and hit bonus fill its tooltip.
                     skills.Record({"Fire Bolt", ""}, {{F::kIcon, 2}, {F::kGraphic, 2}, {F::kTpCost, 6},
                                                       {F::kKind, SkillValue::kAttackKind}, {F::kCastTime, 1},
                                                       {F::kValue24, 4}, {F::kValue26, 9}, {F::kElement, 6},
                                                       {F::kElementDamage, 5}, {F::kHit, 2}}),
                     skills.Record({"Stone Skin", ""}, {{F::kIcon, 3}, {F::kGraphic, 3}, {F::kTpCost, 5},
                                                        {F::kKind, SkillValue::kHealKind}, {F::kArmor, 4}}),
                     // A bard spell: with the lute in hand it opens the note grid.
                     skills.Record({"Ballad", ""}, {{F::kIcon, 4}, {F::kTpCost, 2}, {F::kKind, SkillValue::kBardKind}}),
                 }});
}

std::vector<std::string> SyntheticWorld::ClassParts() {
    const PubFileWriter classes = PubFileWriter::Classes();
    return Parts(classes, kClassVersion,
                 {{
                     classes.Record({"Peasant"}),
                     classes.Record({"Warrior"}),
                     classes.Record({"Mage"}),
                     classes.Record({"Ranger"}),
                 }});
}
