/*
 * Covers the sets for npcs, spells and classes, which load numbered parts as the item set does but
 * answer lookups by their own rules. A test writes its parts with the writer for that kind, loads
 * the set and compares records or walks links between them. Lookups by position count from 0 while
 * ids count from 1, so position 0 is id 1. Numbers outside the range are part of the contract,
 * since ids and parent links can come from the server.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "data/pub/ClassValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValues.h"
#include "tests/support/PubFileWriter.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::test::PubFileWriter;
using morvane::test::TempFolder;

// The slash is needed because the set adds its file prefix, such as dtn or dsl, directly to this
// text.
System::AnsiString FolderOf(const TempFolder& folder) { return (folder.Path() + "/").c_str(); }

// Every field a value of its own, within what its stored type holds.
template <class Record>
PubFileWriter::Fields AllFields(int seed) {
    PubFileWriter::Fields fields;
    for (int i = 0; i < Record::kFieldCount; ++i) {
        const int width = Record::kWidths[static_cast<std::size_t>(i)];
        // One-byte fields take 0 to 252, two-byte fields stay within a signed 16-bit number, and
        // wider ones below a million. The widths come from the record type, so one function serves
        // npcs and spells.
        const int limit = width == 1 ? 253 : width == 2 ? 32768 : 1000000;
        fields.emplace_back(i, (seed * 7919 + i * 104729) % limit);
    }
    return fields;
}

// Names are left empty for the caller to fill in, because an npc has one name and a spell has two.
template <class Record>
Record Expected(const PubFileWriter& writer, int id, const PubFileWriter::Fields& fields) {
    std::array<int, Record::kFieldCount> values{};
    const std::vector<int> written = writer.Values(fields);
    // The writer must give at most kFieldCount values, as the copy does not check the array's
    // size. Missing ones stay 0.
    std::copy(written.begin(), written.end(), values.begin());
    Record record;
    record.Assign(values);
    record.id = id;
    return record;
}

TEST(NpcValuesTest, RecordsRoundTripAndLookups) {
    TempFolder folder;
    const PubFileWriter writer = PubFileWriter::Npcs();
    const auto fields = AllFields<NpcValue>(4);
    writer.WritePart(
        folder.Path() + "/dtn", 1,
        writer.Part(1, 1, 2,
                    {writer.Record({"Rat"}, fields), writer.Record({"Giant Spider"}, {{NpcValue::kHp, 90000},
                                                                                      {NpcValue::kExperience, 123456},
                                                                                      {NpcValue::kBehaviour, 15},
                                                                                      {NpcValue::kLevel, 40}})}));
    NpcValues npcs(FolderOf(folder), 0);
    EXPECT_EQ(npcs.Load(nullptr), 2);
    EXPECT_EQ(npcs.Folder(), FolderOf(folder));
    NpcValue rat = Expected<NpcValue>(writer, 1, fields);
    rat.name = "Rat";
    // Position 0 must return the record with id 1. Mixing up the two countings would give the
    // spider here.
    EXPECT_EQ(*npcs.GetNpc(0), rat);
    const NpcValue* spider = npcs.GetNpc(1);
    // 90000 is more than two base 253 digits can hold (64008 at most), so the field has to be read
    // at three digits or more: 185 + 102 * 253 + 1 * 64009.
    EXPECT_EQ(spider->hp, 90000);
    EXPECT_EQ(spider->experience, 123456);
    EXPECT_EQ(spider->level, 40);
    EXPECT_STREQ(spider->BehaviourLabel(), "quest npc");
    // Only the lower end is clamped. A negative position gives the first npc, but one past the
    // last gives null, unlike the spell and class lookups.
    EXPECT_EQ(npcs.GetNpc(-1), npcs.GetNpc(0));
    EXPECT_EQ(npcs.GetNpc(2), nullptr);
    // Ids from the server: the index after the largest int is no record
    // (the sanitised build stops at the overflow that took it there).
    EXPECT_EQ(npcs.GetNpc(INT_MAX), nullptr);
    // The smallest int must be clamped before anything is added to or taken from it.
    EXPECT_EQ(npcs.GetNpc(INT_MIN), npcs.GetNpc(0));
    // Part of a name is enough, in either case of letters, and digits are read as an id: "00001"
    // is id 1, which sits at position 0.
    EXPECT_EQ(npcs.FindByName("spider"), spider);
    EXPECT_EQ(npcs.FindByName("00001"), npcs.GetNpc(0));
}

TEST(NpcValueTest, BehaviourLabels) {
    const std::pair<int, const char*> rows[] = {{0, "friendly"},   {1, "passive"}, {2, "aggresive"}, {6, "shopkeeper"},
                                                {15, "quest npc"}, {3, "other"},   {-1, "other"}};
    for (const auto& [behaviour, label] : rows) {
        NpcValue npc;
        // The member is a signed 16-bit number, so -1 stays -1 and must not be used as an index
        // into a table of labels. 3 and -1 have no label of their own.
        npc.behaviour = static_cast<std::int16_t>(behaviour);
        EXPECT_STREQ(npc.BehaviourLabel(), label) << behaviour;
    }
}

TEST(SkillValuesTest, RecordsRoundTripWithTwoNames) {
    TempFolder folder;
    const PubFileWriter writer = PubFileWriter::Skills();
    const auto fields = AllFields<SkillValue>(9);
    writer.WritePart(
        folder.Path() + "/dsl", 1,
        writer.Part(1, 1, 2,
                    {writer.Record({"", "Bolt"}, fields),
                     writer.Record({"Heal", "Mend"}, {{SkillValue::kKind, 0}, {SkillValue::kCastTime, 3}})}));
    SkillValues skills(FolderOf(folder), 0);
    EXPECT_EQ(skills.Load(nullptr), 2);
    SkillValue bolt = Expected<SkillValue>(writer, 1, fields);
    bolt.secondName = "Bolt";
    EXPECT_EQ(*skills.GetSkill(0), bolt) << "an empty first name and a four-letter second one";
    EXPECT_EQ(skills.GetSkill(1)->castTime, 3);
    // Both ends are clamped here, so a caller gets a spell and not null as long as the set holds
    // one.
    EXPECT_EQ(skills.GetSkill(2), skills.GetSkill(1)) << "clamped to the last spell";
    EXPECT_EQ(skills.GetSkill(-3), skills.GetSkill(0));
    // Case does not matter, but the whole first name has to match. "hea" finds nothing, where the
    // npc search accepts part of a name.
    EXPECT_EQ(skills.FindByName("heal"), skills.GetSkill(1));
    EXPECT_EQ(skills.FindByName("HEAL"), skills.GetSkill(1));
    EXPECT_EQ(skills.FindByName("hea"), nullptr);
    EXPECT_EQ(skills.FindByName("mend"), nullptr) << "only the first name counts";
}

TEST(SkillValuesTest, LongSecondNameIsFlagged) {
    TempFolder folder;
    const PubFileWriter writer = PubFileWriter::Skills();
    // The first name is short, so the flag can only come from the second one. Checking just the
    // first would miss it.
    writer.WritePart(folder.Path() + "/dsl", 1, writer.Part(1, 1, 1, {writer.Record({"Bolt", std::string(60, 'x')})}));
    SkillValues skills(FolderOf(folder), 0);
    skills.Load(nullptr);
    EXPECT_TRUE(skills.HasLongName());
}

// Lookups on sets that hold nothing give a zeroed record, not a read past
// the end of an empty list.
TEST(EmptyDataSetTest, ClampedLookupsGiveZeroedRecords) {
    TempFolder folder;
    SkillValues skills(FolderOf(folder), 0);
    ClassValues classes(FolderOf(folder), 0);
    // Load has not been called, so the lists are empty and there is no last record to clamp to.
    // The lookups must still return something that can be dereferenced.
    EXPECT_EQ(*skills.GetSkill(0), SkillValue());
    EXPECT_EQ(*skills.GetSkill(7), SkillValue());
    EXPECT_EQ(*classes.GetRecord(0), ClassValue());
    EXPECT_EQ(*classes.GetRecord(-2), ClassValue());
}

// Builds a class tree from a plain list of parents. A test calls Load once and then asks about
// ancestry; ids follow from the order of the list.
class ClassTreeTest : public ::testing::Test {
protected:
    // parents[i] is the parent of class i + 1.
    void Load(const std::vector<int>& parents) {
        std::vector<std::string> records;
        for (int parent : parents) records.push_back(writer.Record({"Class"}, {{ClassValue::kParent, parent}}));
        writer.WritePart(folder.Path() + "/dat", 1, writer.Part(1, 1, static_cast<int>(records.size()), records));
        classes.Load(nullptr);
        // A failed assertion leaves only this helper, not the test that called it, so the checks
        // after it would still run.
        ASSERT_TRUE(classes.IsLoaded());
    }

    // Has to stand before the class set: members are built in the order of their declaration, and
    // the set's initialiser reads the folder's path.
    TempFolder folder;
    PubFileWriter writer = PubFileWriter::Classes();
    ClassValues classes{FolderOf(folder), 0};
};

TEST_F(ClassTreeTest, WalksParentLinks) {
    Load({0, 1, 1, 3, 0});  // 1 <- 2, 1 <- 3 <- 4; 5 alone
    struct Row {
        int classId, ancestorId;
        bool descendant;
    };
    // A class counts as its own descendant (3 of 3), and 0 is accepted as the ancestor of class 5.
    // From 4 the walk goes to 3 and then 1, so 1 is met but 2, on the other branch, is not. A
    // start of 0 or -1 is no class and gives false.
    const Row rows[] = {
        {5, 0, true},  {3, 3, true},  {3, 1, true},  {1, 3, false},  {4, 1, true},
        {4, 2, false}, {2, 5, false}, {0, 1, false}, {-1, 1, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(classes.IsDescendantOf(r.classId, r.ancestorId), r.descendant) << r.classId << " of " << r.ancestorId;
    }
    EXPECT_EQ(classes.GetRecord(3)->parent, 3);
    EXPECT_EQ(classes.GetRecord(10), classes.GetRecord(4));
}

TEST_F(ClassTreeTest, BadChainsFromTheServerEndTheWalk) {
    Load({2, 3, 1, 200, 4});  // 1 -> 2 -> 3 -> 1 loops; 4 points outside; 5 points at itself
    struct Row {
        const char* name;
        int classId, ancestorId;
        bool descendant;
    };
    // The walk needs an end other than parent 0. From 1 it goes 2, 3, 1 and so on, which meets 3
    // but would circle forever looking for 4. Equality is tested before the class is looked up, so
    // 200 is a descendant of 200 without being in the set. From 5 the first step reaches 4, before
    // the bad link of 4 matters.
    const Row rows[] = {
        {"cycle_meets_its_member", 1, 3, true},
        {"cycle_never_meets_outsider", 1, 4, false},
        {"self_loop", 5, 2, false},
        {"parent_outside_the_set", 4, 1, false},
        {"id_outside_the_set", 200, 1, false},
        {"id_outside_the_set_is_still_itself", 200, 200, true},
        {"via_outside_parent", 5, 4, true},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(classes.IsDescendantOf(r.classId, r.ancestorId), r.descendant) << r.name;
    }
}

}  // namespace
