/*
 * Carries levels, experience and related numbers from the server into the status panel, the group
 * panel, the players on the map and the boss bars. Most handlers insist on an exact payload length
 * and ignore the packet otherwise, so a cut one cannot overwrite good values with partial ones. A
 * level goes to two places, the group panel and the number shown on the player, which must stay in
 * step.
 */
#include "dispatch/ProgressionReplies.h"

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "interface/BossBars.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "world/MorvaneShowOthersTp.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using System::AnsiString;

namespace {

// The last field, maximum stamina, starts at 23 and takes two bytes.
constexpr int kOwnProgressionBytes = 24;
constexpr int kPlayerLevelBytes = 4;
constexpr int kExperienceSourceBytes = 5;
constexpr int kDisplayNumberRecordBytes = 6;
constexpr int kGainText = 87;

// Each call builds its own reader, so fields can be read in any order; positions count from 1.
int Number(const AnsiString& payload, int position, int width) {
    morvane::net::PayloadReader reader(payload.view());
    return reader.NumberAt(static_cast<std::size_t>(position), width);
}

InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}

void SetMemberAndShownLevel(int id, int level) {
    if (InterfaceController* panels = Panels()) panels->group->SetMemberLevel(id, level);
    if (MainForm->Players != nullptr) MainForm->Players->SetDisplayNumber(id, level);
}

void ShowGain(int gain) {
    InterfaceController* panels = Panels();
    if (panels == nullptr) return;
    const AnsiString text =
        MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(kGainText) : AnsiString();
    // A gain of 250 ends the line with " 250 EXP"; the same line serves the status bar and the
    // chat.
    const AnsiString line = text + " " + AnsiString(gain) + " EXP";
    panels->ShowStatusMessage(4, line);
    panels->chat->AddSystemMessage(5, 0, line, true);
}

}  // namespace

void ProgressionReplies::ProgressionSwitch(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (MainForm->Client == nullptr) return;
    // Only a single byte reading 1 turns the flag on. An empty, longer or different payload turns
    // it off.
    MainForm->Client->progressionFlag = payload.Length() == 1 && Number(payload, 1, 1) == 1 ? 1 : 0;
}

void ProgressionReplies::OwnProgression(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (payload.Length() != kOwnProgressionBytes) return;
    InterfaceController* panels = Panels();
    if (panels == nullptr) return;
    StatusController& status = *panels->status;
    const int level = Number(payload, 1, 2);
    const int gain = Number(payload, 11, 4);
    status.statPoints = Number(payload, 15, 2);
    status.skillPoints = Number(payload, 17, 2);
    status.SetMaxHealth(Number(payload, 19, 2));
    status.SetMaxMana(Number(payload, 21, 2));
    status.SetMaxStamina(Number(payload, 23, 2));
    // Level at 1, two four-byte values at 3 and 7, then the gain at 11.
    status.SetProgression(level, Number(payload, 3, 4), Number(payload, 7, 4), gain);
    const int ownId = MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0;
    SetMemberAndShownLevel(ownId, level);
    // An update without a gain refreshes the numbers but writes no message.
    if (gain > 0) ShowGain(gain);
}

void ProgressionReplies::PlayerLevel(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (payload.Length() != kPlayerLevelBytes) return;
    const int id = Number(payload, 1, 2);
    const int level = Number(payload, 3, 2);
    if (MainForm->Players != nullptr) MainForm->Players->SetDisplayNumber(id, level);
    if (InterfaceController* panels = Panels()) panels->group->SetMemberLevel(id, level);
}

void ProgressionReplies::ExperienceBySource(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (payload.Length() != kExperienceSourceBytes) return;
    if (InterfaceController* panels = Panels()) {
        panels->status->RecordExperienceSource(Number(payload, 1, 1), Number(payload, 2, 4));
    }
}

void ProgressionReplies::DisplayNumbers(PacketProcessor&, PacketPair, const AnsiString& payload) {
    // An empty payload passes, as 0 divides evenly, and so clears the table.
    if (payload.Length() % kDisplayNumberRecordBytes != 0 || MainForm->Client == nullptr) return;
    auto& table = MainForm->Client->characterOverrides;
    // The packet replaces the whole table: ids it does not name lose their earlier entry.
    table.clear();
    // With 12 bytes, records start at 1 and 7; at 13 the end would be 18, so the loop stops. If an
    // id comes twice, the later record wins.
    for (int at = 1; at + kDisplayNumberRecordBytes - 1 <= payload.Length(); at += kDisplayNumberRecordBytes) {
        table[Number(payload, at, 4)] = Number(payload, at + 4, 2);
    }
}

void ProgressionReplies::BossHealth(PacketProcessor&, PacketPair, const AnsiString& payload) {
    AnimationController* flow = MainForm->AnimationController;
    if (flow == nullptr || flow->bossBars == nullptr) return;
    // The bytes from 5 to 7 are not read, and the flag at 9 counts as set only when it is exactly
    // 1.
    flow->bossBars->ShowHealth(Number(payload, 1, 2), Number(payload, 3, 2), Number(payload, 8, 1),
                               Number(payload, 9, 1) == 1 ? 1 : 0);
}

void ProgressionReplies::OthersBars(PacketProcessor&, PacketPair pair, const AnsiString& payload) {
    // The action is handed on with the untouched payload, so the reading of fields is left to the
    // function called.
    MorvaneShowOthersTp(pair.action, payload);
}
