#pragma once
// The weapon table: the swing picture drawn over a melee attack with each
// weapon graphic, and which weapons are held in the ranged pose.

class ItemValues;

class WeaponMapper {
public:
    static constexpr int kWeapons = 240;

    // The swing kind of a weapon graphic; 0 for none and for graphics
    // outside the table.
    static int GetWeaponKind(int weaponGraphic);
    // The weapon's item record decides when there is one; without one a
    // fixed set of graphics is ranged.
    static bool IsRangedWeapon(const ItemValues* items, int weaponGraphic);
    // The same with the main form's item data.
    static bool IsRangedWeapon(int weaponGraphic);
};
