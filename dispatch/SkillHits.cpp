/*
 * Shows what a spell does to an NPC, either a hit it survives or its death. The length of the
 * packet decides how much applies: short ones carry the effect on the NPC, longer ones add the
 * caster or the own mana, experience and level. Spell data is looked up by id and may be missing,
 * in which case the effect, the label and the stamina cost are left out and the rest goes on. Both
 * handlers share the helpers for these parts.
 */
#include "dispatch/SkillHits.h"

#include <cstdint>
#include <string_view>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "data/pub/SkillValue.h"
#include "dispatch/NpcReplies.h"
#include "dispatch/PacketProcessor.h"
#include "dispatch/PlayerCombat.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "world/Npcs.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kLevelUpAction = 2;
constexpr int kNoticeFlag = 2;
constexpr int kNoticeText = 424;
constexpr int kHitBarSteps = 8;
constexpr int kPlayerRequestAction = 1, kPlayerRequestFamily = 27;
// A hit names its caster from this length on; the own mana follows it.
constexpr std::size_t kHitWithCaster = 12;
constexpr std::size_t kHitManaAt = 13;
constexpr std::size_t kHitWithNotice = 15;
// A kill carries the own values from this length on; the experience and the
// level block each apply only when every byte of them came.
constexpr std::size_t kKillWithOwnValues = 24;
constexpr std::size_t kKillManaAt = 21;
constexpr std::size_t kKillWithExperience = 26;
constexpr std::size_t kKillWithLevel = 37;

// Borrows the payload's bytes without a copy, so the view must not outlive the payload. The length
// is passed along, so a zero byte does not end it.
std::string_view View(const AnsiString& payload) {
    return {payload.c_str(), static_cast<std::size_t>(payload.Length())};
}

InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}

int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

// The cast's stamina, then the mana the server says is left, when it says.
void PayCast(const SkillValue* spell, std::string_view payload, std::size_t manaAt) {
    // Stamina is paid before the length check, so it goes down even when the packet brings no
    // mana. For a hit the mana at 13 needs 14 bytes; one of 12 or 13 costs stamina alone.
    if (spell != nullptr) PlayerCombat::PayStamina(*spell);
    // Mended: a hit cut before the own mana would set it to 0.
    if (payload.size() < manaAt + 1) return;
    StatusController* status = Panels() != nullptr ? Panels()->status : nullptr;
    if (status != nullptr) status->SetMana(PayloadReader(payload).NumberAt(manaAt, 2), 0);
}

void StartNpcEffect(int index, const SkillValue* spell) {
    if (spell != nullptr && MainForm->Npcs != nullptr)
        MainForm->Npcs->StartEffect(index, static_cast<uint16_t>(spell->graphic) - 1);
}

void ShowLabel(int playerId, const SkillValue* spell) {
    if (spell != nullptr) PlayerCombat::ShowSpellLabel(playerId, *spell);
}

}  // namespace

void SkillHits::NpcHitBySpell(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader r(View(payload));
    const SkillValue* spell = PlayerCombat::Spell(r.NumberAt(1, 2));
    Players* players = MainForm->Players;
    if (r.Size() >= kHitWithCaster && players != nullptr) {
        const int caster = r.NumberAt(3, 2);
        if (!players->HasPlayer(caster)) {
            if (MainForm->Client != nullptr)
                MainForm->Client->SendPacket(kPlayerRequestAction, kPlayerRequestFamily,
                                             PacketProcessor::EncodeNumber(static_cast<unsigned>(caster), 2));
        } else {
            NpcReplies::Splash(caster);
            if (caster != OwnId()) {
                // Directions run from 0 to 3, and a larger value is turned into 0.
                players->StartSpellCast(caster, r.NumberAt(5, 1) <= 3 ? r.NumberAt(5, 1) : 0);
            } else {
                // Only the own cast costs stamina and mana. The bytes at 13 are not read for other
                // casters.
                PayCast(spell, View(payload), kHitManaAt);
            }
            ShowLabel(caster, spell);
        }
    }
    // The notice needs exactly 15 bytes, so a longer packet does not show it whatever its last
    // field reads.
    if (r.Size() == kHitWithNotice && r.NumberAt(15, 1) == kNoticeFlag) {
        if (InterfaceController* panels = Panels())
            panels->ShowStatusMessage(3, MainForm->StringContainer != nullptr
                                             ? MainForm->StringContainer->GetText(kNoticeText)
                                             : AnsiString());
    }
    // From here on the fields are read whatever the length: index at 6, damage at 8 and the health
    // bar's value at 11.
    const int index = r.NumberAt(6, 2);
    StartNpcEffect(index, spell);
    if (Npcs* npcs = MainForm->Npcs) {
        npcs->ShowDamage(index, r.NumberAt(8, 3), 0);
        npcs->ShowHealthBar(index, r.NumberAt(11, 2), kHitBarSteps);
    }
}

void SkillHits::NpcKilledBySpell(PacketProcessor&, PacketPair pair, const AnsiString& payload) {
    PayloadReader r(View(payload));
    const bool levelUp = pair.action == kLevelUpAction;
    const SkillValue* spell = PlayerCombat::Spell(r.NumberAt(1, 2));
    const int killer = r.NumberAt(3, 2);
    const int index = r.NumberAt(6, 2);
    // Here the length alone marks the own values. The killer's id is not compared, unlike in
    // NpcHitBySpell.
    if (r.Size() >= kKillWithOwnValues) {
        PayCast(spell, View(payload), kKillManaAt);
        // Mended: an experience or level block cut short would set the own
        // experience, level and maxima to what its cut fields read.
        if (r.Size() >= kKillWithExperience) NpcReplies::UpdateExperience(static_cast<uint32_t>(r.NumberAt(23, 4)));
        // Needs both the level-up action and the full 37 bytes, the last field being two bytes at
        // 36. The experience above is applied first.
        if (levelUp && r.Size() >= kKillWithLevel)
            NpcReplies::UpdateLevel(r.NumberAt(27, 1), r.NumberAt(28, 2), r.NumberAt(30, 2), r.NumberAt(32, 2),
                                    r.NumberAt(34, 2), r.NumberAt(36, 2));
    }
    // Started before KillNpc, while the NPC has not yet been reported dead.
    StartNpcEffect(index, spell);
    NpcReplies::KillNpc(index, r.NumberAt(18, 3), killer);
    Players* players = MainForm->Players;
    // A killer of 0 stands for nobody, and the own cast is not started here.
    if (killer > 0 && killer != OwnId() && players != nullptr) {
        NpcReplies::Splash(killer);
        players->StartSpellCast(killer, r.NumberAt(5, 1) <= 3 ? r.NumberAt(5, 1) : 0);
    }
    NpcReplies::Drop(r.NumberAt(8, 2), r.NumberAt(10, 2), r.NumberAt(12, 1), r.NumberAt(13, 1), r.NumberAt(14, 4),
                     killer);
    // The effect follows from the action alone, so it plays even when the level block was too
    // short to apply.
    if (levelUp && players != nullptr) players->StartLevelUpEffect(killer);
    ShowLabel(killer, spell);
    MainForm->viewportRedraw = 1;
}
