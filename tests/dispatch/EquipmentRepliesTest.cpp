// The equipment packets: a paperdoll's fixed fields by the length of its
// last text, what taking off and putting on change in the record, the doll
// and the inventory, cut replies that must not take items away, the own
// badge and the hats that hide the hair.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/pub/ItemValues.h"
#include "interface/HotkeysController.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "net/Client.h"
#include "tests/dispatch/OwnPlayerForm.h"
#include "tests/support/PubFileWriter.h"

namespace {

using morvane::test::FF;
using morvane::test::kOtherId;
using morvane::test::kOwnId;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::PubFileWriter;
using PD = PaperdollController;
using F = ItemValue;

// The values are record positions in the item file that EquipForm builds, counted from 1, so the
// ring is item 2 and the badge item 3. A new item needs its record at the matching place in that
// list, and kItemCount must stay equal to the last value, because it is the record count passed to
// Part.
enum Item : int { kSword = 1, kRing, kBadge, kBoots, kItemCount = kBoots };

struct EquipForm : morvane::test::OwnPlayerForm {
    // The item table is parsed from bytes in memory, so no file on disk is involved. Maximum
    // health starts at 100, a value no reply in these tests sends, so a later 100 shows that the
    // reply left the maxima alone.
    EquipForm() {
        const PubFileWriter w = PubFileWriter::Items();
        const std::vector<System::AnsiString> parts = {
            System::AnsiString(w.Part(1, 1, kItemCount,
                                      {w.Record({"Sword"}, {{F::kGraphic, 2}, {F::kType, 10}}),
                                       w.Record({"Ring"}, {{F::kGraphic, 3}, {F::kType, 19}}),
                                       w.Record({"Badge"}, {{F::kGraphic, 4}, {F::kType, 30}}),
                                       w.Record({"Boots"}, {{F::kGraphic, 5}, {F::kType, 14}})}))};
        itemData = std::make_unique<ItemValues>(System::AnsiString("./"), 0);
        itemData->Load(&parts);
        form->ItemValues = itemData.get();
        Status().maxHealth = 100;
    }
    // The form holds a bare pointer into itemData. This body runs before the members and the base
    // are destroyed, so clearing the pointer here keeps the base's teardown from seeing a table
    // that is already gone.
    ~EquipForm() { form->ItemValues = nullptr; }
    PD& Doll() { return *Flow().paperdoll; }
    InventoryController& Inv() { return *Panels().inventory; }
    std::unique_ptr<ItemValues> itemData;
};

// An appearance change for no player in view: the equipment packets' first
// 14 bytes, which change nothing here.
std::string NoLook() { return N2(999) + std::string(12, '\x01'); }

// A stat block with maximum health h and the rest 1.
std::string Stats(int h) {
    // Thirteen two-byte numbers make 26 bytes. The cut replies below put a lone N2(7) in their
    // place to show that such a remnant writes no maxima.
    std::string s = N2(h);
    for (int k = 1; k < 13; ++k) s += N2(1);
    return s;
}

// The last text of a paperdoll of player `id`: boots at 6, a ring as ring 2
// at 26, then the badge and race-winner fields, cut to `length` bytes.
std::string Fixed(unsigned id, std::size_t length) {
    // Player id, class and two more single bytes fill positions 1 to 5, counted from 1.
    std::string s = N2(id) + N1(1) + N1(1) + N1(0);
    // Fifteen two-byte slots fill positions 6 to 35. Slot k starts at 6 + 2k, so the boots in slot
    // 0 are at 6 and the ring in slot 10 is at 26.
    for (int slot = 0; slot < 15; ++slot) s += N2(slot == 0 ? kBoots : slot == 10 ? kRing : 0);
    // The icon number is at 36, the race-winner flag at 39, the badge at 40 and 41, and the
    // race-winner text at 42 to 45. Cutting at 40 therefore leaves half a badge.
    s += N1(4) + N1(1) + N1(0) + N1(1) + N2(kBadge) + "abcd";
    return s.substr(0, length);
}

std::string Paperdoll(unsigned id, std::size_t length) {
    // Six texts, each closed by the FF separator, come before the fixed fields, which form the
    // seventh and last text. Their lengths differ on purpose: the third has three characters and
    // the fourth has four, which is where a text starts to be shown.
    return std::string("anna") + FF + "b" + FF + "abc" + FF + "abcd" + FF + "e" + FF + "f" + FF + Fixed(id, length);
}

TEST(EquipmentReplies, APaperdollReadsItsLaterFieldsOnlyWhenItsLastTextHoldsThem) {
    struct Row {
        std::size_t length;
        int badge;
        std::string raceWinner;
    };
    // Length 38 ends before the race-winner flag, so no text appears. At 39 the flag is there and
    // gives the standard text, at 40 the half badge still reads as 0, at 41 the badge is whole,
    // and at 45 the sent text replaces the standard one.
    const Row rows[] = {
        {38, 0, ""},
        {39, 0, "First-to-X winner"},
        {40, 0, "First-to-X winner"},
        {41, kBadge, "First-to-X winner"},
        {45, kBadge, "abcd"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.length);
        EquipForm f;
        f.Send(30, 3, Paperdoll(kOwnId, r.length));
        ASSERT_EQ(f.Doll().open, 1);
        EXPECT_EQ(f.Doll().slotItems[PD::kBadge], r.badge);
        EXPECT_EQ(f.Doll().raceWinnerText.str(), r.raceWinner);
        EXPECT_EQ(f.Doll().slotItems[PD::kBoots], kBoots);
        EXPECT_EQ(f.Doll().slotItems[PD::kRing2], kRing);
        // The ring's record has graphic 3 and the picture is 2: slot pictures count from 0 where
        // the file's graphics count from 1.
        EXPECT_EQ(f.Doll().slotPictures[PD::kRing2], 2);
        EXPECT_EQ(f.Doll().iconNumber, 4);
        EXPECT_EQ(f.Doll().texts[0].str(), "Anna");
        EXPECT_EQ(f.Doll().texts[2].str(), "") << "a third text of three characters is not shown";
        EXPECT_EQ(f.Doll().texts[3].str(), "Abcd");
        EXPECT_EQ(f.Doll().ownPaperdoll, 1);
    }
    EquipForm f;
    // With no separator in the payload there is no last text to read, so the window opens with its
    // slots at 0 instead of the packet being refused.
    f.Send(30, 3, "anna");
    EXPECT_EQ(f.Doll().open, 1) << "a paperdoll without its fields opens empty";
    EXPECT_EQ(f.Doll().slotItems[PD::kBoots], 0);
}

// The first paperdoll belongs to another player, so ownPaperdoll tells which of the two packets
// the window took. A second paperdoll must not replace the first, yet it still has the side effect
// of closing the hotkeys.
TEST(EquipmentReplies, APaperdollWhileOneIsShownOnlyClosesTheHotkeys) {
    EquipForm f;
    f.Send(30, 3, Paperdoll(kOtherId, 45));
    EXPECT_EQ(f.Doll().ownPaperdoll, 0);
    f.Flow().hotkeys->Open();
    f.Send(30, 3, Paperdoll(kOwnId, 45));
    EXPECT_EQ(f.Flow().hotkeys->open, 0);
    EXPECT_EQ(f.Doll().ownPaperdoll, 0) << "the shown paperdoll stays";

    // Equipment that changes while another player's paperdoll is shown
    // reaches the record only.
    f.Send(30, 5, NoLook() + N2(kSword) + N3(0) + N1(0) + Stats(120));
    EXPECT_EQ(f.Doll().ownEquipment[PD::kWeapon], kSword);
    EXPECT_EQ(f.Doll().slotItems[PD::kWeapon], 0);
    EXPECT_EQ(f.Status().maxHealth, 120);
}

TEST(EquipmentReplies, TakingOffFollowsTheSubSlotAndReturnsTheItem) {
    struct Row {
        int subSlot;
        int ring1, ring2;  // the record after
    };
    // Sub-slot 0 clears ring 1 and sub-slot 1 clears ring 2. Sub-slot 2 names neither, so both
    // records stay, but the item and the stats in the same reply are still applied.
    for (const Row r : {Row{0, 0, kRing}, Row{1, kRing, 0}, Row{2, kRing, kRing}}) {
        SCOPED_TRACE(r.subSlot);
        EquipForm f;
        f.Send(30, 3, Paperdoll(kOwnId, 45));
        // Both ring records are filled, so the one that gets cleared shows which sub-slot was
        // followed. The paperdoll packet put a ring in slot 2 only, so ring 1 on the doll is set
        // by hand to match the record.
        f.Doll().ownEquipment[PD::kRing1] = f.Doll().ownEquipment[PD::kRing2] = kRing;
        f.Doll().SetRing1Slot(kRing);
        // A drag in progress has to end when the reply arrives, so the flag is raised here for the
        // check below.
        f.Inv().dragging = 1;
        f.Send(30, 4, NoLook() + N2(kRing) + N1(r.subSlot) + Stats(90));
        EXPECT_EQ(f.Doll().ownEquipment[PD::kRing1], r.ring1);
        EXPECT_EQ(f.Doll().ownEquipment[PD::kRing2], r.ring2);
        EXPECT_EQ(f.Doll().slotItems[PD::kRing1], r.ring1);
        EXPECT_EQ(f.Inv().GetItemAmount(kRing), 1) << "the ring comes back whatever the sub-slot";
        EXPECT_EQ(f.Inv().dragging, 0);
        EXPECT_EQ(f.Status().maxHealth, 90);
    }
}

TEST(EquipmentReplies, CutRepliesTakeNoItemAwayAndWriteNoZeroMaxima) {
    struct Row {
        const char* name;
        int action;
        std::string payload;
        int swords;  // held after; 5 before
        int worn;    // the weapon record after
        int maxHealth;
    };
    // The put-on amount is what remains in the inventory: 2 left turns the five swords into two. A
    // reply that ends before or inside that amount is dropped whole, since reading the missing
    // amount as 0 would empty the stack. A missing stat block is milder: the item change stands
    // and the maxima keep their 100.
    const Row rows[] = {
        {"put on, two left", 5, NoLook() + N2(kSword) + N3(2) + N1(0) + Stats(120), 2, kSword, 120},
        {"put on without its stat block keeps the maxima", 5, NoLook() + N2(kSword) + N3(2) + N1(0) + N2(7), 2, kSword,
         100},
        {"cut before the amount is dropped", 5, NoLook() + N2(kSword), 5, 0, 100},
        {"cut inside the amount is dropped", 5, NoLook() + N2(kSword) + N2(0), 5, 0, 100},
        {"taking off cut before its sub-slot is dropped", 4, NoLook() + N2(kSword), 5, 0, 100},
        {"an exchange cut before the amount taken off is dropped", 35,
         NoLook() + N2(kSword) + N3(2) + N1(0) + N2(kRing), 5, 0, 100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EquipForm f;
        // Five swords are held beforehand, so a dropped reply (still 5), an applied one (2) and a
        // wrongly emptied stack (0) all look different.
        f.Inv().AddItem(kSword, 5, 0);
        f.Send(30, r.action, r.payload);
        EXPECT_EQ(f.Inv().GetItemAmount(kSword), r.swords);
        EXPECT_EQ(f.Doll().ownEquipment[PD::kWeapon], r.worn);
        EXPECT_EQ(f.Status().maxHealth, r.maxHealth);
    }
}

TEST(EquipmentReplies, AnExchangeSetsBothAmountsAndMarksTheServerAsSwapping) {
    EquipForm f;
    f.Send(30, 3, Paperdoll(kOwnId, 45));
    f.Inv().AddItem(kSword, 1, 0);
    // One reply carries the item put on with its remaining amount, then the item taken off with
    // its amount. Both amounts are totals to set, not differences: the sword goes from 1 to 0 and
    // the ring from 0 to 3.
    f.Send(30, 35, NoLook() + N2(kSword) + N3(0) + N1(0) + N2(kRing) + N3(3) + Stats(130));
    EXPECT_EQ(f.Inv().GetItemAmount(kSword), 0);
    EXPECT_EQ(f.Inv().GetItemAmount(kRing), 3);
    EXPECT_EQ(f.Inv().serverSwaps, 1);
    EXPECT_EQ(f.Doll().slotItems[PD::kWeapon], kSword);
    EXPECT_EQ(f.Status().maxHealth, 130);
}

TEST(EquipmentReplies, TheOwnBadgeByPayloadLength) {
    struct Row {
        const char* name;
        std::string payload;
        int badgeWorn, badge;  // 9, -1 when unchanged from 1, kBadge
    };
    // Length picks the form. Two bytes are an item id, which counts as a badge only if its record
    // says so: the sword's type is 10, not the badge's 30, so it clears the badge. Three bytes are
    // a mode followed by an id.
    const Row rows[] = {
        {"two bytes naming a badge", N2(kBadge), 1, kBadge},
        {"two bytes naming a sword is no badge", N2(kSword), 0, 0},
        {"mode 1", N1(1) + N2(kBadge), 1, kBadge},
        {"mode 0", N1(0) + N2(kBadge), 0, 0},
        {"a mode above 1 is ignored", N1(2) + N2(0), 1, kRing},
        {"one byte is ignored", N1(1), 1, kRing},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EquipForm f;
        f.Send(30, 3, Paperdoll(kOwnId, 45));
        f.Doll().badgeWorn = 1;
        // A ring id in the badge slot is a marker. An accepted reply leaves kBadge or 0 there, so
        // finding kRing afterwards means the reply was ignored.
        f.Doll().ownEquipment[PD::kBadge] = kRing;
        f.Send(30, 16, r.payload);
        EXPECT_EQ(f.Doll().badgeWorn, r.badgeWorn);
        EXPECT_EQ(f.Doll().ownEquipment[PD::kBadge], r.badge);
    }
}

TEST(EquipmentReplies, TheHairHidingHatsListIsPresentEmptyOrAbsent) {
    struct Row {
        const char* name;
        std::string payload;
        bool present;
        std::size_t hats;
    };
    // A valid list is the mode byte plus two bytes for each hat, so its length is odd. Hats 4, 9
    // and 4 give seven bytes and, being kept in a set, two entries. An empty list and no list are
    // different states, which is why presence and size are checked apart.
    const Row rows[] = {
        {"mode 1 alone is an empty list", N1(1), true, 0},
        {"mode 1 with two hats, one twice", N1(1) + N2(4) + N2(9) + N2(4), true, 2},
        {"mode 0 alone removes the list", N1(0), false, 0},
        {"mode 0 with more is ignored", N1(0) + N2(4), true, 1},
        {"an even length is ignored", N1(1) + N1(1), true, 1},
        {"a mode above 1 is ignored", N1(2), true, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EquipForm f;
        // The list starts with one hat, so the rows that expect a size of 1 are those where the
        // reply must change nothing.
        f.Connection().hairHidingHats = std::set<int>{7};
        f.Send(30, 220, r.payload);
        ASSERT_EQ(f.Connection().hairHidingHats.has_value(), r.present);
        if (r.present) {
            EXPECT_EQ(f.Connection().hairHidingHats->size(), r.hats);
        }
    }
}

TEST(EquipmentReplies, AClassChangeReachesTheStatusValues) {
    EquipForm f;
    f.Send(30, 240, N1(3));
    EXPECT_EQ(f.Status().classId, 3);
    f.Send(30, 240, "");
    EXPECT_EQ(f.Status().classId, 3) << "an empty reply changes nothing";
}

}  // namespace
