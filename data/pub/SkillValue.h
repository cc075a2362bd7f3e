#pragma once
// One spell of the spell data set: id, its two names and the 51 bytes of its
// data block.

#include <array>
#include <cstdint>

#include "runtime/system/AnsiString.h"

struct SkillValue {
    enum Field : int {
        kIcon,
        kGraphic,
        kTpCost,
        kSpCost,
        kCastTime,
        kCategory,
        kByte11,
        kKind,
        kElement,
        kElementDamage,
        kByte18,
        kHealTarget,
        kByte20,
        kArea,
        kValue22,
        kValue24,
        kValue26,
        kHit,
        kEvade,
        kArmor,
        kReturnDamage,
        kHeal,
        kValue37,
        kByte39,
        kValue40,
        kValue42,
        kValue44,
        kValue46,
        kValue48,
        kValue50,
        kFieldCount
    };
    static constexpr std::array<int, kFieldCount> kWidths = {
        2, 2, 2, 2, 1, 1, 1,  // icon, graphic, costs, cast time, category, byte
        3, 1, 2, 1, 1, 1, 1,  // kind, element, element damage, byte, heal target, byte, area
        2, 2, 2,              // kept values
        2, 2, 2, 1, 2,        // hit, evade, armor, return damage, heal
        2, 1,                 // kept value and byte
        2, 2, 2, 2, 2, 2,     // six kept values
    };

    enum Kind : int { kHealKind = 0, kAttackKind = 1, kBardKind = 2, kDiscoverKind = 3 };

    void Assign(const std::array<int, kFieldCount>& f);

    bool operator==(const SkillValue&) const = default;

    int id = 0;
    System::AnsiString name;
    System::AnsiString secondName;
    std::int16_t icon = 0;
    std::int16_t graphic = 0;
    std::int16_t tpCost = 0;
    std::int16_t spCost = 0;
    std::uint8_t castTime = 0;
    std::uint8_t category = 0;
    std::uint8_t byte11 = 0;
    int kind = 0;
    std::uint8_t element = 0;
    std::int16_t elementDamage = 0;
    std::uint8_t byte18 = 0;
    std::uint8_t healTarget = 0;
    std::uint8_t byte20 = 0;
    std::uint8_t area = 0;
    std::int16_t value22 = 0;
    std::array<std::int16_t, 2> keptValues{};
    std::int16_t hit = 0;
    std::int16_t evade = 0;
    std::int16_t armor = 0;
    std::uint8_t returnDamage = 0;
    std::int16_t heal = 0;
    std::int16_t value37 = 0;
    std::uint8_t byte39 = 0;
    std::array<std::int16_t, 6> lastValues{};
};
