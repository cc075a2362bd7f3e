// Spell effects on cells and players, the ground shaking, the spike traps
// and the damage that comes from neither side of an attack: the records cut
// at their ends, cells off the map, and whose status values each one moves.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/dispatch/OwnPlayerForm.h"
#include "world/Effects.h"

namespace {

using morvane::test::kOtherId;
using morvane::test::kOwnId;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::OwnPlayerForm;

// Known status values for the loss tests. 80 of 100 and 40 of 50 are both 80 percent, which is why
// uncut bars read 28 in the rows for a miss or a cut payload. The redraw flag is cleared so that a
// 1 afterwards comes from the packet under test.
struct HitForm : OwnPlayerForm {
    HitForm() {
        StatusController& s = Status();
        s.health = 80;
        s.maxHealth = 100;
        s.mana = 40;
        s.maxMana = 50;
        form->viewportRedraw = 0;
    }
};

TEST(SpellEffects, CellEffectsAddWholeRecordsOnTheMapOnly) {
    struct Row {
        const char* name;
        std::string payload;
        std::vector<std::pair<int, int>> added;  // (x, effect), sorted by cell
    };
    const std::string zero(1, '\0');  // the digit -1
    // A record is x, y and a two-byte effect, four bytes in all. Nine bytes give two records and
    // leave one byte over; three give none. The list is ordered by cell, so x 5 comes first
    // although it was sent second. Effect 239 is the last one accepted, and 249 the last
    // coordinate; 250 and -1 lie outside.
    const std::vector<Row> rows = {
        {"two records and a stray byte", N1(7) + N1(6) + N2(4) + N1(5) + N1(6) + N2(3) + "x", {{5, 3}, {7, 4}}},
        {"three bytes", N1(7) + N1(6) + N1(4), {}},
        {"effect 240 is none", N1(7) + N1(6) + N2(240) + N1(8) + N1(6) + N2(239), {{8, 239}}},
        {"cells off the grid", N1(250) + N1(6) + N2(1) + zero + N1(6) + N2(1) + N1(249) + N1(249) + N2(2), {{249, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HitForm f;
        f.Send(31, 5, row.payload);
        std::vector<std::pair<int, int>> added;
        for (const Effects::MapEffect& e : f.form->Effects->list) added.emplace_back(e.x, e.effect);
        EXPECT_EQ(added, row.added);
    }
}

TEST(SpellEffects, PlayerEffectsStartOnKnownPlayersAndSkipNumbersPastTheTable) {
    HitForm f;
    // Records of five bytes, a player id and a three-byte effect. Number 240 is past the table and
    // player 99 is unknown; both are skipped without stopping the loop, so the third record still
    // starts. The trailing own id is a cut record and starts nothing.
    f.Send(31, 8, N2(kOwnId) + N3(240) + N2(99) + N3(5) + N2(kOtherId) + N3(12) + N2(kOwnId));
    EXPECT_FALSE(f.Own().effectStarting);
    EXPECT_TRUE(f.Other().effectStarting);
    EXPECT_EQ(f.Other().effect, 12);
}

TEST(SpellEffects, TheGroundShakesOnlyOnFlagOne) {
    HitForm f;
    // The strength of 5 comes with flag 0 as well, to show that the flag decides. With flag 1 a
    // strength of 5 gives 25 steps.
    f.Send(31, 10, N1(0) + N1(5));
    EXPECT_EQ(f.Panels().shakeActive, 0);
    f.Send(31, 10, N1(1) + N1(5));
    EXPECT_EQ(f.Panels().shakeActive, 1);
    EXPECT_EQ(f.Panels().shakeSteps, 25);
}

TEST(SpellEffects, OwnLossOfManaOrHealthByKind) {
    struct Row {
        const char* name;
        std::string payload;
        int flashColour, health, maxHealth, mana, maxMana;
        int damage, damageKind, barKind, barFill;  // barKind -1: no bar
        bool traps, dead;
    };
    // The payload is the kind, the amount lost, the new value and the new maximum, seven bytes.
    // Bars are 36 wide and filled by whole percent: 25 of 50 gives 50 * 36 / 100 = 18, 50 of 200
    // gives 9, and 80 of 100 gives 28.8, cut to 28. The maximum is taken first, otherwise 50 of
    // the old 100 would give 18 instead of 9.
    const std::vector<Row> rows = {
        {"mana", N1(1) + N2(15) + N2(25) + N2(50), 0xD320D3, 80, 100, 25, 50, 15, 2, 1, 18, false, false},
        {"health", N1(2) + N2(30) + N2(50) + N2(200), 0xAA0000, 50, 200, 40, 50, 30, 0, 0, 9, true, false},
        {"a miss", N1(2) + N2(0) + N2(80) + N2(100), 0xAA0000, 80, 100, 40, 50, 0, 0, 0, 28, true, false},
        {"health to 0 kills", N1(2) + N2(80) + N2(0) + N2(100), 0xAA0000, 0, 100, 40, 50, 80, 0, 0, 0, true, true},
        // Cut before the new value: the values stay, and the bars show them.
        {"mana cut short", N1(1) + N2(15), 0xD320D3, 80, 100, 40, 50, 15, 2, 1, 28, false, false},
        {"health cut short", N1(2) + N2(30), 0xAA0000, 80, 100, 40, 50, 30, 0, 0, 28, true, false},
        {"kind 3 does nothing", N1(3) + N2(80) + N2(0) + N2(100), 0, 80, 100, 40, 50, -1, 0, -1, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HitForm f;
        f.Send(31, 16, row.payload);
        const StatusController& s = f.Status();
        EXPECT_EQ(s.flashColour, row.flashColour);
        EXPECT_EQ(s.flashCountdown, row.flashColour != 0 ? 12 : 0);
        EXPECT_EQ(s.health, row.health);
        EXPECT_EQ(s.maxHealth, row.maxHealth);
        EXPECT_EQ(s.mana, row.mana);
        EXPECT_EQ(s.maxMana, row.maxMana);
        const Players::Player own = f.Own();
        // A damage of -1 in the row means no hit number is expected, while 0 is a miss and still
        // asks for one.
        EXPECT_EQ(own.damageRequested, row.damage >= 0);
        if (row.damage >= 0) {
            EXPECT_EQ(own.damageAmount, row.damage);
            EXPECT_EQ(own.damageKind, row.damageKind);
        }
        EXPECT_EQ(own.barRequested, row.barKind >= 0);
        // barKind is used as an index below, so -1 must not get past this check.
        if (row.barKind >= 0) {
            EXPECT_EQ(own.barKind, row.barKind);
            EXPECT_EQ(own.barFill[row.barKind], row.barFill);
        }
        EXPECT_EQ(f.Map().trapFlashTimer, row.traps ? 2 : 0);
        // The traps, or the HUD bars of a value set.
        const bool valueSet = row.flashColour != 0 && row.payload.size() >= 7;
        EXPECT_EQ(f.form->viewportRedraw, row.traps || valueSet ? 1 : 0);
        EXPECT_EQ(own.dead, row.dead);
        // The own death also holds back a warp; both follow from a health of 0 and not from the
        // size of the loss.
        EXPECT_EQ(f.Map().IsWarpDelayed(), row.dead);
    }
}

TEST(SpellEffects, AnotherPlayersDamageKillsOnlyOnFlagOneAndLeavesTheOwnValues) {
    struct Row {
        const char* name;
        unsigned id, percent, death, damage;
        bool dead;
    };
    // Death comes from its flag, and just 1 counts: 2 leaves the player alive. The last row sends
    // the own id, which gets the number and the bar like the others.
    const std::vector<Row> rows = {
        {"a hit", kOtherId, 50, 0, 12, false},
        {"death flag 2 is no death", kOtherId, 50, 2, 12, false},
        {"a killing hit", kOtherId, 0, 1, 40, true},
        {"the own id", kOwnId, 10, 0, 70, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HitForm f;
        f.Send(31, 17, N2(row.id) + N1(row.percent) + N1(row.death) + N2(row.damage));
        const Players::Player p = f.World().GetPlayerById(static_cast<int>(row.id));
        EXPECT_TRUE(p.damageRequested);
        EXPECT_EQ(p.damageAmount, static_cast<int>(row.damage));
        // Whole-number division: 50 percent fills 18 of 36, and 10 percent fills 360 / 100 = 3.
        EXPECT_EQ(p.barFill[0], static_cast<int>(row.percent * 36 / 100));
        EXPECT_EQ(p.dead, row.dead);
        // The status keeps 80 even for the own id, since this packet brings a percent and no
        // health value.
        EXPECT_EQ(f.Status().health, 80);
    }
    HitForm f;
    f.Send(31, 17, N2(99) + N1(0) + N1(1) + N2(5));  // nobody known: nothing to kill
    f.Send(31, 17, N2(kOtherId));                    // cut: a 0 hit, no death
    EXPECT_TRUE(f.Other().damageRequested);
    EXPECT_EQ(f.Other().damageAmount, 0);
    EXPECT_FALSE(f.Other().dead);
}

TEST(SpellEffects, SpikeTrapsShowAndRedrawTheViewOnAMapWithoutTraps) {
    HitForm f;
    // The packet has no content; its arrival alone starts the timer and asks for the redraw.
    f.Send(31, 21, "");
    EXPECT_EQ(f.Map().trapFlashTimer, 2);
    EXPECT_EQ(f.form->viewportRedraw, 1);
}

TEST(SpellEffects, AreaDamageTakesTheOwnShareFromItsHeadOnly) {
    HitForm f;
    // The head is the own loss, the new health and the maximum. Records of five bytes follow: id,
    // percent, damage.
    const std::string head = N2(30) + N2(0) + N2(120);
    // The own id appears among the records with 90 percent and damage 1. It has to be passed over,
    // or the 30 and the empty bar from the head would be overwritten. The last record is cut
    // before its damage.
    f.Send(31, 31, head + N2(kOwnId) + N1(90) + N2(1) + N2(kOtherId) + N1(50) + N2(17) + N2(kOwnId) + N1(9));
    const StatusController& s = f.Status();
    EXPECT_EQ(s.flashColour, 0xAA0000);
    EXPECT_EQ(s.health, 0);
    EXPECT_EQ(s.maxHealth, 120);
    const Players::Player own = f.Own();
    EXPECT_EQ(own.damageAmount, 30);
    EXPECT_EQ(own.barFill[0], 0);
    // A health of 0 does not mark the player dead here, unlike the own health loss of action 16.
    EXPECT_FALSE(own.dead);
    EXPECT_EQ(f.Other().damageAmount, 17);
    EXPECT_EQ(f.Other().barFill[0], 18);
    EXPECT_EQ(f.Map().trapFlashTimer, 0);

    HitForm cut;
    cut.Send(31, 31, N2(5));  // a cut head leaves the own health alone
    EXPECT_EQ(cut.Status().health, 80);
    EXPECT_EQ(cut.Own().damageAmount, 0);
}

}  // namespace
