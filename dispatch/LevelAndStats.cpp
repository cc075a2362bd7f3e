/*
 * Applies the server's reports about the own character to the status panel's controller, and shows
 * another player's recovery as a number and a bar over that player. Own values go through
 * Status(), which finds the controller anew for each packet, and a packet that arrives before the
 * panels exist is ignored. The level-up and recovery handlers read fields at fixed 1-based
 * positions, while the two stats handlers read forward block by block and stop at the first block
 * that is not whole.
 */
#include "dispatch/LevelAndStats.h"

#include <cstddef>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "dispatch/PacketProcessor.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

// The karma travels raised by this much so that it is never negative.
constexpr int kKarmaBias = 1000;
// 42/3 carries a level-up only from this length on, and the new maxima
// only from the next.
constexpr int kLevelUpBytes = 11;
// The last maximum sits at bytes 16 and 17, so a level-up of 11 to 16 bytes brings its points but
// leaves the maxima as they were.
constexpr int kMaximaBytes = 17;
constexpr char kHealNumbers = 1;
constexpr int kBarSteps = 8;
// The blocks of the own stats and points, in the order they come.
constexpr std::size_t kClassAndStatsBytes = 14;
constexpr std::size_t kMaximaBlockBytes = 6;
constexpr std::size_t kWeightBytes = 2;
constexpr std::size_t kPanelValuesBytes = 10;
constexpr std::size_t kPointsBytes = 4;

// Null when any link of the chain is not built yet; the handlers test this once and then use the
// pointer freely.
StatusController* Status() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr && flow->panelOwner != nullptr ? flow->panelOwner->status : nullptr;
}

int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

}  // namespace

// Experience and karma are taken from every packet, while level, points and maxima depend on its
// length. Karma is sent raised, so 1250 on the wire becomes 250 and 900 becomes -100.
void LevelAndStats::ExperienceAndLevel(PacketProcessor&, PacketPair, const AnsiString& payload) {
    StatusController* status = Status();
    if (status == nullptr) return;
    PayloadReader fields(payload.view());
    status->SetExperience(PacketProcessor::UnsignedField(fields.NumberAt(1, 4)));
    status->karma = fields.NumberAt(5, 2) - kKarmaBias;
    status->MarkDirty();
    const int level = fields.NumberAt(7, 1);
    // A level of 0 marks a plain experience gain, even in a packet long enough for a level-up.
    // Leaving here keeps the old level and points and starts no effect.
    if (payload.Length() < kLevelUpBytes || level <= 0) return;
    status->SetLevel(level);
    status->statPoints = fields.NumberAt(8, 2);
    status->skillPoints = fields.NumberAt(10, 2);
    if (MainForm->Players != nullptr) MainForm->Players->StartLevelUpEffect(OwnId());
    if (payload.Length() < kMaximaBytes) return;
    status->SetMaxHealth(fields.NumberAt(12, 2));
    status->SetMaxMana(fields.NumberAt(14, 2));
    status->SetMaxStamina(fields.NumberAt(16, 2));
    status->MarkDirty();
}

// The player may be anyone on the map, so this only draws over the player and leaves the status
// panel's health alone. An amount of 0 or less shows nothing, not even the bar.
void LevelAndStats::PlayerRecovery(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int id = fields.NumberAt(1, 2);
    const int amount = fields.NumberAt(3, 4);
    const int percent = fields.NumberAt(7, 1);
    if (amount <= 0 || MainForm->Players == nullptr) return;
    MainForm->Players->ShowDamage(id, amount, kHealNumbers);
    MainForm->Players->ShowHealthBar(id, percent, kBarSteps);
}

void LevelAndStats::OwnRecovery(PacketProcessor&, PacketPair, const AnsiString& payload) {
    StatusController* status = Status();
    if (status == nullptr) return;
    PayloadReader fields(payload.view());
    status->SetHealth(fields.NumberAt(1, 2), 0);
    status->SetMana(fields.NumberAt(3, 2), 0);
}

void LevelAndStats::OwnStats(PacketProcessor&, PacketPair, const AnsiString& payload) {
    StatusController* status = Status();
    if (status == nullptr) return;
    PayloadReader fields(payload.view());
    // Each block is applied only when every byte of it came: a cut one would
    // write zeros over the character's class, stats, maxima or weight.
    if (fields.Remaining() >= kClassAndStatsBytes) {
        status->classId = fields.Number(2);
        for (int& stat : status->stats) stat = fields.Number(2);
        // The tests are nested because a later block can only be found once the earlier ones have
        // been read. With 21 bytes, 14 go to class and stats and 6 to the maxima; the 1 left is
        // too short for the weight, so weight and panel values keep their old values. A full
        // payload takes 32 bytes.
        if (fields.Remaining() >= kMaximaBlockBytes) {
            status->SetMaxHealth(fields.Number(2));
            status->SetMaxMana(fields.Number(2));
            status->SetMaxStamina(fields.Number(2));
            if (fields.Remaining() >= kWeightBytes) {
                status->maxWeight = fields.Number(2);
                if (fields.Remaining() >= kPanelValuesBytes) {
                    status->rangeLow = fields.Number(2);
                    status->rangeHigh = fields.Number(2);
                    status->middleRow4 = fields.Number(2);
                    status->middleRow6 = fields.Number(2);
                    status->middleRow5 = fields.Number(2);
                }
            }
        }
    }
    status->MarkDirty();
}

void LevelAndStats::OwnPointsAndMaxima(PacketProcessor&, PacketPair, const AnsiString& payload) {
    StatusController* status = Status();
    if (status == nullptr) return;
    PayloadReader fields(payload.view());
    // A cut block is left out, as in the own stats.
    if (fields.Remaining() >= kPointsBytes) {
        status->statPoints = fields.Number(2);
        status->skillPoints = fields.Number(2);
        if (fields.Remaining() >= kMaximaBlockBytes) {
            // A maximum of 0 means "unchanged", not a character with no health.
            if (const int health = fields.Number(2); health > 0) status->SetMaxHealth(health);
            // The number is read before it is tested, so a 0 still moves the reader on and stamina
            // comes from its own two bytes.
            if (const int mana = fields.Number(2); mana > 0) status->SetMaxMana(mana);
            if (const int stamina = fields.Number(2); stamina > 0) status->SetMaxStamina(stamina);
        }
    }
    status->MarkDirty();
}
