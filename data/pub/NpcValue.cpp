/*
 * Turns the decoded numbers of one NPC data block into the record's typed members and names its
 * behaviour for display. Assign stores the behaviour that BehaviourLabel later looks up, so a
 * record that was never assigned still holds 0 and reads as "friendly".
 */
#include "data/pub/NpcValue.h"

namespace {

struct BehaviourRow {
    int behaviour;
    const char* label;
};

constexpr BehaviourRow kBehaviourLabels[] = {
    {0, "friendly"}, {1, "passive"}, {2, "aggresive"}, {6, "shopkeeper"}, {15, "quest npc"},
};

}  // namespace

// Narrowing keeps the low bits: 40000 stays 40000 in the unsigned graphic but becomes -25536 in a
// signed 16-bit member. The id and name are left as they were.
void NpcValue::Assign(const std::array<int, kFieldCount>& f) {
    graphic = static_cast<std::uint16_t>(f[kGraphic]);
    byte3 = static_cast<std::uint8_t>(f[kByte3]);
    boss = static_cast<std::int16_t>(f[kBoss]);
    minimapValue = static_cast<std::int16_t>(f[kMinimapValue]);
    behaviour = static_cast<std::int16_t>(f[kBehaviour]);
    value10 = static_cast<std::int16_t>(f[kValue10]);
    hp = f[kHp];
    tp = static_cast<std::int16_t>(f[kTp]);
    minDamage = static_cast<std::int16_t>(f[kMinDamage]);
    maxDamage = static_cast<std::int16_t>(f[kMaxDamage]);
    hitRate = static_cast<std::int16_t>(f[kHitRate]);
    evade = static_cast<std::int16_t>(f[kEvade]);
    armor = static_cast<std::int16_t>(f[kArmor]);
    // One byte wide in the file but kept in 16 bits, so 255 stays positive.
    minimapByte = static_cast<std::int16_t>(f[kMinimapByte]);
    minimapValue2 = static_cast<std::int16_t>(f[kMinimapValue2]);
    keptValues = {static_cast<std::int16_t>(f[kValue30]), static_cast<std::int16_t>(f[kValue32]),
                  static_cast<std::int16_t>(f[kValue34])};
    level = static_cast<std::uint8_t>(f[kLevel]);
    experience = f[kExperience];
}

// A linear search of the table; a behaviour without a row, such as 3, gives "other". The returned
// text is static, so the caller must not free it.
const char* NpcValue::BehaviourLabel() const {
    for (const auto& row : kBehaviourLabels) {
        if (row.behaviour == behaviour) return row.label;
    }
    return "other";
}
