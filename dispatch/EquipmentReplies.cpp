/*
 * Turns the server's equipment packets into changes of the paperdoll, the inventory, the status
 * panel and the players' graphics. The handlers read fixed-width fields by 1-based position; the
 * item and class handlers check the reads with Require before they change anything. SlotFor turns
 * an item's type and sub-slot into a paperdoll slot, and Wear uses it to keep ownEquipment and the
 * shown doll in step. Paperdoll hands a whole character sheet on to ParsePaperdoll.
 */
#include "dispatch/EquipmentReplies.h"

#include <set>
#include <stdexcept>
#include <string>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/pub/ItemValues.h"
#include "dispatch/CharacterSheet.h"
#include "dispatch/FileDownloads.h"
#include "dispatch/PacketProcessor.h"
#include "dispatch/StatBlock.h"
#include "interface/HotkeysController.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

using PD = PaperdollController;

constexpr int kBadgeType = 30;
constexpr const char* kRaceWinnerDefault = "First-to-X winner";

// The slot each equipment type fills; the pairs choose their second slot by
// the sub-slot.
struct TypeSlot {
    int type;
    // kOwnSlots as the second slot marks a type with a single slot, for which SlotFor ignores the
    // sub-slot.
    PD::OwnSlot first, second;
};
// clang-format off
constexpr TypeSlot kTypeSlots[] = {
    {10, PD::kWeapon, PD::kOwnSlots},
    {11, PD::kShield, PD::kOwnSlots},
    {12, PD::kArmor, PD::kOwnSlots},
    {13, PD::kHead, PD::kOwnSlots},
    {14, PD::kBoots, PD::kOwnSlots},
    {15, PD::kGloves, PD::kOwnSlots},
    {16, PD::kAccessory, PD::kOwnSlots},
    {17, PD::kBelt, PD::kOwnSlots},
    {18, PD::kNecklace, PD::kOwnSlots},
    {19, PD::kRing1, PD::kRing2},
    {20, PD::kArmlet1, PD::kArmlet2},
    {21, PD::kBracer1, PD::kBracer2},
    {30, PD::kBadge, PD::kOwnSlots},
};

// Where text 7 of a paperdoll holds each slot's item, in the order the
// slots are set.
struct SlotField {
    // Counted from 1. Each item id takes two bytes, so the fifteen fields fill positions 6 to 35,
    // and the one-byte field read at 36 follows directly.
    std::size_t position;
    PD::OwnSlot slot;
};
constexpr SlotField kSlotFields[] = {
    {6, PD::kBoots},
    {8, PD::kAccessory},
    {10, PD::kGloves},
    {12, PD::kBelt},
    {14, PD::kArmor},
    {16, PD::kNecklace},
    {18, PD::kHead},
    {20, PD::kShield},
    {22, PD::kWeapon},
    {24, PD::kRing1},
    {26, PD::kRing2},
    {28, PD::kArmlet1},
    {30, PD::kArmlet2},
    {32, PD::kBracer1},
    {34, PD::kBracer2},
};
// clang-format on

void Require(const PayloadReader& fields) {
    // The reader remembers a read past the end, so a handler can read all its fields and test
    // once. Throwing here, before the first change, keeps a short packet from being applied in
    // part.
    if (fields.Failed()) throw std::out_of_range("packet shorter than its fields");
}

// These lookups give null as soon as one link of the chain is missing, so a caller has a single
// pointer to test.
AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
InterfaceController* Panels() { return Flow() != nullptr ? Flow()->panelOwner : nullptr; }
PD* Doll() { return Flow() != nullptr ? Flow()->paperdoll : nullptr; }
InventoryController* Inventory() { return Panels() != nullptr ? Panels()->inventory : nullptr; }
StatusController* Status() { return Panels() != nullptr ? Panels()->status : nullptr; }
// Without an item set the type is -1, which no row of kTypeSlots has, so Wear then changes
// nothing.
int TypeOf(int id) { return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetType(id) : -1; }
int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

void Redraw() { MainForm->viewportRedraw = 1; }

// The slot an item of that type fills with that sub-slot; kOwnSlots when
// none.
PD::OwnSlot SlotFor(int type, int subSlot) {
    // For example, type 19 gives kRing1 for sub-slot 0 and kRing2 for 1; sub-slot 2 gives
    // kOwnSlots, which Wear takes as no slot.
    for (const TypeSlot& row : kTypeSlots) {
        if (row.type != type) continue;
        if (row.second == PD::kOwnSlots) return row.first;
        if (subSlot == 0) return row.first;
        if (subSlot == 1) return row.second;
        return PD::kOwnSlots;
    }
    return PD::kOwnSlots;
}

// The own record always; the shown slot only on the own paperdoll.
void Wear(int item, int subSlot, int worn) {
    // worn is the item's id when it is put on and 0 when it is taken off. The item is needed in
    // both cases, because its type finds the slot.
    PD* doll = Doll();
    if (doll == nullptr) return;
    const PD::OwnSlot slot = SlotFor(TypeOf(item), subSlot);
    if (slot == PD::kOwnSlots) return;
    doll->ownEquipment[slot] = worn;
    if (doll->ownPaperdoll != 0) doll->SetSlot(slot, worn);
}

}  // namespace

void PacketProcessor::ParsePaperdoll(System::AnsiString payload) {
    PD* doll = Doll();
    if (doll == nullptr) return;
    PayloadReader tokens(payload.view());
    const CharacterSheet sheet = CharacterSheet::Read(tokens);
    const AnsiString* texts = sheet.texts;
    const std::string& fixed = sheet.fixed;
    PayloadReader fields(fixed);
    const auto at = [&](std::size_t position, int width) { return fields.NumberAt(position, width); };
    int badge = 0;
    AnsiString raceWinner;
    // The badge and the winner text are an optional tail, present when position 37 holds 1. The
    // badge fills positions 40 and 41. The text runs from position 42 to the end, which is offset
    // 41 for substr; a tail that ends at 41 but has its flag at 39 set gets the default text.
    if (fixed.size() >= 39 && at(37, 1) == 1) {
        if (fixed.size() >= 41) badge = at(40, 2);
        if (at(39, 1) == 1)
            raceWinner = fixed.size() >= 42 ? AnsiString(fixed.substr(41)) : AnsiString(kRaceWinnerDefault);
    }
    // The id is kept beside the name so that the name can be looked up again when a new class set
    // arrives during the game.
    doll->classId = at(3, 1);
    const AnsiString className = FileDownloads::CurrentClassName(doll->classId);
    doll->Open(at(4, 1), texts[0], texts[1], texts[2], texts[3], className, texts[4], texts[5], at(36, 1), at(5, 1),
               at(1, 2) == OwnId());
    doll->raceWinnerText = raceWinner;
    for (const SlotField& field : kSlotFields) doll->SetSlot(field.slot, at(field.position, 2));
    doll->SetBadgeSlot(badge);
    Redraw();
}

void EquipmentReplies::Paperdoll(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    AnimationController* flow = Flow();
    if (flow == nullptr) return;
    // The hotkeys close even when the reply is then ignored because a paperdoll is already open.
    if (flow->hotkeys != nullptr) flow->hotkeys->Close();
    if (flow->paperdoll == nullptr || flow->paperdoll->open != 0) return;
    processor.ParsePaperdoll(payload);
}

void EquipmentReplies::ItemUnequipped(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int item = fields.NumberAt(15, 2);
    const int subSlot = fields.NumberAt(17, 1);
    Require(fields);
    processor.ApplyAppearanceChange(payload);
    // The stats start right after the one-byte sub-slot at 17.
    StatBlock::Apply(payload.view(), 18);
    Wear(item, subSlot, 0);
    if (InventoryController* inventory = Inventory()) {
        inventory->RestoreLayoutBackup();
        inventory->AddItemQuietly(item, 1);
        inventory->MarkItemsDirty();
        inventory->heldDrag = 0;
        inventory->CancelDrag();
    }
    Redraw();
}

// 30/5 puts an item on; 30/35 does so in exchange for another, whose amount
// it also gives.
void EquipmentReplies::ItemEquipped(PacketProcessor& processor, PacketPair pair, const AnsiString& payload) {
    const bool exchange = pair.action == 35;
    PayloadReader fields(payload.view());
    const int item = fields.NumberAt(15, 2);
    const int amount = fields.NumberAt(17, 3);
    const int subSlot = fields.NumberAt(20, 1);
    const int takenOff = exchange ? fields.NumberAt(21, 2) : 0;
    const int takenOffAmount = exchange ? fields.NumberAt(23, 3) : 0;
    // A reply cut before its amounts would take the items out of the
    // inventory.
    Require(fields);
    processor.ApplyAppearanceChange(payload);
    InventoryController* inventory = Inventory();
    if (inventory != nullptr) {
        inventory->RestoreLayoutBackup();
        if (!exchange) {
            inventory->SetItemAmount(item, amount);
        } else {
            if (takenOff != item) inventory->SetItemAmount(item, amount);
            // When an item is exchanged for one with the same id, both amounts concern the same
            // entry, so only the one taken off is applied.
            inventory->serverSwaps = 1;
            inventory->AddItem(takenOff, takenOffAmount, 1);
        }
    }
    // The plain reply ends its own fields at position 20, so the stats start at 21. An exchange
    // adds a two-byte id and a three-byte amount, 21 to 25, which moves them to 26.
    StatBlock::Apply(payload.view(), exchange ? 26 : 21);
    Wear(item, subSlot, item);
    if (inventory != nullptr) inventory->MarkItemsDirty();
    Redraw();
}

void EquipmentReplies::OwnBadge(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    int badge = 0;
    bool has = false;
    // The length tells the two layouts apart. Two bytes are just an id, which counts as worn only
    // if the item set knows it as a badge; three bytes put a mode before the id, and the mode
    // decides. Other lengths change nothing.
    if (fields.Size() == 2) {
        badge = fields.NumberAt(1, 2);
        has = badge > 0 && TypeOf(badge) == kBadgeType;
    } else if (fields.Size() == 3) {
        const int mode = fields.NumberAt(1, 1);
        if (mode > 1) return;
        has = mode == 1;
        badge = fields.NumberAt(2, 2);
    } else {
        return;
    }
    PD* doll = Doll();
    if (doll == nullptr) return;
    if (has) {
        doll->badgeWorn = 1;
        doll->ownEquipment[PD::kBadge] = badge;
        if (doll->ownPaperdoll != 0) doll->SetBadgeSlot(badge);
    } else {
        InventoryController* inventory = Inventory();
        const int held = doll->ownEquipment[PD::kBadge];
        // The badge being dragged is the one that is going away, so the drag ends with it. A drag
        // of another item goes on.
        if (inventory != nullptr && inventory->heldDrag != 0 && held > 0 && inventory->dragItem == held) {
            inventory->heldDrag = 0;
            inventory->CancelDrag();
        }
        doll->badgeWorn = 0;
        doll->ownEquipment[PD::kBadge] = 0;
        doll->SetBadgeSlot(0);
    }
    doll->hoveredSlot = -1;
    Redraw();
}

void EquipmentReplies::HairHidingHats(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const std::size_t size = payload.view().size();
    // One mode byte and two bytes for each hat make a well-formed payload odd in length.
    if (size % 2 == 0 || MainForm->Client == nullptr) return;
    PayloadReader fields(payload.view());
    const int mode = fields.NumberAt(1, 1);
    std::optional<std::set<int>> hats;
    if (mode == 0) {
        if (size != 1) return;
    } else if (mode == 1) {
        hats.emplace();
        // With five bytes the ids lie at 2 and 4, and the loop ends at 6. Mode 1 with no ids gives
        // an empty set, which is not the same as the absent set of mode 0.
        for (std::size_t at = 2; at + 1 <= size; at += 2) hats->insert(fields.NumberAt(at, 2));
    } else {
        return;
    }
    Client& client = *MainForm->Client;
    // An unchanged list ends here and spares the reload of every player's graphics.
    if (client.hairHidingHats == hats) return;
    client.hairHidingHats = std::move(hats);
    if (Players* players = MainForm->Players) {
        // The ids are copied first, so the second loop stays valid even if reloading touches the
        // players' list.
        std::vector<int> ids;
        for (const Players::Player& p : players->list) ids.push_back(p.id);
        for (const int id : ids) players->ReloadGraphics(id);
    }
    Redraw();
}

void EquipmentReplies::ClassChange(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int classId = fields.NumberAt(1, 1);
    // The check comes before the panel is looked up, so a short packet throws whether or not there
    // is a status panel.
    Require(fields);
    if (StatusController* status = Status()) {
        status->classId = classId;
        status->MarkDirty();
    }
}
