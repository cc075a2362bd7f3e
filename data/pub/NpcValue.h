#pragma once
// One NPC of the NPC data set: id, name and the 39 bytes of its data block.

#include <array>
#include <cstdint>

#include "runtime/system/AnsiString.h"

struct NpcValue {
    enum Field : int {
        kGraphic,
        kByte3,
        kBoss,
        kMinimapValue,
        kBehaviour,
        kValue10,
        kHp,
        kTp,
        kMinDamage,
        kMaxDamage,
        kHitRate,
        kEvade,
        kArmor,
        kMinimapByte,
        kMinimapValue2,
        kValue30,
        kValue32,
        kValue34,
        kLevel,
        kExperience,
        kFieldCount
    };
    static constexpr std::array<int, kFieldCount> kWidths = {
        2, 1, 2, 2, 2, 2,     // graphic, byte, boss, minimap value, behaviour, value
        3, 2, 2, 2, 2, 2, 2,  // hit points, tech points, damage, hit rate, evade, armor
        1, 2, 2, 2, 2,        // the minimap's pair, three kept values
        1, 3,                 // level, experience
    };

    void Assign(const std::array<int, kFieldCount>& f);

    bool IsBoss() const { return boss != 0; }
    // The label the NPC information page shows for the behaviour.
    const char* BehaviourLabel() const;

    bool operator==(const NpcValue&) const = default;

    int id = 0;
    System::AnsiString name;
    std::uint16_t graphic = 0;
    std::uint8_t byte3 = 0;
    std::int16_t boss = 0;
    std::int16_t minimapValue = 0;
    std::int16_t behaviour = 0;
    std::int16_t value10 = 0;
    int hp = 0;
    std::int16_t tp = 0;
    std::int16_t minDamage = 0;
    std::int16_t maxDamage = 0;
    std::int16_t hitRate = 0;
    std::int16_t evade = 0;
    std::int16_t armor = 0;
    std::int16_t minimapByte = 0;
    std::int16_t minimapValue2 = 0;
    std::array<std::int16_t, 3> keptValues{};
    std::uint8_t level = 0;
    int experience = 0;
};
