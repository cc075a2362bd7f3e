#pragma once
// A small item data set with weapons whose records say otherwise than the
// fixed weapon tables: a sword on graphic 44 with attack sound 9, a bow on
// graphic 20 and a plain weapon on graphic 73, lying on the ground as
// ground graphic 3.

#include <string>

#include "data/pub/ItemValues.h"
#include "tests/support/PubFileWriter.h"
#include "tests/support/TempFolder.h"

namespace morvane::test {

class WeaponData {
public:
    static constexpr int kBowSubType = 5;

    WeaponData() {
        using F = ItemValue::Field;
        const PubFileWriter writer = PubFileWriter::Items();
        writer.WritePart(
            folder.Path() + "/dat", 1,
            writer.Part(
                1, 1, 3,
                {writer.Record({"Sword"}, {{F::kType, ItemValue::kWeapon}, {F::kSpecValue, 44}, {F::kGender, 9}}),
                 writer.Record({"Bow"},
                               {{F::kType, ItemValue::kWeapon}, {F::kSubType, kBowSubType}, {F::kSpecValue, 20}}),
                 writer.Record({"Club"}, {{F::kType, ItemValue::kWeapon}, {F::kSpecValue, 73}, {F::kGraphic, 3}})}));
        items.Load(nullptr);
    }

    TempFolder folder;
    ItemValues items{(folder.Path() + "/").c_str(), 0};
};

}  // namespace morvane::test
