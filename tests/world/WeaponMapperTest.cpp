// The swing kinds of weapon graphics and which weapons are ranged.

#include "world/WeaponMapper.h"

#include <gtest/gtest.h>

#include "tests/world/WeaponDataFixture.h"

namespace {

// Graphics outside the table on either side, such as -1 and 240, must give kind 0 instead of
// failing.
TEST(WeaponMapper, SwingKindsAtTheEdgesOfTheTable) {
    struct Row {
        int graphic, kind;
    };
    const Row rows[] = {{0, 0},  {1, 3},  {24, 1}, {57, 2},  {37, 4},  {51, 5},
                        {55, 7}, {44, 8}, {42, 0}, {239, 0}, {240, 0}, {-1, 0}};
    for (const Row& row : rows) EXPECT_EQ(WeaponMapper::GetWeaponKind(row.graphic), row.kind) << row.graphic;
}

// A null pointer stands for having no item records. The same graphic then changes its answer: 73
// is ranged without records but not with the plain record, 20 the reverse, and 58 stays ranged
// because the set has no record for it.
TEST(WeaponMapper, TheItemRecordDecidesWhetherAWeaponIsRanged) {
    morvane::test::WeaponData data;
    // A failed load ends the test before the rows that depend on the records.
    ASSERT_TRUE(data.items.IsLoaded());
    struct Row {
        const char* name;
        bool withRecords;
        int graphic;
        bool ranged;
    };
    const Row rows[] = {
        {"graphic_73_without_records", false, 73, true},  {"graphic_42_without_records", false, 42, true},
        {"graphic_20_without_records", false, 20, false}, {"graphic_73_plain_record", true, 73, false},
        {"graphic_20_bow_record", true, 20, true},        {"graphic_58_no_record_in_the_set", true, 58, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WeaponMapper::IsRangedWeapon(row.withRecords ? &data.items : nullptr, row.graphic), row.ranged)
            << row.name;
}

}  // namespace
