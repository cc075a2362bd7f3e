/*
 * Turns the decoded integers of one item record into typed members and derives from them how the
 * item is worn, posed and heard. Assign has to run first; the queries then read only type,
 * subType, gender and specValue and change nothing. The gender byte serves more than one purpose:
 * depending on subType it also picks an instrument sample or an attack sound. A record left at its
 * defaults answers false or 0 to every query.
 */
#include "data/pub/ItemValue.h"

namespace {

// Weapons whose specValue fields mark a bow that shoots ammunition even though
// their subtype says otherwise.
constexpr int kBowSpecValues[] = {42, 43, 73, 104};

bool IsBowSpec(int v) {
    for (int b : kBowSpecValues) {
        if (v == b) return true;
    }
    return false;
}

// Subtypes of weapons that matter to pose and sound.
constexpr int kPlainWeapon = 0;
constexpr int kOneHanded = 1;
constexpr int kBow = 5;
constexpr int kInstrument = 6;

}  // namespace

// The casts cut each value to its member's width: 40000 would turn negative in a signed 16-bit
// member, but fits graphic and classRequirement. kUnused has no member and is dropped.
void ItemValue::Assign(const std::array<int, kFieldCount>& f) {
    graphic = static_cast<std::uint16_t>(f[kGraphic]);
    type = static_cast<std::uint8_t>(f[kType]);
    subType = static_cast<std::uint8_t>(f[kSubType]);
    special = static_cast<std::uint8_t>(f[kSpecial]);
    hp = static_cast<std::int16_t>(f[kHp]);
    tp = static_cast<std::int16_t>(f[kTp]);
    minDamage = static_cast<std::int16_t>(f[kMinDamage]);
    maxDamage = static_cast<std::int16_t>(f[kMaxDamage]);
    accuracy = static_cast<std::int16_t>(f[kAccuracy]);
    evade = static_cast<std::int16_t>(f[kEvade]);
    armor = static_cast<std::int16_t>(f[kArmor]);
    returnDamage = static_cast<std::int16_t>(f[kReturnDamage]);
    // Relies on each group of six standing side by side in Field: i = 2 fills stats[2] from
    // kStrength + 2, which is kWisdom.
    for (int i = 0; i < 6; ++i) {
        stats[i] = static_cast<std::uint8_t>(f[kStrength + i]);
        resistances[i] = static_cast<std::uint8_t>(f[kLightResistance + i]);
        statRequirements[i] = static_cast<std::int16_t>(f[kStrengthRequirement + i]);
    }
    specValue = f[kSpecValue];
    gender = static_cast<std::uint8_t>(f[kGender]);
    levelRequirement = static_cast<std::int16_t>(f[kLevelRequirement]);
    classRequirement = static_cast<std::uint16_t>(f[kClassRequirement]);
    element = static_cast<std::uint8_t>(f[kElement]);
    elementDamage = static_cast<std::uint8_t>(f[kElementDamage]);
    weight = static_cast<std::uint8_t>(f[kWeight]);
    area = static_cast<std::uint8_t>(f[kArea]);
    size = static_cast<std::uint8_t>(f[kSize]);
}

bool ItemValue::IsBackItem() const { return type == kShield && (subType == 2 || subType == 3); }

bool ItemValue::UsesBowAmmo() const {
    return type == kWeapon && (subType == kBow || (subType == kOneHanded && gender == 0 && IsBowSpec(specValue)));
}

// 0 means no sample; specValue 49 gives 1 and 50 gives 2.
int ItemValue::InstrumentSample() const {
    if (type == kWeapon && subType == kPlainWeapon && (specValue == 49 || specValue == 50)) return specValue - 48;
    if (type == kWeapon && subType == kInstrument) return gender;
    return 0;
}

bool ItemValue::UsesRangedPose() const {
    if (type == kWeapon && (subType == kBow || subType == kInstrument)) return true;
    if (type == kWeapon && subType == kPlainWeapon && (specValue == 49 || specValue == 50)) return true;
    if (type == kWeapon && subType == kOneHanded && gender == 0 && IsBowSpec(specValue)) return true;
    // From here on the item need not be a weapon.
    if (type != kWeapon && subType == kInstrument) return true;
    if (gender >= 100 && gender <= 199) return true;
    return subType == kPlainWeapon && specValue == 58 && gender == 0;
}

int ItemValue::AttackSound() const {
    if (subType != kInstrument) {
        if (type == kWeapon && subType == kPlainWeapon && (specValue == 49 || specValue == 50)) return 0;
        // Genders 7 and 107 both give sound 7; 0, 100 and anything from 200 up fall through to the
        // defaults by subtype.
        const int x = gender < 100 ? gender : gender - 100;
        if (gender <= 199 && x != 0) return x;
    }
    if (type == kWeapon && subType == kBow) return 7;
    if (type == kWeapon && subType == kOneHanded && gender == 0 && IsBowSpec(specValue)) return 7;
    return subType == kOneHanded ? 2 : 0;
}
