// The item packets: what reaches the inventory, the status values, the
// ground, the status line and the chat, and the cut packets that must not
// take an item away.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/pub/ItemValues.h"
#include "interface/ChatController.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "tests/dispatch/OwnPlayerForm.h"
#include "tests/support/PubFileWriter.h"
#include "world/MapItems.h"

namespace {

using morvane::test::FF;
using morvane::test::kOwnId;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;
using morvane::test::PubFileWriter;

// Family 14 packets are sent to a player with a known inventory, and the tests follow their effect
// on item counts, status values, ground items, chat, equipment and item descriptions. ItemForm
// loads a small item table first, because replies take names, effect sizes and item types from it,
// then fills the inventory and the status panel to matching starting values. Action 3, the use of
// an item, shares one header of type, item, amount left, weight and maximum weight, after which
// the type decides what has to follow. Most loops build a new form per row, so that counts start
// from 5 herbs and 40 gold.
constexpr int kGold = 1, kHerb = 2, kPotion = 3, kElixir = 4, kAle = 5, kCursedBlade = 6, kShield = 7;

// Gold, a herb, a healing potion, a mana elixir, an ale, a cursed blade and a
// shield; the player holds 5 herbs and 40 gold and has 50 of 100 health and
// mana.
struct ItemForm : morvane::test::OwnPlayerForm {
    ItemForm() {
        const PubFileWriter w = PubFileWriter::Items();
        using F = ItemValue;
        // Item ids follow the position in this list, Gold 1 to Shield 7, so the order must match
        // the constants above and a new record belongs at the end, with the count of 7 raised.
        // Blade is the one record with kSpecial set, which the medicine test depends on.
        const std::vector<System::AnsiString> parts = {System::AnsiString(
            w.Part(1, 1, 7,
                   {w.Record({"Gold"}), w.Record({"Herb"}), w.Record({"Potion"}, {{F::kType, 3}, {F::kHp, 25}}),
                    w.Record({"Elixir"}, {{F::kType, 3}, {F::kHp, 25}, {F::kTp, 30}}),
                    w.Record({"Ale"}, {{F::kType, 22}, {F::kSpecValue, 3}}),
                    w.Record({"Blade"}, {{F::kType, 10}, {F::kSpecial, 5}}), w.Record({"Shield"}, {{F::kType, 11}})}))};
        itemData = std::make_unique<ItemValues>(System::AnsiString("./"), 0);
        itemData->Load(&parts);
        // The form only borrows the table through a raw pointer; itemData keeps owning it.
        form->ItemValues = itemData.get();
        Inv().AddItem(kGold, 40, 0);
        Inv().AddItem(kHerb, 5, 0);
        // The status panel keeps its own gold figure apart from item 1 of the inventory, so both
        // have to start at 40.
        Status().gold = 40;
        Status().maxHealth = Status().maxMana = 100;
        Status().health = Status().mana = 50;
    }
    // Members of this class are destroyed before the base class, so without this the form would
    // still point at a freed table while it is torn down.
    ~ItemForm() { form->ItemValues = nullptr; }
    InventoryController& Inv() { return *Panels().inventory; }
    std::string StatusLine() { return Panels().statusText.str(); }
    // Gives "" when nothing was said, which lets a test compare for silence and avoids calling
    // back() on an empty list.
    std::string LastChat() {
        const auto& lines = Panels().chat->added;
        return lines.empty() ? "" : lines.back().text.str();
    }
    std::unique_ptr<ItemValues> itemData;
};

// Drops and junkings bring the amount left, and the amount told is the difference from what was
// held. The first row shows it: the packet names 9 dropped and 2 left, yet with 5 held the line
// says 3. When the amount left equals the 5 held, nothing is said. Pickups instead add their
// number, 40 + 15 = 55, and tell it even when it is 0.
TEST(ItemReplies, AmountsReachTheInventoryTheGoldAndTheMessages) {
    struct Row {
        const char* name;
        int action;
        std::string payload;
        int item, held;    // the amount the inventory holds after
        int statusGold;    // the status panel's gold after
        std::string said;  // the end of the status line and chat text; "" for none
    };
    // Action 26 adds unless its last byte is 1: 5 + 3 = 8, or just 3 in set mode, and a missing
    // mode byte counts as adding. Action 28 sets the amount outright, with 4000000000 held at the
    // int maximum of 2147483647.
    const Row rows[] = {
        {"dropped herbs say how many left", 24, N2(kHerb) + N3(9) + N4(2) + N2(70) + N1(3) + N1(4) + N1(7) + N1(90),
         kHerb, 2, 40, " 3 Herb"},
        {"a drop that leaves the amount says nothing", 24,
         N2(kHerb) + N3(9) + N4(5) + N2(70) + N1(3) + N1(4) + N1(7) + N1(90), kHerb, 5, 40, ""},
        {"dropped gold sets the status gold", 24, N2(kGold) + N3(10) + N4(30) + N2(71) + N1(3) + N1(4) + N1(7) + N1(90),
         kGold, 30, 30, " 10 Gold"},
        {"junked herbs", 25, N2(kHerb) + N3(1) + N4(4) + N1(7) + N1(90), kHerb, 4, 40, " 1 Herb"},
        {"picked-up gold adds to the status gold", 27, N2(72) + N2(kGold) + N3(15) + N1(7) + N1(90), kGold, 55, 55,
         " 15 Gold"},
        {"a pickup of 0 is still told", 27, N2(72) + N2(kHerb) + N3(0) + N1(7) + N1(90), kHerb, 5, 40, " 0 Herb"},
        {"a gain adds", 26, N2(kHerb) + N3(3) + N1(7) + N1(0), kHerb, 8, 40, ""},
        {"a gain in set mode sets", 26, N2(kHerb) + N3(3) + N1(7) + N1(1), kHerb, 3, 40, ""},
        {"a gain without its mode adds", 26, N2(kHerb) + N3(3) + N1(7), kHerb, 8, 40, ""},
        {"a new amount", 28, N2(kHerb) + N4(11) + N1(7), kHerb, 11, 40, ""},
        {"an item gone", 5, N2(kHerb), kHerb, 0, 40, ""},
        {"a huge amount holds at the largest count", 28, N2(kHerb) + N4(4000000000u) + N1(7), kHerb, 2147483647, 40,
         ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ItemForm f;
        f.Send(14, r.action, r.payload);
        EXPECT_EQ(f.Inv().GetItemAmount(r.item), r.held);
        EXPECT_EQ(f.Status().gold, r.statusGold);
        if (r.said.empty()) {
            EXPECT_EQ(f.LastChat(), "");
        } else {
            // Only the end is compared, since the line opens with words from the text table.
            EXPECT_TRUE(f.StatusLine().ends_with(r.said)) << f.StatusLine();
            EXPECT_TRUE(f.LastChat().ends_with(r.said)) << f.LastChat();
        }
    }
}

TEST(ItemReplies, DropsAndPickupsChangeTheGroundAndTheWeight) {
    ItemForm f;
    // Two herbs land on the ground as item 70 at (21, 22), 3 of the 5 stay in the inventory, and
    // the last two bytes are the new weight and its maximum.
    f.Send(14, 24, N2(kHerb) + N3(2) + N4(3) + N2(70) + N1(21) + N1(22) + N1(7) + N1(90));
    ASSERT_TRUE(f.Ground().HasItem(70));
    EXPECT_EQ(f.Ground().GetItem(0).amount, 2);
    EXPECT_EQ(f.Ground().GetItem(0).x, 21);
    EXPECT_EQ(f.Status().weight, 7);
    EXPECT_EQ(f.Status().maxWeight, 90);

    ASSERT_TRUE(f.Inv().ReserveGroundPickup(70, kPotion));
    // The pickup goes by the reply, not by what lay on the ground: item 70 was dropped as herbs,
    // but two potions are added.
    f.Send(14, 27, N2(70) + N2(kPotion) + N3(2) + N1(9) + N1(90));
    EXPECT_FALSE(f.Ground().HasItem(70));
    EXPECT_FALSE(f.Inv().reservation.has_value()) << "the reply releases the hold";
    EXPECT_EQ(f.Inv().GetItemAmount(kPotion), 2);
    EXPECT_EQ(f.Status().weight, 9);

    // Here the item id comes before the ground index, the other way round from action 27.
    f.Send(14, 7, N2(kHerb) + N2(80) + N3(4) + N1(5) + N1(6));
    EXPECT_EQ(f.Ground().GetProtectionOwner(80), 11110000);
    f.Send(14, 4, N2(80));
    EXPECT_FALSE(f.Ground().HasItem(80));
}

TEST(ItemReplies, CutPacketsAreDroppedWholeAndNeverTakeAnItem) {
    // A missing amount read as 0 would empty the herb stack, and the junk row even carries a real
    // 0 but lacks its two weight bytes. The body must therefore be checked for its full length
    // before anything is applied.
    const std::pair<int, std::string> rows[] = {
        {3, N1(0) + N2(kHerb)},
        {24, N2(kHerb) + N3(1)},
        {25, N2(kHerb) + N3(1) + N4(0)},
        {28, N2(kHerb)},
        {5, ""},
        {3, N1(3) + N2(kHerb) + N4(5) + N1(7) + N1(90) + "abcd"},  // a potion cut before its health
    };
    for (const auto& [action, payload] : rows) {
        SCOPED_TRACE(action);
        ItemForm f;
        f.Send(14, action, payload);
        EXPECT_EQ(f.Inv().GetItemAmount(kHerb), 5);
        EXPECT_EQ(f.Status().health, 50);
        // The last row does contain a weight of 7, so 0 proves that not even its complete header
        // was used.
        EXPECT_EQ(f.Status().weight, 0);
        EXPECT_EQ(f.form->Client->dispatcher->MalformedLines(), 1);
    }
}

// The rise in health or mana only decides whether a number appears; its size comes from the item
// record. Health going from 50 to 80 is a rise of 30 but shows the potion's 25, and mana going
// from 50 to 70 shows the elixir's 30. Health is looked at first, mana only when health has not
// risen.
TEST(ItemReplies, APotionShowsWhatItGivesOverTheOwnPlayer) {
    struct Row {
        const char* name;
        int item;
        int health, mana;
        int shown;  // the number over the player; 0 for none
        int kind;
    };
    const Row rows[] = {
        {"health risen", kPotion, 80, 50, 25, 1},
        {"health unchanged but mana risen", kElixir, 50, 70, 30, 3},
        {"nothing risen", kPotion, 50, 40, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ItemForm f;
        // Two are held so that the amount left of 1 in the packet can be told apart from an item
        // that was never used.
        f.Inv().AddItem(r.item, 2, 0);
        f.Send(14, 3, N1(3) + N2(r.item) + N4(1) + N1(7) + N1(90) + N4(0) + N2(r.health) + N2(r.mana) + N2(0));
        EXPECT_EQ(f.Inv().GetItemAmount(r.item), 1);
        EXPECT_EQ(f.Status().health, r.health);
        EXPECT_EQ(f.Status().mana, r.mana);
        EXPECT_EQ(f.Own().damageAmount, r.shown);
        if (r.shown != 0) {
            EXPECT_EQ(f.Own().damageKind, r.kind);
        }
    }
}

TEST(ItemReplies, AnExperienceRewardTellsOnlyTheGainTheTotalGets) {
    struct Row {
        int held;
        // Unsigned, because the rows go past the int range that the held total and the result stay
        // within.
        unsigned experience;
        int total;
        std::string said;  // the end of the chat line; "" for none
    };
    // Four bytes pass the int range: the total is held at the top, and the
    // gain told is what it grew by, so a reward at the top tells nothing.
    const Row rows[] = {
        {0, 500u, 500, " 500 EXP"},
        {0, 0u, 0, ""},
        {0, 4000000000u, 2147483647, " 2147483647 EXP"},
        {2147483637, 2147483748u, 2147483647, " 10 EXP"},
        {2147483647, 4000000000u, 2147483647, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.experience);
        ItemForm f;
        f.Status().level = 3;
        f.Status().experience = r.held;
        // After the common header come four bytes of experience, the level byte and then two-byte
        // values, of which the first is the stat points and the third the maximum health.
        f.Send(14, 3,
               N1(6) + N2(kHerb) + N4(4) + N1(7) + N1(90) + N4(r.experience) + N1(0) + N2(2) + N2(1) + N2(120) +
                   N2(80) + N2(30));
        EXPECT_EQ(f.Status().level, 3) << "a level byte of 0 keeps the level";
        EXPECT_EQ(f.Status().statPoints, 2);
        EXPECT_EQ(f.Status().maxHealth, 120);
        EXPECT_EQ(f.Status().experience, r.total);
        EXPECT_EQ(f.LastChat(), r.said.empty() ? "" : f.Text(87) + r.said);
    }
}

// The cursed blade must go from the own equipment, the shown slot and the sprite whether or not
// the paperdoll is open. In the last row the doll shows no shield, so keeping the sprite's shield
// proves that the decision rests on ownEquipment and not on the slots on display.
TEST(ItemReplies, MedicineTakesCursedEquipmentOffTheDollAndTheSprite) {
    struct Row {
        const char* name;
        bool dollShown;
        unsigned shownPlayer;
    };
    const Row rows[] = {
        {"the own paperdoll shown", true, kOwnId},
        {"the paperdoll window never opened", false, 0},
        {"another player's paperdoll shown, without a shield", true, morvane::test::kOtherId},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ItemForm f;
        PaperdollController& doll = *f.Flow().paperdoll;
        doll.ownEquipment[PaperdollController::kWeapon] = kCursedBlade;
        doll.ownEquipment[PaperdollController::kShield] = kShield;
        f.World().SetWeapon(kOwnId, 9);
        f.World().SetShield(kOwnId, 8);
        if (r.dollShown) {
            doll.Open(0, "", "", "", "", "", "", "", 0, 0, r.shownPlayer == kOwnId);
            doll.SetWeaponSlot(kCursedBlade);
            if (r.shownPlayer == kOwnId) doll.SetShieldSlot(kShield);
        }
        // Cleared after the setup so that a set flag at the end can only come from the packet.
        for (Players::Player& p : f.World().list) p.sheetsDirty = false;
        std::string block = N2(130) + N2(140);
        // Eleven values from 10 to 20 make each position recognisable: stats[5] must be 10 + 5 =
        // 15, and the last two, 19 and 20, go to row 6 and row 5 in that order.
        for (int k = 0; k < 11; ++k) block += N2(10 + k);
        f.Send(14, 3, N1(25) + N2(kHerb) + N4(4) + N1(7) + N1(90) + block);
        EXPECT_EQ(f.Status().maxHealth, 130);
        EXPECT_EQ(f.Status().stats[5], 15) << "charisma";
        EXPECT_EQ(f.Status().middleRow6, 19) << "the row 6 value comes before the row 5 one";
        EXPECT_EQ(f.Status().middleRow5, 20);
        EXPECT_EQ(doll.slotItems[PaperdollController::kWeapon], 0);
        EXPECT_EQ(doll.ownEquipment[PaperdollController::kWeapon], 0);
        EXPECT_EQ(doll.ownEquipment[PaperdollController::kShield], kShield);
        EXPECT_EQ(f.Own().weapon, 0) << "the cursed blade leaves the sprite";
        EXPECT_EQ(f.Own().shield, 8) << "the shield the character wears stays";
        EXPECT_TRUE(f.Own().sheetsDirty);
    }
}

TEST(ItemReplies, ADrinkSlursTheChatForItsTime) {
    ItemForm f;
    f.Inv().AddItem(kAle, 2, 0);
    f.Send(14, 3, N1(22) + N2(kAle) + N4(1) + N1(7) + N1(90));
    // The ale's record has kSpecValue 3, which gives 10 * 3 + 100 = 130 steps. The packet is only
    // the common header, so the strength cannot come from the wire.
    EXPECT_EQ(f.Panels().chat->DrunkSteps(), 10 * 3 + 100);
    EXPECT_EQ(f.Inv().GetItemAmount(kAle), 1);
    EXPECT_NE(f.StatusLine().find(f.Text(91)), std::string::npos) << f.StatusLine();
    EXPECT_EQ(f.Inv().hoverMessagePause, 2);
}

TEST(ItemReplies, EffectDescriptionsMergeReplaceOrAreIgnored) {
    ItemForm f;
    Client& c = f.Connection();
    // After the mode byte, records are separated by FF and hold a two-byte item id, a flag byte
    // and the text. Mode 0 merges them into what is already there.
    f.Send(14, 220, N1(0) + N2(kPotion) + N1(1) + "Heals" + FF + N2(kElixir) + N1(0) + "Glows");
    ASSERT_EQ(c.itemBuffs.size(), 2u);
    EXPECT_EQ(c.itemBuffs[kPotion].text.str(), "Heals");
    EXPECT_TRUE(c.itemBuffs[kPotion].flag);
    EXPECT_FALSE(c.itemBuffs[kElixir].flag);
    EXPECT_EQ(c.itemBuffRevision, 1u);

    f.Send(14, 220, N1(2) + N2(kHerb) + N1(1) + "Nope");
    EXPECT_EQ(c.itemBuffs.size(), 2u);
    EXPECT_EQ(c.itemBuffRevision, 1u) << "mode 2 changes nothing";

    f.Send(14, 220, N1(0) + FF);
    EXPECT_EQ(c.itemBuffRevision, 2u) << "no record, but the counter moves";

    // Mode 1 drops the potion and elixir entries first. "abc" has just the three bytes of id and
    // flag and no text, so reading stops there and the gold record behind it is not taken.
    f.Send(14, 220, N1(1) + N2(kHerb) + N1(1) + "Calms" + FF + "abc" + FF + N2(kGold) + N1(1) + "Late");
    ASSERT_EQ(c.itemBuffs.size(), 1u) << "replaced, and a short record ends the list";
    EXPECT_EQ(c.itemBuffs[kHerb].text.str(), "Calms");
}

}  // namespace
