/*
 * Looks up weapon traits by graphic number. Swing kinds come from sparse rows expanded at compile
 * time into an array indexed by graphic; the ranged pose comes from the item record, with a fixed
 * list as fallback.
 */
#include "world/WeaponMapper.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "app/TMainForm.h"
#include "data/pub/ItemValues.h"

namespace {

struct KindRow {
    int graphic;
    int kind;
};

// clang-format off
constexpr KindRow kWeaponKinds[] = {
    // graphic, swing kind
    {24, 1},
    {35, 1},
    {41, 1},
    {47, 1},
    {52, 1},
    {53, 1},
    {54, 1},
    {56, 1},
    {66, 1},
    { 3, 2},
    { 5, 2},
    {12, 2},
    {14, 2},
    {18, 2},
    {19, 2},
    {21, 2},
    {27, 2},
    {28, 2},
    {30, 2},
    {31, 2},
    {32, 2},
    {57, 2},
    { 1, 3},
    { 9, 3},
    {65, 3},
    {67, 3},
    {36, 4},
    {37, 4},
    {33, 5},
    {34, 5},
    {38, 5},
    {46, 5},
    {51, 5},
    {39, 7},
    {40, 7},
    {55, 7},
    {44, 8},
};
// clang-format on

constexpr std::array<int, WeaponMapper::kWeapons> MakeKinds() {
    std::array<int, WeaponMapper::kWeapons> kinds{};
    // The row {24, 1} sets kinds[24] to 1, and unlisted graphics stay 0. A row outside the array
    // stops compilation; of duplicate rows, the last wins.
    for (const KindRow& row : kWeaponKinds) kinds[static_cast<std::size_t>(row.graphic)] = row.kind;
    return kinds;
}

constexpr std::array<int, WeaponMapper::kWeapons> kKinds = MakeKinds();

// Ranged without an item record to say otherwise.
constexpr int kRangedGraphics[] = {42, 43, 49, 50, 58, 73};

}  // namespace

int WeaponMapper::GetWeaponKind(int weaponGraphic) {
    // Must precede the cast, which would turn -1 into a huge index.
    if (weaponGraphic < 0 || weaponGraphic >= kWeapons) return 0;
    return kKinds[static_cast<std::size_t>(weaponGraphic)];
}

bool WeaponMapper::IsRangedWeapon(const ItemValues* items, int weaponGraphic) {
    // A found record is final even when it answers false: graphic 42 is then not ranged, despite
    // being listed.
    if (const ItemValue* weapon = items != nullptr ? items->EquippedWeapon(weaponGraphic) : nullptr)
        return weapon->UsesRangedPose();
    return std::find(std::begin(kRangedGraphics), std::end(kRangedGraphics), weaponGraphic) !=
           std::end(kRangedGraphics);
}

bool WeaponMapper::IsRangedWeapon(int weaponGraphic) {
    return IsRangedWeapon(MainForm != nullptr ? MainForm->ItemValues : nullptr, weaponGraphic);
}
