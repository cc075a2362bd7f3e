#pragma once
// One item of the item data set: its id (its position in the file), its name
// and the 58 bytes of its data block.

#include <array>
#include <cstdint>

#include "runtime/system/AnsiString.h"

struct ItemValue {
    // The data block's fields in file order, with their widths below.
    enum Field : int {
        kGraphic,
        kType,
        kSubType,
        kSpecial,
        kHp,
        kTp,
        kMinDamage,
        kMaxDamage,
        kAccuracy,
        kEvade,
        kArmor,
        kReturnDamage,
        kStrength,
        kIntelligence,
        kWisdom,
        kAgility,
        kConstitution,
        kCharisma,
        kLightResistance,
        kDarkResistance,
        kEarthResistance,
        kAirResistance,
        kWaterResistance,
        kFireResistance,
        kSpecValue,
        kGender,
        kUnused,
        kLevelRequirement,
        kClassRequirement,
        kStrengthRequirement,
        kIntelligenceRequirement,
        kWisdomRequirement,
        kAgilityRequirement,
        kConstitutionRequirement,
        kCharismaRequirement,
        kElement,
        kElementDamage,
        kWeight,
        kArea,
        kSize,
        kFieldCount
    };
    static constexpr std::array<int, kFieldCount> kWidths = {
        2, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2,  // graphic .. armor
        1,                                // return damage
        1, 1, 1, 1, 1, 1,                 // stat bonuses
        1, 1, 1, 1, 1, 1,                 // resistances
        3, 1, 1, 2, 2,                    // specValue, gender, unused, level and class requirement
        2, 2, 2, 2, 2, 2,                 // stat requirements
        1, 1, 1, 1, 1,                    // element, element damage, weight, area, size
    };

    enum Type : int { kKey = 9, kWeapon = 10, kShield = 11 };

    void Assign(const std::array<int, kFieldCount>& f);

    bool IsBackItem() const;
    bool UsesBowAmmo() const;
    int InstrumentSample() const;
    bool UsesRangedPose() const;
    int AttackSound() const;

    bool operator==(const ItemValue&) const = default;

    int id = 0;
    System::AnsiString name;
    std::uint16_t graphic = 0;
    std::uint8_t type = 0;
    std::uint8_t subType = 0;
    std::uint8_t special = 0;
    std::int16_t hp = 0;
    std::int16_t tp = 0;
    std::int16_t minDamage = 0;
    std::int16_t maxDamage = 0;
    std::int16_t accuracy = 0;
    std::int16_t evade = 0;
    std::int16_t armor = 0;
    std::int16_t returnDamage = 0;
    // strength, intelligence, wisdom, agility, constitution, charisma
    std::array<std::uint8_t, 6> stats{};
    // light, dark, earth, air, water, fire
    std::array<std::uint8_t, 6> resistances{};
    int specValue = 0;
    std::uint8_t gender = 0;
    std::int16_t levelRequirement = 0;
    std::uint16_t classRequirement = 0;
    std::array<std::int16_t, 6> statRequirements{};
    std::uint8_t element = 0;
    std::uint8_t elementDamage = 0;
    std::uint8_t weight = 0;
    std::uint8_t area = 0;
    std::uint8_t size = 0;
};
