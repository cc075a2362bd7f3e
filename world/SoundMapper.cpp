/*
 * Chooses sounds by lookup and hands them to the sound controller. A weapon goes through its item
 * record, then a table of exceptions, then a common default, so its lookup never ends in 0; an
 * effect has the table only and may stay silent. The Play methods do the lookup themselves and do
 * nothing without a main form or a controller.
 */
#include "world/SoundMapper.h"

#include <cstdint>

#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/pub/ItemValues.h"
#include "world/Saturated.h"

namespace {

struct SoundRow {
    int key;
    int sound;
};

// Weapons without an attack sound of their own; every other graphic: 2.
// clang-format off
constexpr SoundRow kWeaponSounds[] = {
    // graphic, control sound
    { 0, 1},
    {39, 3},
    {40, 3},
    {44, 3},
    {55, 3},
    {42, 7},
    {43, 7},
    {73, 7},
    {49, 4},
    {50, 5},
    {58, 6},
};
// clang-format on
constexpr int kOtherWeaponSound = 2;

// Effects 8 and 11 and those above 33 are silent.
// clang-format off
constexpr SoundRow kEffectSounds[] = {
    // effect, effect sound
    { 0,  1},
    { 1,  6},
    { 2,  2},
    { 3,  2},
    { 4,  4},
    { 5,  5},
    { 6,  3},
    { 7,  3},
    { 9,  8},
    {10,  9},
    {12, 10},
    {13,  1},
    {14, 11},
    {15, 12},
    {16, 13},
    {17, 14},
    {18, 15},
    {19, 17},
    {20, 16},
    {21, 18},
    {22, 19},
    {23, 18},
    {24, 20},
    {25, 24},
    {26, 24},
    {27, 28},
    {28, 25},
    {29, 27},
    {30, 26},
    {31, 24},
    {32, 17},
    {33, 14},
};
// clang-format on

}  // namespace

// With no attack sound on record, graphic 42 gives 7 from the table, while graphic 41 is not in it
// and gives 2.
int SoundMapper::GetWeaponSound(const ItemValues* items, int weaponGraphic) {
    const ItemValue* weapon = items != nullptr ? items->EquippedWeapon(weaponGraphic) : nullptr;
    if (weapon != nullptr && weapon->AttackSound() != 0) return weapon->AttackSound();
    for (const SoundRow& row : kWeaponSounds)
        if (row.key == weaponGraphic) return row.sound;
    return kOtherWeaponSound;
}

int SoundMapper::GetEffectSound(int effect) {
    for (const SoundRow& row : kEffectSounds)
        if (row.key == effect) return row.sound;
    // Negative effect numbers end here too, as the table starts at 0.
    return 0;
}

void SoundMapper::PlayWeaponSound(int weaponGraphic, int volume) {
    if (MainForm == nullptr || MainForm->SfxController == nullptr) return;
    // The volume is narrowed to 16 bits by saturation: 40000 is passed on as 32767 instead of
    // wrapping to a negative number.
    MainForm->SfxController->PlayControlSoundAt(GetWeaponSound(MainForm->ItemValues, weaponGraphic),
                                                Saturated::To<int16_t>(volume));
}

void SoundMapper::PlayEffectSound(int effect, int volume) {
    const int sound = GetEffectSound(effect);
    if (sound == 0 || MainForm == nullptr || MainForm->SfxController == nullptr) return;
    MainForm->SfxController->PlayEffectSoundAt(sound, Saturated::To<int16_t>(volume));
}
