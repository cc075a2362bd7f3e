#pragma once
// The weapon table. So far only its construction.

class WeaponMapper {
public:
};
