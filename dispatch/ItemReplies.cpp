/*
 * Applies the server's item packets to the inventory, the status, the map's ground items and the
 * player's own character. The handlers read fields by position, counted from 1, and call Require
 * before changing anything, so a packet cut within its required fields throws and leaves the game
 * as it was. ItemUsed stores the new amount and weights common to all uses, then branches on the
 * item's type to the Used helpers. Dropping and junking share TakeAmount, which must see the old
 * inventory amount before it is overwritten. Controllers are looked up through MainForm for each
 * packet, and a step whose checked controller is absent is skipped.
 */
#include "dispatch/ItemReplies.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "dispatch/NpcReplies.h"
#include "dispatch/PacketProcessor.h"
#include "dispatch/StatBlock.h"
#include "interface/ChatController.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kGold = 1;
constexpr int kAmountKind = 4;
constexpr int kRefusalKind = 3;
constexpr int kBarSteps = 8;
constexpr char kHealNumbers = 1, kManaNumbers = 3;
constexpr int kProtectedOwner = 11110000;
constexpr int kProtectedChecks = 10;
constexpr int kSkillBookSound = 6;
constexpr int kTitleSound = 66;

enum UsedType : int {
    kPotion = 3,
    kTeleport = 4,
    kTransformation = 5,
    kExpReward = 6,
    kSkillBook = 7,
    kBeverage = 22,
    kEffect = 23,
    kHairDye = 24,
    kMedicine = 25,
    kTitleCertificate = 28,
};

// The last payload byte each use reply needs for its own fields; a reply
// cut before it is dropped before anything changed.
struct UsedFields {
    int type, lastByte;
};
// Positions count from 1 and name the last byte read: a potion's mana is two bytes at 16, so it
// needs byte 17. A type whose helper reads further must have its row raised too, or ItemUsed will
// change the inventory before the cut is noticed.
constexpr UsedFields kUsedFields[] = {
    {kPotion, 17}, {kTransformation, 10}, {kExpReward, 24}, {kSkillBook, 11},
    {kEffect, 11}, {kHairDye, 10},        {kMedicine, 35},
};
// Type 1 byte, item 2, amount 4, weight 1 and maximum weight 1. Types without a row in kUsedFields
// need no more than this.
constexpr int kUsedHeaderBytes = 9;

// The message of an amount change: the text, the chat icon.
struct AmountMessage {
    int text, icon;
};
constexpr AmountMessage kDroppedMessage{60, 16};
constexpr AmountMessage kJunkedMessage{61, 16};
constexpr AmountMessage kPickedUpMessage{62, 17};
constexpr int kProtectedText = 88;
constexpr int kBeverageText = 91;

// The common way to the panels; null when the flow or its panel owner is missing. Inventory and
// Status pass that null on, so their callers test a single pointer.
InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}
InventoryController* Inventory() { return Panels() != nullptr ? Panels()->inventory : nullptr; }
StatusController* Status() { return Panels() != nullptr ? Panels()->status : nullptr; }

// Gives 0 when there is no client.
int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

AnsiString Text(int n) { return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : ""; }
AnsiString ItemName(int id) { return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(id) : ""; }

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void ShowStatus(int kind, const AnsiString& text) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kind, text);
}

// The same words on the status line and the chat's system tab.
void Announce(AmountMessage message, const AnsiString& text) {
    // The status line and the chat are checked apart, so the words still reach one when the other
    // is missing. The message's icon serves the chat alone.
    ShowStatus(kAmountKind, text);
    if (Panels() != nullptr && Panels()->chat != nullptr) Panels()->chat->AddSystemMessage(message.icon, 0, text, true);
}

// Builds, for three of item 5, text 60, then " 3 " and the name of item 5, when given the dropped
// message.
void AnnounceAmount(AmountMessage message, std::int64_t amount, int item) {
    Announce(message, Text(message.text) + " " + AnsiString(static_cast<long>(amount)) + " " + ItemName(item));
}

// Mended: a packet cut before its amount read 0 and took the stack away, or
// cut before its values set health, weight or experience to 0; such a packet
// is dropped whole.
void Require(const PayloadReader& fields) {
    // One test after a run of reads is enough, since a failed read leaves the reader marked as
    // failed. It has to come before the first change, as nothing here undoes one.
    if (fields.Failed()) throw std::out_of_range("packet shorter than its fields");
}

void StoreWeights(int weight, int maxWeight) {
    if (StatusController* status = Status()) {
        status->weight = weight;
        status->maxWeight = maxWeight;
    }
}

void MarkStatusDirty() {
    if (StatusController* status = Status()) status->MarkDirty();
}

// Only raises a flag; nothing is drawn during the packet.
void RequestRedraw() { MainForm->viewportRedraw = 1; }

void SetStatusGold(int amount) {
    if (StatusController* status = Status()) status->gold = amount;
}

void UsedPotion(PayloadReader& fields, int item) {
    StatusController* status = Status();
    const int health = fields.NumberAt(14, 2);
    const int mana = fields.NumberAt(16, 2);
    Require(fields);
    if (status == nullptr || MainForm->ItemValues == nullptr) return;
    // Item ids count from 1 and this lookup from 0, so item 1 is record 0.
    const ItemValue& record = *MainForm->ItemValues->GetItem(item - 1);
    // Kept before the setters overwrite them, because the rise from old to new decides below which
    // number appears.
    const int oldHealth = status->health, oldMana = status->mana;
    status->SetHealth(health, 1);
    status->SetMana(mana, 1);
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    // The number shown is what the potion gives, not what was gained.
    if (record.hp != 0 && std::int64_t{health} - oldHealth >= 1) {
        players->ShowDamage(OwnId(), record.hp, kHealNumbers);
        players->ShowHealthBar(OwnId(), status->GetHealthPercent(), kBarSteps);
    } else if (record.tp != 0 && std::int64_t{mana} - oldMana >= 1) {
        players->ShowDamage(OwnId(), record.tp, kManaNumbers);
        players->ShowManaBar(OwnId(), status->GetManaPercent(), kBarSteps);
    }
}

void UsedTeleport(PacketProcessor& processor, const AnsiString& payload) {
    MarkStatusDirty();
    MapController* map = MainForm->MapController;
    if (map == nullptr) return;
    // Everything after the nine header bytes is kept as the warp's data; a payload of just the
    // header leaves it empty. It must be stored before AcceptPendingWarp is called below.
    map->pendingData = payload.Length() > 9 ? std::string(payload.view().substr(9)) : std::string();
    map->StartWarpTimeout();
    map->pathFinder.CancelPath();
    processor.warpWatch.Progress();
    // While the map is scrolling the warp is left pending, with its data and timeout already set.
    if (!map->IsScrolling()) map->AcceptPendingWarp();
}

void UsedExpReward(PayloadReader& fields) {
    // Going through an unsigned 32-bit value keeps large experience positive: four bytes that read
    // as -1 become 4294967295.
    const std::int64_t experience = static_cast<std::uint32_t>(fields.NumberAt(10, 4));
    const int level = fields.NumberAt(14, 1);
    const int statPoints = fields.NumberAt(15, 2);
    const int skillPoints = fields.NumberAt(17, 2);
    const int maxHealth = fields.NumberAt(19, 2);
    const int maxMana = fields.NumberAt(21, 2);
    const int maxStamina = fields.NumberAt(23, 2);
    Require(fields);
    StatusController* status = Status();
    if (status == nullptr) return;
    // A level of 0 means no new level: the level and its effect are left alone, while the points
    // and maximums below are stored either way.
    if (level >= 1) {
        status->SetLevel(level);
        if (MainForm->Players != nullptr) MainForm->Players->StartLevelUpEffect(OwnId());
    }
    if (NpcReplies::UpdateExperience(experience) > 0) {
        if (InventoryController* inventory = Inventory()) inventory->SuppressHoverMessage();
    }
    status->statPoints = statPoints;
    status->skillPoints = skillPoints;
    status->SetMaxHealth(maxHealth);
    status->SetMaxMana(maxMana);
    status->SetMaxStamina(maxStamina);
    status->MarkDirty();
}

// The slots drawn on the character, in the order their looks are reset.
struct DrawnSlot {
    // One row ties a paperdoll slot to the call that sets its look to 0. UsedMedicine keeps its
    // cursed flags by the same index, so both its loops must walk this table alike.
    PaperdollController::OwnSlot slot;
    void (*clearLook)(Players& players, int id);
};
constexpr DrawnSlot kDrawnSlots[] = {
    {PaperdollController::kWeapon, [](Players& p, int id) { p.SetWeapon(id, 0); }},
    {PaperdollController::kShield, [](Players& p, int id) { p.SetShield(id, 0); }},
    {PaperdollController::kArmor, [](Players& p, int id) { p.SetArmor(id, 0); }},
    {PaperdollController::kBoots, [](Players& p, int id) { p.SetBoots(id, 0); }},
    {PaperdollController::kHead, [](Players& p, int id) { p.SetHat(id, 0); }},
};
constexpr int kCursedSpecial = 5;
constexpr std::size_t kMedicineBlock = 10;

// The stats, then the cursed equipment comes off the paperdoll and, for the
// slots drawn on the character, off its sprite.
void UsedMedicine(const AnsiString& payload) {
    // Applied first, so the stats change even when there is no paperdoll and the function ends
    // just below.
    StatBlock::Apply(payload.view(), kMedicineBlock);
    AnimationController* flow = MainForm->AnimationController;
    PaperdollController* doll = flow != nullptr ? flow->paperdoll : nullptr;
    if (doll == nullptr) return;
    // Mended: the shown slots may be another player's or never filled, so
    // the record of what the own character wears, read before the paperdoll
    // empties it, says which looks come off.
    bool cursed[std::size(kDrawnSlots)] = {};
    const ::ItemValues* items = MainForm->ItemValues;
    for (std::size_t i = 0; i < std::size(kDrawnSlots); ++i) {
        const int worn = doll->ownEquipment[kDrawnSlots[i].slot];
        // An empty slot, or a missing item table, counts as not cursed, and that look stays on the
        // character.
        cursed[i] = worn > 0 && items != nullptr && items->GetSpecial(worn) == kCursedSpecial;
    }
    // Runs for the whole paperdoll even if no drawn slot is cursed, and before the check for
    // Players, so the equipment comes off without a sprite to change.
    doll->RemoveCursedItems();
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    bool changed = false;
    for (std::size_t i = 0; i < std::size(kDrawnSlots); ++i) {
        if (!cursed[i]) continue;
        kDrawnSlots[i].clearLook(*players, OwnId());
        changed = true;
    }
    // The graphics are reloaded once after all looks are cleared, and not at all when none was.
    if (changed) players->ReloadGraphics(OwnId());
}

}  // namespace

void ItemReplies::LevelUpFlash(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    // The player's id comes from the packet, unlike the uses below, which act on OwnId.
    const int player = fields.NumberAt(1, 2);
    Require(fields);
    if (MainForm->Players != nullptr) MainForm->Players->StartLevelUpEffect(player);
}

void ItemReplies::ItemUsed(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int type = fields.NumberAt(1, 1);
    const int item = fields.NumberAt(2, 2);
    const int amount = PacketProcessor::UnsignedField(fields.NumberAt(4, 4));
    const int weight = fields.NumberAt(8, 1);
    const int maxWeight = fields.NumberAt(9, 1);
    int needed = kUsedHeaderBytes;
    for (const UsedFields& row : kUsedFields)
        if (row.type == type) needed = row.lastByte;
    // The value is thrown away; the read only makes the reader fail if the payload ends before
    // that byte. A potion packet of 16 bytes fails at byte 17, and Require then stops it before
    // the inventory is touched.
    fields.NumberAt(static_cast<std::size_t>(needed), 1);
    Require(fields);
    // From here on the packet is accepted. The amount is what remains after the use, set and not
    // subtracted, and this is done for every type, known or not.
    if (InventoryController* inventory = Inventory()) inventory->SetItemAmount(item, amount);
    StoreWeights(weight, maxWeight);
    Players* players = MainForm->Players;
    switch (type) {
        case kPotion:
            UsedPotion(fields, item);
            break;
        case kTeleport:
            UsedTeleport(processor, payload);
            break;
        case kTransformation:
            if (players != nullptr) {
                players->SetSkin(OwnId(), fields.NumberAt(10, 1));
                // The new skin is set before the reload, so that the reload works from it. The
                // hair dye below keeps the same order.
                players->ReloadGraphics(OwnId());
            }
            break;
        case kExpReward:
            UsedExpReward(fields);
            break;
        case kSkillBook:
            if (Panels() != nullptr) {
                Panels()->spells->AddSpell(fields.NumberAt(10, 2), 0);
                Panels()->spells->MarkDirty();
                Panels()->skills->MarkDirty();
            }
            if (MainForm->SfxController != nullptr) MainForm->SfxController->PlayEffectSound(kSkillBookSound);
            break;
        case kBeverage:
            // The time comes from the item's own record, not from the packet, which is why
            // beverages need only the header.
            if (Panels() != nullptr && Panels()->chat != nullptr && MainForm->ItemValues != nullptr)
                Panels()->chat->SetDrunkTime(MainForm->ItemValues->GetSpecValue(item));
            ShowStatus(kRefusalKind, Text(kBeverageText));
            if (InventoryController* inventory = Inventory()) inventory->SuppressHoverMessage();
            break;
        case kEffect:
            if (players != nullptr) players->StartEffect(OwnId(), fields.NumberAt(10, 2));
            break;
        case kHairDye:
            if (players != nullptr) {
                players->SetHairColor(OwnId(), fields.NumberAt(10, 1));
                players->ReloadGraphics(OwnId());
            }
            break;
        case kMedicine:
            UsedMedicine(payload);
            break;
        case kTitleCertificate:
            PlaySound(kTitleSound);
            ShowStatus(kAmountKind, "You obtained a new title!");
            break;
        // A type with no case has still had its amount and weights stored above; nothing more
        // happens.
        default:
            break;
    }
}

void ItemReplies::GroundItemGone(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int uid = fields.NumberAt(1, 2);
    Require(fields);
    // The uid names one pile on the map, while ItemGone below takes an item id and empties it from
    // the inventory.
    if (MainForm->MapItems != nullptr) MainForm->MapItems->RemoveItem(uid);
}

void ItemReplies::ItemGone(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int item = fields.NumberAt(1, 2);
    Require(fields);
    // Losing an item is the same call as a change of amount, with 0 left.
    if (InventoryController* inventory = Inventory()) inventory->SetItemAmount(item, 0);
}

void ItemReplies::ProtectedGroundItem(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int item = fields.NumberAt(1, 2);
    const int uid = fields.NumberAt(3, 2);
    const int amount = fields.NumberAt(5, 3);
    const int x = fields.NumberAt(8, 1);
    const int y = fields.NumberAt(9, 1);
    // All nine bytes are needed: item 2, uid 2, amount 3, and one each for x and y.
    Require(fields);
    MapItems* ground = MainForm->MapItems;
    if (ground == nullptr) return;
    // No player has the owner id, so a pickup shows the protected text
    // without a name.
    ground->AddProtectedItem(uid, item, x, y, amount, kProtectedOwner, kProtectedChecks);
    // Sorted after every add, here and in ItemDropped, so the new pile takes its place by
    // position.
    ground->SortByPosition();
    RequestRedraw();
}

void ItemReplies::ProtectedItemNotice(PacketProcessor&, PacketPair, const AnsiString&) {
    ShowStatus(kAmountKind, Text(kProtectedText));
}

namespace {

// 14/24 and 14/25 to their third step; the count is what the inventory had
// less what it holds now, whatever the packet says was dropped.
void TakeAmount(PayloadReader& fields, AmountMessage message) {
    const int item = fields.NumberAt(1, 2);
    // What is left, at bytes 6 to 9 in both packets. Both callers have already required later
    // bytes, so this read cannot run past the end.
    const int amount = PacketProcessor::UnsignedField(fields.NumberAt(6, 4));
    InventoryController* inventory = Inventory();
    if (item == kGold) SetStatusGold(amount);
    // Must be read before SetItemAmount below replaces it. With 10 held and 7 left, the message
    // says 3; when nothing went down there is no message, but the amount is still stored.
    const std::int64_t held = inventory != nullptr ? inventory->GetItemAmount(item) : 0;
    if (held - amount > 0) AnnounceAmount(message, held - amount, item);
    if (inventory != nullptr) inventory->SetItemAmount(item, amount);
}

}  // namespace

void ItemReplies::ItemDropped(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int item = fields.NumberAt(1, 2);
    // This figure goes to the pile on the ground only. The message takes its number from the
    // inventory, so the two can differ.
    const int dropped = fields.NumberAt(3, 3);
    const int uid = fields.NumberAt(10, 2);
    const int x = fields.NumberAt(12, 1);
    const int y = fields.NumberAt(13, 1);
    const int weight = fields.NumberAt(14, 1);
    const int maxWeight = fields.NumberAt(15, 1);
    Require(fields);
    // Called after Require, because it already changes gold and inventory. It reads by position,
    // so the fields read above do not disturb it.
    TakeAmount(fields, kDroppedMessage);
    if (MapItems* ground = MainForm->MapItems) {
        ground->AddItem(uid, item, x, y, dropped);
        ground->SortByPosition();
    }
    // Comes after TakeAmount has stored the new amount, so it works on the inventory as it is
    // after the drop.
    if (InventoryController* inventory = Inventory()) inventory->PlaceRemainingItems();
    StoreWeights(weight, maxWeight);
    MarkStatusDirty();
    RequestRedraw();
}

void ItemReplies::ItemJunked(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    // Junking has no ground fields, so the weights follow the remaining amount directly, at 10 and
    // 11 where a drop has them at 14 and 15.
    const int weight = fields.NumberAt(10, 1);
    const int maxWeight = fields.NumberAt(11, 1);
    Require(fields);
    TakeAmount(fields, kJunkedMessage);
    StoreWeights(weight, maxWeight);
    MarkStatusDirty();
}

void ItemReplies::ItemGained(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int item = fields.NumberAt(1, 2);
    const int amount = fields.NumberAt(3, 3);
    const int weight = fields.NumberAt(6, 1);
    // Checked before the mode is read, since the mode may be missing and must not make a six-byte
    // packet fail.
    Require(fields);
    // The mode is the last field; one left off adds.
    const int mode = payload.Length() >= 7 ? fields.NumberAt(7, 1) : 0;
    if (InventoryController* inventory = Inventory()) inventory->AddItem(item, amount, mode);
    // This packet has no maximum weight, so StoreWeights is not used and the old maximum stays.
    if (StatusController* status = Status()) status->weight = weight;
}

void ItemReplies::ItemPickedUp(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int uid = fields.NumberAt(1, 2);
    const int item = fields.NumberAt(3, 2);
    const int amount = fields.NumberAt(5, 3);
    const int weight = fields.NumberAt(8, 1);
    const int maxWeight = fields.NumberAt(9, 1);
    Require(fields);
    InventoryController* inventory = Inventory();
    // The sum is taken before AddItemQuietly changes the inventory: 250 held and 40 picked up give
    // 290. It is added in 64 bits and then held between 0 and the largest int, so it cannot wrap
    // to a negative figure.
    if (item == kGold && inventory != nullptr)
        SetStatusGold(static_cast<int>(std::clamp<std::int64_t>(std::int64_t{inventory->GetItemAmount(kGold)} + amount, 0,
                                                                std::numeric_limits<int>::max())));
    AnnounceAmount(kPickedUpMessage, amount, item);
    if (inventory != nullptr) {
        // The same uid is released in the inventory here and removed from the map below; both need
        // the ground uid, not the item id.
        inventory->ReleaseGroundPickup(uid);
        inventory->AddItemQuietly(item, amount);
    }
    if (MainForm->MapItems != nullptr) MainForm->MapItems->RemoveItem(uid);
    StoreWeights(weight, maxWeight);
    MarkStatusDirty();
    RequestRedraw();
}

void ItemReplies::ItemAmountChanged(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int item = fields.NumberAt(1, 2);
    // The new total in four bytes, not a difference, so it replaces what the inventory holds.
    const int amount = PacketProcessor::UnsignedField(fields.NumberAt(3, 4));
    const int weight = fields.NumberAt(7, 1);
    Require(fields);
    if (InventoryController* inventory = Inventory()) inventory->SetItemAmount(item, amount);
    if (StatusController* status = Status()) status->weight = weight;
    MarkStatusDirty();
}

void ItemReplies::ItemEffectDescriptions(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Client* client = MainForm->Client;
    if (payload.Length() == 0 || client == nullptr) return;
    const int mode = PayloadReader(payload.view()).NumberAt(1, 1);
    // Mode 1 replaces the whole list, mode 0 adds to it or overwrites single entries, and higher
    // modes are ignored.
    if (mode > 1) return;
    if (mode == 1) client->itemBuffs.clear();
    PayloadReader records(payload.view().substr(1));
    while (records.Remaining() > 0) {
        const std::string_view record = records.Text();
        // Two bytes of id, one of flag and at least one of text make four. A shorter record ends
        // the reading, but the entries stored before it stay.
        if (record.size() < 4) break;
        PayloadReader fields(record);
        // Creates the entry or reuses the one under that id, so for an id sent twice the later
        // record wins.
        Client::ItemBuffDetails& entry = client->itemBuffs[fields.NumberAt(1, 2)];
        entry.flag = fields.NumberAt(3, 1) == 1;
        entry.text = AnsiString(record.data() + 3, record.size() - 3);
    }
    // Raised once per accepted packet, not per record, and also when mode 1 came with no records
    // and just cleared the list.
    ++client->itemBuffRevision;
    RequestRedraw();
}
