// The skill master's window and its answers, a skill's new level and a
// spent stat point: what reaches the panels, the gold and the boxes, and
// the cut payloads.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "tests/dispatch/OwnPlayerForm.h"
#include "windows/LearnController.h"

namespace {

using morvane::test::FF;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N4;
using morvane::test::OwnPlayerForm;

using Known = std::vector<std::pair<int, int>>;

// The player knows spell 5 at level 1 and skill 8 at level 2, and carries
// 300 gold.
struct SkillForm : OwnPlayerForm {
    // Spell 5 and skill 8 sit in different panels, so a test can tell which one a reply touched.
    // Skill 8 is held twice, in knownSkills and as a placed grid item, both at level 2. The gold
    // is also held twice, as inventory item 1 and in the status, and a reply has to keep the two
    // equal.
    SkillForm() {
        Spells().AddKnownSpell(5, 1);
        Spells().RestoreLayout();
        Skills().knownSkills = {{8, 2}};
        SkillItem placed(8);
        placed.level = 2;
        placed.placed = 1;
        Skills().grid.push_back(placed);
        Panels().inventory->AddItem(1, 300, 0);
        Status().gold = 300;
    }
    SpellController& Spells() { return *Panels().spells; }
    SkillController& Skills() { return *Panels().skills; }
    LearnController& Master() { return *Flow().learn; }
    // Dialog gives the title for false and the text for true; both must match, so a box with the
    // right title over another text fails.
    bool BoxShows(int n) {
        return Game().messageBoxOpen == 1 && Game().messageTitle.str() == Dialog(n, false) &&
               Game().messageText.str() == Dialog(n, true);
    }
};

// A 28-byte offer of a skill with its level, class and price.
std::string Offer(unsigned skill, unsigned level = 3, unsigned classId = 1, unsigned price = 500) {
    // 2 + 1 + 1 + 4 bytes, four required skills of 2 and six stats of 2 make 28. The stats run 10
    // to 60 in sending order, so a swapped pair shows in the test that reads them back.
    std::string r = N2(skill) + N1(level) + N1(classId) + N4(price) + N2(1) + N2(2) + N2(0) + N2(0);
    for (unsigned stat = 1; stat <= 6; ++stat) r += N2(10 * stat);
    EXPECT_EQ(r.size(), 28u);
    return r;
}

std::vector<int> Listed(const LearnController& master) {
    std::vector<int> skills;
    for (const LearnItem& e : master.offers) skills.push_back(e.skill);
    return skills;
}

TEST(SkillReplies, ASkillLevelReachesTheEntryOfThatIdInEitherPanel) {
    SkillForm f;
    // The payload is the skill points left, the id and the new level. Id 5 is found among the
    // spells and id 8 among the skills; an id found in neither must not add an entry.
    f.Send(16, 2, N2(4) + N2(5) + N2(7));
    f.Send(16, 2, N2(3) + N2(8) + N2(9));
    f.Send(16, 2, N2(3) + N2(77) + N2(9));  // held by neither
    EXPECT_EQ(f.Spells().knownSpells, (Known{{5, 7}}));
    EXPECT_EQ(f.Skills().knownSkills, (Known{{8, 9}}));
    EXPECT_EQ(f.Status().skillPoints, 3);
}

TEST(SkillReplies, TheMastersResultOpensItsBoxOrChangesTheClass) {
    struct Row {
        const char* name;
        std::string payload;
        int box, classId;  // box 0: none
    };
    // Code 3 carries a class byte too, yet the class stays 4: the code decides, not the presence
    // of the byte. The refusal has no class byte and must still open its box.
    const std::vector<Row> rows = {
        {"refused", N2(1), 133, 4},
        {"class changed", N2(2) + N1(6), 136, 6},
        {"code 3", N2(3) + N1(6), 0, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SkillForm f;
        f.Status().classId = 4;
        f.Send(16, 3, row.payload);
        EXPECT_EQ(f.Game().messageBoxOpen, row.box != 0 ? 1 : 0);
        if (row.box != 0) {
            EXPECT_TRUE(f.BoxShows(row.box));
        }
        // An open box takes the input away; without one it stays enabled.
        EXPECT_EQ(f.Boxes().inputEnabled, row.box != 0 ? 0 : 1);
        EXPECT_EQ(f.Status().classId, row.classId);
    }
}

TEST(SkillReplies, AForgottenSkillLeavesBothPanels) {
    SkillForm f;
    // One id is sent for both panels. Here it matches the spell, so skill 8 must survive the
    // removal.
    f.Send(16, 4, N2(5));
    EXPECT_TRUE(f.Spells().knownSpells.empty());
    EXPECT_EQ(f.Skills().knownSkills, (Known{{8, 2}}));
    EXPECT_TRUE(f.BoxShows(129));
    EXPECT_EQ(f.Boxes().inputEnabled, 0);
    EXPECT_EQ(f.form->viewportRedraw, 1);
}

TEST(SkillReplies, ASpentStatPointWritesStatsMaximaWeightAndPanelValues) {
    SkillForm f;
    // The points left, then fifteen values of 10, 20 up to 150. No two are equal, so each field
    // below names its place in the payload: maxHealth 70 is the seventh value.
    std::string payload = N2(2);
    for (unsigned v = 1; v <= 15; ++v) payload += N2(10 * v);
    ASSERT_EQ(payload.size(), 32u);
    f.Send(16, 8, payload);
    const StatusController& s = f.Status();
    EXPECT_EQ(s.statPoints, 2);
    EXPECT_EQ(std::vector<int>(s.stats, s.stats + 6), (std::vector<int>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(s.maxHealth, 70);
    EXPECT_EQ(s.maxMana, 80);
    EXPECT_EQ(s.maxStamina, 90);
    EXPECT_EQ(s.maxWeight, 100);
    EXPECT_EQ(s.rangeLow, 110);
    EXPECT_EQ(s.rangeHigh, 120);
    // The last three values do not follow the row numbers: the 13th goes to row 4, the 14th to row
    // 6 and the 15th to row 5.
    EXPECT_EQ(s.middleRow4, 130);
    EXPECT_EQ(s.middleRow6, 140);
    EXPECT_EQ(s.middleRow5, 150);
}

TEST(SkillReplies, ALearnedSkillJoinsTheSpellsLeavesTheListAndSetsTheGoldWhenSent) {
    struct Row {
        const char* name;
        std::string payload;
        int gold;
    };
    // The first row is 4 bytes long, too short for the id and a four-byte gold value, so 300
    // stays. A gold value of 0 is a real amount and must be written, not taken for a missing one.
    const std::vector<Row> rows = {
        {"without the gold", N2(12) + N2(0), 300},
        {"with the gold", N2(12) + N4(125) + N1(9), 125},
        {"gold spent to 0", N2(12) + N4(0) + N1(1), 0},
        {"gold past the int range is held at its top", N2(12) + N4(4000000000u) + N1(1), 2147483647},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SkillForm f;
        // The list needs an open master first. Offer 13 stays behind to show that learning 12
        // removes just its own entry.
        f.Send(16, 13, N2(3) + "Mage" + FF + Offer(12) + Offer(13));
        // Both are cleared by hand after the window opens, so the 1s expected below can come only
        // from the reply to learning.
        f.Boxes().inputEnabled = 0;
        f.form->viewportRedraw = 0;
        f.Send(16, 9, row.payload);
        // The new spell is appended at level 0, behind the one already known.
        EXPECT_EQ(f.Spells().knownSpells, (Known{{5, 1}, {12, 0}}));
        EXPECT_EQ(Listed(f.Master()), std::vector<int>{13});
        EXPECT_EQ(f.Panels().inventory->GetItemAmount(1), row.gold);
        EXPECT_EQ(f.Status().gold, row.gold);
        EXPECT_EQ(f.Boxes().inputEnabled, 1);
        EXPECT_EQ(f.form->viewportRedraw, 1);
    }
}

TEST(SkillReplies, TheSkillMasterListsWholeOffersOfSkillsThePlayerLacks) {
    struct Row {
        const char* name;
        std::string offers;
        std::vector<int> listed;
    };
    const std::string two = Offer(20) + Offer(21);
    // Offers are cut in steps of 28 bytes: 55 hold one whole record, 56 hold two. Ids 5 and 8 drop
    // out because the form already knows them, one as a spell and one as a skill. The break byte
    // ends the offers, so 22 behind it is not read.
    const std::vector<Row> rows = {
        {"no offers", "", {}},
        {"55 bytes: one", two.substr(0, 55), {20}},
        {"56 bytes: two", two, {20, 21}},
        {"known as a spell or a skill", Offer(5) + Offer(20) + Offer(8), {20}},
        {"a repeat", Offer(20) + Offer(20, 9), {20}},
        {"a third text is ignored", two + FF + Offer(22), {20, 21}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SkillForm f;
        // The dialog id comes first, then the name up to the break, then the offers without breaks
        // between them.
        f.Send(16, 13, N2(3) + "Mage Elda" + FF + row.offers);
        EXPECT_EQ(f.Master().open, 1);
        EXPECT_EQ(f.Master().title.str(), "Mage Elda");
        EXPECT_EQ(f.Master().dialogId, 3);
        EXPECT_EQ(Listed(f.Master()), row.listed);
    }
    // One offer with its own level, class and price, read back field by field. The two unused
    // skill slots arrive as 0 and stay in the array.
    SkillForm f;
    f.Send(16, 13, N2(4) + "Elda" + FF + Offer(30, 7, 2, 1500));
    ASSERT_EQ(f.Master().offers.size(), 1u);
    const LearnItem e = f.Master().offers[0];
    EXPECT_EQ(e.level, 7);
    EXPECT_EQ(e.classId, 2);
    EXPECT_EQ(e.cost, 1500);
    EXPECT_EQ(std::vector<int>(e.requiredSkills, e.requiredSkills + 4), (std::vector<int>{1, 2, 0, 0}));
    // The order in the braces is the sending order, with wisdom ahead of intelligence.
    EXPECT_EQ((std::vector<int>{e.strength, e.wisdom, e.intelligence, e.agility, e.constitution, e.charisma}),
              (std::vector<int>{10, 20, 30, 40, 50, 60}));
    // Without a break the rest of the payload is the name. The offer of the previous master must
    // not remain under the new title.
    f.Send(16, 13, N2(5) + "Tor");  // a new master empties the list
    EXPECT_TRUE(f.Master().offers.empty());
    EXPECT_EQ(f.Master().title.str(), "Tor");
}

TEST(SkillReplies, AResetEmptiesBothPanelsAndWritesTheValues) {
    SkillForm f;
    std::string payload;
    // Eighteen values, 1 to 18, in another order than after a spent point: here the maxima come
    // before the six stats, and no maximum weight is sent.
    for (unsigned v = 1; v <= 18; ++v) payload += N2(v);
    ASSERT_EQ(payload.size(), 36u);
    f.Send(16, 25, payload);
    const StatusController& s = f.Status();
    EXPECT_EQ(s.statPoints, 1);
    EXPECT_EQ(s.skillPoints, 2);
    EXPECT_EQ(s.health, 3);
    EXPECT_EQ(s.maxHealth, 4);
    EXPECT_EQ(s.mana, 5);
    EXPECT_EQ(s.maxMana, 6);
    EXPECT_EQ(s.maxStamina, 7);
    EXPECT_EQ(std::vector<int>(s.stats, s.stats + 6), (std::vector<int>{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(s.rangeLow, 14);
    EXPECT_EQ(s.middleRow5, 18);
    EXPECT_TRUE(f.Spells().knownSpells.empty());
    EXPECT_TRUE(f.Skills().knownSkills.empty());
    EXPECT_TRUE(f.BoxShows(134));
    EXPECT_EQ(f.Boxes().inputEnabled, 0);
}

}  // namespace
