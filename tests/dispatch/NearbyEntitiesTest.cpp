// The nearby-entities reader: players, NPCs and ground items of one payload
// added to the world, the records it skips, and payloads cut short.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/NearbyEntities.h"
#include "tests/dispatch/NearbyEntitiesForm.h"

namespace {

using morvane::test::FF;
using morvane::test::ItemRecord;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::Nearby;
using morvane::test::NpcRecord;
using morvane::test::PlayerRow;
using morvane::test::WorldForm;

// Parses payloads built from rows and checks the stored players, NPCs and ground items. A record
// needs at least 42 of its 47 bytes, and the list is sorted by y, then x. A second payload repeats
// a known id with other values to show that the first entry wins. Later tests treat the NPC and
// item sections the same way, except that an NPC already listed is changed instead of kept.
TEST(NearbyEntities, PlayersAreStoredWithTheirRecordsValuesAndSortedByCell) {
    WorldForm f;
    // The values mostly differ from one another and from the row's defaults, so fields read from
    // swapped places do not match. The guild tag holds a byte of 1 in the middle to show that the
    // tag is kept byte for byte.
    PlayerRow first{.id = 300,
                    .extra = 4,
                    .x = 20,
                    .y = 31,
                    .direction = 2,
                    .guild = "G\x01Z",
                    .gender = 1,
                    .hairStyle = 5,
                    .hairColour = 3,
                    .skin = 14,
                    .boots = 11,
                    .armour = 12,
                    .hat = 13,
                    .shield = 14,
                    .weapon = 15,
                    .sit = 1,
                    .hidden = 0,
                    .arrival = 2};
    PlayerRow shortOne{.id = 301, .cut = 6};                  // 41 bytes: skipped
    PlayerRow trailing{.id = 302, .x = 3, .y = 5, .cut = 5};  // 42 bytes: the last fields read 0
    // Orin and Tail are stored and the short record between them is skipped, which also shows that
    // reading goes on with the next player after a bad one.
    f.Parse(Nearby(3, {{"Orin", first.Record()}, {"Short", shortOne.Record()}, {"Tail", trailing.Record()}}, "", ""));
    ASSERT_EQ(f.World().GetCount(), 2);
    EXPECT_EQ(f.World().GetPlayer(0).id, 302) << "the smaller y is drawn first";
    // Fetched by id, because the position in the list depends on the sorting and changes as
    // players arrive.
    const Players::Player p = f.World().GetPlayerById(300);
    EXPECT_EQ(p.name.str(), "Orin");
    EXPECT_EQ(p.positionExtra, 4);
    EXPECT_EQ(f.World().GetX(300), 20);
    EXPECT_EQ(f.World().GetY(300), 31);
    EXPECT_EQ(p.direction, 2);
    EXPECT_EQ(p.guildTag.str(), "G\x01Z");
    EXPECT_EQ(p.gender, 1);
    EXPECT_EQ(p.hairStyle, 5);
    EXPECT_EQ(p.hairColour, 3);
    EXPECT_EQ(p.skin, 14) << "the server's skin is kept unclamped";
    EXPECT_EQ(p.boots, 11);
    EXPECT_EQ(p.armour, 12);
    EXPECT_EQ(p.hat, 13);
    EXPECT_EQ(p.shield, 14);
    EXPECT_EQ(p.weapon, 15);
    // The record has one seat value, and the player has two flags: 1 sets the chair flag and, as
    // the next test shows, 2 sets the floor flag.
    EXPECT_TRUE(p.seatedOnChair);
    EXPECT_FALSE(p.seatedOnFloor);
    EXPECT_FALSE(p.invisible);
    // An arrival value of 2 on a visible player queues effect 3, and -1 means that none is
    // waiting.
    EXPECT_EQ(p.pendingEffect, 3);
    EXPECT_TRUE(p.sheetsDirty);
    EXPECT_NE(p.resources, nullptr);
    const Players::Player t = f.World().GetPlayerById(302);
    // A cut of five bytes removes the weapon, seat, hidden and arrival values. The record then
    // ends exactly after the shield, so a cut of six would split the shield and is refused.
    EXPECT_EQ(t.shield, 0);
    EXPECT_EQ(t.weapon, 0);
    EXPECT_EQ(t.pendingEffect, -1);
    EXPECT_FALSE(f.World().HasPlayer(301));

    // A known id is never updated; a new one is added in its place.
    PlayerRow moved = first;
    // Moves the known player to x 1 in the new payload, so the 20 checked below proves that the
    // old entry was kept.
    moved.x = 1;
    PlayerRow third{.id = 303, .x = 1, .y = 31};
    f.Parse(Nearby(2, {{"Other", moved.Record()}, {"Third", third.Record()}}, "", ""));
    EXPECT_EQ(f.World().GetX(300), 20);
    EXPECT_EQ(f.World().GetName(300).str(), "Orin");
    ASSERT_EQ(f.World().GetCount(), 3);
    // Both stand on y 31, so x decides: 303 at x 1 comes before 300 at x 20.
    EXPECT_EQ(f.World().GetPlayer(1).id, 303);
    EXPECT_EQ(f.World().GetPlayer(2).id, 300);
}

TEST(NearbyEntities, SeatsHidingAndTheArrivalEffect) {
    struct Row {
        const char* name;
        unsigned sit, hidden, arrival;
        bool chair, floor, invisible;
        int effect;
    };
    // A hidden value of 1 alone makes a player invisible, and that suppresses the arrival effect
    // which 2 would otherwise queue. A hidden value of 2 leaves the player visible, yet no effect
    // is queued either.
    const Row rows[] = {
        {"seated on the floor", 2, 0, 0, false, true, false, -1},
        {"another seat value stands", 3, 0, 0, false, false, false, -1},
        {"hidden players arrive without the effect", 0, 1, 2, false, false, true, -1},
        {"a hidden value of 2 leaves the player visible", 0, 2, 2, false, false, false, -1},
        {"arrival 1 plays nothing", 0, 0, 1, false, false, false, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WorldForm f;
        PlayerRow p{.id = 9, .sit = row.sit, .hidden = row.hidden, .arrival = row.arrival};
        f.Parse(Nearby(1, {{"P", p.Record()}}, "", ""));
        const Players::Player got = f.World().GetPlayerById(9);
        EXPECT_EQ(got.seatedOnChair, row.chair);
        EXPECT_EQ(got.seatedOnFloor, row.floor);
        EXPECT_EQ(got.invisible, row.invisible);
        EXPECT_EQ(got.pendingEffect, row.effect);
    }
}

TEST(NearbyEntities, NpcsTakeNameAndGraphicFromTheirRecordAndUnknownOnesAreLeftOut) {
    WorldForm f;
    // 13 bytes of NPC records: two whole ones and a byte that is ignored;
    // then records for id 0, an id past the data set, and a graphic there is
    // none of (1700).
    const std::string npcs = NpcRecord(5, 1, 40, 12, 3) + NpcRecord(6, 1, 30, 12, 1) + N1(9);
    f.Parse(Nearby(0, {}, npcs, ""));
    ASSERT_EQ(f.NpcList().GetCount(), 2);
    EXPECT_EQ(f.NpcList().GetNpc(0).index, 6) << "x 30 is drawn before x 40";
    const Npcs::Npc rat = f.NpcList().GetNpc(1);
    EXPECT_EQ(rat.npcId, 1);
    EXPECT_EQ(rat.graphic, 3);
    EXPECT_EQ(rat.name.str(), "Rat");
    EXPECT_EQ(rat.x, 40);
    EXPECT_EQ(rat.y, 12);
    EXPECT_EQ(rat.direction, 3);

    // The data set holds ids 1 to 3, so 0 and 4 have no record and id 3 has no usable graphic. The
    // -1 below is the answer for an index that is not listed.
    f.Parse(Nearby(0, {}, NpcRecord(7, 0, 1, 1, 0) + NpcRecord(8, 4, 1, 1, 0) + NpcRecord(9, 3, 1, 1, 0), ""));
    EXPECT_EQ(f.NpcList().GetCount(), 2);
    EXPECT_EQ(f.NpcList().GetNpcId(7), -1);
    EXPECT_EQ(f.NpcList().GetNpcId(8), -1);
    EXPECT_EQ(f.NpcList().GetNpcId(9), -1);

    // A listed index is revived and moved, and the list sorted again.
    Npcs::Npc& listed = f.NpcList().list[1];
    listed.dying = true;
    listed.walking = true;
    listed.damageTimer = 5;
    // Index 5 returns with data id 2 at x 10. It takes the name and graphic of that record and
    // moves ahead of NPC 6, but its stored data id stays 1.
    f.Parse(Nearby(0, {}, NpcRecord(5, 2, 10, 12, 0), ""));
    ASSERT_EQ(f.NpcList().GetCount(), 2);
    const Npcs::Npc revived = f.NpcList().GetNpc(0);
    EXPECT_EQ(revived.index, 5);
    EXPECT_EQ(revived.npcId, 1) << "the data id stays";
    EXPECT_EQ(revived.name.str(), "Bat");
    EXPECT_EQ(revived.graphic, 4);
    EXPECT_FALSE(revived.dying);
    EXPECT_FALSE(revived.walking);
    EXPECT_EQ(revived.damageTimer, 0);
    EXPECT_TRUE(f.NpcList().HasNpc(5));
}

TEST(NearbyEntities, GroundItemsAreAddedOnceAndSortedByCell) {
    WorldForm f;
    // A record is nine bytes: two for the uid, two for the item id, one each for x and y, and
    // three for the amount. The 300000 would not fit in two bytes.
    const std::string items = ItemRecord(70, 1, 9, 4, 2500) + ItemRecord(71, 12, 3, 4, 1) +
                              ItemRecord(72, 5, 1, 2, 300000) + N2(9);  // a partial record is ignored
    f.Parse(Nearby(0, {}, "", items));
    ASSERT_EQ(f.Ground().GetCount(), 3);
    // Sorted by y first, so the item at y 2 leads; the two on y 4 follow by x, 3 before 9.
    EXPECT_EQ(f.Ground().GetItem(0).uid, 72);
    EXPECT_EQ(f.Ground().GetItem(0).amount, 300000);
    EXPECT_EQ(f.Ground().GetItem(1).uid, 71);
    EXPECT_EQ(f.Ground().GetItem(2).uid, 70);
    EXPECT_EQ(f.Ground().GetItem(2).itemId, 1);
    EXPECT_EQ(f.Ground().GetItem(2).amount, 2500);

    // Repeats uid 70 with another item id, cell and amount. Had the cell been taken over, 0, 0
    // would have moved it to the front, but it is still found last.
    f.Parse(Nearby(0, {}, "", ItemRecord(70, 2, 0, 0, 1)));
    EXPECT_EQ(f.Ground().GetCount(), 3);
    EXPECT_EQ(f.Ground().GetItem(2).itemId, 1) << "a uid already there stays unchanged";
}

TEST(NearbyEntities, ShortAndEmptyPayloadsAddNothing) {
    struct Row {
        const char* name;
        std::string payload;
        bool hasCount;
    };
    // A count larger than the players that follow must end the reading quietly. The third row
    // promises five and gives one unfinished name, the fourth promises three and gives nothing.
    const std::vector<Row> rows = {
        {"empty", "", false},
        {"a count of 0 and an empty rest", N1(0) + FF, true},
        {"a count beyond the texts there are", N1(5) + FF + "Name", true},
        {"a count byte alone", N1(3), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WorldForm f;
        // Calls the reader directly, because the world looks the same after an empty payload and
        // after a count of 0; hasCount is what separates them.
        EXPECT_EQ(NearbyEntities::Read(row.payload).hasCount, row.hasCount);
        f.Parse(row.payload);
        EXPECT_EQ(f.World().GetCount(), 0);
        EXPECT_EQ(f.NpcList().GetCount(), 0);
        EXPECT_EQ(f.Ground().GetCount(), 0);
    }
}

}  // namespace
