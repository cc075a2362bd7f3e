// Spells on NPCs: the hit with its caster handling by payload length, the
// kills with the experience, level and drop steps they share with the attack
// kills, and a missing spell set.

#include "dispatch/SkillHits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dispatch/CombatForm.h"

namespace {

using morvane::test::CombatForm;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;

constexpr int kOwn = CombatForm::kOwnId;
constexpr int kOther = CombatForm::kOtherId;

// Spell, caster, direction, NPC, damage, percent, own mana, notice flag.
std::string Hit(int caster, int direction, int notice = 0) {
    // Fifteen bytes: spell at 0, caster at 2, direction at 4, NPC at 5, damage at 7, percent at
    // 10, own mana at 12, notice flag at 14. The rows below cut this text by position, so a
    // changed field width changes what their substr lengths mean.
    return N2(CombatForm::kBolt) + N2(caster) + N1(direction) + N2(1) + N3(17) + N2(40) + N2(22) + N1(notice);
}

TEST(SkillHits, AHitByPayloadLength) {
    struct Row {
        const char* name;
        std::string payload;
        bool asked, cast, label, notice;
        int mana, stamina, direction;
    };
    // A cut at 11 splits the percent, at 12 drops the mana and the flag, at 14 drops the flag
    // alone. The mana of 22 counts for the own cast: under another caster the status stays at 50.
    // The own cast also takes 20 stamina, 30 to 10, even when the mana is cut off.
    const std::vector<Row> rows = {
        {"11 bytes: only the NPC", Hit(99, 1).substr(0, 11), false, false, false, false, 50, 30, 0},
        {"12 bytes and an unknown caster", Hit(99, 1).substr(0, 12), true, false, false, false, 50, 30, 0},
        {"another caster turns", Hit(kOther, 2).substr(0, 14), false, true, true, false, 50, 30, 2},
        {"another caster facing down keeps the facing", Hit(kOther, 0).substr(0, 14), false, true, true, false, 50, 30,
         0},
        {"the own cast pays", Hit(kOwn, 2).substr(0, 14), false, false, true, false, 22, 10, 0},
        {"the own cast cut before the mana pays only its stamina", Hit(kOwn, 2).substr(0, 12), false, false, true, false,
         50, 10, 0},
        {"15 bytes with flag 2 show the notice", Hit(kOther, 2, 2), false, true, true, true, 50, 30, 2},
        {"15 bytes with another flag", Hit(kOther, 2, 1), false, true, true, false, 50, 30, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CombatForm f;
        f.Send(44, 3, row.payload);
        // Rows that name player 99 fall through to kOther here, so they check that a bystander is
        // neither posed nor labelled.
        const Players::Player caster = f.Player(row.payload.substr(2, 2) == N2(kOwn) ? kOwn : kOther);
        // Both 99 rows name a player the form lacks, but the request goes out at 12 bytes and not
        // at 11: below 12 the caster is left alone.
        EXPECT_EQ(f.PlayerRequests(), row.asked ? std::vector<std::string>{N2(99)} : std::vector<std::string>{});
        EXPECT_EQ(caster.castRequested, row.cast);
        EXPECT_EQ(caster.textLabelShown, row.label);
        EXPECT_EQ(caster.direction, row.direction);
        EXPECT_EQ(f.Panels().statusKind, row.notice ? 3 : 0);
        EXPECT_EQ(f.Status().mana, row.mana);
        EXPECT_EQ(f.Status().stamina, row.stamina);
        // The NPC's part holds for every row, the 11-byte one included, because the damage field
        // ends before byte 10.
        const Npcs::Npc& npc = f.Npc(1);
        EXPECT_EQ(npc.effect, 8) << "the spell's graphic 9";
        EXPECT_EQ(npc.damageAmount, 17);
        EXPECT_EQ(npc.barTimer, 8);
    }
}

TEST(SkillHits, KillsByPayloadLength) {
    struct Row {
        const char* name;
        int action;
        int killer;
        int item;
        std::size_t size;
        int mana, experience, level, maxMana;
        bool cast, dropped;
    };
    // The sizes sit on the edges of the optional parts. At 23 the two mana bytes have arrived but
    // must not be applied; at 24 they are. The experience needs 26. The level-up part is taken
    // whole or not at all: at 36 the level and the maximum mana are both present and still keep 3
    // and 60.
    const std::vector<Row> rows = {
        {"23 bytes: no own values", 16, kOther, 5, 23, 50, 1000, 3, 60, true, true},
        {"24 bytes: the cost but a cut experience", 16, kOther, 5, 24, 22, 1000, 3, 60, true, true},
        {"26 bytes: the experience", 16, kOther, 5, 26, 22, 1500, 3, 60, true, true},
        {"a level-up with every byte", 2, kOther, 5, 37, 22, 1500, 4, 90, true, true},
        {"a level-up cut short keeps the level", 2, kOther, 5, 36, 22, 1500, 3, 60, true, true},
        {"the own kill poses no caster", 16, kOwn, 5, 26, 22, 1500, 3, 60, false, true},
        {"item 0 drops nothing", 2, kOther, 0, 37, 22, 1500, 4, 90, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CombatForm f;
        // Start values that differ from those in the payload, so a skipped write and a done one
        // can be told apart.
        f.Status().experience = 1000;
        f.Status().level = 3;
        f.Status().maxMana = 60;
        // Killer at 2, NPC at 5, ground item 77 at 7, item at 9, amount 3 at 13, damage 25 at 17,
        // mana at 20, experience at 22, level at 26, maximum mana 90 at 33.
        const std::string payload = N2(CombatForm::kHeal) + N2(row.killer) + N1(0) + N2(1) + N2(77) + N2(row.item) +
                                    N1(12) + N1(12) + N4(3) + N3(25) + N2(22) + N4(1500) + N1(4) + N2(2) + N2(1) +
                                    N2(200) + N2(90) + N2(60);
        ASSERT_EQ(payload.size(), 37u);
        f.Send(44, row.action, payload.substr(0, row.size));
        const Npcs::Npc& npc = f.Npc(1);
        EXPECT_TRUE(npc.dying);
        EXPECT_EQ(npc.damageAmount, 25);
        EXPECT_EQ(npc.effect, 4);
        EXPECT_EQ(f.Status().mana, row.mana);
        // The stamina cost of 7 goes with the mana: it follows the payload length and not the
        // killer, so it is also taken in rows where kOther kills.
        EXPECT_EQ(f.Status().stamina, row.mana == 22 ? 23 : 30);
        EXPECT_EQ(f.Status().experience, row.experience);
        EXPECT_EQ(f.Status().level, row.level);
        EXPECT_EQ(f.Status().maxMana, row.maxMana);
        const Players::Player killer = f.Player(row.killer);
        EXPECT_EQ(killer.castRequested, row.cast);
        EXPECT_TRUE(killer.textLabelShown) << "the label shows under any killer";
        // The level-up mark depends on the action alone and shows even when the cut payload leaves
        // the level unchanged.
        EXPECT_EQ(killer.levelUpPending, row.action == 2);
        EXPECT_EQ(f.Ground().HasItem(77), row.dropped);
        // The whole list is compared, so order counts: first the gain, 1500 - 1000 = 500, then the
        // drop with its amount.
        std::vector<std::string> lines;
        for (const auto& line : f.Chat().added) lines.push_back(line.text.str());
        std::vector<std::string> expected;
        if (row.experience > 1000) expected.push_back(f.Text(87) + " 500 EXP");
        if (row.dropped) expected.push_back(f.Text(306) + "3 ");
        EXPECT_EQ(lines, expected);
    }
}

TEST(SkillHits, AKillsExperiencePastTheIntRangeIsHeldAtTheTopAndTellsTheGainItAdds) {
    CombatForm f;
    f.Status().experience = 1000;
    // These 26 bytes are the shortest payload that carries the experience. Item 0 adds no drop
    // line, which leaves the gain as the last chat line.
    f.Send(44, 16,
           N2(CombatForm::kHeal) + N2(kOwn) + N1(0) + N2(1) + N2(77) + N2(0) + N1(0) + N1(0) + N4(0) + N3(25) + N2(22) +
               N4(4000000000u));
    EXPECT_EQ(f.Status().experience, 2147483647);
    ASSERT_FALSE(f.Chat().added.empty());
    // The packet carries the new total: the gain told is what the held total adds.
    EXPECT_EQ(f.Chat().added.back().text.str(), f.Text(87) + " 2147482647 EXP");
}

TEST(SkillHits, WithoutSpellDataTheNpcStillTakesTheHitAndDies) {
    CombatForm f(false);
    f.Send(44, 3, Hit(kOwn, 1));
    EXPECT_EQ(f.Npc(1).damageAmount, 17);
    EXPECT_FALSE(f.Npc(1).effectStarting);
    EXPECT_EQ(f.Status().mana, 22) << "the mana the server gives is still taken";
    EXPECT_EQ(f.Status().stamina, 30);
    EXPECT_FALSE(f.Player(kOwn).textLabelShown);
    // Twenty bytes end after the damage, so this kill brings no own values; the NPC must die and
    // the caster must pose without a spell entry to look up.
    f.Send(44, 16, N2(1) + N2(kOther) + N1(0) + N2(2) + N2(77) + N2(0) + N1(0) + N1(0) + N4(0) + N3(9));
    EXPECT_TRUE(f.Npc(2).dying);
    EXPECT_TRUE(f.Player(kOther).castRequested);
}

}  // namespace
