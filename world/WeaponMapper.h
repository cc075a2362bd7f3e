#pragma once
// The weapon table. So far only its construction.

class WeaponMapper {
public:
    // Stand-in until the weapon table lands: the graphics that are bows and
    // throwing weapons when no item record says otherwise.
    bool IsRangedWeapon(int graphic) const {
        return graphic == 42 || graphic == 43 || graphic == 49 || graphic == 50 || graphic == 58 || graphic == 73;
    }
};
