#pragma once
// The sound table. So far only its construction.

#include <cstdint>

class SoundMapper {
public:
    // Stand-ins until the sound table lands: the sound of an effect and of a
    // weapon's swing at a volume in hundredths of a decibel.
    void PlayEffectSound(int, int16_t) {}
    void PlayWeaponSound(int, int16_t) {}
};
