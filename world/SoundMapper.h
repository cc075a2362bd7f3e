#pragma once
// Which sound goes with a weapon's attack and with a spell effect. Fixed
// data; the weapon sound asks the weapon's item record first.

class ItemValues;

class SoundMapper {
public:
    // The control sound of an attack with the weapon graphic: the item
    // record's own attack sound when it names one, else by graphic.
    static int GetWeaponSound(const ItemValues* items, int weaponGraphic);
    // The effect sound of a spell effect, 0 for none.
    static int GetEffectSound(int effect);

    static void PlayWeaponSound(int weaponGraphic, int volume);
    static void PlayEffectSound(int effect, int volume);
};
