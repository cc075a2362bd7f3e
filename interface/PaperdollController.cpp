/*
 * Runs the equipment window: what each slot holds, where the window stands, and its drag, hover
 * and tooltip state. The mouse handlers turn view points into window points by taking off left and
 * top, then look them up in one slot table. Equipping and taking off only send requests; the slots
 * themselves are filled through SetSlot. Lifting an item hands the drag to the inventory's fields
 * and blanks the slot's picture, while the slot keeps its item id. Open empties all slots, so it
 * has to come before the SetSlot calls that fill them.
 */
#include "interface/PaperdollController.h"

#include <algorithm>
#include <chrono>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "interface/InterfaceGraphics.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "world/GfxController.h"
#include "world/Players.h"

using System::AnsiString;

namespace {

using PD = PaperdollController;
using P = PD::Placement;

constexpr int kHintKind = 3, kInfoKind = 4;
constexpr int kCursed = 5;
constexpr int kInventoryPanel = 6;
constexpr int kBadgeType = 30, kArmorType = 12;
constexpr int kClassSound = 51, kRefuseSound = 54, kTakeOffSound = 50, kCursedSound = 53, kLiftSound = 20;

// clang-format off
constexpr PD::SlotBox kSlots[] = {
    {1, PD::kHead, 13, 86, 141, 19, 72, P::kHead, 91, -2, 65, 141, 44, false},
    {2, PD::kNecklace, 18, 151, 206, 50, 72, P::kFixed, 156, 50, 66, 206, 50, false},
    {3, PD::kWeapon, 10, 21, 76, 81, 178, P::kBox, 21, 80, 68, 76, 131, false},
    {4, PD::kArmor, 12, 86, 141, 81, 178, P::kBox, 86, 80, 67, 141, 131, false},
    {5, PD::kShield, 11, 151, 206, 81, 178, P::kBox, 151, 80, 69, 206, 131, false},
    {6, PD::kGloves, 15, 21, 76, 187, 240, P::kFixed, 26, 187, 74, 76, 212, false},
    {7, PD::kBelt, 17, 86, 141, 187, 209, P::kFixed, 91, 187, 70, 141, 187, false},
    {8, PD::kRing1, 19, 151, 173, 187, 209, P::kFixed, 151, 187, 71, 173, 187, false},
    {9, PD::kRing2, 19, 184, 206, 187, 209, P::kFixed, 184, 187, 71, 206, 187, true},
    {10, PD::kBoots, 14, 86, 141, 218, 271, P::kFixed, 91, 218, 75, 141, 243, false},
    {11, PD::kArmlet1, 20, 151, 173, 218, 240, P::kFixed, 151, 218, 72, 173, 218, false},
    {12, PD::kArmlet2, 20, 184, 206, 218, 240, P::kFixed, 184, 218, 72, 206, 218, true},
    {13, PD::kBracer1, 21, 151, 173, 249, 271, P::kFixed, 151, 249, 73, 173, 249, false},
    {14, PD::kBracer2, 21, 184, 206, 249, 271, P::kFixed, 184, 249, 73, 206, 249, true},
    {15, PD::kAccessory, 16, 54, 76, 249, 271, P::kFixed, 54, 249, 76, 76, 249, false},
    {16, PD::kBadge, 30, 54, 76, 50, 72, P::kScaledBadge, 54, 50, 0, 76, 50, false},
};
// clang-format on

// The pairs: the first slot of each, by the type they hold.
struct PairRow {
    int type;
    PD::OwnSlot first, second;
};
// A type listed here has two rows in kSlots, and EquipDroppedItem settles it before it looks for a
// single slot.
constexpr PairRow kPairs[] = {
    {19, PD::kRing1, PD::kRing2},
    {20, PD::kArmlet1, PD::kArmlet2},
    {21, PD::kBracer1, PD::kBracer2},
};

// The same box as the badge's row in kSlots. The two have to change together, or IsBadgeSlot and
// SlotAt would disagree about the same point.
constexpr int kBadgeLeft = 54, kBadgeRight = 76, kBadgeTop = 50, kBadgeBottom = 72;
constexpr int kDragWidth = 360, kDragHeight = 280;
constexpr int kMinX = 10, kMaxX = 223, kMinY = 8, kMaxY = 19;
constexpr int kCloseLeft = 277, kCloseRight = 367, kCloseTop = 254, kCloseBottom = 281;
constexpr int kRaceLeft = 246, kRaceRight = 258, kRaceTop = 257, kRaceBottom = 273;
constexpr int kRaceAnchorX = 259, kRaceAnchorY = 259;
// One swing from 0 to -2, back through 0 to 2 and home again. At 150 ms a step, the eight steps
// take 1.2 seconds.
constexpr int kBobs[8] = {0, -1, -2, -1, 0, 1, 2, 1};
constexpr long long kBobStepNs = 150'000'000;

ItemValues* Items() { return MainForm != nullptr ? MainForm->ItemValues : nullptr; }
// Without item values the answer is -1, which matches no type in the tables; SpecialOf likewise
// gives a value that is not kCursed.
int TypeOf(int id) { return Items() != nullptr ? Items()->GetType(id) : -1; }
int SpecialOf(int id) { return Items() != nullptr ? Items()->GetSpecial(id) : -1; }

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
InterfaceController* Panels() { return Flow() != nullptr ? Flow()->panelOwner : nullptr; }

AnsiString Text(int n) {
    if (MainForm == nullptr || MainForm->StringContainer == nullptr) return AnsiString();
    return MainForm->StringContainer->GetText(n);
}

AnsiString Dialog(int n, bool body) {
    if (MainForm == nullptr || MainForm->StringContainer == nullptr) return AnsiString();
    return MainForm->StringContainer->GetDialogText(n, body);
}

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void ShowStatus(int kind, const AnsiString& text) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kind, text);
}

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

PacketOperator* Requests() {
    return MainForm != nullptr && MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr;
}

int OwnId() { return MainForm != nullptr && MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

void ShowCursedBox() {
    PlaySound(kCursedSound);
    if (AnimationController* flow = Flow(); flow != nullptr && flow->game != nullptr)
        flow->game->ShowMessageBox(1, 0, Dialog(100, false), Dialog(100, true));
}

// Goes by the picture and not the item id, so a slot whose item has just been lifted counts as
// free although slotItems still names the item.
bool Taken(const PD& doll, PD::OwnSlot slot) { return doll.slotPictures[slot] >= 1; }

}  // namespace

// Takes window coordinates, not view coordinates. With withBadge false the badge's row is passed
// over, so a point on it hits nothing.
const PD::SlotBox* PD::SlotAt(int rx, int ry, bool withBadge) {
    for (const SlotBox& box : kSlots) {
        if (box.slot == kBadge && !withBadge) continue;
        if (box.Holds(rx, ry)) return &box;
    }
    return nullptr;
}

// A slot without a row gets the head's row, so the reference is valid for any argument.
const PD::SlotBox& PD::Box(OwnSlot slot) {
    for (const SlotBox& box : kSlots)
        if (box.slot == slot) return box;
    return kSlots[0];
}

// Items are one or two cells wide and one to four high in a 104-pixel box.
PD::Offset PD::GetPaperdollSlotOffset(int size) {
    // Codes 0 to 3 are one cell wide and 1 to 4 cells high; from 4 on they are two cells wide and
    // the height starts again at 1. Code 1 is 2 cells high and gives 16 and (104 - 52) / 2 = 26;
    // code 5 is as high but wide, and gives 3 and 26.
    const bool wide = size >= 4;
    const int height = wide ? size - 3 : size + 1;
    return {wide ? 3 : 16, (104 - 26 * height) / 2};
}

PD::Offset PD::PicturePosition(const SlotBox& box, int size) {
    const Offset centring = GetPaperdollSlotOffset(size);
    // The head is centred in height only, a box slot both ways, and the other placements ignore
    // the size. A head item of size 0 gets an offset of 39 and lands at -2 + 39 = 37.
    switch (box.placement) {
        case Placement::kHead:
            return {box.pictureX, box.pictureY + centring.y};
        case Placement::kBox:
            return {box.pictureX + centring.x, box.pictureY + centring.y};
        default:
            return {box.pictureX, box.pictureY};
    }
}

void PD::Open(int frame, const AnsiString& text1, const AnsiString& text2, const AnsiString& text3,
              const AnsiString& text4, const AnsiString& text5, const AnsiString& text6, const AnsiString& text7,
              int icon, int kept, bool own) {
    open = 1;
    windowDragging = 0;
    raceWinnerText = AnsiString();
    raceWinnerBob = 0;
    hoveredSlot = -1;
    HideTooltip();
    // A third text of fewer than four characters is stored as empty.
    texts = {text1, text2, text3.Length() < 4 ? AnsiString() : text3, text4, text5, text6, text7};
    backgroundFrame = frame;
    iconNumber = icon;
    value = kept;
    ownPaperdoll = own ? 1 : 0;
    slotItems.fill(0);
    slotPictures.fill(-1);
    slotSizes.fill(0);
}

void PD::Close() {
    if (open == 0) return;
    open = 0;
    Redraw();
}

// A slot out of range is ignored. An id of 0 or less empties the slot: picture -1 and, except for
// the badge, size 0. The badge's size is left alone, so it keeps the 0 that Open gave it.
void PD::SetSlot(OwnSlot slot, int id) {
    if (slot < 0 || slot >= kOwnSlots) return;
    slotItems[slot] = id;
    const ItemValues* items = Items();
    slotPictures[slot] = items != nullptr && id > 0 ? items->GetGraphic(id) - 1 : -1;
    if (slot != kBadge) slotSizes[slot] = items != nullptr && id > 0 ? items->GetSize(id) : 0;
}

// Works out pictures and sizes again from the ids kept in slotItems. This also brings back the
// picture of a slot whose item was lifted, since lifting leaves the id in place.
void PD::RefreshItemGraphics() {
    if (open == 0) return;
    for (int s = 0; s < kOwnSlots; ++s) SetSlot(static_cast<OwnSlot>(s), slotItems[s]);
    HideTooltip();
    hoveredSlot = -1;
}

// The result is true only when the window lost its head, armour, weapon, shield or boots item.
// ownEquipment is a separate list: it is cleared whether or not the window shows the own player,
// and it does not affect the result.
bool PD::RemoveCursedItems() {
    bool main = false;
    for (const SlotBox& box : kSlots) {
        const OwnSlot s = box.slot;
        if (SpecialOf(slotItems[s]) == kCursed && (s != kBadge || ownPaperdoll != 0)) {
            SetSlot(s, 0);
            main = main || s == kHead || s == kArmor || s == kWeapon || s == kShield || s == kBoots;
        }
        if (SpecialOf(ownEquipment[s]) == kCursed) ownEquipment[s] = 0;
    }
    Redraw();
    return main;
}

// Callers that have a message for the player show it before they call this, so it is out before
// the status messages are held.
void PD::Refuse() {
    PlaySound(kRefuseSound);
    if (InterfaceController* panels = Panels()) panels->HoldStatusMessages();
}

// Plays the sound and sends the request, but changes no slot here.
void PD::Equip(int itemId, int type, int subSlot) {
    InventoryController::PlayUseSound(type);
    if (PacketOperator* requests = Requests()) requests->SendEquipItem(itemId, subSlot);
}

// The drop has to land on some slot, but not on the matching one: a single-slot item finds its
// slot by type, so a helmet dropped on the boots still goes to the head. Only for paired types
// does the place matter, and then just by which side it is on.
void PD::EquipDroppedItem(int itemId, int x, int y) {
    if (ownPaperdoll == 0) return;
    const int type = TypeOf(itemId);
    if (type == kBadgeType && badgeWorn == 0) return;
    const SlotBox* hit = SlotAt(x - left, y - top, type == kBadgeType);
    if (hit == nullptr) return;
    ItemValues* items = Items();
    if (items == nullptr) return;
    const int required = items->GetClassRequirement(itemId);
    const InterfaceController* panels = Panels();
    // Class 0 is used when the status panel is not there.
    const int playerClass = panels != nullptr && panels->status != nullptr ? panels->status->classId : 0;
    if (MainForm->ClassValues != nullptr && !MainForm->ClassValues->IsDescendantOf(playerClass, required)) {
        PlaySound(kClassSound);
        // Class numbers start at 1 and the records at 0. A requirement of 0 has no record, so the
        // name stays empty.
        const AnsiString name = required > 0 ? MainForm->ClassValues->GetRecord(required - 1)->name : AnsiString();
        ShowStatus(kInfoKind, Text(405) + name);
        return;
    }
    for (const PairRow& pair : kPairs) {
        if (pair.type != type) continue;
        // Set by the right-hand slot of any pair, not just this item's. With both slots free the
        // side of the drop decides. With only the first taken the item goes to the second wherever
        // it was dropped. With only the second taken, a drop on the right-hand side is refused
        // without a message and any other drop goes to the first.
        const bool onSecond = hit->second;
        const bool firstTaken = Taken(*this, pair.first), secondTaken = Taken(*this, pair.second);
        if (firstTaken && secondTaken) {
            ShowStatus(kInfoKind, Text(81));
            Refuse();
        } else if (!secondTaken || (!firstTaken && !onSecond)) {
            Equip(itemId, type, onSecond || firstTaken ? 1 : 0);
        } else {
            Refuse();
        }
        return;
    }
    // The paired types have returned above, so a type that gets here has at most one row.
    const SlotBox* own = nullptr;
    for (const SlotBox& box : kSlots)
        if (box.type == type) own = &box;
    if (own == nullptr) {
        ShowStatus(kInfoKind, Text(79));
        Refuse();
        return;
    }
    if (Taken(*this, own->slot)) {
        ShowStatus(kInfoKind, Text(81));
        Refuse();
        return;
    }
    // Gender is compared for armour alone. Without a player list the own gender counts as 0.
    if (type == kArmorType) {
        const int gender = MainForm->Players != nullptr ? MainForm->Players->GetGender(OwnId()) : 0;
        if (items->GetGender(itemId) != gender) {
            ShowStatus(kInfoKind, Text(80));
            Refuse();
            return;
        }
    }
    Equip(itemId, type, 0);
}

// Keeps the distance from the window's corner to the pointer, so the window does not jump under
// it. A press at x 120 with left at 100 gives grabX 20, and a move to 150 then puts left at 130.
// The edges of the drag area count as inside.
void PD::StartWindowDrag(int x, int y) {
    if (x < left || x > left + kDragWidth || y < top || y > top + kDragHeight) return;
    windowDragging = 1;
    grabX = x - left;
    grabY = y - top;
}

void PD::MouseDown(int x, int y, int rightButton) {
    // While badgeWorn is 0 a press on the badge's box ends here, so it does not start a window
    // drag either.
    if (badgeWorn == 0 && IsBadgeSlot(x, y)) return;
    const SlotBox* hit = SlotAt(x - left, y - top, true);
    // The badge goes by its item id and the other slots by their picture. A slot that was just
    // lifted from is therefore not shown and cannot be lifted or taken off a second time.
    const auto shown = [&](const SlotBox* box) {
        if (box == nullptr) return false;
        return box->slot == kBadge ? slotItems[kBadge] >= 1 : slotPictures[box->slot] >= 1;
    };
    if (rightButton != 0 && ownPaperdoll != 0) {
        if (!shown(hit)) return;
        const int item = slotItems[hit->slot];
        if (SpecialOf(item) == kCursed) {
            ShowCursedBox();
            return;
        }
        PlaySound(kTakeOffSound);
        // The last argument tells the two slots of a pair apart: 1 for the second, and 0 for the
        // first or for a single slot.
        if (PacketOperator* requests = Requests()) requests->SendUnequipItem(item, hit->second ? 1 : 0);
        return;
    }
    if (rightButton == 0 && ownPaperdoll != 0) {
        const AnimationController* flow = Flow();
        InterfaceController* panels = Panels();
        const bool inventoryShows = flow != nullptr && flow->GetSubState() == kInventoryPanel;
        // Without the inventory there is nowhere to lift to, wherever the
        // press lands: the hint says so.
        if (!inventoryShows) {
            ShowStatus(kHintKind, Text(83));
        } else if (shown(hit) && panels != nullptr && panels->inventory != nullptr) {
            const int item = slotItems[hit->slot];
            if (SpecialOf(item) == kCursed) {
                ShowCursedBox();
                return;
            }
            InventoryController& inventory = *panels->inventory;
            PlaySound(kLiftSound);
            const ItemValues* items = Items();
            const int size = items != nullptr ? items->GetSize(item) : 0;
            // From here the inventory carries the drag. dragFromPaperdoll marks where the item
            // came from, and MouseMove reads it to hold back the close button and the head slot.
            inventory.hoverSize = size;
            inventory.hoverItem = item;
            inventory.dragging = 1;
            inventory.dragFromPaperdoll = 1;
            inventory.paperdollPicture = slotPictures[hit->slot];
            inventory.paperdollSubSlot = hit->second ? 1 : 0;
            inventory.heldDrag = 0;
            inventory.dragSteps = 0;
            inventory.dragX = x;
            inventory.dragY = y;
            inventory.dragSize = size;
            inventory.dragItem = item;
            inventory.dragGraphic = items != nullptr ? items->GetGraphic(item) - 1 : -1;
            // Has to follow the copy into paperdollPicture, which would otherwise receive -1. The
            // id in slotItems stays as it was.
            slotPictures[hit->slot] = -1;
            MainForm->viewportRedraw = 1;
            MainForm->dragActive = 1;
            return;
        }
    }
    // Reached by a left press on an empty place, by one that only got the hint, and by either
    // button when the doll is not the player's own.
    StartWindowDrag(x, y);
}

void PD::MouseMove(int x, int y) {
    moves.Hear(x, y);
    if (windowDragging != 0) {
        // The window moves far more sideways than up and down: left stays within 10 to 223 and top
        // within 8 to 19, whatever the pointer does.
        left = std::clamp(x - grabX, kMinX, kMaxX);
        top = std::clamp(y - grabY, kMinY, kMaxY);
        Redraw();
    }
    const InterfaceController* panels = Panels();
    const bool liftedFromDoll =
        panels != nullptr && panels->inventory != nullptr && panels->inventory->dragFromPaperdoll != 0;
    // Taken after the drag has moved the window, so the hover tests below use its new place.
    const int rx = x - left, ry = y - top;
    const unsigned char hover =
        rx >= kCloseLeft && rx <= kCloseRight && ry >= kCloseTop && ry <= kCloseBottom && !liftedFromDoll ? 1 : 0;
    if (hover != closeHover) {
        closeHover = hover;
        Redraw();
    }
    // Tested before the slots and ends the move, so the icon's tooltip is not hidden again by the
    // code below that finds no slot.
    if (HasRaceWinnerIcon() && rx >= kRaceLeft && rx <= kRaceRight && ry >= kRaceTop && ry <= kRaceBottom) {
        hoveredSlot = kRaceWinnerHover;
        tooltipItem = 0;
        tooltipText = raceWinnerText;
        tooltipX = left + kRaceAnchorX;
        tooltipY = top + kRaceAnchorY;
        slotTooltip.ShowText(raceWinnerText);
        slotTooltip.SetAnchorX(tooltipX);
        slotTooltip.SetAnchorY(tooltipY);
        Redraw();
        return;
    }
    const SlotBox* hit = nullptr;
    for (const SlotBox& box : kSlots) {
        // While an item from the doll is held, the head slot does not react to the pointer.
        if (box.slot == kHead && liftedFromDoll) continue;
        if (box.Holds(rx, ry)) {
            hit = &box;
            break;
        }
    }
    // hoveredSlot holds the row's number, 1 to 16, not the OwnSlot value. The comparison keeps a
    // filled slot from sending its status text again on every move.
    if (hit != nullptr && hit->number != hoveredSlot) {
        hoveredSlot = hit->number;
        if (hit->slot == kBadge && badgeWorn == 0)
            ShowStatus(kInfoKind, "Badges are unavailable on this server");
        else
            ShowSlotInfo(hit->nameText, slotItems[hit->slot], hit->anchorX, hit->anchorY);
    }
    if (hit == nullptr || slotItems[hit->slot] < 1) {
        // The test has to come before HideTooltip, which clears both fields. Only a tooltip that
        // was really up costs a redraw.
        if (tooltipItem != 0 || !tooltipText.IsEmpty()) Redraw();
        HideTooltip();
        // An empty slot is forgotten at once, so its name is sent again on the next move. The
        // badge's box is remembered even when empty, so its message comes once per visit.
        if (hit == nullptr || hit->slot != kBadge) hoveredSlot = -1;
    }
}

// A nameText of 0 is the badge's row, which has no string number. An empty slot shows just its
// name; a filled one also gets a tooltip and a line that adds the item's name, its weight and the
// carried weight, parted by commas.
void PD::ShowSlotInfo(int nameText, int itemId, int anchorX, int anchorY) {
    AnsiString label = nameText != 0 ? Text(nameText) : AnsiString("Badge");
    if (itemId > 0) {
        // An item tooltip and a text tooltip exclude each other: setting one clears the other's
        // field, here and in MouseMove.
        tooltipItem = itemId;
        tooltipText = AnsiString();
        tooltipX = left + anchorX;
        tooltipY = top + anchorY;
        slotTooltip.ShowItem(itemId);
        slotTooltip.SetAnchorX(tooltipX);
        slotTooltip.SetAnchorY(tooltipY);
        const ItemValues* items = Items();
        const InterfaceController* panels = Panels();
        const AnsiString carried =
            panels != nullptr && panels->status != nullptr ? panels->status->GetWeightText() : AnsiString();
        if (items != nullptr)
            label = label + ", " + items->GetName(itemId) + ", " + AnsiString(items->GetWeight(itemId)) + " weight, " +
                    carried;
    }
    ShowStatus(kInfoKind, label);
    Redraw();
}

Tooltip PD::MakeSlotTooltip() {
    Tooltip t(6, 0, 2);
    t.SetFlipEdge(630, 63);
    t.SetVerticalAlign(2);
    t.SetShowCursed(true);
    return t;
}

void PD::HideTooltip() {
    tooltipItem = 0;
    tooltipText = AnsiString();
    slotTooltip.Hide();
}

bool PD::IsBadgeSlot(int x, int y) const {
    return x >= left + kBadgeLeft && x <= left + kBadgeRight && y >= top + kBadgeTop && y <= top + kBadgeBottom;
}

bool PD::SetHoveredSlot(int slot) {
    const bool changed = slot != hoveredSlot;
    hoveredSlot = slot;
    return changed;
}

// Open clears the text, so it has to be set after the window opens for the icon to appear.
bool PD::HasRaceWinnerIcon() const {
    const InterfaceGraphics* hud =
        MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->interfaceGraphics : nullptr;
    return open != 0 && !raceWinnerText.IsEmpty() && hud != nullptr && hud->raceWinnerRow != 0;
}

// 450 ms is step 3 and gives -1; at 1200 ms the index is back at 0.
int PD::RaceWinnerBob(long long monotonicNs) { return kBobs[(monotonicNs / kBobStepNs) % 8]; }

// True means the offset changed and the icon needs drawing again. Neighbouring steps always
// differ, so frequent calls get true once per step. The steady clock keeps the swing even when the
// system time is changed.
bool PD::UpdateRaceWinnerIcon() {
    const long long ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    const int bob = RaceWinnerBob(ns);
    if (bob == raceWinnerBob) return false;
    raceWinnerBob = bob;
    return true;
}

// Icon numbers without a case of their own share 9.
int PD::SmallIconFor(int icon) {
    switch (icon) {
        case 4:
            return 12;
        case 5:
            return 14;
        case 6:
            return 10;
        case 9:
            return 13;
        case 10:
            return 15;
        default:
            return 9;
    }
}
