/*
 * Shows spell effects, ground shakes, traps and damage outside of attacks by handing decoded
 * packets to the effect list, the players, the map and the sounds. Packets with repeated entries
 * are cut into records of fixed width, and an incomplete last record is ignored. For the own
 * player, new health or mana goes into the status panel first, because the bar over the character
 * takes its percentage from there. Other players' percentages come ready in the packet. A missing
 * controller skips its own step, and no state is kept here between packets.
 */
#include "dispatch/SpellEffects.h"

#include <cstdint>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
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

// The record widths follow from the fields: x 1, y 1 and effect 2 for a cell; id 2 and effect 3
// for a player; damage, health and maximum 2 each for the area head; id 2, percentage 1 and damage
// 2 for an area record.
constexpr std::size_t kCellEffectBytes = 4;
constexpr std::size_t kPlayerEffectBytes = 5;
constexpr std::size_t kAreaHeadBytes = 6;
constexpr std::size_t kAreaRecordBytes = 5;

constexpr int kShakeSound = 22;
constexpr int kTrapSound = 36;
constexpr int kManaLossSound = 57;
constexpr int kAreaDamageSound = 58;
constexpr int kDeathSound = 62;
// The quietest a trap may be and still be heard: 12 cells away.
constexpr int kTrapHearing = -2999;
constexpr int kTrapShowSteps = 2;

constexpr int kRed = 0xAA0000;
constexpr int kViolet = 0xD320D3;

constexpr int kManaLoss = 1;
constexpr int kHealthLoss = 2;
// Kind 1, amount 2, new value 2, maximum 2.
constexpr std::size_t kOwnLossBytes = 7;
constexpr char kDamageNumbers = 0;
constexpr char kManaNumbers = 2;
constexpr int kBarSteps = 8;

StatusController* Status() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr && flow->panelOwner != nullptr ? flow->panelOwner->status : nullptr;
}

// Gives 0 when there is no client.
int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

// The sound call takes 16 bits, so a lower volume is held at -32768 before the cast; uncut, -40000
// would come out as 25536, a loud sound in place of a silent one.
void PlaySoundAt(int n, int volume) {
    if (MainForm->SfxController == nullptr) return;
    MainForm->SfxController->PlaySfxAt(n, static_cast<int16_t>(volume < INT16_MIN ? INT16_MIN : volume));
}

void Flash(int colour) {
    if (StatusController* status = Status()) status->FlashScreen(colour);
}

// The traps show for the next step or two of the tile frames.
void ShowSpikeTraps() {
    // Setting the timer again while it still runs restarts the count and does not add to it.
    if (MainForm->MapController != nullptr) MainForm->MapController->trapFlashTimer = kTrapShowSteps;
    MainForm->viewportRedraw = 1;
}

// The percentage is the health left after the hit, not the share lost.
void ShowHit(int id, int damage, int percent) {
    if (MainForm->Players == nullptr) return;
    MainForm->Players->ShowDamage(id, damage, kDamageNumbers);
    MainForm->Players->ShowHealthBar(id, percent, kBarSteps);
}

// Reads what the status panel holds now, so new health and maximum have to be stored before the
// call.
int OwnHealthPercent() {
    const StatusController* status = Status();
    return status != nullptr ? status->GetHealthPercent() : 0;
}

int OwnManaPercent() {
    const StatusController* status = Status();
    return status != nullptr ? status->GetManaPercent() : 0;
}

}  // namespace

// The records are walked with a cursor: cutting each off the front would
// copy the rest of the payload once a record.
void SpellEffects::CellEffects(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (MainForm->Effects == nullptr) return;
    const std::string_view bytes = payload.view();
    for (std::size_t at = 0; at + kCellEffectBytes <= bytes.size(); at += kCellEffectBytes) {
        PayloadReader record(bytes.substr(at, kCellEffectBytes));
        const int x = record.Number(1);
        const int y = record.Number(1);
        const int effect = record.Number(2);
        // Mended: a cell off the map grid would be kept in the effect list,
        // whose drawing and sorting take its cell as a grid position.
        if (!MapController::InGrid(x, y)) continue;
        MainForm->Effects->AddEffect(x, y, effect);
    }
}

// The effect number is three bytes wide here against two in CellEffects, so the two record loops
// cannot share a reader.
void SpellEffects::PlayerEffects(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (MainForm->Players == nullptr) return;
    const std::string_view bytes = payload.view();
    for (std::size_t at = 0; at + kPlayerEffectBytes <= bytes.size(); at += kPlayerEffectBytes) {
        PayloadReader record(bytes.substr(at, kPlayerEffectBytes));
        const int id = record.Number(2);
        const int effect = record.Number(3);
        MainForm->Players->StartEffect(id, effect);
    }
}

// Only a first byte of 1 starts a shake; the second byte is passed on as its strength.
void SpellEffects::GroundShake(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    if (fields.NumberAt(1, 1) != 1) return;
    PlaySound(kShakeSound);
    AnimationController* flow = MainForm->AnimationController;
    if (flow != nullptr && flow->panelOwner != nullptr) flow->panelOwner->StartScreenShake(fields.NumberAt(2, 1));
}

// Kind 1 is a mana loss and kind 2 a health loss; another kind does nothing. The packet carries
// the value after the loss, so it is stored as it is and the amount serves for the floating number
// only.
void SpellEffects::OwnLoss(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int kind = fields.NumberAt(1, 1);
    const int amount = fields.NumberAt(2, 2);
    const int value = fields.NumberAt(4, 2);
    const int maximum = fields.NumberAt(6, 2);
    // Mended: a loss cut before its new value would read a value of 0, and
    // a health of 0 kills the own character.
    StatusController* status = payload.view().size() >= kOwnLossBytes ? Status() : nullptr;
    Players* players = MainForm->Players;
    const int own = OwnId();
    if (kind == kManaLoss) {
        PlaySound(kManaLossSound);
        Flash(kViolet);
        if (status != nullptr) {
            status->SetMana(value, 1);
            status->SetMaxMana(maximum);
        }
        if (players != nullptr) {
            players->ShowDamage(own, amount, kManaNumbers);
            // Has to follow SetMana and SetMaxMana, or the bar would show the share from before
            // the loss.
            players->ShowManaBar(own, OwnManaPercent(), kBarSteps);
        }
    } else if (kind == kHealthLoss) {
        PlaySound(kTrapSound);
        Flash(kRed);
        ShowSpikeTraps();
        if (status != nullptr) {
            status->SetHealth(value, 1);
            status->SetMaxHealth(maximum);
        }
        // After a cut packet the panel still holds the old health, so the bar shows the old share
        // while the number shows the loss.
        ShowHit(own, amount, OwnHealthPercent());
        // A null status also stands for a cut packet here, so a death needs both a whole packet
        // and a new health of 0.
        if (status == nullptr || value > 0) return;
        if (players != nullptr) players->KillPlayer(own);
        PlaySound(kDeathSound);
        if (MainForm->MapController != nullptr) MainForm->MapController->DelayWarp();
    }
}

// The fields are id 2, percentage 1, death flag 1 and damage 2. The hit is shown before a death is
// handled, so a fatal blow gets its number and bar too.
void SpellEffects::PlayerDamage(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int id = fields.NumberAt(1, 2);
    const int percent = fields.NumberAt(3, 1);
    const bool dies = fields.NumberAt(4, 1) == 1;
    const int damage = fields.NumberAt(5, 2);
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    ShowHit(id, damage, percent);
    if (!dies) return;
    // The distance is taken before the death, which may take the player away.
    const int volume = players->GetDistanceVolume(id);
    players->KillPlayer(id);
    PlaySoundAt(kDeathSound, volume);
}

// The packet's content is not read. IsNearTrap gives a volume, not a yes or no: -1500 is played,
// -3000 is below the limit and silent. The traps are drawn in both cases.
void SpellEffects::SpikeTraps(PacketProcessor&, PacketPair, const AnsiString&) {
    if (MainForm->MapController != nullptr) {
        const int volume = MainForm->MapController->IsNearTrap();
        if (volume >= kTrapHearing) PlaySoundAt(kTrapSound, volume);
    }
    ShowSpikeTraps();
}

void SpellEffects::AreaDamage(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader head(payload.view());
    const int damage = head.NumberAt(1, 2);
    const int health = head.NumberAt(3, 2);
    const int maximum = head.NumberAt(5, 2);
    PlaySound(kAreaDamageSound);
    Flash(kRed);
    const int own = OwnId();
    // Mended: a cut head would set the own health and its maximum to 0.
    if (payload.view().size() >= kAreaHeadBytes) {
        if (StatusController* status = Status()) {
            status->SetHealth(health, 1);
            status->SetMaxHealth(maximum);
        }
        // Stays behind the two setters, since the percentage is worked out from them.
        ShowHit(own, damage, OwnHealthPercent());
    }
    const std::string_view bytes = payload.view();
    // Records start behind the head: 16 bytes hold two, at 6 and 11, and with 18 bytes the last 2
    // are ignored.
    for (std::size_t at = kAreaHeadBytes; at + kAreaRecordBytes <= bytes.size(); at += kAreaRecordBytes) {
        PayloadReader record(bytes.substr(at, kAreaRecordBytes));
        const int id = record.Number(2);
        const int percent = record.Number(1);
        const int hit = record.Number(2);
        // The own player's share is the head's; a record of it would show it twice.
        if (id != own) ShowHit(id, hit, percent);
    }
}
