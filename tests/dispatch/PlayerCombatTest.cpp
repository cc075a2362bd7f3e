// Fights and spells between players: what each packet shows on the players,
// what it does to the own status values, what it asks the server for, and
// payloads cut short, facings out of range and a missing spell set.

#include "dispatch/PlayerCombat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dispatch/CombatForm.h"
#include "world/Effects.h"

namespace {

using morvane::test::CombatForm;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;

// Sends hand-made packets to a client and checks what they leave on the players (pose and damage
// requests, labels, effects, facing) and on the own status values. Payloads are joined from N1 to
// N4 fields, so cutting the string with substr gives a short packet. The table tests build a new
// CombatForm for each row, so no row sees another's state. Tests that send several packets to one
// form depend on their order. A fresh form holds 100 health, 50 mana and 30 stamina, which is how
// the tables write "unchanged".
constexpr int kOwn = CombatForm::kOwnId;
constexpr int kOther = CombatForm::kOtherId;

// The flags are requests left on the player record, so the test reads them straight after the
// packet. A facing above 3 must not reach direction, and neither does the pose's facing 0, but the
// pose or attack itself still goes ahead. An id with no player changes nobody and instead sends
// one request that carries the id.
TEST(PlayerCombat, AttacksAndCastPosesOfKnownPlayersOrARequestForThem) {
    struct Row {
        const char* name;
        int family;
        std::string payload;
        bool water;
        bool attack, cast, splash, asked;
        int direction;  // afterwards; the player faces 0 before
    };
    const std::vector<Row> rows = {
        {"an attack", 11, N2(kOther) + N1(3), false, true, false, false, false, 3},
        {"an attack from water splashes", 11, N2(kOther) + N1(2), true, true, false, true, false, 2},
        {"an attack facing a fifth way keeps the facing", 11, N2(kOther) + N1(7), false, true, false, false, false, 0},
        {"an unknown attacker is asked for", 11, N2(99) + N1(3), false, false, false, false, true, 0},
        {"a pose", 12, N2(kOther) + N1(1), false, false, true, false, false, 1},
        {"a pose facing down keeps the facing", 12, N2(kOther) + N1(0), false, false, true, false, false, 0},
        {"a pose facing a fifth way keeps it", 12, N2(kOther) + N1(9), false, false, true, false, false, 0},
        {"an unknown caster is asked for", 12, N2(99) + N1(1), false, false, false, false, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CombatForm f;
        // The attacker stands at 11, 10, so the tile has to be placed before the packet: the
        // splash is chosen from the ground under the player when the attack arrives.
        if (row.water) f.Tile(11, 10, 29);
        f.Send(row.family, 8, row.payload);
        // For the unknown ids this still reads the known player, which proves that the packet was
        // not applied to somebody else.
        const Players::Player p = f.Player(kOther);
        EXPECT_EQ(p.attackRequested, row.attack);
        EXPECT_EQ(p.castRequested, row.cast);
        EXPECT_EQ(p.effectStarting && p.effect == 8, row.splash);
        EXPECT_EQ(p.direction, row.direction);
        EXPECT_EQ(f.PlayerRequests(), row.asked ? std::vector<std::string>{N2(99)} : std::vector<std::string>{});
    }
}

// Stamina is not in the packet; the client takes the spell's cost off its own figure. The bolt
// costs 20, so 30 becomes 10, and the second cast would give -10 but stops at 0. The last packet
// has a health field of 60 but no mana, and the health stays at 70, so the values are taken
// together or not at all.
TEST(PlayerCombat, TheOwnCastResultSetsHealthManaAndPaysTheStamina) {
    CombatForm f;
    f.Send(12, 3, N2(CombatForm::kBolt) + N2(80) + N2(40));
    EXPECT_EQ(f.Status().health, 80);
    EXPECT_EQ(f.Status().mana, 40);
    EXPECT_EQ(f.Status().stamina, 10);
    f.Send(12, 3, N2(CombatForm::kBolt) + N2(70) + N2(30));
    EXPECT_EQ(f.Status().stamina, 0) << "never below 0";
    f.Send(12, 3, N2(CombatForm::kHeal) + N2(60));
    EXPECT_EQ(f.Status().health, 70) << "a result cut before the mana changes nothing";
}

// Two checks are independent here: the amount decides whether the heal is shown, and the payload
// length decides whether the own values are set. An attack spell in a heal packet stops both. The
// heal costs 7 stamina, hence 23 from 30, and only the own cast (action 30) pays it.
TEST(PlayerCombat, HealsOnOnePlayerShowOnlyForAHealAndAnAmount) {
    struct Row {
        const char* name;
        int action;
        std::string payload;
        bool shown;
        int health, mana, stamina;  // the own values afterwards
    };
    // 12/30: target, spell, amount, percent, own health, own mana.
    const std::string own = N2(kOther) + N2(CombatForm::kHeal) + N4(25) + N1(60) + N2(90) + N2(45);
    // An amount of 0 hides the heal but is still a valid result, so 90 health, 45 mana and the
    // stamina cost must be applied all the same.
    const std::string ownNone = N2(kOther) + N2(CombatForm::kHeal) + N4(0) + N1(60) + N2(90) + N2(45);
    // 12/31: target, caster, unused byte, spell, amount, percent, target's health.
    const auto other = [](int target, int amount, int spell) {
        return N2(target) + N2(kOther) + N1(0) + N2(spell) + N4(amount) + N1(60) + N2(95);
    };
    // The lengths are chosen to lose exactly one byte. The own heal is 2 + 2 + 4 + 1 + 2 + 2 = 13
    // bytes, so 12 cut the mana in half and neither own value is set. The other form is 14 bytes,
    // so 13 cut the health in half. The fields before the cut are still used, which is why the own
    // heal shows at 12 bytes.
    const std::vector<Row> rows = {
        {"the own heal", 30, own, true, 90, 45, 23},
        {"no amount: nothing shows, the own values still change", 30, ownNone, false, 90, 45, 23},
        {"12 bytes leave the own values", 30, own.substr(0, 12), true, 100, 50, 30},
        {"an attack spell does nothing at all", 30,
         N2(kOther) + N2(CombatForm::kBolt) + N4(25) + N1(60) + N2(90) + N2(45), false, 100, 50, 30},
        {"another's heal on a player", 31, other(kOther, 25, CombatForm::kHeal), true, 100, 50, 30},
        {"another's heal on the own player sets its health", 31, other(kOwn, 0, CombatForm::kHeal), false, 95, 50, 30},
        {"the own health needs both its bytes", 31, other(kOwn, 0, CombatForm::kHeal).substr(0, 13), false, 100, 50,
         30},
        {"another's attack spell does nothing", 31, other(kOwn, 25, CombatForm::kBolt), false, 100, 50, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CombatForm f;
        f.Send(12, row.action, row.payload);
        const Players::Player target = f.Player(kOther);
        // The healed player is not the same in every row: in action 31 the first two bytes may
        // name the own player. The label and the pose are still checked on the other player, who
        // is the caster there.
        const Players::Player shownOn =
            row.action == 31 && row.payload.substr(0, 2) == N2(kOwn) ? f.Player(kOwn) : target;
        EXPECT_EQ(shownOn.effectStarting && shownOn.effect == 4, row.shown);
        EXPECT_EQ(shownOn.damageRequested, row.shown);
        // The amount, kind and timer are compared only when something is shown, since a player
        // without a heal has no figures to expect.
        if (row.shown) {
            EXPECT_EQ(shownOn.damageAmount, 25);
            EXPECT_EQ(shownOn.damageKind, 1);
            EXPECT_EQ(shownOn.barTimer, 12);
        }
        // The label goes under the target for the own spell, under the
        // caster (player 8 too) for another's, which also poses.
        EXPECT_EQ(target.textLabelShown, row.shown);
        EXPECT_EQ(target.castRequested, row.shown && row.action == 31);
        EXPECT_EQ(f.Status().health, row.health);
        EXPECT_EQ(f.Status().mana, row.mana);
        EXPECT_EQ(f.Status().stamina, row.stamina);
    }

    // Four bytes hold target and caster but not the byte after them. The whole packet is refused
    // and counted as malformed, so even the caster's pose, which needs only the fields present,
    // must not appear.
    CombatForm f;
    f.Send(12, 31, N2(kOwn) + N2(kOther));
    EXPECT_EQ(f.form->Client->dispatcher->MalformedLines(), 1) << "a packet without its fifth byte is dropped";
    EXPECT_FALSE(f.Player(kOther).castRequested);
}

// The payload is an 8-byte head (spell, caster, mana, amount) followed by 5-byte records of id,
// percent and health. One amount serves all the targets. Mana and stamina change only if the own
// player is the caster; the own health comes from the own player's record, whoever cast.
TEST(PlayerCombat, AGroupSpellHealsEveryWholeRecordAndTheFirstInAnyCase) {
    const auto record = [](int id, int percent, int health) { return N2(id) + N1(percent) + N2(health); };
    CombatForm f;
    f.Status().stamina = 5;
    // Players 9 and 10 must be in the list before the packet. Player 10 would be healed if the 2
    // trailing bytes were taken for a record, so its untouched flag is a real check and not just a
    // missing player.
    f.World().list.emplace_back(9, "Third", 12, 10, 0, 0, 0, 0);
    f.World().list.emplace_back(10, "Fourth", 13, 10, 0, 0, 0, 0);
    // Three records and a trailing 2 bytes that name player 10.
    f.Send(12, 33,
           N2(CombatForm::kHeal) + N2(kOwn) + N2(33) + N2(15) + record(kOther, 70, 0) + record(kOwn, 80, 88) +
               record(9, 90, 0) + N2(10));
    EXPECT_EQ(f.Status().mana, 33);
    EXPECT_EQ(f.Status().stamina, 0) << "the cost of 7 is more than the 5 left";
    EXPECT_EQ(f.Status().health, 88);
    for (const int id : {kOther, kOwn, 9}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(f.Player(id).damageAmount, 15);
        EXPECT_EQ(f.Player(id).effect, 4);
    }
    EXPECT_FALSE(f.Player(10).damageRequested) << "a trailing part shorter than a record";
    EXPECT_TRUE(f.Player(kOwn).castRequested);
    EXPECT_TRUE(f.Player(kOwn).textLabelShown);

    // After the head only 3 of the record's 5 bytes remain: the id and the percent. That is enough
    // to show the heal, but the health is missing, so the own value stays at 100.
    CombatForm cut;
    cut.Send(12, 33, N2(CombatForm::kHeal) + N2(kOther) + N2(33) + N2(15) + N2(kOwn) + N1(50));
    EXPECT_TRUE(cut.Player(kOwn).damageRequested) << "the first record is read even cut short";
    EXPECT_EQ(cut.Status().health, 100) << "but a cut one does not set the own health";
    EXPECT_EQ(cut.Status().mana, 50) << "another's cast leaves the own mana";

    // The head alone would set the own mana to 33. It stays at 50, so the spell's type is checked
    // before the head's values are used.
    CombatForm attack;
    attack.Send(12, 33, N2(CombatForm::kBolt) + N2(kOwn) + N2(33) + N2(15) + record(kOther, 70, 0));
    EXPECT_EQ(attack.Status().mana, 50);
    EXPECT_FALSE(attack.Player(kOther).damageRequested);
}

// The form is shared all through, so the order matters: player 9 is hit, then killed, and then
// used as a caster, which shows that a dead flag on the record does not stop the pose. Damage has
// kind 0 and a bar timer of 8, where a heal has kind 1 and 12.
TEST(PlayerCombat, HitsAndAttackSpellsBetweenOthersAndDeaths) {
    CombatForm f;
    f.World().list.emplace_back(9, "Far", 200, 10, 0, 0, 0, 0);
    f.Send(23, 3, N2(kOther) + N2(9) + N3(40) + N1(1) + N1(30) + N1(0));
    EXPECT_TRUE(f.Player(kOther).attackRequested);
    EXPECT_EQ(f.Player(kOther).direction, 1);
    EXPECT_EQ(f.Player(9).damageAmount, 40);
    EXPECT_EQ(f.Player(9).damageKind, 0);
    EXPECT_EQ(f.Player(9).barTimer, 8);
    EXPECT_FALSE(f.Player(9).dead);
    // Death comes from the last byte of the packet. The first hit had 30 percent and flag 0, this
    // one has 0 percent and flag 1.
    f.Send(23, 3, N2(kOther) + N2(9) + N3(40) + N1(1) + N1(0) + N1(1));
    EXPECT_TRUE(f.Player(9).dead);

    f.Send(23, 17, N2(9) + N2(kOther) + N3(12) + N1(0) + N1(50) + N1(0) + N2(CombatForm::kBolt));
    EXPECT_TRUE(f.Player(9).castRequested);
    EXPECT_TRUE(f.Player(9).textLabelShown);
    EXPECT_EQ(f.Player(kOther).effect, 8) << "any spell, an attack spell too";
    EXPECT_EQ(f.Player(kOther).damageAmount, 12);
    EXPECT_FALSE(f.Player(kOther).dead);

    // The death sound's volume from where the victim stands.
    struct Volume {
        int id;
        int16_t volume;
    };
    // One cell away gives -200. At that rate 190 cells would be -38000, which does not fit in 16
    // bits and would wrap to a loud 27536, so it is held at -32768. The own player and an id that
    // is not in the list both give 0.
    for (const Volume v : {Volume{kOwn, 0}, Volume{kOther, -200}, Volume{9, -32768}, Volume{99, 0}}) {
        SCOPED_TRACE(v.id);
        EXPECT_EQ(PlayerCombat::SoundVolume(v.id), v.volume) << "190 cells saturate instead of wrapping";
    }
}

// The kind byte is read only when the payload is exactly 3 bytes long, so the 4-byte row leaves no
// effect although its third byte is 2. A dying player is kept in the list, but the effect is still
// placed.
TEST(PlayerCombat, APlayerLeavingTheViewByPayloadLength) {
    struct Row {
        const char* name;
        std::string payload;
        bool dying, removed, effect;
    };
    const std::vector<Row> rows = {
        {"2 bytes: removed", N2(kOther), false, true, false},
        {"kind 2 leaves an effect where it stood", N2(kOther) + N1(2), false, true, true},
        {"4 bytes: the kind is not read", N2(kOther) + N1(2) + N1(0), false, true, false},
        {"a dying player stays", N2(kOther) + N1(2), true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CombatForm f;
        if (row.dying) f.World().KillPlayer(kOther);
        // Cleared by hand so that the 1 checked below can only come from this packet. The redraw
        // is asked for even when the player stays.
        f.form->viewportRedraw = 0;
        f.Send(23, 4, row.payload);
        EXPECT_EQ(f.World().HasPlayer(kOther), !row.removed);
        ASSERT_EQ(f.form->Effects->GetCount(), row.effect ? 1 : 0);
        if (row.effect) {
            EXPECT_EQ(f.form->Effects->GetEffect(0).x, 11);
            EXPECT_EQ(f.form->Effects->GetEffect(0).effect, 2);
        }
        EXPECT_EQ(f.form->viewportRedraw, 1);
    }
}

// The look starts from style 1, colour 2 and skin 3, so a row shows both what its kind sets and
// what it must leave alone. Of the five equipment values the first becomes the boots and the last
// the shield. The zero byte is built with a length because a plain literal would end at it and add
// nothing; it keeps the skin but still marks the sheets dirty.
TEST(PlayerCombat, AppearanceChangesByKind) {
    struct Row {
        const char* name;
        std::string values;  // kind, sound flag and values
        int boots, shield, hairStyle, hairColour, skin, gender;
        bool reloaded;
    };
    const std::vector<Row> rows = {
        {"equipment", N1(1) + N1(0) + N2(11) + N2(12) + N2(13) + N2(14) + N2(15), 11, 15, 1, 2, 3, 0, true},
        {"hair sets style and colour", N1(2) + N1(1) + N1(6) + N1(7), 0, 0, 6, 7, 3, 0, true},
        {"hair colour alone", N1(3) + N1(0) + N1(6), 0, 0, 1, 6, 3, 0, true},
        {"skin", N1(4) + N1(0) + N1(5), 0, 0, 1, 2, 5, 0, true},
        {"gender", N1(5) + N1(0) + N1(1), 0, 0, 1, 2, 3, 1, true},
        {"a byte 0 names no look", N1(4) + N1(0) + std::string(1, '\0'), 0, 0, 1, 2, 3, 0, true},
        {"a sixth kind changes nothing", N1(6) + N1(1) + N1(9), 0, 0, 1, 2, 3, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CombatForm f;
        f.World().SetHairStyle(kOther, 1);
        f.World().SetHairColor(kOther, 2);
        f.World().SetSkin(kOther, 3);
        f.Send(23, 5, N2(kOther) + row.values);
        const Players::Player p = f.Player(kOther);
        EXPECT_EQ(p.boots, row.boots);
        EXPECT_EQ(p.shield, row.shield);
        EXPECT_EQ(p.hairStyle, row.hairStyle);
        EXPECT_EQ(p.hairColour, row.hairColour);
        EXPECT_EQ(p.skin, row.skin);
        EXPECT_EQ(p.gender, row.gender);
        EXPECT_EQ(p.sheetsDirty, row.reloaded);
    }
    CombatForm f;
    // Called directly, without a packet around it. The first call names a player who is not in the
    // list and must simply return, so that the second can be checked.
    f.form->Client->dispatcher->ApplyAppearanceChange(System::AnsiString(N2(99) + N1(4) + N1(1) + N1(5)));
    f.form->Client->dispatcher->ApplyAppearanceChange(System::AnsiString(N2(kOther) + N1(4) + N1(1) + N1(5)));
    EXPECT_EQ(f.Player(kOther).skin, 5) << "the equipment and barber replies' road";
}

TEST(PlayerCombat, TheOwnTitleAndTheNotices) {
    CombatForm f;
    // Reading the flag also clears it. Without this call a flag left by the set-up would make the
    // check after the title pass for nothing.
    f.Status().TestAndClearDirty();
    f.Send(23, 8, "Knight of the Vale");
    EXPECT_EQ(f.Status().title.str(), "Knight of the Vale");
    EXPECT_TRUE(f.Status().TestAndClearDirty());
    for (const int family : {11, 12}) {
        f.Panels().statusKind = 0;
        f.Send(family, 250, "ignored");
        EXPECT_EQ(f.Panels().statusKind, 3);
        EXPECT_NE(f.Panels().statusText.str().find(f.Text(43)), std::string::npos);
    }
}

// With no spell records the type of a spell is unknown, so the two heal packets change nothing.
// Packets that carry their results outright still apply them: the cast result sets the health to
// 80, and the hit shows its damage and the death. Only the parts that need the record, such as the
// cost, are left out.
TEST(PlayerCombat, WithoutSpellDataTheSpellStepsAreSkipped) {
    CombatForm f(false);
    f.Send(12, 1, N2(kOther) + N2(1));
    f.Send(12, 30, N2(kOther) + N2(1) + N4(25) + N1(60) + N2(90) + N2(45));
    f.Send(12, 33, N2(1) + N2(kOwn) + N2(33) + N2(15) + N2(kOther) + N1(70) + N2(0));
    EXPECT_FALSE(f.Player(kOther).textLabelShown);
    EXPECT_FALSE(f.Player(kOther).damageRequested);
    EXPECT_EQ(f.Status().health, 100);
    f.Send(12, 3, N2(1) + N2(80) + N2(40));
    EXPECT_EQ(f.Status().health, 80);
    EXPECT_EQ(f.Status().stamina, 30) << "no cost to pay without the record";
    f.Send(23, 17, N2(kOther) + N2(kOwn) + N3(12) + N1(0) + N1(50) + N1(1) + N2(1));
    EXPECT_EQ(f.Player(kOwn).damageAmount, 12) << "the hit itself shows";
    EXPECT_TRUE(f.Player(kOwn).dead);
}

TEST(PlayerCombat, ChantsShowTheSecondNameForTheCastTime) {
    CombatForm f;
    f.Send(12, 1, N2(kOther) + N2(CombatForm::kHeal));
    EXPECT_TRUE(f.Player(kOther).textLabelShown);
    EXPECT_TRUE(f.Player(kOther).textLabelBlinks);
    EXPECT_EQ(f.Player(kOther).textLabelTimer, 12);
    f.Send(12, 1, N2(kOwn) + N2(0));
    EXPECT_EQ(f.Player(kOwn).textLabelTimer, 12) << "spell 0 takes the first record";
}

}  // namespace
