/*
 * Feeds small hand-written item, class and skill sets to a Tooltip and checks the lines, styles
 * and icon it builds from them. The fixture writes the records, loads them into value sets and
 * hangs those on the headless form before each test. A test then shows an id and compares the
 * stored lines with the expected text. Later tests cover when the tooltip rebuilds: a repeated id
 * with the same amount and buff revision keeps its lines, so a test that changes a setting or a
 * set shows another id in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/SkillValues.h"
#include "interface/Tooltip.h"
#include "net/Client.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PubFileWriter.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::PubFileWriter;
using System::AnsiString;
using I = ItemValue;
using S = SkillValue;
using Lines = std::vector<std::string>;

// One item record. Its id is its place in kItems counted from 1, as the trailing numbers show, so
// a row put in the middle shifts the ids that the tests below use; add new rows at the end.
struct ItemRow {
    std::string name;
    // Holds just the fields a case depends on, as pairs of field and value.
    PubFileWriter::Fields fields;
};

// clang-format off
const std::vector<ItemRow> kItems = {
    {"Sword",  {{I::kType, 10}, {I::kMinDamage, 3}, {I::kMaxDamage, 7}, {I::kElement, 6}, {I::kElementDamage, 5},
                {I::kAccuracy, 2}, {I::kStrength, 1}}},                                                         // 1
    {"Gold",   {{I::kType, 2}}},                                                                                 // 2
    {"Stone",  {{I::kType, 0}}},                                                                                 // 3
    {"Ring",   {{I::kType, 19}, {I::kStrength, 1}, {I::kIntelligence, 2}, {I::kWisdom, 3}, {I::kAgility, 4},
                {I::kConstitution, 5}, {I::kCharisma, 6}}},                                                     // 4
    {"Cloak",  {{I::kType, 16}, {I::kLightResistance, 1}, {I::kDarkResistance, 2}, {I::kEarthResistance, 3},
                {I::kAirResistance, 4}, {I::kWaterResistance, 5}, {I::kFireResistance, 6}}},                    // 5
    {"Blade",  {{I::kType, 10}, {I::kClassRequirement, 2}, {I::kLevelRequirement, 10}}},                         // 6
    {"Boots",  {{I::kType, 14}, {I::kLevelRequirement, 10}, {I::kStrengthRequirement, 1},
                {I::kIntelligenceRequirement, 2}, {I::kWisdomRequirement, 3}, {I::kAgilityRequirement, 4},
                {I::kConstitutionRequirement, 5}}},                                                             // 7
    {"Potion", {{I::kType, 3}, {I::kHp, 50}, {I::kTp, 20}}},                                                     // 8
    {"Scroll", {{I::kType, 6}, {I::kSpecValue, 300}}},                                                           // 9
    {"Robe",   {{I::kType, 12}, {I::kGender, 1}}},                                                               // 10
    {"Dress",  {{I::kType, 12}, {I::kGender, 0}}},                                                               // 11
    {"Tome",   {{I::kType, 7}, {I::kSpecValue, 2}}},                                                             // 12
    {"Hood",   {{I::kType, 13}, {I::kSpecial, 5}}},                                                              // 13
    {"",       {{I::kType, 9}}},                                                                                 // 14
    {"Mask",   {{I::kType, 5}, {I::kSpecValue, 3}}},                                                             // 15
    {"Bow",    {{I::kType, 10}, {I::kMinDamage, 2}, {I::kMaxDamage, 4}, {I::kArea, 2}}},                         // 16
    {"Buckler", {{I::kType, 11}, {I::kEvade, 3}, {I::kArmor, 4}, {I::kReturnDamage, 1}, {I::kHp, 10},
                 {I::kTp, 5}}},                                                                                  // 17
    {"Thorn",  {{I::kType, 30}, {I::kReturnDamage, 2}}},                                                         // 18
    {"Relic",  {{I::kType, 31}}},                                                                                // 19
    {"Gem",    {{I::kType, 40}, {I::kSpecial, 3}}},                                                              // 20
    {"Tonic",  {{I::kType, 22}, {I::kHp, 50}}},                                                                  // 21
};
// clang-format on

class TooltipDescriptions : public testing::Test {
protected:
    // Both display settings start on, so a test that needs one off turns it off itself. The sets
    // are filled through the same Load call that takes real record bytes, which means the tests
    // cover parsing as well as wording.
    void SetUp() override {
        form.With<Config>().With<Client>();
        form.Settings().SetExtendedTooltip(true);
        form.Settings().SetElementalIcons(true);
        const PubFileWriter w = PubFileWriter::Items();
        std::vector<std::string> records;
        for (const ItemRow& row : kItems) records.push_back(w.Record({row.name}, row.fields));
        // The third argument is the record count and has to match the list: here it is taken from
        // the vector, while the class and skill calls below spell out 2 and 8 and must be changed
        // along with their records.
        Load(items, w.Part(1, 1, static_cast<int>(records.size()), records));
        const PubFileWriter c = PubFileWriter::Classes();
        Load(classes, c.Part(1, 1, 2, {c.Record({"Squire"}), c.Record({"Knight"})}));
        const PubFileWriter s = PubFileWriter::Skills();
        // clang-format off
        Load(spells, s.Part(1, 1, 8, {
            s.Record({"Mend", "a"},   {{S::kHealTarget, 0}, {S::kHeal, 40}, {S::kArea, 2}}),
            s.Record({"Bolt", "b"},   {{S::kKind, S::kAttackKind}, {S::kValue24, 3}, {S::kValue26, 9},
                                       {S::kElement, 6}, {S::kElementDamage, 4}, {S::kTpCost, 10}}),
            s.Record({"Song", "c"},   {{S::kKind, S::kBardKind}, {S::kHit, 2}, {S::kSpCost, 5}}),
            s.Record({"Seek", "d"},   {{S::kKind, S::kDiscoverKind}, {S::kEvade, 1}}),
            s.Record({"Self", "e"},   {{S::kHealTarget, 1}, {S::kHeal, 15}, {S::kArea, 1}}),
            s.Record({"Rally", "f"},  {{S::kHealTarget, 3}, {S::kHeal, 20}}),
            s.Record({"Odd", "g"},    {{S::kHealTarget, 2}, {S::kHeal, 9}}),
            s.Record({"Thorns", "h"}, {{S::kKind, 7}, {S::kReturnDamage, 3}, {S::kTpCost, 2}, {S::kSpCost, 1}}),
        }));
        // clang-format on
        form->ItemValues = items.get();
        form->ClassValues = classes.get();
        form->SkillValues = spells.get();
    }
    // The form holds plain pointers into sets owned by the fixture. The sets are destroyed before
    // the form, since members go in reverse order of declaration, so the pointers are cleared
    // while the sets still exist.
    void TearDown() override {
        form->ItemValues = nullptr;
        form->ClassValues = nullptr;
        form->SkillValues = nullptr;
    }
    // Builds a fresh set of the wanted kind and fills it from one in-memory part. Assigning to the
    // unique_ptr destroys the previous set, so a caller that reloads must point the form at the
    // new one before anything reads it.
    template <class Set>
    static void Load(std::unique_ptr<Set>& set, const std::string& part) {
        set = std::make_unique<Set>(AnsiString("./"), 0);
        // The part is wrapped in a vector of one because the set's Load takes a pointer to a list
        // of parts; the vector lives until that call returns.
        const std::vector<AnsiString> parts = {AnsiString(part)};
        set->Load(&parts);
    }
    // Copies the first lineCount entries and no more, so text left in later slots by a longer
    // tooltip cannot make a comparison fail.
    static Lines Shown(const Tooltip& t) {
        Lines out;
        for (int i = 0; i < t.lineCount; ++i) out.push_back(t.lines[static_cast<size_t>(i)].c_str());
        return out;
    }
    // Sets an item's detail text and raises the revision with it. The revision is what tells a
    // tooltip already showing the item that its lines are out of date; changing the text alone
    // would leave the old lines in place.
    void Buffs(int item, const char* text) {
        form->Client->itemBuffs[item].text = text;
        ++form->Client->itemBuffRevision;
    }

    // Declared first so that it is destroyed last, after the tooltip and the value sets.
    HeadlessForm form;
    std::unique_ptr<ItemValues> items;
    std::unique_ptr<ClassValues> classes;
    std::unique_ptr<SkillValues> spells;
    Tooltip tip{0, 0, 2};
};

// Each case gives an id, an amount and the full list of lines. The stat, resistance and
// requirement lines stop at four pieces: Ring has six stats but ends at "4a", and Boots spends one
// piece on the level, leaving room for three of its five stats. Return damage joins the "def+"
// line when evade or armor is there, as on Buckler, and gets its own "r.dam+" line on Thorn. An
// area of 2 reads as 3x3.
TEST_F(TooltipDescriptions, ItemLines) {
    const struct {
        const char* name;
        int id, amount;
        // Same item, two wordings: Hood has special 5 and reads "cursed hat" with this set,
        // "wearable hat" without.
        bool cursed;
        Lines lines;
    } cases[] = {
        {"sword", 1, 1, false, {"Sword", "wearable weapon", "damage: 3-7", "damage: 5 fire", "plus+ 2hit", "stat+ 1s"}},
        {"currency_of_one_shows_its_amount", 2, 1, false, {"1 Gold", "currency"}},
        {"one_of_an_item_is_the_bare_name", 3, 1, false, {"Stone", "general item"}},
        {"two_of_an_item", 3, 2, false, {"Stone x2", "general item"}},
        {"six_stats_give_four_pieces", 4, 1, false, {"Ring", "wearable ring", "stat+ 1s 2i 3w 4a"}},
        {"six_resistances_give_four_pieces", 5, 1, false, {"Cloak", "wearable accessory", "res+ 1l 2d 3e 4a"}},
        {"class_and_level", 6, 1, false, {"Blade", "wearable weapon", "req: Knight (10LVL)"}},
        {"level_and_first_three_stats", 7, 1, false, {"Boots", "wearable boots", "req: 10LVL 1s 2i 3w"}},
        {"potion_restores", 8, 1, false, {"Potion", "potion + 50hp + 20tp"}},
        {"exp_reward", 9, 1, false, {"Scroll", "exp reward + 300"}},
        {"male_clothing", 10, 1, false, {"Robe", "male clothing"}},
        {"female_clothing", 11, 1, false, {"Dress", "female clothing"}},
        {"skill_book_names_its_spell", 12, 1, false, {"Tome", "skill book", "'Bolt'"}},
        {"cursed_when_shown_so", 13, 1, true, {"Hood", "cursed hat"}},
        {"wearable_otherwise", 13, 1, false, {"Hood", "wearable hat"}},
        {"nameless", 14, 1, false, {"NoName-14", "key"}},
        {"transformation_makes_room", 15, 1, false, {"Mask", "transformation", "", ""}},
        {"area_damage", 16, 1, false, {"Bow", "wearable weapon", "aoe: 2-4 (3x3)"}},
        {"defence_and_bonus", 17, 1, false, {"Buckler", "wearable shield", "add+ 10hp 5tp", "def+ 3eva 4ar 1rd"}},
        {"return_damage_alone", 18, 1, false, {"Thorn", "wearable badge", "r.dam+ 2rd"}},
        {"type_31_unknown", 19, 1, false, {"Relic", "unknown"}},
        {"type_beyond_the_table_unknown", 20, 1, false, {"Gem", "unknown"}},
        {"no_equipment_lines_off_equipment", 21, 1, false, {"Tonic", "beverage"}},
    };
    for (const auto& c : cases) {
        // The show-cursed flag belongs to the owner, so each case has its own.
        Tooltip t(0, 0, 2);
        // Has to come before the show call, because the lines are built there.
        t.SetShowCursed(c.cursed);
        t.ShowItemCount(c.id, c.amount);
        EXPECT_EQ(Shown(t), c.lines) << c.name;
    }
}

// The name's style follows the item's special value: Sword has none set and gets 0, Gem has 3 and
// gets 3. Special 5 gives style 5, or 8 on a tooltip that shows curses. The icon is the element
// number, 6 for the Sword's fire.
TEST_F(TooltipDescriptions, ItemStylesAndIcon) {
    tip.ShowItem(1);
    EXPECT_EQ(tip.styles[0], 0);
    EXPECT_EQ(tip.styles[1], 5);
    EXPECT_EQ(tip.styles[2], 6);
    EXPECT_EQ(tip.elementIcon, 6);
    Tooltip paperdoll(0, 0, 2), hotkeys(0, 0, 2);
    paperdoll.SetShowCursed(true);
    paperdoll.ShowItem(13);
    EXPECT_EQ(paperdoll.styles[0], 8);
    hotkeys.ShowItem(13);
    EXPECT_EQ(hotkeys.styles[0], 5);
    tip.ShowItem(20);  // special 3
    EXPECT_EQ(tip.styles[0], 3);
    form.Settings().SetElementalIcons(false);
    // Item 20 was shown in between, so this call builds item 1 anew and picks up the changed
    // setting.
    tip.ShowItem(1);
    EXPECT_EQ(tip.elementIcon, 0);
}

// Ids fall into two groups. One past the last record leaves the tooltip as it was, while zero or a
// negative id hides it.
TEST_F(TooltipDescriptions, IdsOutsideTheDataSet) {
    tip.ShowItem(1);
    tip.ShowItem(static_cast<int>(kItems.size()) + 1);  // past the records: unchanged
    EXPECT_EQ(Shown(tip).front(), "Sword");
    tip.ShowItem(0);
    EXPECT_FALSE(tip.IsVisible());
    // Shows a valid spell first, so that the hiding checked below is the work of the -1.
    tip.ShowSpell(2);
    tip.ShowSpell(-1);
    EXPECT_FALSE(tip.IsVisible());
}

TEST_F(TooltipDescriptions, AnEmptyClassSetGivesAnEmptyName) {
    // Destroys the set the form still points at, so the next line must repoint the form before an
    // item is shown.
    Load(classes, PubFileWriter::Classes().Part(1, 1, 0, std::vector<std::string>{}));
    form->ClassValues = classes.get();
    ASSERT_EQ(classes->Count(), 0);
    // Blade asks for class 2, which an empty set does not have. The name becomes empty and the
    // line keeps both blanks around it: "req: " followed by " (10LVL)".
    tip.ShowItem(6);
    EXPECT_EQ(Shown(tip), (Lines{"Blade", "wearable weapon", "req:  (10LVL)"}));
    form->ClassValues = nullptr;
    // Item 6 is already on show and would be kept as it is. Going through item 7 forces a rebuild,
    // this time with no class set at all.
    tip.ShowItem(7);
    tip.ShowItem(6);
    EXPECT_EQ(Shown(tip).back(), "req:  (10LVL)");
}

TEST_F(TooltipDescriptions, BuffDetails) {
    // An empty line inside the text is kept, but the newline at the end does not start another
    // one, so this gives three detail lines and not four.
    Buffs(3, "one\n\nthree\n");
    tip.ShowItem(3);
    EXPECT_EQ(Shown(tip), (Lines{"Stone", "general item", "one", "", "three"}));
    EXPECT_EQ(tip.styles[2], 7);
    form.Settings().SetExtendedTooltip(false);
    // Changing the setting alone does not rebuild a repeated item, so item 1 is shown first.
    tip.ShowItem(1);
    tip.ShowItem(3);
    EXPECT_EQ(Shown(tip), (Lines{"Stone", "one", "", "three"}));
    EXPECT_EQ(tip.forcedFull, 1);
    // Four lines of 15 pixels plus a margin of 4 above and below make 68. Without forcedFull the
    // box would shrink to the single row used when the setting is off.
    EXPECT_EQ(tip.Place().h, 2 * 4 + 15 * 4) << "the details show even with the setting off";
    tip.ShowItem(1);
    EXPECT_EQ(Shown(tip), (Lines{"Sword"})) << "without details, the name alone";
}

// The name, the type and 60 detail lines would make 62, more than the tooltip keeps; the surplus
// is dropped and lineCount ends exactly at kMaxLines.
TEST_F(TooltipDescriptions, ManyBuffLinesStopAtTheStore) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "x\n";
    Buffs(3, text.c_str());
    tip.ShowItem(3);
    EXPECT_EQ(tip.lineCount, Tooltip::kMaxLines);
}

TEST_F(TooltipDescriptions, RepeatedItemIsKeptUntilNewDetailsArrive) {
    tip.ShowItemCount(3, 4);
    // Overwrites a line by hand as a probe: if the mark survives the next call, nothing was
    // rebuilt.
    tip.lines[0] = "marked";
    tip.ShowItemCount(3, 4);
    EXPECT_EQ(Shown(tip).front(), "marked") << "the same item, amount and revision are not rebuilt";
    tip.ShowItemCount(3, 5);
    EXPECT_EQ(Shown(tip).front(), "Stone x5");
    tip.lines[0] = "marked";
    // Only the revision changes here, not the id or the amount. The rebuild during drawing must
    // also keep the amount, hence "Stone x5" below.
    Buffs(3, "fresh");
    tip.DrawFrame();  // the revision moved: rebuilt before drawing
    EXPECT_EQ(Shown(tip), (Lines{"Stone x5", "general item", "fresh"}));
}

TEST_F(TooltipDescriptions, AmountUpdates) {
    tip.ShowItemCount(3, 2);
    tip.UpdateItemAmount(8, 7);  // another item: untouched
    EXPECT_EQ(Shown(tip).front(), "Stone x2");
    tip.UpdateItemAmount(3, 9);
    EXPECT_EQ(Shown(tip).front(), "Stone x9");
    // An amount of zero means the item is gone, so the tooltip hides and does not show "x0".
    tip.UpdateItemAmount(3, 0);
    EXPECT_FALSE(tip.IsVisible());
}

// The type line depends on the skill's kind and, for heals, on the target: 0, 1 and 3 have their
// own wording, and 2 leaves the text after "type : " empty. Costs share one "use:" line, so Thorns
// with 2 tp and 1 sp reads "use: 2tp 1sp". An area of 2 adds "(3x3)", an area of 1 adds nothing.
TEST_F(TooltipDescriptions, SpellLines) {
    const struct {
        const char* name;
        int id;
        Lines lines;
        int typeStyle;
    } cases[] = {
        {"area_heal_for_others", 1, {"Mend", "type : aoe heal +40 (3x3)"}, 7},
        {"attack_with_element_and_cost", 2, {"Bolt", "type : attack", "damage: 3-9", "damage: 4 fire", "use: 10tp"}, 6},
        {"bard_amplifies", 3, {"Song", "type : bard", "amp+ 2hit", "use: 5sp"}, 9},
        {"discover_aids", 4, {"Seek", "type : discover", "aid+ 1eva"}, 9},
        {"area_1_has_no_suffix", 5, {"Self", "type : aoe self heal +15"}, 7},
        {"group_heal", 6, {"Rally", "type : group heal +20"}, 7},
        {"heal_of_another_target_kind", 7, {"Odd", "type : "}, 7},
        {"other_kind", 8, {"Thorns", "type : ", "r.dam+ 3rd", "use: 2tp 1sp"}, 6},
    };
    for (const auto& c : cases) {
        tip.ShowSpell(c.id);
        EXPECT_EQ(Shown(tip), c.lines) << c.name;
        EXPECT_EQ(tip.styles[1], c.typeStyle) << c.name;
    }
    tip.ShowSpell(2);
    EXPECT_EQ(tip.elementIcon, 6);
}

TEST_F(TooltipDescriptions, SpellWithTheSettingOffIsItsName) {
    // Gives the tooltip an icon to lose; Bolt has element 6 too, so an icon surviving with the
    // setting off would show up as 6 below.
    tip.ShowItem(1);  // leaves the fire icon
    form.Settings().SetExtendedTooltip(false);
    tip.ShowSpell(2);
    EXPECT_EQ(Shown(tip), (Lines{"Bolt"}));
    EXPECT_EQ(tip.elementIcon, 0) << "no icon left over from the item before";
    // The same probe as for items: a rebuild would put "Bolt" back over the mark.
    tip.lines[0] = "marked";
    tip.ShowSpell(2);
    EXPECT_EQ(Shown(tip).front(), "marked") << "the same spell is not rebuilt";
}

}  // namespace
