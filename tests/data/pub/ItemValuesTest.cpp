/*
 * Takes an item set from the bytes of its parts up to its lookups. Typically a PubFileWriter lays
 * out records, WritePart stores them as numbered parts in a temporary folder, and an ItemValues on
 * that folder reads them through Load, ReadHeader or LoadFrom before its lookups are asked. Ids
 * count from 1 and run on from part to part. Files must be in place before the call that reads
 * them, because Load on a loaded set adds nothing. The match score and the predicates of a single
 * record are tested last and need no files.
 */
#include "data/pub/ItemValues.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/PubFileWriter.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::test::PubFileWriter;
using morvane::test::TempFolder;
using F = ItemValue::Field;

// A set reading from a fresh folder of its own.
class ItemValuesTest : public ::testing::Test {
protected:
    // The part number and the extension follow this prefix directly, so part 1 is dat001.mif.
    std::string Prefix() const { return folder.Path() + "/dat"; }
    // The trailing slash has to be there: the set puts "dat" straight after this text, as the
    // FilePrefix checks in the LoadFrom test show.
    System::AnsiString Folder() const { return (folder.Path() + "/").c_str(); }
    void WritePart(int part, const std::string& bytes) const { writer.WritePart(Prefix(), part, bytes); }

    // The record the writer's fields should turn into.
    ItemValue Expected(int id, const std::string& name, const PubFileWriter::Fields& fields) const {
        // The braces zero the array, so a field that gets no value below is expected to be 0.
        std::array<int, ItemValue::kFieldCount> values{};
        const std::vector<int> written = writer.Values(fields);
        // std::copy does not check the size of its target, so the writer may give at most
        // kFieldCount values.
        std::copy(written.begin(), written.end(), values.begin());
        ItemValue item;
        item.Assign(values);
        // Assign receives only numbers. The id comes from the record's place in the set and the
        // name from the text in front of the data block, so both are filled in separately.
        item.id = id;
        item.name = name.c_str();
        return item;
    }

    TempFolder folder;
    PubFileWriter writer = PubFileWriter::Items();
};

// Every field set to a value of its own, so that a field read at the wrong
// place or width shows.
PubFileWriter::Fields AllFields(int seed) {
    PubFileWriter::Fields fields;
    for (int i = 0; i < ItemValue::kFieldCount; ++i) {
        const int width = ItemValue::kWidths[static_cast<std::size_t>(i)];
        // A one-byte field holds a single base 253 digit, 0 to 252. Two-byte fields stay within
        // 32767, the largest signed 16-bit number, and wider ones below a million. Seed 1 and
        // field 1 give 7919 + 104729 = 112648, which becomes 63, 14344 or 112648 for the three
        // limits.
        const int limit = width == 1 ? 253 : width == 2 ? 32768 : 1000000;
        fields.emplace_back(i, (seed * 7919 + i * 104729) % limit);
    }
    return fields;
}

// Both headers carry the count 3, the total of the whole file and not of the part. Part 1 gives
// ids 1 and 2, and part 2 goes on with id 3.
TEST_F(ItemValuesTest, RecordsRoundTripAcrossParts) {
    WritePart(1, writer.Part(3, 4, 3, {writer.Record({"Gold"}, AllFields(1)), writer.Record({"Sword"}, AllFields(2))}));
    WritePart(2, writer.Part(3, 4, 3, {writer.Record({""}, AllFields(3))}));
    ItemValues items(Folder(), 0);
    EXPECT_EQ(items.Load(nullptr), 3);
    // Ends the test on failure, because the next lines dereference what FindById returns.
    ASSERT_TRUE(items.IsLoaded());
    EXPECT_EQ(*items.FindById(1), Expected(1, "Gold", AllFields(1)));
    EXPECT_EQ(*items.FindById(2), Expected(2, "Sword", AllFields(2)));
    EXPECT_EQ(*items.FindById(3), Expected(3, "", AllFields(3)));
    ASSERT_EQ(items.PartHeaders().size(), 2u);
    // The list of part headers counts from 0, so index 1 is part 2, which gave one record.
    EXPECT_EQ(items.PartHeaders()[1].recordsTaken, 1);
    EXPECT_EQ(items.PartHeaders()[1].identity2, 4);
    EXPECT_EQ(items.PartHeaders()[1].status, PubfileHeader::kDone);
    EXPECT_EQ(items.LoadedHeader().str(), writer.Header(3, 4, 3));
    // Load returns how many records this call added, not how many the set holds, hence 0 after the
    // 3 above.
    EXPECT_EQ(items.Load(nullptr), 0) << "a loaded set stays as it is";
}

TEST_F(ItemValuesTest, FieldsLandInTheirMembers) {
    // Some values are chosen for their size. 64008 is 253 * 253 - 1, the largest number two base
    // 253 digits can hold, and is too big for a signed 16-bit member; 300 does not fit one byte
    // and 70000 does not fit two. A member that is too narrow therefore shows as a wrong number.
    const PubFileWriter::Fields fields = {{F::kGraphic, 64008},          {F::kType, 10},    {F::kHp, 300},
                                          {F::kReturnDamage, 9},         {F::kCharisma, 6}, {F::kFireResistance, 5},
                                          {F::kSpecValue, 70000},        {F::kGender, 101}, {F::kClassRequirement, 4},
                                          {F::kCharismaRequirement, 77}, {F::kElement, 6},  {F::kSize, 7}};
    WritePart(1, writer.Part(1, 1, 1, {writer.Record({"Bow"}, fields)}));
    ItemValues items(Folder(), 0);
    items.Load(nullptr);
    const ItemValue* bow = items.FindById(1);
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->graphic, 64008);
    EXPECT_EQ(bow->type, 10);
    EXPECT_EQ(bow->hp, 300);
    EXPECT_EQ(bow->returnDamage, 9);
    // Charisma, fire resistance and the charisma requirement are single fields in the part but
    // land in arrays, each at index 5 of its own.
    EXPECT_EQ(bow->stats[5], 6);
    EXPECT_EQ(bow->resistances[5], 5);
    EXPECT_EQ(bow->specValue, 70000);
    EXPECT_EQ(bow->gender, 101);
    EXPECT_EQ(bow->classRequirement, 4);
    EXPECT_EQ(bow->statRequirements[5], 77);
    EXPECT_EQ(bow->element, 6);
    EXPECT_EQ(bow->size, 7);
}

TEST_F(ItemValuesTest, LoadsGivenPartsWithoutTheDisk) {
    const std::vector<System::AnsiString> parts = {
        writer.Part(1, 1, 2, {writer.Record({"Gold"})}).c_str(),
    };
    // The vector ends before the records do: not loaded.
    ItemValues items(Folder(), 1);
    // The header announces 2 records and the one part holds 1. That record still counts in the
    // result, but the set is not loaded until the announced number is reached.
    EXPECT_EQ(items.Load(&parts), 1);
    EXPECT_FALSE(items.IsLoaded());

    std::vector<System::AnsiString> whole;
    whole.push_back(System::AnsiString(writer.Part(1, 1, 2, {writer.Record({"Gold"})})));
    whole.push_back(System::AnsiString(writer.Part(1, 1, 2, {writer.Record({"Potion"}, {{F::kType, 3}})})));
    // The two sets of this test take 1 as their second argument, the other sets in these item
    // tests take 0. The raw parts are asked for only here, and come back byte for byte in the
    // order given.
    ItemValues kept(Folder(), 1);
    EXPECT_EQ(kept.Load(&whole), 2);
    EXPECT_TRUE(kept.IsLoaded());
    EXPECT_EQ(kept.GetType(2), 3);
    ASSERT_EQ(kept.FileParts().Count(), 2);
    EXPECT_EQ(kept.FileParts().Get(1), whole[1]);
}

TEST_F(ItemValuesTest, BareHeaderWithCountZeroIsAnEmptyLoadedSet) {
    WritePart(1, writer.Header(1, 1, 0));
    ItemValues items(Folder(), 0);
    // A result of 0 does not mean failure: the header promises no records, so the set is complete
    // at once. IsLoaded is what tells an empty set from one that could not be read.
    EXPECT_EQ(items.Load(nullptr), 0);
    EXPECT_TRUE(items.IsLoaded());
    EXPECT_EQ(items.Count(), 0);
}

TEST_F(ItemValuesTest, DamagedPartStopsLoadingAndKeepsWhatCameBefore) {
    const std::string potion = writer.Record({"Potion"});
    WritePart(1, writer.Part(1, 1, 3, {writer.Record({"Gold"})}));
    // Part 2 holds one whole record and one that lacks its last byte. The whole one is not taken
    // either, so Load returns 1: a part counts completely or not at all.
    WritePart(2, writer.Header(1, 1, 3) + potion + potion.substr(0, potion.size() - 1));
    ItemValues items(Folder(), 0);
    EXPECT_EQ(items.Load(nullptr), 1);
    EXPECT_FALSE(items.IsLoaded());
    EXPECT_TRUE(items.IsHeaderMissing());
    EXPECT_EQ(items.GetName(1), "Gold");
}

TEST_F(ItemValuesTest, LongNamesAreKeptAndFlagged) {
    // The length of 51 is enough to raise the flag, yet the record stays in the set with its name
    // uncut. The flag shows both on the set and in the status of the part.
    const std::string name(51, 'n');
    WritePart(1, writer.Part(1, 1, 1, {writer.Record({name})}));
    ItemValues items(Folder(), 0);
    items.Load(nullptr);
    EXPECT_TRUE(items.HasLongName());
    EXPECT_EQ(items.PartHeaders()[0].status, PubfileHeader::kLongName);
    EXPECT_EQ(items.GetName(1).str(), name);
}

TEST_F(ItemValuesTest, ReadHeaderTakesTheThreeNumbersOfPartOne) {
    ItemValues items(Folder(), 0);
    items.ReadHeader();
    EXPECT_TRUE(items.IsHeaderMissing()) << "no part 1";
    // The part holds one record while its header says 70, which ReadHeader accepts because it does
    // not count records. 300 needs two digits: 47 + 1 * 253.
    WritePart(1, writer.Part(300, 2, 70, {writer.Record({"Gold"})}));
    items.ReadHeader();
    EXPECT_FALSE(items.IsHeaderMissing());
    EXPECT_EQ(items.HeaderIdentity1(), 300);
    EXPECT_EQ(items.HeaderIdentity2(), 2);
    EXPECT_EQ(items.HeaderRecordCount(), 70);
    WritePart(1, "MNF" + writer.Header(300, 2, 70).substr(3));
    // Each call reads the file again, so the good header from before must not linger. The identity
    // falls back to 0 together with the flag.
    items.ReadHeader();
    EXPECT_TRUE(items.IsHeaderMissing()) << "wrong magic";
    EXPECT_EQ(items.HeaderIdentity1(), 0);
}

TEST_F(ItemValuesTest, DeleteFilesReachesEveryPartPastGaps) {
    // Parts past 100, or past a missing one, of an older version must not
    // survive a new download.
    for (int part = 1; part <= 120; ++part) WritePart(part, "x");
    // Parts 121 and 123 to 251 do not exist, so deleting that ended at the first missing number
    // would leave 122 and 252 behind.
    WritePart(122, "x");
    WritePart(252, "x");
    WritePart(253, "x");
    ItemValues items(Folder(), 0);
    // No Load comes first, and the files hold just an "x": deleting goes by the number in the
    // name, not by the content or by what the set has read.
    items.DeleteFiles();
    EXPECT_FALSE(folder.Exists("dat001.mif"));
    EXPECT_FALSE(folder.Exists("dat101.mif"));
    EXPECT_FALSE(folder.Exists("dat120.mif"));
    EXPECT_FALSE(folder.Exists("dat122.mif")) << "a missing part 121 does not stop the deleting";
    EXPECT_FALSE(folder.Exists("dat252.mif"));
    EXPECT_TRUE(folder.Exists("dat253.mif")) << "no part has a number past 252";
}

TEST_F(ItemValuesTest, SaveFilePartWritesNumberedPartsOnly) {
    ItemValues items(Folder(), 0);
    // The text is shorter than a part header and is still written, so saving does not check the
    // content. The temporary file must be gone once the part has its final name.
    EXPECT_TRUE(items.SaveFilePart(2, "MIFpart"));
    EXPECT_EQ(folder.Read("dat002.mif"), "MIFpart");
    EXPECT_FALSE(folder.Exists("dat002.mif.tmp"));
    // A part number from the server that no part can have names no file.
    EXPECT_FALSE(items.SaveFilePart(0, "x"));
    EXPECT_FALSE(items.SaveFilePart(-1, "x"));
    EXPECT_FALSE(items.SaveFilePart(253, "x"));
    EXPECT_FALSE(folder.Exists("dat000.mif"));
    EXPECT_FALSE(folder.Exists("dat253.mif"));
}

TEST_F(ItemValuesTest, LoadFromReadsTheNewFolderAfresh) {
    WritePart(1, writer.Part(1, 1, 2, {writer.Record({"Gold"}), writer.Record({"Key"})}));
    ItemValues items(Folder(), 0);
    items.Load(nullptr);
    ASSERT_TRUE(items.IsLoaded());
    // A marker in the download state, which must outlive both calls of LoadFrom below, the failing
    // one and the successful one.
    items.download.expectedPart = 5;

    // A folder whose part 2 is missing: the old records are gone, and the
    // set holds what the new folder gave before it ran out.
    TempFolder broken;
    writer.WritePart(broken.Path() + "/dat", 1, writer.Part(1, 1, 2, {writer.Record({"Half"})}));
    // The header in this folder promises 2 records but only part 1 is there. The old set is
    // dropped before reading, so a failure does not bring Gold and Key back: id 1 is now Half and
    // id 2 has no name.
    EXPECT_FALSE(items.LoadFrom((broken.Path() + "/").c_str()));
    EXPECT_FALSE(items.IsLoaded());
    EXPECT_TRUE(items.IsHeaderMissing());
    EXPECT_EQ(items.Count(), 1);
    EXPECT_EQ(items.GetName(1), "Half");
    EXPECT_EQ(items.GetName(2), "");
    EXPECT_EQ(items.FilePrefix().str(), broken.Path() + "/dat");

    TempFolder newer;
    writer.WritePart(newer.Path() + "/dat", 1,
                     writer.Part(2, 1, 1, {writer.Record({"Coin"}, {{F::kType, 10}, {F::kSpecValue, 9}})}));
    // A set left incomplete by the call before can be filled again, and the missing-header flag is
    // cleared on the way.
    EXPECT_TRUE(items.LoadFrom((newer.Path() + "/").c_str()));
    EXPECT_FALSE(items.IsHeaderMissing());
    EXPECT_EQ(items.GetName(1), "Coin");
    EXPECT_EQ(items.FilePrefix().str(), newer.Path() + "/dat");
    // Coin has type 10 and specValue 9, so it is found as the weapon for 9. An index still built
    // from an earlier folder would not know it.
    EXPECT_EQ(items.EquippedWeapon(9), items.FindById(1)) << "indexes follow the new records";
    EXPECT_EQ(items.download.expectedPart, 5);
}

TEST_F(ItemValuesTest, LookupsByIdAndTheirDefaults) {
    WritePart(
        1, writer.Part(
               1, 1, 2,
               {writer.Record({"Gold"}, {{F::kType, 2}, {F::kWeight, 0}, {F::kGraphic, 5}}),
                writer.Record(
                    {"Key"},
                    {{F::kType, 9}, {F::kSpecValue, 44}, {F::kWeight, 3}, {F::kSize, 2}, {F::kClassRequirement, 1}})}));
    ItemValues items(Folder(), 0);
    items.Load(nullptr);
    struct Row {
        const char* name;
        int value;
        int expected;
    };
    // Ids outside the set give -1 from the number lookups, so that a real 0 can be told apart. The
    // weight is the exception and gives 0. Ids count from 1, which makes 0 and 3 the nearest ones
    // outside this set of two.
    const Row rows[] = {
        {"graphic", items.GetGraphic(1), 5},
        {"graphic_id_0", items.GetGraphic(0), -1},
        {"type", items.GetType(2), 9},
        {"type_id_0", items.GetType(0), -1},
        {"type_past_end", items.GetType(3), -1},
        {"subtype_id_0", items.GetSubType(0), -1},
        {"special_id_0", items.GetSpecial(0), -1},
        {"spec_value", items.GetSpecValue(2), 44},
        {"spec_id_0", items.GetSpecValue(0), -1},
        {"gender_id_0", items.GetGender(0), -1},
        {"class_req", items.GetClassRequirement(2), 1},
        {"class_req_id_0", items.GetClassRequirement(0), -1},
        {"size", items.GetSize(2), 2},
        {"size_id_0", items.GetSize(0), -1},
        {"weight", items.GetWeight(2), 3},
        {"weight_id_0", items.GetWeight(0), 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.value, r.expected) << r.name;
    }
    EXPECT_EQ(items.GetName(2), "Key");
    EXPECT_TRUE(items.GetName(0).IsEmpty());
    // The key is found by its specValue and not by its id: Key is record 2 and opens 44. With no
    // match the name is empty.
    EXPECT_EQ(items.GetKeyName(44), "Key");
    EXPECT_TRUE(items.GetKeyName(5).IsEmpty());
    // GetItem and FindById differ outside the range. GetItem moves the number to the first or last
    // record and gives a pointer, while FindById gives null, which its callers have to check.
    EXPECT_EQ(items.GetItem(-4), items.FindById(1));
    EXPECT_EQ(items.GetItem(99), items.FindById(2)) << "clamped to the last record";
    EXPECT_EQ(items.FindById(3), nullptr);
}

TEST_F(ItemValuesTest, EmptySetGivesAZeroedRecord) {
    ItemValues items(Folder(), 0);
    ItemValue* item = items.GetItem(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(*item, ItemValue());
    // The caller gets a writable record even from an empty set. Handing out a shared record
    // without zeroing it again would make this 10 show up in the next lookup.
    item->type = 10;
    EXPECT_EQ(items.GetItem(5)->type, 0) << "what a caller wrote does not stick";
}

TEST_F(ItemValuesTest, WeaponAndShieldIndexes) {
    WritePart(1, writer.Part(1, 1, 4,
                             {writer.Record({"Axe"}, {{F::kType, 10}, {F::kSpecValue, 12}}),
                              writer.Record({"Axe2"}, {{F::kType, 10}, {F::kSpecValue, 12}}),
                              writer.Record({"Cape"}, {{F::kType, 11}, {F::kSubType, 2}, {F::kSpecValue, 30}}),
                              writer.Record({"Buckler"}, {{F::kType, 11}, {F::kSubType, 1}, {F::kSpecValue, 10}})}));
    ItemValues items(Folder(), 0);
    items.Load(nullptr);
    // Axe and Axe2 share specValue 12, so building the index must not let a later record replace
    // an earlier one.
    EXPECT_EQ(items.EquippedWeapon(12), items.FindById(1)) << "the lower id keeps the specValue";
    EXPECT_EQ(items.EquippedWeapon(0), nullptr);
    EXPECT_EQ(items.EquippedWeapon(13), nullptr);
    struct Row {
        int graphic;
        bool back;
    };
    // 30 is a back shield through Cape, which has subtype 2, and 10 is not, through Buckler with
    // subtype 1. No record here has 11, 14 or 19, so these hold without any record. 12 belongs to
    // weapons only, and 17 to nothing.
    const Row rows[] = {{30, true}, {10, false}, {11, true}, {14, true}, {19, true}, {12, false}, {17, false}};
    for (const auto& r : rows) {
        EXPECT_EQ(items.IsBackShield(r.graphic), r.back) << r.graphic;
    }
}

TEST_F(ItemValuesTest, FindByName) {
    std::vector<std::string> records;
    const char* names[] = {"Gold", "Iron Sword", "Sword", "Long Bow", "Bread", "Silver Ring"};
    for (const char* name : names) records.push_back(writer.Record({name}));
    // The fillers bring the set to twelve records, so that 12 is a real id. With six records it
    // could not be told from a number moved back to the last one.
    for (int i = 7; i <= 12; ++i) records.push_back(writer.Record({"Filler" + std::to_string(i)}));
    WritePart(1, writer.Part(1, 1, static_cast<int>(records.size()), records));
    ItemValues items(Folder(), 0);
    items.Load(nullptr);
    struct Row {
        const char* text;
        int id;  // 0 for none
    };
    // Text made of digits is taken as an id: leading zeros do not matter, 99999 ends at the last
    // record and 0 finds none. "sword" gives Sword, id 3, although Iron Sword comes earlier and
    // contains the word. "silvr ring" is contained in no name and is found by likeness. "12abc" is
    // not a number and resembles nothing.
    const Row rows[] = {
        {"00012", 12}, {"12", 12},    {"99999", 12}, {"0", 0},          {"ab", 0},   {"sword", 3},
        {"SWORD", 3},  {"ironsw", 2}, {"ng b", 4},   {"silvr ring", 6}, {"zzzz", 0}, {"12abc", 0},
    };
    for (const auto& r : rows) {
        const ItemValue* found = items.FindByName(r.text);
        EXPECT_EQ(found ? found->id : 0, r.id) << r.text;
    }
}

TEST(ItemMatchScoreTest, Scores) {
    struct Row {
        const char* name;
        const char* query;
        int score;
    };
    // Scores are whole numbers with the fraction dropped. For Silver Ring, 6 of 11 is about 54.5
    // percent, and (100 + 54.5) / 2 = 77.3 gives 77. For Dragon Slayer, 4 of 13 is about 30.8
    // percent, which makes 65 and then 60. For "bxyz" one letter of four is found, so the score is
    // 25.
    const Row rows[] = {
        {"Gold", "gold", 100},              // every letter and one run
        {"Bow", "bow", 0},                  // names under four letters score nothing
        {"Silver Ring", "silvr ring", 77},  // (100 + 6 of 11) / 2
        {"Swaord", "sword", 75},            // the run restarts at the a: (100 + 3 of 6) / 2
        {"Dragon Slayer", "drag", 60},      // (100 + 4 of 13) / 2, less 5 for the lengths
        {"Bread", "bxyz", 25},              // under half the letters: that share alone
        {"Bread", "zzzz", 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ItemValues::GetMatchScore(r.name, r.query), r.score) << r.name << " / " << r.query;
    }
}

TEST(ItemValueTest, Predicates) {
    struct Row {
        const char* name;
        int type, subType, specValue, gender;
        bool back, bowAmmo, ranged;
        int instrument, sound;
    };
    // Several rows pin down which field decides. Subtype 6 gives the ranged pose even for type 12,
    // but an instrument only for type 10. A gender byte of 150 means ranged with sound 150 - 100 =
    // 50, while 200 is past that band and leaves the sound 2 of subtype 1. The lute has gender 3
    // and still no attack sound, because instruments stay silent there.
    const Row rows[] = {
        {"back_shield", 11, 2, 0, 0, true, false, false, 0, 0},
        {"front_shield", 11, 1, 0, 0, false, false, false, 0, 2},
        {"bow", 10, 5, 0, 0, false, true, true, 0, 7},
        {"one_handed_bow_spec", 10, 1, 73, 0, false, true, true, 0, 7},
        {"one_handed_sword", 10, 1, 20, 0, false, false, false, 0, 2},
        {"one_handed_with_sound", 10, 1, 20, 4, false, false, false, 0, 4},
        {"harp", 10, 0, 49, 0, false, false, true, 1, 0},
        {"lute", 10, 0, 50, 3, false, false, true, 2, 0},
        {"instrument_subtype", 10, 6, 0, 3, false, false, true, 3, 0},
        {"not_weapon_subtype_6", 12, 6, 0, 0, false, false, true, 0, 0},
        {"ranged_by_gender_byte", 10, 2, 0, 150, false, false, true, 0, 50},
        {"gender_byte_over_199", 10, 1, 0, 200, false, false, false, 0, 2},
        {"spec_58", 10, 0, 58, 0, false, false, true, 0, 0},
        {"plain_weapon", 10, 0, 7, 0, false, false, false, 0, 0},
    };
    for (const auto& r : rows) {
        ItemValue item;
        // The stored members are single unsigned bytes, so table values must stay within 255.
        item.type = static_cast<std::uint8_t>(r.type);
        item.subType = static_cast<std::uint8_t>(r.subType);
        item.specValue = r.specValue;
        item.gender = static_cast<std::uint8_t>(r.gender);
        EXPECT_EQ(item.IsBackItem(), r.back) << r.name;
        EXPECT_EQ(item.UsesBowAmmo(), r.bowAmmo) << r.name;
        EXPECT_EQ(item.UsesRangedPose(), r.ranged) << r.name;
        EXPECT_EQ(item.InstrumentSample(), r.instrument) << r.name;
        EXPECT_EQ(item.AttackSound(), r.sound) << r.name;
    }
}

}  // namespace
