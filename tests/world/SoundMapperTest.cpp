// The sounds of weapon attacks and spell effects.

#include "world/SoundMapper.h"

#include <gtest/gtest.h>

#include "tests/world/WeaponDataFixture.h"

namespace {

// With records passed, the weapon's own sound wins: graphic 44 gives 9 instead of the 3 found
// without them. A record that names no sound falls back to the graphic, so 73 gives 7 either way.
TEST(SoundMapper, AWeaponSoundsByItsRecordFirstAndElseByGraphic) {
    morvane::test::WeaponData data;
    ASSERT_TRUE(data.items.IsLoaded());
    struct Row {
        const char* name;
        bool withRecords;
        int graphic, sound;
    };
    const Row rows[] = {
        {"no_weapon", false, 0, 1},
        {"graphic_44_by_table", false, 44, 3},
        {"graphic_50", false, 50, 5},
        {"graphic_49", false, 49, 4},
        {"graphic_58", false, 58, 6},
        {"graphic_73", false, 73, 7},
        {"any_other", false, 17, 2},
        {"past_the_tables", false, 300, 2},
        {"record_names_sound_9", true, 44, 9},
        {"record_without_sound", true, 73, 7},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SoundMapper::GetWeaponSound(row.withRecords ? &data.items : nullptr, row.graphic), row.sound)
            << row.name;
}

// Effect ids count from 0, and effect 0 has sound 1, so a result of 0 is distinct from the first
// effect's. An id below the table, such as -1, gives 0 too.
TEST(SoundMapper, EffectSoundsAtTheEdgesOfTheTable) {
    struct Row {
        int effect, sound;
    };
    const Row rows[] = {{0, 1}, {1, 6}, {8, 0}, {11, 0}, {13, 1}, {27, 28}, {33, 14}, {34, 0}, {239, 0}, {-1, 0}};
    for (const Row& row : rows) EXPECT_EQ(SoundMapper::GetEffectSound(row.effect), row.sound) << row.effect;
}

}  // namespace
