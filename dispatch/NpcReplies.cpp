/*
 * Turns the server's reports about the map's NPCs into changes to the world lists, the own status,
 * the chat and the sounds. The handlers read their fields by fixed position, counted from 1, and
 * pass them to shared steps such as KillNpc, Drop and Speak, which reach their controllers through
 * MainForm. A controller may be absent, so a step tests the pointer and leaves out what depends on
 * it. The batch handler splits its payload into four texts and applies them in order, own health
 * and mana last. A walking or attacking NPC, or an attacking player, that the client does not hold
 * is asked for from the server.
 */
#include "dispatch/NpcReplies.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "dispatch/PacketProcessor.h"
#include "interface/ChatController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kLevelUpAction = 2;
// Both sizes are the last position a block needs. The experience is four bytes from position 19,
// so it ends at 22; the last level field is two bytes from 32, so it ends at 33.
constexpr std::size_t kExperienceBytes = 22;  // a kill payload that carries the new experience
constexpr std::size_t kLevelBytes = 33;       // and the whole level block
// Hit reports are told apart by exact length: 10 bytes mean the attacker's swing is to be shown,
// 11 bytes mean a flag follows in the last one.
constexpr std::size_t kHitWithAttacker = 10;
constexpr std::size_t kHitWithNotice = 11;
constexpr int kNoticeFlag = 2;
constexpr int kNoticeText = 424;
constexpr int kExperienceText = 87;
constexpr int kDropText = 306;
constexpr int kSplashKind = 29;
constexpr int kSplashEffect = 8;
constexpr int kSplashSound = 33;
constexpr int kPlayerDiesSound = 62;
constexpr int kProtectionSteps = 84;
constexpr std::size_t kWalkRecord = 4;
constexpr std::size_t kAttackRecord = 9;
constexpr std::size_t kNpcRecord = 6;
constexpr std::size_t kOwnPointsBytes = 4;
// The requests for what the client lacks.
constexpr int kPlayerRequestAction = 1, kPlayerRequestFamily = 27;
constexpr int kNpcRequestAction = 1, kNpcRequestFamily = 28;

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

// Either link of this chain may be null. Chat and Status pass that null on, so their callers have
// to test what they get.
InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}

ChatController* Chat() { return Panels() != nullptr ? Panels()->chat : nullptr; }
StatusController* Status() { return Panels() != nullptr ? Panels()->status : nullptr; }

int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

void Send(int action, int family, const AnsiString& payload) {
    if (MainForm->Client != nullptr) MainForm->Client->SendPacket(action, family, payload);
}

// Besides the lower bound, a volume above 0 is held at 0. For example -40000 becomes -32768, where
// a plain cast to 16 bits would give 25536.
void PlaySoundAt(int n, int volume) {
    // Saturated: a far player's volume wrapped to 16 bits would come out loud.
    if (MainForm->SfxController != nullptr)
        MainForm->SfxController->PlaySfxAt(n, static_cast<int16_t>(std::clamp(volume, INT16_MIN, 0)));
}

// The record of an NPC id; an id of 0 or less has none, where the data set
// would hand out its first record.
const NpcValue* Record(int npcId) {
    if (npcId < 1 || MainForm->NpcValues == nullptr) return nullptr;
    // Ids count from 1 and the data set from 0, so id 1 is found at place 0.
    return MainForm->NpcValues->GetNpc(npcId - 1);
}

// The view borrows the payload's bytes, so it must not outlive the string. The length comes from
// the string and not from a terminator, since a payload may hold zero bytes.
std::string_view View(const AnsiString& payload) {
    return {payload.c_str(), static_cast<std::size_t>(payload.Length())};
}

// One request for an NPC the client lacks per index and packet: a packet of
// thousands of records for one unknown index would otherwise send as many.
class NpcRequests {
public:
    void Ask(int index) {
        // insert tells in its second value whether the index was new; a repeated one ends here.
        // The set lasts as long as the object, so with one object per packet the next packet may
        // ask again.
        if (!asked_.insert(index).second) return;
        Send(kNpcRequestAction, kNpcRequestFamily,
             Client::EncodeNumber(1, 1) + AnsiString("\xFF") + Client::EncodeNumber(static_cast<unsigned>(index), 1));
    }

private:
    std::set<int> asked_;
};

// Walk records are four bytes: index, then the three numbers StartWalk takes. Bytes left over at
// the end are ignored, so a text of 10 gives two records and drops two bytes.
void ApplyWalks(std::string_view text, NpcRequests& requests) {
    Npcs* npcs = MainForm->Npcs;
    for (std::size_t at = 0; at + kWalkRecord <= text.size(); at += kWalkRecord) {
        PayloadReader r(text.substr(at, kWalkRecord));
        const int index = r.NumberAt(1, 1);
        if (npcs == nullptr || !npcs->HasNpc(index)) {
            requests.Ask(index);
            continue;
        }
        npcs->StartWalk(index, r.NumberAt(2, 1), r.NumberAt(3, 1), r.NumberAt(4, 1));
    }
}

// Attack records are nine bytes: index at 1, state at 2, direction at 3, target player at 4 to 5,
// damage at 6 to 8 and the health bar value at 9. A record of an unknown NPC is passed over whole,
// so its damage is not applied either; only the request goes out.
void ApplyAttacks(std::string_view text, NpcRequests& requests) {
    Npcs* npcs = MainForm->Npcs;
    Players* players = MainForm->Players;
    for (std::size_t at = 0; at + kAttackRecord <= text.size(); at += kAttackRecord) {
        PayloadReader r(text.substr(at, kAttackRecord));
        const int index = r.NumberAt(1, 1);
        if (npcs == nullptr || !npcs->HasNpc(index)) {
            requests.Ask(index);
            continue;
        }
        const int state = r.NumberAt(2, 1);
        const int target = r.NumberAt(4, 2);
        const int damage = r.NumberAt(6, 3);
        const bool own = target == OwnId();
        // States 1 and 2 both show the attack, and 2 also kills the target. A record with another
        // state still goes on to the damage and the health bar below.
        if (state == 1 || state == 2) npcs->StartAttack(index, r.NumberAt(3, 1));
        if (state == 2) {
            if (players != nullptr) players->KillPlayer(target);
            PlaySoundAt(kPlayerDiesSound, players != nullptr ? players->GetDistanceVolume(target) : 0);
            if (own && MainForm->MapController != nullptr) MainForm->MapController->DelayWarp();
        }
        if (own) {
            // The report carries the damage and not the health left, so the new health is worked
            // out here. The subtraction is done in 64 bits because a large damage could overflow
            // an int before Saturated sees the result.
            if (StatusController* status = Status())
                status->SetHealth(PacketProcessor::Saturated(int64_t{status->health} - damage), false);
        }
        if (players != nullptr) {
            players->ShowDamage(target, damage, 0);
            players->ShowHealthBar(target, r.NumberAt(9, 1), 8);
        }
    }
}

// Speech records vary in length: one byte of index, one of text length, then the text. With a
// length of 5 the first record covers offsets 0 to 6 and the next starts at 7.
void ApplySpeech(std::string_view text) {
    // A cursor, not a string cut from the front: a long text of speech
    // records would be copied once for every record.
    std::size_t at = 0;
    if (text.size() < 3) return;
    // The cursor never passes the end, because a length is checked against the bytes left before
    // it is added. This unsigned subtraction would otherwise wrap to a huge number and the loop
    // would run on.
    while (text.size() - at > 2) {
        PayloadReader head(text.substr(at, 2));
        const int index = head.NumberAt(1, 1);
        const int length = head.NumberAt(2, 1);
        at += 2;
        // A length that is negative or larger than what remains leaves no way to find the next
        // record, so the rest of the text is given up. Records spoken before it stand.
        if (length < 0 || text.size() - at < static_cast<std::size_t>(length)) return;
        NpcReplies::Speak(index, AnsiString(text.substr(at, static_cast<std::size_t>(length))));
        at += static_cast<std::size_t>(length);
    }
}

void ApplyOwnPoints(std::string_view text) {
    // Only a text of exactly four bytes is taken. An empty one means no news, and reading it would
    // set health and mana to 0.
    if (text.size() != kOwnPointsBytes) return;
    StatusController* status = Status();
    if (status == nullptr) return;
    PayloadReader r(text);
    status->SetHealth(r.NumberAt(1, 2), false);
    status->SetMana(r.NumberAt(3, 2), false);
}

}  // namespace

int64_t NpcReplies::UpdateExperience(int64_t experience) {
    StatusController* status = Status();
    if (status == nullptr) return 0;
    const int total = static_cast<int>(std::clamp<int64_t>(experience, 0, INT32_MAX));
    // The gain is taken against the old total, so this has to come before SetExperience. With 100
    // held and 150 reported, 50 is told.
    const int64_t gain = int64_t{total} - status->experience;
    if (gain > 0) {
        const AnsiString text = Text(kExperienceText) + " " + AnsiString(std::to_string(gain).c_str()) + " EXP";
        if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(4, text);
        if (ChatController* chat = Chat()) chat->AddSystemMessage(5, 0, text, true);
    }
    // The reported total is stored even when it is lower than the old one. The result is then
    // negative, and no message was shown.
    status->SetExperience(total);
    status->MarkDirty();
    return gain;
}

// Sets the level, the points to spend and the maxima, but passes on no current health or mana.
// Callers give the arguments in the order the kill payload holds them.
void NpcReplies::UpdateLevel(int level, int statPoints, int skillPoints, int maxHealth, int maxMana, int maxStamina) {
    StatusController* status = Status();
    if (status == nullptr) return;
    status->SetLevel(level);
    status->statPoints = statPoints;
    status->skillPoints = skillPoints;
    status->SetMaxHealth(maxHealth);
    status->SetMaxMana(maxMana);
    status->SetMaxStamina(maxStamina);
}

void NpcReplies::KillNpc(int index, int damage, int killer) {
    Npcs* npcs = MainForm->Npcs;
    if (npcs == nullptr) return;
    // The number and the emptied bar are asked for while the NPC has not yet been handed to
    // KillNpc, which ends its life in the list.
    npcs->ShowDamage(index, damage, 0);
    npcs->ShowHealthBar(index, 0, 4);
    npcs->KillNpc(index, killer);
}

void NpcReplies::Splash(int playerId) {
    Players* players = MainForm->Players;
    if (players == nullptr || MainForm->MapController == nullptr) return;
    // The effect depends on the tile the player stands on at the time of the call, so a caller
    // that also moves the player must mind the order.
    if (MainForm->MapController->GetTileSpec(players->GetX(playerId), players->GetY(playerId)) != kSplashKind) return;
    players->StartEffect(playerId, kSplashEffect);
    PlaySoundAt(kSplashSound, players->GetDistanceVolume(playerId));
}

void NpcReplies::Drop(int uid, int item, int x, int y, int amount, int owner) {
    // A kill that leaves nothing behind comes with item or amount 0; it adds no item and says
    // nothing in the chat.
    if (item <= 0 || amount <= 0 || MainForm->MapItems == nullptr) return;
    MainForm->MapItems->AddProtectedItem(uid, item, x, y, amount, owner, kProtectionSteps);
    const AnsiString name = MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(item) : AnsiString();
    const AnsiString text = Text(kDropText) + AnsiString(std::to_string(amount).c_str()) + " " + name;
    if (ChatController* chat = Chat()) chat->AddSystemMessage(16, 0, text, true);
    // The new item was added without regard to its place, so the list is put back in position
    // order afterwards.
    MainForm->MapItems->SortByPosition();
}

void NpcReplies::Speak(int index, const AnsiString& text) {
    Npcs* npcs = MainForm->Npcs;
    if (npcs == nullptr) return;
    // An NPC not in the list (id -1) or of id 0 has no name to speak under.
    const NpcValue* record = Record(npcs->GetNpcId(index));
    if (record == nullptr || record->name.IsEmpty()) return;
    if (ChatController* chat = Chat()) chat->AddLocalMessage(0, 0, record->name, text, false);
    npcs->ShowBalloon(index, text);
}

// Positions in the payload: killer 1, direction 3, NPC index 4, item uid 6, item 8, x 10, y 11,
// amount 12, damage 16, experience 19, then the level block from 23. The last two parts are
// optional and are recognised by length alone.
void NpcReplies::NpcKilledByAttack(PacketProcessor&, PacketPair pair, const AnsiString& payload) {
    PayloadReader r(View(payload));
    const bool levelUp = pair.action == kLevelUpAction;
    const int killer = r.NumberAt(1, 2);
    if (r.Size() >= kExperienceBytes) {
        UpdateExperience(PacketProcessor::UnsignedField(r.NumberAt(19, 4)));
        // A level block cut short would set the level and maxima to 0.
        if (levelUp && r.Size() >= kLevelBytes)
            UpdateLevel(r.NumberAt(23, 1), r.NumberAt(24, 2), r.NumberAt(26, 2), r.NumberAt(28, 2), r.NumberAt(30, 2),
                        r.NumberAt(32, 2));
    }
    KillNpc(r.NumberAt(4, 2), r.NumberAt(16, 3), killer);
    // Only another player's splash and swing are started from the report. A killer of 0 or less
    // names nobody who could be shown.
    if (killer > 0 && killer != OwnId()) {
        Splash(killer);
        if (MainForm->Players != nullptr) MainForm->Players->StartAttack(killer, r.NumberAt(3, 1), 0);
    }
    Drop(r.NumberAt(6, 2), r.NumberAt(8, 2), r.NumberAt(10, 1), r.NumberAt(11, 1), r.NumberAt(12, 4), killer);
    if (levelUp && MainForm->Players != nullptr) MainForm->Players->StartLevelUpEffect(killer);
    MainForm->viewportRedraw = 1;
}

void NpcReplies::NpcHitByAttack(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader r(View(payload));
    const int attacker = r.NumberAt(1, 2);
    if (r.Size() == kHitWithAttacker) {
        Players* players = MainForm->Players;
        if (players != nullptr && players->HasPlayer(attacker)) {
            Splash(attacker);
            players->StartAttack(attacker, r.NumberAt(3, 1), 0);
        } else {
            Send(kPlayerRequestAction, kPlayerRequestFamily, Client::EncodeNumber(static_cast<unsigned>(attacker), 2));
        }
    }
    // The length is tested before the byte is read, so a 10-byte report cannot be taken for one
    // with a notice.
    if (r.Size() == kHitWithNotice && r.NumberAt(11, 1) == kNoticeFlag) {
        if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(3, Text(kNoticeText));
    }
    // The damage is shown whoever struck, even when the attacker was unknown and had to be asked
    // for.
    if (Npcs* npcs = MainForm->Npcs) {
        const int index = r.NumberAt(4, 2);
        npcs->ShowDamage(index, r.NumberAt(6, 3), 0);
        npcs->ShowHealthBar(index, r.NumberAt(9, 2), 8);
    }
}

void NpcReplies::NpcsInView(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Npcs* npcs = MainForm->Npcs;
    if (payload.IsEmpty() || npcs == nullptr) return;
    PayloadReader r(View(payload));
    const int count = r.NumberAt(1, 1);
    bool added = false;
    // The count is checked against the bytes that came: records past the
    // end would add NPCs of id 0 at cell (0, 0).
    for (int i = 0; i < count; ++i) {
        // One count byte comes before the six-byte records. For a payload of 13 bytes the starts 1
        // and 7 fit, while a third record would end at 19 and stops the loop, whatever the count
        // says.
        const std::size_t start = 1 + kNpcRecord * static_cast<std::size_t>(i);
        if (start + kNpcRecord > r.Size()) break;
        PayloadReader record(View(payload).substr(start, kNpcRecord));
        const int npcId = record.NumberAt(2, 2);
        const NpcValue* data = Record(npcId);
        // An id without data has no graphic or name to add, so it is skipped, and the records
        // after it are still read.
        if (data == nullptr) continue;
        npcs->AddNpc(record.NumberAt(1, 1), npcId, data->graphic, data->name, record.NumberAt(4, 1),
                     record.NumberAt(5, 1), record.NumberAt(6, 1));
        added = true;
    }
    // A new NPC has no change of its own to report, so the view is asked to
    // show it.
    if (added) MainForm->viewportRedraw = 1;
}

void NpcReplies::NpcActions(PacketProcessor&, PacketPair, const AnsiString& payload) {
    // Each call of Text takes the next part, so the order of these four lines is the packet's
    // layout and must not change.
    PayloadReader texts(View(payload));
    const std::string_view walks = texts.Text();
    const std::string_view attacks = texts.Text();
    const std::string_view speech = texts.Text();
    const std::string_view ownPoints = texts.Text();
    // One object serves both walks and attacks, so an unknown NPC that appears in both is asked
    // for once.
    NpcRequests requests;
    ApplyWalks(walks, requests);
    ApplyAttacks(attacks, requests);
    ApplySpeech(speech);
    // Comes after the attacks on purpose: when the server sends the own points, they replace the
    // health worked out from the damage.
    ApplyOwnPoints(ownPoints);
}

void NpcReplies::NpcsOfIdDie(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader r(View(payload));
    if (MainForm->Npcs != nullptr) MainForm->Npcs->KillNpcsById(r.NumberAt(1, 2));
}

void NpcReplies::NpcSpeech(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const std::string_view bytes = View(payload);
    PayloadReader r(bytes);
    // The index takes two bytes here, against one in the batch's speech records. The size test
    // keeps substr from throwing on a payload of 0 or 1 byte.
    Speak(r.NumberAt(1, 2), AnsiString(bytes.size() > 2 ? bytes.substr(2) : std::string_view()));
}
