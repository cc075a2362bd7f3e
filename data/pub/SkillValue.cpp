/*
 * Copies the decoded numbers of one spell data block into the record's typed members. Assign takes
 * them in Field order and leaves the id and both names untouched.
 */
#include "data/pub/SkillValue.h"

// The casts keep the low bits of each number, so 40000 becomes -25536 in a signed 16-bit member.
// The kind is three bytes wide in the file and therefore stays a full int.
void SkillValue::Assign(const std::array<int, kFieldCount>& f) {
    icon = static_cast<std::int16_t>(f[kIcon]);
    graphic = static_cast<std::int16_t>(f[kGraphic]);
    tpCost = static_cast<std::int16_t>(f[kTpCost]);
    spCost = static_cast<std::int16_t>(f[kSpCost]);
    castTime = static_cast<std::uint8_t>(f[kCastTime]);
    category = static_cast<std::uint8_t>(f[kCategory]);
    byte11 = static_cast<std::uint8_t>(f[kByte11]);
    kind = f[kKind];
    element = static_cast<std::uint8_t>(f[kElement]);
    elementDamage = static_cast<std::int16_t>(f[kElementDamage]);
    byte18 = static_cast<std::uint8_t>(f[kByte18]);
    healTarget = static_cast<std::uint8_t>(f[kHealTarget]);
    byte20 = static_cast<std::uint8_t>(f[kByte20]);
    area = static_cast<std::uint8_t>(f[kArea]);
    value22 = static_cast<std::int16_t>(f[kValue22]);
    keptValues = {static_cast<std::int16_t>(f[kValue24]), static_cast<std::int16_t>(f[kValue26])};
    hit = static_cast<std::int16_t>(f[kHit]);
    evade = static_cast<std::int16_t>(f[kEvade]);
    armor = static_cast<std::int16_t>(f[kArmor]);
    returnDamage = static_cast<std::uint8_t>(f[kReturnDamage]);
    heal = static_cast<std::int16_t>(f[kHeal]);
    value37 = static_cast<std::int16_t>(f[kValue37]);
    byte39 = static_cast<std::uint8_t>(f[kByte39]);
    // The Field values run on by one although the numbers in their names step by two: i = 1 is
    // kValue42 and i = 5 is kValue50. Inserting a field between them would shift the later ones.
    for (int i = 0; i < 6; ++i) {
        lastValues[i] = static_cast<std::int16_t>(f[kValue40 + i]);
    }
}
