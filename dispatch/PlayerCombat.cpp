/*
 * Shows fights, spells and changed looks of players by reading numbered fields from a payload and
 * passing them to `Players`, the status panel and the sounds. Field positions count from 1. The
 * handlers keep no state of their own: spell packets name a spell by id, `Spell` finds its record,
 * and `ShowHeal` or `ShowHit` draws the outcome. The own health and mana come from the packet as
 * new totals, while the stamina is worked out here from the spell's cost. An attack or cast pose
 * by an unknown player is replaced by a request for that player.
 */
#include "dispatch/PlayerCombat.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "data/pub/SkillValue.h"
#include "data/pub/SkillValues.h"
#include "dispatch/PacketProcessor.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "world/Effects.h"
#include "world/MapController.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kNoticeText = 43;
constexpr int kSplashKind = 29;
constexpr int kSplashEffect = 8;
constexpr int kSplashSound = 33;
constexpr int kDeathSound = 62;
constexpr int kLeaveSound = 30;
constexpr int kLookSound = 12;
constexpr int kLeaveEffect = 2;
constexpr int kChantColour = 2;
constexpr int kResultColour = 3;
constexpr int kResultSteps = 10;
constexpr int kChantStepsPerCastTime = 4;
constexpr int kHealBarSteps = 12;
constexpr int kHitBarSteps = 8;
// Given to `StartSpellCast` by the handlers that start a cast without reading a facing.
constexpr int kKeepFacing = -1;
constexpr int kPlayerRequestAction = 1, kPlayerRequestFamily = 27;
// Only spells of this kind show on a player as a heal; the others' results
// come by other packets.
constexpr int kHealKind = 0;
// The own values at the end of a spell on one player.
constexpr std::size_t kOwnSpellValuesBytes = 13;
// Spell id at 1, health at 3 and mana at 5, two bytes each, so the last field ends at byte 6.
constexpr std::size_t kOwnCastResultBytes = 6;
// The target's health starts at 13 and takes two bytes.
constexpr std::size_t kTargetHealthBytes = 14;
constexpr std::size_t kLeaveWithKind = 3;
// A group spell: its head, then one record a target.
constexpr std::size_t kGroupHead = 8;
// Target id in two bytes, health percent in one, the target's own health in two.
constexpr std::size_t kGroupRecord = 5;

// The values match the byte at position 3 of an appearance payload, counting on from 1 to 5, so
// the order of the names matters.
enum LookKind : int { kEquipment = 1, kHair, kHairColour, kSkin, kGender };

std::string_view View(const AnsiString& payload) {
    return {payload.c_str(), static_cast<std::size_t>(payload.Length())};
}

// Null when either link is absent; callers test the result before using a panel.
InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}

StatusController* Status() { return Panels() != nullptr ? Panels()->status : nullptr; }

int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void PlaySoundAt(int n, int16_t volume) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfxAt(n, volume);
}

// Sends the id in two bytes, the width the handlers read it in. The packet that named the unknown
// player is not kept or replayed.
void AskForPlayer(int id) {
    if (MainForm->Client == nullptr) return;
    MainForm->Client->SendPacket(kPlayerRequestAction, kPlayerRequestFamily,
                                 PacketProcessor::EncodeNumber(static_cast<unsigned>(id), 2));
}

// A facing outside the four would index the character sheets out of bounds;
// such an attack is shown facing the way the player already faces.
int Facing(int id, int direction) {
    if (direction >= 0 && direction <= 3) return direction;
    return MainForm->Players->GetDirection(id);
}

// The spell graphic's effect: the graphic is an unsigned 16-bit number.
int SpellEffect(const SkillValue& spell) { return static_cast<uint16_t>(spell.graphic) - 1; }

// `Players` must not be null here or in `ShowHit`; the handlers check it first. The closing 1
// tells a heal's number from a hit's, for which `ShowHit` passes 0.
void ShowHeal(int target, const SkillValue& spell, int amount, int percent) {
    Players* players = MainForm->Players;
    players->StartEffect(target, SpellEffect(spell));
    players->ShowDamage(target, amount, 1);
    players->ShowHealthBar(target, percent, kHealBarSteps);
}

// A hit that ends in a death plays the death sound where the victim stands.
void ShowHit(int victim, int damage, int percent, bool dead) {
    Players* players = MainForm->Players;
    players->ShowDamage(victim, damage, 0);
    players->ShowHealthBar(victim, percent, kHitBarSteps);
    if (!dead) return;
    // Measured before `KillPlayer` changes the victim, so the sound matches the place where the
    // hit landed.
    const int16_t volume = PlayerCombat::SoundVolume(victim);
    players->KillPlayer(victim);
    PlaySoundAt(kDeathSound, volume);
}

}  // namespace

const SkillValue* PlayerCombat::Spell(int spellId) {
    ::SkillValues* spells = MainForm->SkillValues;
    if (spells == nullptr || spells->Count() == 0) return nullptr;
    // Spell ids count from 1 and the records from 0, so id 1 asks for entry 0.
    return spells->GetSkill(spellId - 1);
}

void PlayerCombat::PayStamina(const SkillValue& spell) {
    StatusController* status = Status();
    if (status == nullptr) return;
    // The cost is taken as unsigned, so one held as a negative number cannot raise the stamina.
    // With 10 stamina and a cost of 25 the difference of -15 becomes 0.
    status->SetStamina(std::max(0, status->stamina - static_cast<uint16_t>(spell.spCost)), 0);
}

void PlayerCombat::ShowSpellLabel(int playerId, const SkillValue& spell) {
    if (MainForm->Players != nullptr)
        MainForm->Players->ShowTextLabel(playerId, spell.secondName, kResultColour, false, kResultSteps);
}

int16_t PlayerCombat::SoundVolume(int playerId) {
    const int volume = MainForm->Players != nullptr ? MainForm->Players->GetDistanceVolume(playerId) : 0;
    // A volume of -40000 is held at -32768; a bare cast would have turned it into 25536. The upper
    // limit of 0 keeps a positive value from passing.
    return static_cast<int16_t>(std::clamp(volume, INT16_MIN, 0));
}

void PlayerCombat::PlayerAttack(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    PayloadReader r(View(payload));
    const int id = r.NumberAt(1, 2);
    if (!players->HasPlayer(id)) {
        AskForPlayer(id);
        return;
    }
    // The tile looked up is the attacker's own. The splash comes on top of the attack, which
    // starts either way.
    if (MainForm->MapController != nullptr &&
        MainForm->MapController->GetTileSpec(players->GetX(id), players->GetY(id)) == kSplashKind) {
        players->StartEffect(id, kSplashEffect);
        PlaySound(kSplashSound);
    }
    players->StartAttack(id, Facing(id, r.NumberAt(3, 1)), 0);
}

void PlayerCombat::StatusNotice(PacketProcessor&, PacketPair, const AnsiString&) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(3, Text(kNoticeText));
}

void PlayerCombat::PlayerSpellChant(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader r(View(payload));
    const SkillValue* spell = Spell(r.NumberAt(3, 2));
    if (spell == nullptr || MainForm->Players == nullptr) return;
    // The label lasts as long as the cast: a cast time of 3 gives 12 steps.
    MainForm->Players->ShowTextLabel(r.NumberAt(1, 2), spell->secondName, kChantColour, true,
                                     spell->castTime * kChantStepsPerCastTime);
}

void PlayerCombat::OwnCastResult(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader r(View(payload));
    StatusController* status = Status();
    // Mended: a result cut short would read the own health or mana as 0.
    if (status == nullptr || r.Size() < kOwnCastResultBytes) return;
    status->SetHealth(r.NumberAt(3, 2), 1);
    status->SetMana(r.NumberAt(5, 2), 1);
    // The packet carries no stamina, so without the spell's record the health and mana are still
    // set but the stamina stays as it was.
    if (const SkillValue* spell = Spell(r.NumberAt(1, 2))) PayStamina(*spell);
}

void PlayerCombat::PlayerCastPose(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    PayloadReader r(View(payload));
    const int id = r.NumberAt(1, 2);
    if (!players->HasPlayer(id)) {
        AskForPlayer(id);
        return;
    }
    const int direction = r.NumberAt(3, 1);
    // A facing outside the four keeps the one the player has.
    players->StartSpellCast(id, direction <= 3 ? direction : 0);
}

void PlayerCombat::OwnSpellOnPlayer(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader r(View(payload));
    const SkillValue* spell = Spell(r.NumberAt(3, 2));
    if (spell == nullptr || spell->kind != kHealKind || MainForm->Players == nullptr) return;
    const int target = r.NumberAt(1, 2);
    const int amount = r.NumberAt(5, 4);
    // A heal of 0 draws nothing, yet the caster's own values below are still taken over, since the
    // spell was paid for.
    if (amount > 0) {
        MainForm->Players->ShowTextLabel(target, spell->secondName, kResultColour, false, kResultSteps);
        ShowHeal(target, *spell, amount, r.NumberAt(9, 1));
    }
    // The own values are optional: health takes bytes 10 and 11, mana 12 and 13, and a shorter
    // payload ends after the heal is shown.
    if (r.Size() < kOwnSpellValuesBytes) return;
    if (StatusController* status = Status()) {
        status->SetHealth(r.NumberAt(10, 2), 1);
        status->SetMana(r.NumberAt(12, 2), 1);
        PayStamina(*spell);
    }
}

void PlayerCombat::PlayerSpellOnPlayer(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader r(View(payload));
    // The byte at 5 is read in place: a packet that lacks it is malformed.
    if (r.Size() < 5) throw std::out_of_range("spell on a player cut before its fifth byte");
    const SkillValue* spell = Spell(r.NumberAt(6, 2));
    if (spell == nullptr || spell->kind != kHealKind || MainForm->Players == nullptr) return;
    const int target = r.NumberAt(1, 2);
    const int caster = r.NumberAt(3, 2);
    const int amount = r.NumberAt(8, 4);
    // With no amount the caster shows neither label nor pose, but the own health further down is
    // still updated.
    if (amount > 0) {
        ShowSpellLabel(caster, *spell);
        MainForm->Players->StartSpellCast(caster, kKeepFacing);
        ShowHeal(target, *spell, amount, r.NumberAt(12, 1));
    }
    // Mended: without both bytes of the health the own health would be set
    // to what a cut field reads, down to 0.
    if (target == OwnId() && r.Size() >= kTargetHealthBytes) {
        if (StatusController* status = Status()) status->SetHealth(r.NumberAt(13, 2), 1);
    }
}

void PlayerCombat::GroupSpell(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const std::string_view bytes = View(payload);
    PayloadReader head(bytes);
    const SkillValue* spell = Spell(head.NumberAt(1, 2));
    if (spell == nullptr || spell->kind != kHealKind || MainForm->Players == nullptr) return;
    const int caster = head.NumberAt(3, 2);
    // One amount serves the whole group; only the percent and the own health differ from record to
    // record.
    const int amount = head.NumberAt(7, 2);
    StatusController* status = Status();
    // The mana in the head is the caster's, so it is taken only when the own player cast the
    // spell. The 0 leaves the number off the bar, as in `PayStamina`; the one-player handlers pass
    // 1 for mana.
    if (caster == OwnId() && status != nullptr) {
        status->SetMana(head.NumberAt(5, 2), 0);
        PayStamina(*spell);
    }
    ShowSpellLabel(caster, *spell);
    MainForm->Players->StartSpellCast(caster, kKeepFacing);
    // A cursor over the records: cutting each one off the front would copy
    // the rest of a long payload once a target.
    std::size_t at = kGroupHead;
    while (true) {
        const std::string_view record = at < bytes.size() ? bytes.substr(at, kGroupRecord) : std::string_view();
        PayloadReader r(record);
        const int target = r.NumberAt(1, 2);
        ShowHeal(target, *spell, amount, r.NumberAt(3, 1));
        // Only a whole record sets the own health: a cut one would read 0.
        if (target == OwnId() && status != nullptr && record.size() == kGroupRecord)
            status->SetHealth(r.NumberAt(4, 2), 1);
        // The check comes after the step, so the first record is handled without it and later ones
        // only when all five bytes are there. With 18 bytes the records start at offsets 8 and 13,
        // and the loop ends at 18; with 17 bytes the second is left out.
        at += kGroupRecord;
        if (bytes.size() <= at + 4) break;
    }
}

void PlayerCombat::HitBetweenPlayers(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    PayloadReader r(View(payload));
    const int attacker = r.NumberAt(1, 2);
    players->StartAttack(attacker, Facing(attacker, r.NumberAt(8, 1)), 0);
    ShowHit(r.NumberAt(3, 2), r.NumberAt(5, 3), r.NumberAt(9, 1), r.NumberAt(10, 1) > 0);
}

// Shares its layout with `HitBetweenPlayers` up to the death flag at 10 and adds the spell id at
// 11. The facing at 8 is not read, as the cast keeps the one the caster has.
void PlayerCombat::PlayerAttackSpell(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    PayloadReader r(View(payload));
    const int caster = r.NumberAt(1, 2);
    const int victim = r.NumberAt(3, 2);
    // Without spell data the hit itself still shows; only the spell's own
    // label and effect need the record.
    if (const SkillValue* spell = Spell(r.NumberAt(11, 2))) {
        ShowSpellLabel(caster, *spell);
        players->StartSpellCast(caster, kKeepFacing);
        players->StartEffect(victim, SpellEffect(*spell));
    } else {
        players->StartSpellCast(caster, kKeepFacing);
    }
    ShowHit(victim, r.NumberAt(5, 3), r.NumberAt(9, 1), r.NumberAt(10, 1) > 0);
}

void PlayerCombat::PlayerLeavesView(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    PayloadReader r(View(payload));
    const int id = r.NumberAt(1, 2);
    // Position and volume are read before `RemovePlayer`, because afterwards the id no longer
    // leads to the player, and the sound and effect below still need them.
    const int x = players->GetX(id);
    const int y = players->GetY(id);
    const int16_t volume = SoundVolume(id);
    players->RemovePlayer(id);
    // Only a payload of exactly three bytes has a kind; with the bare two-byte id the player
    // vanishes without sound or effect.
    if (r.Size() == kLeaveWithKind) {
        const int kind = r.NumberAt(3, 1);
        if (kind == 1) PlaySoundAt(kLeaveSound, volume);
        if (kind == 2 && MainForm->Effects != nullptr) MainForm->Effects->AddEffect(x, y, kLeaveEffect);
    }
    MainForm->viewportRedraw = 1;
}

void PlayerCombat::AppearanceChange(PacketProcessor&, PacketPair, const AnsiString& payload) {
    ApplyAppearanceChange(payload);
}

void PlayerCombat::OwnTitle(PacketProcessor&, PacketPair, const AnsiString& payload) {
    StatusController* status = Status();
    if (status == nullptr) return;
    // The whole payload is the title, with no id or length in front.
    status->title = payload;
    status->MarkDirty();
}

void PlayerCombat::ApplyAppearanceChange(const AnsiString& payload) {
    Players* players = MainForm->Players;
    PayloadReader r(View(payload));
    const int id = r.NumberAt(1, 2);
    if (players == nullptr || !players->HasPlayer(id)) return;
    // Byte 4 decides on the sound alone and is read before the kind, so it works the same for each
    // kind of change.
    if (r.NumberAt(4, 1) > 0) PlaySound(kLookSound);
    // A byte 0 reads as -1, which names no look the sheets have.
    const auto set = [&](void (Players::*setter)(int, int), std::size_t position, int width) {
        // Each field is tested by itself, so one that reads below 0 keeps the player's present
        // look while the others still change.
        const int value = r.NumberAt(position, width);
        if (value >= 0) (players->*setter)(id, value);
    };
    switch (r.NumberAt(3, 1)) {
        // Five fields of two bytes fill positions 5 to 14; the other kinds use one byte a field.
        case kEquipment:
            set(&Players::SetBoots, 5, 2);
            set(&Players::SetArmor, 7, 2);
            set(&Players::SetHat, 9, 2);
            set(&Players::SetWeapon, 11, 2);
            set(&Players::SetShield, 13, 2);
            break;
        case kHair:
            set(&Players::SetHairStyle, 5, 1);
            set(&Players::SetHairColor, 6, 1);
            break;
        case kHairColour:
            set(&Players::SetHairColor, 5, 1);
            break;
        case kSkin:
            set(&Players::SetSkin, 5, 1);
            break;
        case kGender:
            set(&Players::SetGender, 5, 1);
            break;
        default:
            // No setter ran for an unknown kind, so the reload is skipped.
            return;
    }
    // A single reload after the setters covers all the fields changed above.
    players->ReloadGraphics(id);
}
