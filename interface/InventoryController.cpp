/*
 * Keeps the player's item stacks on a two-page grid and turns mouse presses into moves, swaps,
 * uses, drops and unequips. Stacks live in items when they have cells, in waiting when there was
 * no room, and in loaded between AddLoadedItem and PlaceLoadedItems, which must come last and sets
 * ready. A lift hides its stack and keeps dragBackup, so that EndDrag can put the layout back
 * unless a finished move has discarded the backup. Freed room raises waitingRetry, and Tick then
 * places waiting stacks once no drag is running. Positions are mirrored slot by slot into
 * WinRegister, while uses and drops are sent as requests and leave the amounts here unchanged.
 */
#include "interface/InventoryController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "data/WinRegister.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "interface/Edits.h"
#include "interface/Notification.h"
#include "interface/PaperdollController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "windows/LockerController.h"
#include "windows/VisualDocController.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/Players.h"

using System::AnsiString;

namespace {

using IC = InventoryController;

// The distance in pixels from one cell to the next; PointerCell and FindDropTarget divide by it.
constexpr int kCell = 26;
constexpr int kGridX = 114, kGridY = 339;
// The area that takes presses is a little larger than the grid and starts 4 pixels left of it and
// 5 above.
constexpr int kHitLeft = 110, kHitRight = 555, kHitTop = 334, kHitBottom = 442;
// Three seconds, after which Tick gives up a pickup hold that nobody released.
constexpr std::int64_t kReservationNs = 3'000'000'000;
constexpr int kMaxWeight = 250;
// stepsSinceClick stops counting here. Setting it to this value also means "long ago", so that the
// next press cannot count as a double click.
constexpr int kClickSteps = 10;
// Far above the 9 up to which Tick counts, so a drag with this value no longer turns into a held
// drag.
constexpr int kDragStepsStopped = 1000;

struct Area {
    int left, top, right, bottom;  // both ends inside
    constexpr bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr Area kPageButton{558, 337, 580, 362};
constexpr Area kSortButton{558, 364, 580, 389};
// The drop and destroy buttons share their left and right edges. UpdateButtonHover relies on that,
// as it tests the x range of the drop button for both.
constexpr Area kDropButton{561, 395, 584, 418};
constexpr Area kDestroyButton{561, 423, 584, 446};
constexpr Area kGridArea{kHitLeft, kHitTop, kHitRight, kHitBottom};

constexpr int kHintKind = 1, kUseKind = 2, kRefusalKind = 3, kWarningKind = 4, kHoverKind = 5;

constexpr int kLiftSound = 20, kPageSound = 2, kOtherPageSound = 40, kNotHeldSound = 51;
constexpr int kTitleSound = 19, kClassSound = 54, kRefuseSound = 55, kHairSound = 67;

// Item types with a use of their own.
enum ItemType : int {
    kPotion = 3,
    kTeleport = 4,
    kTransformation = 5,
    kExpReward = 6,
    kSkillBook = 7,
    kPictureDocument = 8,
    kWeapon = 10,
    kShield = 11,
    kArmor = 12,
    kHead = 13,
    kBoots = 14,
    kGloves = 15,
    kAccessory = 16,
    kBelt = 17,
    kNecklace = 18,
    kRing = 19,
    kArmlet = 20,
    kBracer = 21,
    kBeverage = 22,
    kEffectItem = 23,
    kHairDye = 24,
    kConfirmedItem = 25,
    kTitleItem = 28,
    kHairItem = 29,
    kBadge = 30,
};

// The sound of each item type; types not listed sound 40.
struct UseSoundRow {
    int type, sound;
};
// clang-format off
constexpr UseSoundRow kUseSounds[] = {
    {0, 39},
    {2, 46},
    {3, 47}, {22, 47}, {25, 47},
    {4, 19}, {6, 19},
    {7, 64},
    {8, 49}, {17, 49},
    {9, 56},
    {10, 44}, {11, 44},
    {12, 45}, {13, 45}, {14, 45}, {15, 45},
    {16, 41}, {30, 41},
    {18, 43}, {19, 43},
    {20, 42}, {21, 42},
    {24, 48},
    {28, 20},
};
// clang-format on
constexpr int kDefaultUseSound = 40;

// The own-equipment slots that each kind of equipment goes to; the second
// is the pair's other slot, or -1.
struct EquipSlotRow {
    // The slot numbers index both ownEquipment and slotPictures of the paperdoll.
    int type, first, second;
};
using PD = PaperdollController;
// clang-format off
constexpr EquipSlotRow kEquipSlots[] = {
    {kWeapon, PD::kWeapon, -1},
    {kShield, PD::kShield, -1},
    {kArmor, PD::kArmor, -1},
    {kHead, PD::kHead, -1},
    {kBoots, PD::kBoots, -1},
    {kGloves, PD::kGloves, -1},
    {kAccessory, PD::kAccessory, -1},
    {kBelt, PD::kBelt, -1},
    {kNecklace, PD::kNecklace, -1},
    {kBadge, PD::kBadge, -1},
    {kRing, PD::kRing1, PD::kRing2},
    {kArmlet, PD::kArmlet1, PD::kArmlet2},
    {kBracer, PD::kBracer1, PD::kBracer2},
};
// clang-format on

constexpr const char* kStatWords[6] = {" STR ", " INT ", " WIS ", " AGI ", " CON ", " CHA "};

// Null until the form and its animation controller exist. The helpers below follow the same
// pattern, so that game code can call them without checks of its own.
InterfaceController* Panels() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    return MainForm->AnimationController->panelOwner;
}

StatusController* Status() { return Panels() != nullptr ? Panels()->status : nullptr; }

GameController* Game() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    return MainForm->AnimationController->game;
}

PaperdollController* Paperdoll() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    return MainForm->AnimationController->paperdoll;
}

// The notice over the map view telling what became of a use.
enum NoticeStatus { kNoticeUsed = 0, kNoticeNotHeld = 1, kNoticeNotNeeded = 2 };
void Notice(int id, NoticeStatus status) {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return;
    if (Notification* notice = MainForm->AnimationController->notification)
        notice->NotifyWithStatus(Notification::kItem, id, status);
}

ItemValues* Items() { return MainForm != nullptr ? MainForm->ItemValues : nullptr; }

int SizeOf(int id) { return InventoryGrid::SizeOf(id); }
Footprint FootprintOf(int id) { return Footprint::Of(SizeOf(id)); }
// Without item data the type is -1, which matches no row of the tables above and plays no use
// sound.
int TypeOf(int id) { return Items() != nullptr ? Items()->GetType(id) : -1; }
int SpecValueOf(int id) { return Items() != nullptr ? Items()->GetSpecValue(id) : -1; }
int SpecialOf(int id) { return Items() != nullptr ? Items()->GetSpecial(id) : -1; }
int WeightOf(int id) { return Items() != nullptr ? Items()->GetWeight(id) : 0; }
int GraphicOf(int id) { return Items() != nullptr ? Items()->GetGraphic(id) : -1; }
AnsiString NameOf(int id) { return Items() != nullptr ? Items()->GetName(id) : AnsiString(); }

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

void HoldStatus() {
    if (InterfaceController* panels = Panels()) panels->HoldStatusMessages();
}

// Null without a client. Callers then skip the request but still finish their local work, such as
// ending the drag.
PacketOperator* Requests() {
    return MainForm != nullptr && MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr;
}

int OwnId() { return MainForm != nullptr && MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

void SetDragActive(unsigned char on) {
    if (MainForm != nullptr) MainForm->dragActive = on;
}

void SetTypingEnabled(bool on) {
    if (MainForm != nullptr && MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = on ? 1 : 0;
}

// A one-button box, which takes the keys from the text boxes.
void ShowBox(const AnsiString& title, const AnsiString& text, bool typingOff) {
    if (GameController* game = Game()) game->ShowMessageBox(1, 0, title, text);
    if (typingOff) SetTypingEnabled(false);
}

void RequestPicture(int id) {
    if (MainForm == nullptr || MainForm->GfxController == nullptr) return;
    const int graphic = GraphicOf(id);
    // Graphic numbers start at 1 in the item data and at 0 in the request, so 40 asks for 39.
    // Values of 0 or below mean no picture.
    if (graphic > 0) MainForm->GfxController->itemGraphics.RequestSubItemGraphic(graphic - 1);
}

// Numbers the cells row by row, page after page: the first cell of page 1 is kCellsPerPage.
// PlaceLoadedItems takes this number apart again, so the two must agree.
int SlotOf(int page, int column, int row) {
    return page * InventoryGrid::kCellsPerPage + row * InventoryGrid::kColumns + column;
}
int SlotOf(const InventoryItem& s) { return SlotOf(s.page, s.column, s.row); }

// Amounts are added in 64 bits and held to the int range: a server that
// sends huge gains would otherwise wrap the stack to a negative count.
int SaturatedSum(int a, int b) {
    // An amount of 2147483647 plus 5 stays 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Each footprint covers columns from its start up to, but not including, start plus width, and
// rows likewise. A stack of width 2 at column 2 therefore does not touch one at column 4. A
// footprint that is not valid overlaps nothing.
bool Overlaps(const InventoryItem& s, int column, int row, Footprint f) {
    const Footprint g = FootprintOf(s.itemId);
    if (!g.valid || !f.valid) return false;
    return s.column < column + f.width && column < s.column + g.width && s.row < row + f.height &&
           row < s.row + g.height;
}

// A single cell is tested as a stack with the footprint of size 0.
bool CoversCell(const InventoryItem& s, int column, int row) { return Overlaps(s, column, row, Footprint::Of(0)); }

// Integer division cuts toward zero, so the margin left of the grid still counts as column 0: x
// 110 gives (110 - 114) / 26 = 0. At the right edge, x 555 gives 441 / 26 = 16.
std::pair<int, int> PointerCell(int x, int y) { return {(x - kGridX) / kCell, (y - kGridY) / kCell}; }

// The layout store's inventory slots, open while this lives.
class LayoutSlots {
public:
    // The key stays open until the destructor closes it. Code that holds one of these must not
    // call WriteSlot or SaveLayout, which open and close the key themselves.
    LayoutSlots() : store_(MainForm != nullptr ? MainForm->WinRegister : nullptr) {
        if (store_ != nullptr) store_->OpenSlotKey(InventoryController::kLayoutSlot);
    }
    ~LayoutSlots() {
        if (store_ != nullptr) store_->CloseSlotKey();
    }
    // A copy would close the same key a second time.
    LayoutSlots(const LayoutSlots&) = delete;
    LayoutSlots& operator=(const LayoutSlots&) = delete;
    // Without a store this gives -1, which the readers here treat like an empty slot.
    int Read(int n) { return store_ != nullptr ? store_->ReadSlotValue(n) : -1; }
    void Write(int n, int value) {
        if (store_ != nullptr) store_->WriteSlotValue(n, value);
    }

private:
    WinRegister* store_;
};

}  // namespace

// --- queries ------------------------------------------------------------

InventoryItem* IC::FindPlaced(int id) {
    // The result points into items, so it must not be kept across a call that adds, erases or
    // replaces stacks.
    for (InventoryItem& s : items)
        if (s.itemId == id) return &s;
    return nullptr;
}

const InventoryItem* IC::FindPlaced(int id) const {
    for (const InventoryItem& s : items)
        if (s.itemId == id) return &s;
    return nullptr;
}

InventoryItem* IC::FindWaiting(int id) {
    for (InventoryItem& s : waiting)
        if (s.itemId == id) return &s;
    return nullptr;
}

// Waiting stacks do not count, so UseItem refuses an item that has no cell yet. GetItemAmount does
// count them.
bool IC::HasItem(int id) const { return FindPlaced(id) != nullptr; }

int IC::GetItemAmount(int id) const {
    if (const InventoryItem* s = FindPlaced(id)) return s->amount;
    for (const InventoryItem& s : waiting)
        if (s.itemId == id) return s.amount;
    return 0;
}

// A key fits when its spec value equals the wanted number. A key that is still waiting for room
// does not open anything.
bool IC::HasKey(int key) const {
    for (const InventoryItem& s : items)
        if (TypeOf(s.itemId) == ItemValue::kKey && SpecValueOf(s.itemId) == key) return true;
    return false;
}

bool IC::HasRoomForItem(int id) const {
    // More of a held item joins its stack and needs no new cell, even on a full grid.
    if (HasItem(id)) return true;
    if (id <= 0) return false;
    // FindInventorySpace writes its result into the stack it is given, so a throwaway probe lets
    // this query leave the inventory unchanged.
    InventoryItem probe(id);
    return FindInventorySpace(items, probe, 0, true) || FindInventorySpace(items, probe, 1, true);
}

const InventoryItem* IC::ItemAt(int column, int row) const {
    // Looks at the active page alone and ignores visible, so a stack hidden by a drag is found as
    // well.
    for (const InventoryItem& s : items)
        if (s.page == activePage && CoversCell(s, column, row)) return &s;
    return nullptr;
}

// Adds placed, waiting and worn items in 64 bits, so that large amounts cannot overflow, and then
// holds the sum to 0 through kMaxWeight: 260 is reported as 250. Each worn item counts once; slots
// with 0 or less are empty.
int IC::GetTotalWeight() const {
    std::int64_t sum = 0;
    for (const auto* list : {&items, &waiting})
        for (const InventoryItem& s : *list) sum += static_cast<std::int64_t>(WeightOf(s.itemId)) * s.amount;
    if (const PaperdollController* doll = Paperdoll())
        for (int worn : doll->ownEquipment)
            if (worn > 0) sum += WeightOf(worn);
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, kMaxWeight));
}

// --- placement ----------------------------------------------------------

bool IC::FindInventorySpace(const std::vector<InventoryItem>& stacks, InventoryItem& stack, int page,
                            bool honourReservation) const {
    InventoryGrid grid;
    // The grid is rebuilt from the list on each call, so there is no second record of taken cells
    // to keep in step.
    for (const InventoryItem& s : stacks)
        if (s.page == page) grid.MarkIfFree(s);
    // Cells held for a pickup count as taken, except for the very item they are held for, which
    // may use them.
    if (honourReservation && reservation && reservation->stack.page == page &&
        reservation->stack.itemId != stack.itemId)
        grid.MarkIfFree(reservation->stack);
    // PlaceFirst fills in the column and row. The page is set after it succeeds, so a failed try
    // leaves the stack's page as it was.
    if (!InventoryGrid::PlaceFirst(grid, stack)) return false;
    stack.page = page;
    return true;
}

// Page 0 is tried before page 1. The stack is a copy, so on failure the caller still has its own
// unchanged one to put into waiting.
bool IC::PlaceStack(InventoryItem stack) {
    if (!FindInventorySpace(items, stack, 0, true) && !FindInventorySpace(items, stack, 1, true)) return false;
    items.push_back(stack);
    // A stack is stored under its top left cell alone, whatever its size; the other cells it
    // covers keep their 0.
    WriteSlot(SlotOf(stack), stack.itemId);
    hoverDirty = itemsDirty = 1;
    return true;
}

void IC::PlaceRemainingItems() {
    // The flag is cleared first, so a pass that finds no room is not repeated on each tick but
    // waits until something raises it again.
    waitingRetry = 0;
    std::vector<InventoryItem> still;
    // A stack that does not fit does not hold up the ones after it: a small one may still go in.
    // Those left over keep their order.
    for (const InventoryItem& s : waiting)
        if (!PlaceStack(s)) still.push_back(s);
    waiting = std::move(still);
}

void IC::WriteSlot(int slot, int value) {
    // Opens and closes the key for this one value; code that writes many slots holds a LayoutSlots
    // of its own.
    LayoutSlots slots;
    slots.Write(slot, value);
}

// The slot number comes from the stack's position, so this must run before the stack is moved or
// erased.
void IC::ClearSlotOf(const InventoryItem& stack) { WriteSlot(SlotOf(stack), 0); }

// --- amounts ------------------------------------------------------------

bool IC::AddItem(int id, int amount, int setMode) {
    // A placed stack takes the new amount at once. With setMode the amount replaces the old one,
    // without it the amount is added: 5 on a stack of 3 gives 5 or 8.
    if (InventoryItem* s = FindPlaced(id)) {
        s->amount = setMode != 0 ? amount : SaturatedSum(s->amount, amount);
        hoverDirty = itemsDirty = 1;
        return true;
    }
    // Setting an item without a placed stack to nothing must not create one; SetItemAmount removes
    // a waiting stack instead.
    if (setMode != 0 && amount <= 0) {
        SetItemAmount(id, amount);
        return true;
    }
    // Gold may exist with an amount of 0, other items may not.
    if (amount <= 0 && id != kGold) return false;
    // The item already waits for room, so its amount changes there rather than starting a second
    // stack.
    if (InventoryItem* s = FindWaiting(id)) {
        s->amount = setMode != 0 ? amount : SaturatedSum(s->amount, amount);
        waitingRetry = 1;
        return true;
    }
    InventoryItem stack(id);
    stack.amount = amount;
    // A stack without room is kept in waiting and not lost. GetTotalWeight still counts it.
    if (!PlaceStack(stack)) {
        waiting.push_back(stack);
        ShowStatus(kWarningKind, "Inventory full. " + NameOf(id) + " will be placed when there is room.");
    }
    return true;
}

void IC::SetItemAmount(int id, int amount) {
    // Waiting stacks are searched first, and the first match ends the call.
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it->itemId != id) continue;
        // Gold keeps its entry at 0 or more; another item with nothing left is erased.
        if (id == kGold || amount > 0)
            it->amount = std::max(amount, 0);
        else
            waiting.erase(it);
        return;
    }
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->itemId != id) continue;
        if (amount != it->amount) itemsDirty = 1;
        it->amount = amount;
        hoverDirty = itemsDirty = 1;
        // A count below 0 is no stack either: left in place it would show a
        // negative amount and weigh less than nothing.
        if (id != kGold && amount <= 0) {
            // The saved slot is cleared while the iterator still points at the stack; after the
            // erase its position would be gone.
            ClearSlotOf(*it);
            items.erase(it);
            waitingRetry = waiting.empty() ? 0 : 1;
        }
        tooltip.UpdateItemAmount(id, amount);
        return;
    }
    // The tooltip hears of the new amount even when no stack was found here.
    tooltip.UpdateItemAmount(id, amount);
}

void IC::RemoveItem(int id, int amount) {
    // Without this check a negative amount would be taken as a huge unsigned one below and empty
    // the stack.
    if (amount <= 0) return;
    // Returns true as soon as the item is found, whether the stack was lowered or removed, so that
    // one call takes from a single list.
    const auto lower = [&](std::vector<InventoryItem>& list, bool placed) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->itemId != id) continue;
            // Taking 5 from a stack of 3 ends here and empties it instead of leaving -2.
            if (static_cast<unsigned>(it->amount) <= static_cast<unsigned>(amount)) {
                if (id == kGold) {
                    it->amount = 0;
                    if (placed) hoverDirty = itemsDirty = 1;
                    return true;
                }
                if (placed) {
                    ClearSlotOf(*it);
                    waitingRetry = waiting.size() > 0 ? 1 : 0;
                    hoverDirty = itemsDirty = 1;
                }
                list.erase(it);
                return true;
            }
            // Worked as the unsigned numbers they are compared as: a negative
            // amount a server set is huge there, and lowering it must not overflow.
            it->amount = static_cast<int>(static_cast<unsigned>(it->amount) - static_cast<unsigned>(amount));
            if (placed) hoverDirty = itemsDirty = 1;
            return true;
        }
        return false;
    };
    // The waiting stack is lowered first, and items is looked at when nothing waits under this id.
    if (!lower(waiting, false)) lower(items, true);
}

// Collects only. Nothing has a cell or shows on the grid before PlaceLoadedItems runs.
void IC::AddLoadedItem(int id, int amount) {
    InventoryItem stack(id);
    stack.amount = amount;
    loaded.push_back(stack);
}

void IC::PlaceLoadedItems() {
    {
        // The braces close the key before PlaceStack and SaveLayout below open it for themselves.
        LayoutSlots slots;
        savedSlots.clear();
        for (int n = 0; n < kSlotCount; ++n) {
            const int value = slots.Read(n);
            if (value <= 0) continue;
            InventoryItem saved(value);
            // Undoes SlotOf: the page comes from the half of the range, the row and column from
            // the rest within that page.
            saved.page = n >= InventoryGrid::kCellsPerPage ? 1 : 0;
            saved.column = n % InventoryGrid::kColumns;
            saved.row = (n % InventoryGrid::kCellsPerPage) / InventoryGrid::kColumns;
            savedSlots.push_back(saved);
        }
    }
    // The grids start empty and fill as saved positions are claimed. A position that overlaps an
    // earlier claim is passed over, and a later saved slot of the same item may still serve.
    std::array<InventoryGrid, InventoryGrid::kPages> grids{};
    for (InventoryItem& stack : loaded) {
        for (const InventoryItem& saved : savedSlots) {
            if (saved.itemId != stack.itemId) continue;
            if (!grids[static_cast<std::size_t>(saved.page)].MarkIfFree(saved)) continue;
            if (stack.itemId == kGold)
                if (StatusController* status = Status()) status->gold = stack.amount;
            // Marks the loaded entry as done, so that the second pass leaves it out.
            stack.placed = 1;
            InventoryItem placed = saved;
            placed.amount = stack.amount;
            items.push_back(placed);
            RequestPicture(placed.itemId);
            break;
        }
    }
    // Items without a usable saved position come after the others, so that they cannot take cells
    // which a saved position still needs. What does not fit goes to waiting.
    for (const InventoryItem& stack : loaded)
        if (stack.placed == 0 && !PlaceStack(stack)) waiting.push_back(stack);
    loaded.clear();
    // From here on grid presses are accepted and Tick may place waiting stacks.
    ready = 1;
    dragBackup.reset();
    // Rewrites slots that name items no longer held or that changed place in the second pass.
    SaveLayout();
    hoverDirty = itemsDirty = 1;
}

void IC::RefreshItemLayout() {
    // The drag ends first, because putting back its backup replaces items, which the loop below
    // goes through.
    if (dragging != 0 || dragBackup) CancelDrag();
    reservation.reset();
    std::array<InventoryGrid, InventoryGrid::kPages> grids{};
    std::vector<InventoryItem> kept;
    for (const InventoryItem& s : items) {
        const bool onPage = s.page == 0 || s.page == 1;
        // Stacks earlier in the list keep their cells. A later one that overlaps them, or lies on
        // no known page, goes to waiting and gets a new place from PlaceRemainingItems.
        if (onPage && grids[static_cast<std::size_t>(s.page)].MarkIfFree(s))
            kept.push_back(s);
        else
            waiting.push_back(s);
    }
    items = std::move(kept);
    PlaceRemainingItems();
    SaveLayout();
    tooltip.Hide();
    RefreshHover();
    hoverDirty = itemsDirty = 1;
}

// Empties the lists but does not write to the saved layout, so the stored positions are there for
// the next PlaceLoadedItems.
void IC::Clear() {
    dropHover = destroyHover = pageHover = sortHover = 0;
    items.clear();
    waiting.clear();
    waitingRetry = 0;
    reservation.reset();
    dragBackup.reset();
    activePage = 0;
    hoverDirty = itemsDirty = 1;
}

// --- the pickup hold ------------------------------------------------------

bool IC::ReserveGroundPickup(int groundIndex, int id) {
    if (id <= 0) return false;
    // A held item needs no cell, so the pickup may go ahead without a hold.
    if (HasItem(id)) return true;
    // One hold exists at a time; another new item has to wait until it is released or runs out.
    if (reservation) return false;
    InventoryItem stack(id);
    // The search can leave out the reservation, since there is none at this point.
    if (!FindInventorySpace(items, stack, 0, false) && !FindInventorySpace(items, stack, 1, false)) return false;
    reservation = Reservation{stack, groundIndex, now() + std::chrono::nanoseconds(kReservationNs)};
    return true;
}

// A hold made for another ground item stays in place.
void IC::ReleaseGroundPickup(int groundIndex) {
    if (reservation && reservation->groundIndex == groundIndex) DropReservation();
}

// The held cells are free again, so waiting stacks get another try at the next suitable tick.
void IC::DropReservation() {
    reservation.reset();
    waitingRetry = waiting.empty() ? 0 : 1;
}

// --- the saved layout -----------------------------------------------------

void IC::SaveLayout() {
    // Cells without the top left corner of a stack stay 0, which is how an empty slot is stored.
    std::array<int, kSlotCount> values{};
    for (const InventoryItem& s : items) {
        const int n = SlotOf(s);
        if (n >= 0 && n < kSlotCount) values[static_cast<std::size_t>(n)] = s.itemId;
    }
    LayoutSlots slots;
    for (int n = 0; n < kSlotCount; ++n) {
        // A missing value reads as below 0 and is compared as 0, so an empty slot is not written
        // again. Slots whose stored value is already right are left alone.
        const int stored = std::max(slots.Read(n), 0);
        if (stored != values[static_cast<std::size_t>(n)]) slots.Write(n, values[static_cast<std::size_t>(n)]);
    }
}

// The list has a fixed limit. Past it the single steps are no longer complete, so
// SaveLayoutChanges writes the full layout instead.
void IC::RecordLayoutChange(int id, int column, int row) {
    if (static_cast<int>(changes.size()) < kMaxChanges)
        changes.push_back({id, column, row});
    else
        changesOverflow = 1;
}

void IC::SaveLayoutChanges() {
    if (changesOverflow != 0) {
        SaveLayout();
    } else if (!changes.empty()) {
        LayoutSlots slots;
        // One page suffices for the steps, because moving a dragged stack to the other page clears
        // the list and saves the full layout.
        const auto cell = [this](const Change& c) { return SlotOf(activePage, c.column, c.row); };
        // Entry 0 is the cell of the first lift. After it, odd entries are drops and even ones are
        // the cells from which a swapped stack was lifted. Lifting A at column 0, dropping it on B
        // at column 3 and B at column 5, all in row 0, clears 0, writes A at 3 and B at 5.
        slots.Write(cell(changes[0]), 0);
        for (std::size_t i = 1; i < changes.size(); ++i) {
            // When the dropped stack landed on the very cell the other one left, clearing it would
            // erase the id written one step before.
            if (i % 2 == 1)
                slots.Write(cell(changes[i]), changes[i].itemId);
            else if (cell(changes[i]) != cell(changes[i - 1]))
                slots.Write(cell(changes[i]), 0);
        }
    }
    ResetLayoutChanges();
}

// Puts the stacks back to where they stood at the lift but keeps their present amounts, since
// these may have changed during the drag. The work is done on a copy, so that a failure can fall
// back to the current list.
void IC::RevertDragLayout() {
    if (!dragBackup) return;
    std::vector<InventoryItem> copy = items;
    std::array<InventoryGrid, InventoryGrid::kPages> grids{};
    std::vector<InventoryItem*> pending;
    for (InventoryItem& s : copy) {
        const auto backed = std::find_if(dragBackup->begin(), dragBackup->end(),
                                         [&](const InventoryItem& b) { return b.itemId == s.itemId; });
        // A stack that was not there at the lift has no old position and must find room after the
        // others are back.
        if (backed == dragBackup->end()) {
            pending.push_back(&s);
            continue;
        }
        s.page = backed->page;
        s.column = backed->column;
        s.row = backed->row;
        s.visible = 1;
        if (s.page == 0 || s.page == 1) grids[static_cast<std::size_t>(s.page)].MarkIfFree(s);
    }
    for (InventoryItem* s : pending) {
        const int page = s->page == 1 ? 1 : 0;
        InventoryGrid& own = grids[static_cast<std::size_t>(page)];
        InventoryGrid& other = grids[static_cast<std::size_t>(1 - page)];
        // A new stack keeps its present cell if that is still free, then tries its own page, then
        // the other.
        if (own.MarkIfFree(*s) || InventoryGrid::PlaceFirst(own, *s)) {
            s->page = page;
            continue;
        }
        if (InventoryGrid::PlaceFirst(other, *s)) {
            s->page = 1 - page;
            continue;
        }
        // No room anywhere for it: the stacks stay where they are.
        copy = items;
        for (InventoryItem& c : copy) c.visible = 1;
        break;
    }
    items = std::move(copy);
    dragBackup.reset();
    ready = 1;
    // Without new stacks the store still holds the old positions, because a drag is saved only
    // once it is complete.
    if (!pending.empty()) SaveLayout();
}

// --- ending a drag --------------------------------------------------------

void IC::EndDrag() {
    dragging = 0;
    dragFromPaperdoll = 0;
    heldDrag = 0;
    dragSteps = 0;
    RevertDragLayout();
    // No cell counts as hovered now, so the next UpdateItemHover builds its tooltip anew.
    hoverColumn = hoverRow = -1;
    hoverDirty = itemsDirty = 1;
    SetDragActive(0);
}

void IC::EndDragAndRevert() { EndDrag(); }

void IC::CancelDrag() { EndDrag(); }

Tooltip IC::MakeTooltip() {
    Tooltip t(145, 342, 2);
    t.SetFlipEdge(549, 36);
    t.SetBottomLimit(446, 10);
    return t;
}

// A double-clicked stack has already been lifted, so ending the drag puts it back in its cell. The
// type goes back to the caller as the result.
int IC::FinishUse(int itemType) {
    EndDrag();
    PlayUseSound(itemType);
    return itemType;
}

// Like FinishUse, but with a chosen sound and a result code that is separate from it.
int IC::RefuseUse(int resultCode, int soundId) {
    EndDrag();
    PlaySound(soundId);
    return resultCode;
}

void IC::Tick() {
    // The hold is checked before the placement, so that its cells can be used in the same tick.
    if (reservation && now() >= reservation->expiry) DropReservation();
    // Placement waits for the end of a drag, which may move stacks back to their old cells.
    if (waitingRetry != 0 && dragging == 0 && ready != 0) PlaceRemainingItems();
    if (stepsSinceClick < kClickSteps) ++stepsSinceClick;
    if (hoverMessagePause > 0) --hoverMessagePause;
    // The first tick after a lift raises dragSteps to 1 and the second sets heldDrag. A button
    // released before that was a click and leaves the stack on the pointer; one released later
    // drops it in MouseUp.
    if (dragging != 0 && dragSteps <= 9) {
        if (dragSteps > 0) heldDrag = 1;
        ++dragSteps;
    }
}

// --- hover ----------------------------------------------------------------

void IC::MouseMove(int x, int y) {
    // The dragged picture needs a redraw only when the pointer has really moved.
    if (dragging != 0 && (x != dragX || y != dragY)) {
        dragX = x;
        dragY = y;
        dragDirty = 1;
    }
    UpdateButtonHover(x, y);
    UpdateItemHover(x, y);
    lastMouseX = x;
    lastMouseY = y;
}

// Plays the last mouse position again after the stacks under it have changed. The hovered cell is
// forgotten first, as UpdateItemHover would otherwise return early for the same stack.
void IC::RefreshHover() {
    hoverColumn = hoverRow = -1;
    MouseMove(lastMouseX, lastMouseY);
}

// A drag from the paperdoll switches these buttons off. During a grid drag the page button still
// works, since it moves the stack, while sorting does not.
void IC::UpdateButtonHover(int x, int y) {
    const bool doll = dragFromPaperdoll != 0;
    const unsigned char page = kPageButton.Holds(x, y) && !doll ? 1 : 0;
    const unsigned char sort = kSortButton.Holds(x, y) && dragging == 0 && !doll ? 1 : 0;
    // Hints appear when the hover changes, not on each mouse move.
    if (page != pageHover || sort != sortHover) {
        pageHover = page;
        sortHover = sort;
        hoverDirty = 1;
        if (page != 0) {
            AnsiString hint = dragging != 0 ? "Move to the other inventory page" : "Switch inventory page";
            // With two stacks waiting the hint ends in " (2 stacks waiting for room)".
            if (!waiting.empty())
                hint += " (" + AnsiString(static_cast<int>(waiting.size())) + " stacks waiting for room)";
            ShowStatus(kHintKind, hint);
        }
        if (sort != 0) ShowStatus(kHintKind, "Sort this inventory page");
    }
    const unsigned char oldDrop = dropHover, oldDestroy = destroyHover;
    if (x >= kDropButton.left && x <= kDropButton.right) {
        if (kDropButton.Holds(x, y) && !doll) {
            // The hint is shown on entry, when the old flag was still 0.
            dropHover = 1;
            destroyHover = 0;
            if (oldDrop == 0) ShowStatus(kHintKind, Text(52));
        } else {
            dropHover = 0;
            destroyHover = kDestroyButton.Holds(x, y) && !doll ? 1 : 0;
            if (destroyHover != 0 && oldDestroy == 0) ShowStatus(kHintKind, Text(53));
        }
    } else {
        dropHover = destroyHover = 0;
    }
    if (dropHover != oldDrop || destroyHover != oldDestroy) hoverDirty = 1;
}

IC::DropTarget IC::FindDropTarget(int x, int y) {
    const Footprint f = Footprint::Of(std::clamp(dragSize, 0, 7));
    const int h = f.height - 1, w = f.width - 1;
    // Large stacks are shifted by about half a cell, so that the pointer stays near their middle.
    // A 2 by 2 stack at x 150, y 370 gets column (150 - 126) / 26 = 0 and row (370 - 339 - 12) /
    // 26 = 0, not cell 1, 1.
    int column = (x - (w == 1 ? kGridX + 12 : kGridX)) / kCell;
    int row = (y - kGridY - 12 * h) / kCell;
    // Holds the whole footprint inside the grid, so a drop near the right or bottom edge slides
    // inward.
    column = std::clamp(column, 0, InventoryGrid::kColumns - 1 - w);
    row = std::clamp(row, 0, InventoryGrid::kRows - 1 - h);
    DropTarget target{column, row, 0, nullptr};
    for (InventoryItem& s : items) {
        // The dragged stack is still in the list and must not block its own drop.
        if (s.page != activePage || s.visible == 0 || s.itemId == dragItem) continue;
        if (!Overlaps(s, column, row, f)) continue;
        // The caller needs three cases: 0 is free room, 1 is a swap with last, and more is no
        // valid drop. last points into items and is good until that list changes.
        ++target.count;
        target.last = &s;
    }
    return target;
}

void IC::UpdateItemHover(int x, int y) {
    lastHoverX = x;
    lastHoverY = y;
    if (kGridArea.Holds(x, y)) {
        if (dragging != 0) {
            const DropTarget target = FindDropTarget(x, y);
            const Footprint f = Footprint::Of(std::clamp(dragSize, 0, 7));
            // A single stack underneath is allowed, as it would be swapped; two or more make the
            // drop invalid.
            dropInvalid = target.count > 1 ? 1 : 0;
            hoverColumn = target.column;
            hoverRow = target.row;
            // The anchor is the bottom right cell of the place where the stack would land.
            anchorColumn = target.column + f.width - 1;
            anchorRow = target.row + f.height - 1;
            hoverOn = 1;
            hoverDirty = itemsDirty = 1;
            return;
        }
        const auto [column, row] = PointerCell(x, y);
        const InventoryItem* found = nullptr;
        for (const InventoryItem& s : items)
            if (s.page == activePage && s.visible != 0 && CoversCell(s, column, row)) {
                found = &s;
                break;
            }
        if (found != nullptr) tooltip.SetFlipExtra(FootprintOf(found->itemId).width > 1 ? kCell : 0);
        if (found != nullptr) {
            // The pointer is still on the same stack, so the tooltip and the status line are not
            // rebuilt on each move.
            if (hoverOn != 0 && found->column == hoverColumn && found->row == hoverRow) return;
            const Footprint f = FootprintOf(found->itemId);
            hoverSize = SizeOf(found->itemId);
            hoverItem = found->itemId;
            hoverColumn = found->column;
            hoverRow = found->row;
            anchorColumn = found->column + f.width - 1;
            anchorRow = found->row;
            tooltip.ShowItemCount(found->itemId, found->amount);
            tooltip.SetAnchorX(anchorColumn * kCell);
            tooltip.SetAnchorY(anchorRow * kCell);
            // From the third row down the tooltip gets the other vertical alignment.
            tooltip.SetVerticalAlign(anchorRow > 1 ? 1 : 0);
            // A use that was refused sets the pause to 2, which keeps its message from being
            // replaced at once by the hover text. Tick counts it down.
            if (hoverMessagePause == 0) {
                const int weight = WeightOf(found->itemId);
                AnsiString line = NameOf(found->itemId) + ", " + AnsiString(weight) + " weight, ";
                // The total appears for two or more items that have a weight: 3 of weight 4 read
                // "4 weight, 12 total". The product is made in 64 bits and held to the int range.
                if (weight != 0 && found->amount > 1)
                    line += AnsiString(static_cast<int>(std::clamp<std::int64_t>(
                                static_cast<std::int64_t>(found->amount) * weight, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max()))) +
                            " total, ";
                if (const StatusController* status = Status()) line += status->GetWeightText();
                ShowStatus(kHoverKind, line);
            }
            hoverOn = 1;
            dropInvalid = 0;
            hoverDirty = itemsDirty = 1;
            return;
        }
    }
    // Reached outside the grid and over an empty cell alike.
    StopHover();
}

void IC::StopHover() {
    // A redraw is needed only if something was hovered until now.
    if (hoverOn != 0) hoverDirty = itemsDirty = 1;
    hoverColumn = hoverRow = hoverItem = -1;
    tooltip.Hide();
    hoverOn = 0;
    dropInvalid = 0;
}

// --- presses --------------------------------------------------------------

void IC::MouseDown(int x, int y, int rightButton) {
    // The order of the tests matters: page and sort buttons first, then a paperdoll drag, then the
    // drop and destroy buttons, and the grid last.
    if (kPageButton.Holds(x, y) || kSortButton.Holds(x, y)) {
        // The press is swallowed here, so that it does not fall through to the grid, which would
        // end a drag.
        if (rightButton != 0 || ready == 0 || dragFromPaperdoll != 0) return;
        if (kPageButton.Holds(x, y)) {
            if (dragging != 0) {
                MoveDraggedItemToOtherPage();
                return;
            }
            activePage = 1 - activePage;
            // Without this, a quick press on the same cell of the new page could pass for a double
            // click.
            stepsSinceClick = kClickSteps;
            RefreshHover();
            hoverDirty = itemsDirty = 1;
            PlaySound(kPageSound);
        } else if (dragging == 0) {
            SortActivePage();
        }
        return;
    }
    // A worn item on the pointer is handled before the drop and destroy buttons, so it cannot be
    // dropped or destroyed straight from the paperdoll.
    if (dragFromPaperdoll != 0) {
        PressPaperdollDrag(x, y, rightButton);
        return;
    }
    if (kDropButton.Holds(x, y)) {
        PressDropButton(x, y);
        return;
    }
    if (kDestroyButton.Holds(x, y)) {
        PressDestroyButton(x, y);
        return;
    }
    PressGrid(x, y, rightButton);
}

void IC::PressPaperdollDrag(int x, int y, int rightButton) {
    const int type = TypeOf(dragItem);
    // A left press over the grid takes the item off, and so does the release of a held drag, which
    // MouseUp passes on as a left press.
    if ((rightButton == 0 || heldDrag != 0) && kGridArea.Holds(x, y)) {
        // An item with special value 5 stays on the pointer after the message; a right press puts
        // it back.
        if (SpecialOf(dragItem) == 5) {
            ShowBox(Dialog(100, false), Dialog(100, true), true);
            return;
        }
        PlayUseSound(type);
        // Only the request goes out here. items does not change, and the item gets no cell at the
        // pointer's position.
        if (PacketOperator* requests = Requests()) requests->SendUnequipItem(dragItem, paperdollSubSlot);
        EndDrag();
        if (PaperdollController* doll = Paperdoll()) doll->RefreshItemGraphics();
        UpdateItemHover(x, y);
        return;
    }
    if (rightButton != 0) {
        // Back to the paperdoll: nothing is sent, the slot shows it again.
        RestorePaperdollPicture(type);
        PlayUseSound(type);
        if (MainForm != nullptr) MainForm->viewportRedraw = 1;
        EndDrag();
        UpdateItemHover(x, y);
    }
}

// The slot the item was lifted from shows its picture again. A pair's slot
// is the one it was lifted from: chosen by whether the other slot shows a
// picture, a ring lifted from the first slot with the second empty would
// come back in the second.
void IC::RestorePaperdollPicture(int type) {
    PaperdollController* doll = Paperdoll();
    if (doll == nullptr) return;
    for (const EquipSlotRow& row : kEquipSlots) {
        if (row.type != type) continue;
        // For a pair, sub-slot 1 means the second slot: a bracer lifted from there returns to
        // kBracer2. Items without a pair use the first slot whatever the sub-slot says.
        const int slot = row.second >= 0 && paperdollSubSlot == 1 ? row.second : row.first;
        doll->slotPictures[static_cast<std::size_t>(slot)] = paperdollPicture;
        return;
    }
}

void IC::PressDropButton(int x, int y) {
    // A press with nothing on the pointer explains the button.
    if (dragging == 0) {
        ShowBox(Dialog(56, false), Text(52), false);
        return;
    }
    const GameController* game = Game();
    const MapController* map = MainForm != nullptr ? MainForm->MapController : nullptr;
    // The item's own rule is tested before the map's, so an item with special value 4 shows its
    // own message on a restricted map too.
    if (SpecialOf(dragItem) == 4) {
        ShowBox(Dialog(99, false), Dialog(99, true), true);
    } else if (game != nullptr && map != nullptr && map->GetMapId() == game->restrictedMapId) {
        ShowBox(Text(40), Text(276), true);
    } else {
        const int amount = GetItemAmount(dragItem);
        PacketOperator* requests = Requests();
        // More than one opens the amount box, and the request is left to its answer. A single item
        // is sent at once.
        if (amount > 1) {
            if (GameController* g = Game()) g->OpenAmountBox(1, amount, dragItem, 0);
        } else if (dragItem == kGold && amount <= 0) {
            // Gold keeps its stack at 0, so it can be dragged when there is none to drop.
            ShowStatus(kWarningKind, Text(63) + " " + NameOf(kGold));
        } else if (requests != nullptr) {
            requests->SendDropItem(dragItem, 1, -1, -1);
        }
    }
    // The stack returns to its cell whichever branch ran; its amount is not lowered here.
    EndDrag();
    UpdateItemHover(x, y);
}

void IC::PressDestroyButton(int x, int y) {
    if (dragging == 0) {
        ShowBox(Dialog(56, false), Text(53), false);
        return;
    }
    const int amount = GetItemAmount(dragItem);
    if (amount > 1) {
        if (GameController* game = Game()) game->OpenAmountBox(2, amount, dragItem, 0);
    } else if (dragItem == kGold && amount <= 0) {
        ShowStatus(kWarningKind, Text(63) + " " + NameOf(kGold));
    } else {
        // The drag is over before the player answers the box, so the item's id has to be kept for
        // the answer.
        rememberedItem = dragItem;
        if (GameController* game = Game())
            game->ShowMessageBox(3, 26, "Destroy Item", "Destroy the " + NameOf(dragItem) + " ?");
    }
    EndDrag();
    UpdateItemHover(x, y);
}

void IC::PressGrid(int x, int y, int rightButton) {
    // Before PlaceLoadedItems has run there is no settled layout to act on.
    if (ready == 0) return;
    const auto [column, row] = PointerCell(x, y);
    if (rightButton != 0) {
        // With the locker open, a right press on a stack hands it to the locker instead of using
        // it.
        const bool lockerOpen = MainForm != nullptr && MainForm->AnimationController != nullptr &&
                                MainForm->AnimationController->locker != nullptr &&
                                MainForm->AnimationController->locker->open != 0;
        if (lockerOpen) {
            // The last stack covering the cell is the one drawn on top.
            const InventoryItem* top = nullptr;
            for (const InventoryItem& s : items)
                if (s.page == activePage && CoversCell(s, column, row)) top = &s;
            if (top != nullptr) MainForm->AnimationController->locker->SubmitDeposit(top->itemId, 1);
            tooltip.Hide();
        }
        // During a drag a right press uses nothing; it only ends the drag below.
        if (!lockerOpen && dragging == 0)
            if (const InventoryItem* s = ItemAt(column, row)) UseItem(s->itemId, kUseKind);
        if (dragging != 0) {
            EndDrag();
            UpdateItemHover(x, y);
        }
        return;
    }
    if (!kGridArea.Holds(x, y)) {
        // A left press beside the grid puts the dragged stack back.
        if (dragging != 0) {
            EndDrag();
            UpdateItemHover(x, y);
        }
        return;
    }
    // A press on the grid closes an open amount box and gives the keys back to the chat line.
    // MainForm needs no check here, since Game returned an object.
    if (GameController* game = Game(); game != nullptr && game->amountBoxOpen != 0) {
        game->amountBoxOpen = 0;
        if (MainForm->Edits != nullptr) {
            MainForm->Edits->RemoveEdit(GameController::kAmountEdit);
            MainForm->Edits->FocusEdit(GameController::kChatEdit);
        }
    }
    if (dragging == 0) {
        // The first press lifts, and a second one on the same cell within two ticks is a double
        // click and uses the item. From the third tick on, the same press is a drop.
        LiftAt(x, y, column, row);
    } else if (column == lastClickedColumn && row == lastClickedRow && stepsSinceClick <= 2) {
        UseItem(dragItem, kUseKind);
    } else {
        DropOrSwap(x, y);
    }
}

void IC::LiftAt(int x, int y, int column, int row) {
    stepsSinceClick = 0;
    lastClickedColumn = column;
    lastClickedRow = row;
    // The backup is taken before the stack is hidden or moved, since EndDrag restores exactly this
    // state. The change list starts empty, so that its entry 0 is this lift.
    BackupLayout();
    ResetLayoutChanges();
    InventoryItem* stack = nullptr;
    for (InventoryItem& s : items)
        if (s.page == activePage && CoversCell(s, column, row)) {
            stack = &s;
            break;
        }
    if (stack == nullptr) return;
    PlaySound(kLiftSound);
    RecordLayoutChange(stack->itemId, stack->column, stack->row);
    hoverSize = dragSize = SizeOf(stack->itemId);
    hoverItem = dragItem = stack->itemId;
    dragging = 1;
    heldDrag = 0;
    dragSteps = 0;
    dragX = x;
    dragY = y;
    dragGraphic = GraphicOf(stack->itemId) - 1;
    // The stack stays in items while it is carried: amount changes still reach it, and its cells
    // stay taken for new stacks.
    stack->visible = 0;
    hoverDirty = itemsDirty = 1;
    SetDragActive(1);
}

void IC::DropOrSwap(int x, int y) {
    const DropTarget target = FindDropTarget(x, y);
    // Null when the stack was removed during the drag, which is why each use below is guarded.
    InventoryItem* dragged = FindPlaced(dragItem);
    if (target.count == 0) {
        PlayUseSound(TypeOf(dragItem));
        // The drop is final, so there is nothing left to restore. From here on EndDrag would no
        // longer move the stacks back.
        dragBackup.reset();
        if (dragged != nullptr) {
            dragged->column = target.column;
            dragged->row = target.row;
            dragged->visible = 1;
        }
        RecordLayoutChange(dragItem, target.column, target.row);
        SaveLayoutChanges();
        waitingRetry = waiting.empty() ? 0 : 1;
        dragging = 0;
        heldDrag = 0;
        dragSteps = kDragStepsStopped;
        hoverColumn = hoverRow = -1;
        hoverDirty = itemsDirty = 1;
        SetDragActive(0);
        return;
    }
    // With more than one stack underneath nothing happens and the drag goes on.
    if (target.count != 1) return;
    PlaySound(kLiftSound);
    InventoryItem& other = *target.last;
    const int oldColumn = other.column, oldRow = other.row;
    // dragItem is about to name the other stack, while the change list still needs the id that was
    // dropped.
    const int previous = dragItem;
    hoverSize = dragSize = SizeOf(other.itemId);
    hoverItem = dragItem = other.itemId;
    dragX = x;
    dragY = y;
    dragGraphic = GraphicOf(other.itemId) - 1;
    // The other stack is now the carried one and gives way. dragBackup is kept, so that a cancel
    // after several swaps undoes them together.
    other.visible = 0;
    if (dragged != nullptr) {
        dragged->column = target.column;
        dragged->row = target.row;
        dragged->visible = 1;
    }
    // The drop must be recorded before the lift, because SaveLayoutChanges tells them apart by odd
    // and even positions.
    RecordLayoutChange(previous, target.column, target.row);
    RecordLayoutChange(other.itemId, oldColumn, oldRow);
    heldDrag = 0;
    dragSteps = kDragStepsStopped;
    hoverDirty = itemsDirty = 1;
}

// Releasing a held drag counts as the second press and drops the stack. On the page button a short
// press is enough to finish the move of a grid stack.
void IC::MouseUp() {
    if (dragging != 0) {
        if (heldDrag != 0)
            MouseDown(lastHoverX, lastHoverY, 0);
        else if (dragFromPaperdoll == 0 && kPageButton.Holds(lastHoverX, lastHoverY))
            MouseDown(lastHoverX, lastHoverY, 0);
    }
    // Stops the counting in Tick, so that a stack left on the pointer after a click does not
    // become a held drag while the button is up.
    dragSteps = kDragStepsStopped;
    heldDrag = 0;
}

void IC::MoveDraggedItemToOtherPage() {
    InventoryItem* stack = nullptr;
    for (InventoryItem& s : items)
        if (s.itemId == dragItem && s.page == activePage) stack = &s;
    if (stack == nullptr) {
        EndDrag();
        return;
    }
    // The search works on a copy, so the real stack keeps its place when the other page is full.
    InventoryItem moved = *stack;
    if (!FindInventorySpace(items, moved, 1 - activePage, true)) {
        EndDrag();
        ShowStatus(kWarningKind, "No room on the other inventory page.");
        return;
    }
    stack->page = moved.page;
    stack->column = moved.column;
    stack->row = moved.row;
    stack->visible = 1;
    // The backup goes before EndDrag, which would otherwise carry the stack back to its old page.
    dragBackup.reset();
    ResetLayoutChanges();
    EndDrag();
    // The full layout is saved because the change list covers a single page and has just been
    // cleared.
    SaveLayout();
    // The move freed cells on this page, which waiting stacks can take at once.
    PlaceRemainingItems();
    PlaySound(kOtherPageSound);
}

namespace {

struct SortEntry {
    // Points into the copy made by SortActivePage, which must therefore not grow or shrink while
    // entries are in use.
    InventoryItem* stack;
    Footprint f;
    int type;
    std::string name;
};

// Tries every position of entry k in the placing order and the rest after
// it; false when no layout was found or the shared budget ran out.
bool PlaceFrom(std::vector<SortEntry>& entries, std::size_t k, const InventoryGrid& grid, int& budget,
               std::vector<std::pair<int, int>>& found) {
    if (k == entries.size()) return true;
    // Entries before k already lie on the grid. If the rest cannot follow a position, the next one
    // is tried and found[k] is overwritten.
    const Footprint f = entries[k].f;
    for (int row = 0; row < InventoryGrid::kRows; ++row) {
        for (int column = 0; column < InventoryGrid::kColumns; ++column) {
            // The budget is shared by the whole recursion and bounds the number of positions
            // tried, which could otherwise grow explosively on a full page.
            if (budget-- <= 0) return false;
            if (!grid.IsFree(column, row, f)) continue;
            // Each try marks its own copy of the grid, so going back needs no undoing.
            InventoryGrid next = grid;
            next.Mark(column, row, f);
            found[k] = {column, row};
            if (PlaceFrom(entries, k + 1, next, budget, found)) return true;
            if (budget <= 0) return false;
        }
    }
    return false;
}

}  // namespace

void IC::SortActivePage() {
    // Positions are changed in a copy, so a page that cannot be sorted stays exactly as it was.
    std::vector<InventoryItem> copy = items;
    std::vector<SortEntry> entries;
    for (InventoryItem& s : copy) {
        if (s.page != activePage) continue;
        std::string name = NameOf(s.itemId).str();
        // tolower is undefined for negative values other than EOF, so letters beyond ASCII must
        // pass through unsigned char.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        entries.push_back({&s, FootprintOf(s.itemId), TypeOf(s.itemId), std::move(name)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) {
        // Tall and then wide stacks go first, while the page is still empty; small ones fill the
        // gaps. Type, name and id decide among equals, so sorting the same stacks gives the same
        // order.
        if (a.f.height != b.f.height) return a.f.height > b.f.height;
        if (a.f.width != b.f.width) return a.f.width > b.f.width;
        if (a.type != b.type) return a.type < b.type;
        if (a.name != b.name) return a.name < b.name;
        return a.stack->itemId < b.stack->itemId;
    });
    int budget = kSortBudget;
    std::vector<std::pair<int, int>> found(entries.size());
    // A stack without a valid footprint has no place to go, so the page is given up before the
    // search starts.
    const bool fits = std::all_of(entries.begin(), entries.end(), [](const SortEntry& e) { return e.f.valid; });
    if (!fits || !PlaceFrom(entries, 0, InventoryGrid{}, budget, found)) {
        ShowStatus(kWarningKind, "This page could not be rearranged.");
        return;
    }
    // found runs parallel to the sorted entries, not to items.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        entries[k].stack->column = found[k].first;
        entries[k].stack->row = found[k].second;
    }
    items = std::move(copy);
    stepsSinceClick = kClickSteps;
    SaveLayout();
    // Sorting can join scattered gaps into room for a larger waiting stack.
    waitingRetry = waiting.empty() ? 0 : 1;
    RefreshHover();
    hoverDirty = itemsDirty = 1;
    PlaySound(kPageSound);
}

// --- use ------------------------------------------------------------------

int IC::UseSound(int itemType) {
    // A result of 0 stands for silence, which PlayUseSound respects. Type 0 itself has sound 39,
    // and an unlisted one such as 5 gets 40.
    if (itemType < 0) return 0;
    for (const UseSoundRow& row : kUseSounds)
        if (row.type == itemType) return row.sound;
    return kDefaultUseSound;
}

void IC::PlayUseSound(int itemType) {
    const int sound = UseSound(itemType);
    if (sound > 0) PlaySound(sound);
}

int IC::UseItem(int id, int messageKind) {
    ItemValues* data = Items();
    // Ids start at 1, so Count itself is still a legal id. The test also guards the GetItem(id -
    // 1) below.
    if (id <= 0 || data == nullptr || id > data->Count()) return kUseOutOfRange;
    if (!HasItem(id)) {
        Notice(id, kNoticeNotHeld);
        PlaySound(kNotHeldSound);
        return kUseNotHeld;
    }
    const ItemValue& item = *data->GetItem(id - 1);
    const int type = item.type;
    PacketOperator* requests = Requests();
    // sendUse only sends the request, while used also shows the notice. The stack is not lowered
    // in either.
    const auto sendUse = [&] {
        if (requests != nullptr) requests->SendUseItem(id);
    };
    const auto used = [&] {
        Notice(id, kNoticeUsed);
        sendUse();
    };
    if (MainForm->Client != nullptr) {
        const auto buff = MainForm->Client->itemBuffs.find(id);
        // An item listed here with its flag set is sent at once and skips the checks below, those
        // for equipment included.
        if (buff != MainForm->Client->itemBuffs.end() && buff->second.flag) {
            sendUse();
            return FinishUse(type);
        }
    }
    // The document opens on this side, and no use is sent.
    if (type == kPictureDocument) {
        if (MainForm->AnimationController != nullptr && MainForm->AnimationController->visualDoc != nullptr)
            MainForm->AnimationController->visualDoc->Open(item.specValue);
        return FinishUse(kPictureDocument);
    }
    const AnsiString notNeeded = "There was no need to use " + item.name;
    StatusController* status = Status();
    Players* players = MainForm->Players;
    const PaperdollController* doll = Paperdoll();
    if (type == kBadge && (doll == nullptr || doll->badgeWorn == 0)) {
        ShowStatus(kWarningKind, "Badges are unavailable on this server");
        EndDrag();
        PlaySound(kRefuseSound);
        return kUseRefused;
    }
    switch (type) {
        case kTitleItem:
            // The use waits for the title the player types, so the id is kept and no request goes
            // out yet.
            rememberedItem = id;
            PlaySound(kTitleSound);
            if (GameController* game = Game())
                game->OpenInputBox(12, "Congratulations, by which title do you want to be known?", 1, 12);
            FinishUse(kUseNone);
            return kUseNone;
        case kPotion: {
            const bool noAmounts = item.hp <= 0 && item.tp <= 0;
            // A potion is needed when it restores something that is below its maximum. With hp 50
            // and tp 0 at full health it is refused, even when mana is low. One that restores
            // neither passes.
            const bool needed = status == nullptr || noAmounts || (item.hp > 0 && status->health < status->maxHealth) ||
                                (item.tp > 0 && status->mana < status->maxMana);
            if (!needed) {
                Notice(id, kNoticeNotNeeded);
                ShowStatus(messageKind, notNeeded);
                hoverMessagePause = 2;
                return FinishUse(kUseNotNeeded);
            }
            used();
            // A potion that restores nothing sounds as a plain item does.
            return FinishUse(noAmounts ? kTransformation : kPotion);
        }
        case kTransformation:
            // Refused when the player already has this item's skin. Without player data the
            // request is sent anyway.
            if (players == nullptr || players->GetSkin(OwnId()) != item.specValue) {
                used();
                return FinishUse(kTransformation);
            }
            ShowStatus(kWarningKind, "The transformation aborted.");
            hoverMessagePause = 2;
            return RefuseUse(kUseRefused, kRefuseSound);
        case kSkillBook: {
            const InterfaceController* panels = Panels();
            // A spell already in the list is not learned again. When the list is missing, the
            // request goes out.
            if (panels == nullptr || panels->spells == nullptr || !panels->spells->HasSpell(item.specValue)) {
                used();
                return FinishUse(kSkillBook);
            }
            ShowStatus(kWarningKind, "You already learned this skill.");
            hoverMessagePause = 2;
            return RefuseUse(kUseRefused, kRefuseSound);
        }
        case kTeleport: {
            const MapController* map = MainForm->MapController;
            // The map can refuse the item by its own flag or while actions are blocked; then no
            // request is sent.
            if (map == nullptr || (map->itemType4Refused == 0 && !map->IsActionBlocked())) {
                used();
                return FinishUse(kTeleport);
            }
            ShowStatus(messageKind, Text(121));
            hoverMessagePause = 2;
            return FinishUse(kUseMapRefused);
        }
        case kExpReward:
        case kBeverage:
        case kHairDye:
            used();
            return FinishUse(type);
        case kEffectItem:
            // The request is held back while an effect already plays on the player.
            if (players == nullptr || !players->IsEffectPlaying(OwnId())) sendUse();
            Notice(id, kNoticeUsed);
            return FinishUse(kEffectItem);
        case kConfirmedItem:
            // Nothing is sent here; the id is kept for the answer to the question box, and typing
            // is off meanwhile.
            rememberedItem = id;
            if (GameController* game = Game()) game->ShowMessageBox(3, 15, Dialog(106, false), Dialog(106, true));
            SetTypingEnabled(false);
            Notice(id, kNoticeUsed);
            return FinishUse(kConfirmedItem);
        case kHairItem:
            // A style the player does not have yet is requested. The value 0 also plays an emote
            // and has its own sound and result.
            if (players == nullptr || players->GetHairStyle(OwnId()) != item.specValue) {
                used();
                if (item.specValue != 0) return FinishUse(kHairItem);
                if (GameController* game = Game()) game->PlayEmote(6);
                return RefuseUse(kUseHairNotNeeded, kHairSound);
            }
            rememberedItem = id;
            Notice(id, kNoticeNotNeeded);
            ShowStatus(messageKind, notNeeded);
            hoverMessagePause = 2;
            return FinishUse(kUseHairNotNeeded);
        default:
            break;
    }
    // The types from kWeapon to kBracer follow one another without a gap, so a range test covers
    // them. kBadge lies outside that range and is named separately.
    if ((type >= kWeapon && type <= kBracer) || type == kBadge) return UseEquipment(id, type);
    FinishUse(kUseNone);
    return kUseNone;
}

// Checks class, level and stats in that order and stops at the first refusal, then looks for a
// free slot. The caller has already checked the id and that the item is held.
int IC::UseEquipment(int id, int type) {
    const ItemValue& item = *Items()->GetItem(id - 1);
    const StatusController* status = Status();
    const int classId = status != nullptr ? status->classId : 0;
    if (MainForm->ClassValues != nullptr && !MainForm->ClassValues->IsDescendantOf(classId, item.classRequirement)) {
        // An empty class set gives a blank record, and so an empty name.
        const AnsiString required = item.classRequirement > 0
                                        ? MainForm->ClassValues->GetRecord(item.classRequirement - 1)->name
                                        : AnsiString();
        ShowStatus(kWarningKind, Text(405) + required);
        HoldStatus();
        hoverMessagePause = 2;
        return RefuseUse(kUseClassRefused, kClassSound);
    }
    if (status != nullptr && status->level < item.levelRequirement) {
        ShowStatus(kWarningKind, Text(412) + "LVL " + AnsiString(static_cast<int>(item.levelRequirement)));
        hoverMessagePause = 2;
        return RefuseUse(kUseLevelRefused, kRefuseSound);
    }
    AnsiString needs;
    bool short_ = false;
    // The message lists each requirement that is not 0, met or not: 20 strength and 10
    // intelligence read "20 STR 10 INT ". The order of stats must match kStatWords.
    for (int s = 0; s < 6; ++s) {
        const int required = item.statRequirements[static_cast<std::size_t>(s)];
        if (required == 0) continue;
        needs += AnsiString(required) + kStatWords[s];
        if (status != nullptr && required > status->stats[s]) short_ = true;
    }
    if (short_) {
        ShowStatus(kWarningKind, Text(412) + needs);
        hoverMessagePause = 2;
        return RefuseUse(kUseStatsRefused, kRefuseSound);
    }
    const EquipSlotRow* slots = nullptr;
    for (const EquipSlotRow& row : kEquipSlots)
        if (row.type == type) slots = &row;
    const PaperdollController* doll = Paperdoll();
    // False for the -1 of a missing second slot and when there is no paperdoll.
    const auto worn = [&](int slot) { return slot >= 0 && doll != nullptr && doll->ownEquipment[slot] > 0; };
    PacketOperator* requests = Requests();
    // Only asks for the change; ownEquipment is not touched here.
    const auto equip = [&](int subSlot) {
        if (requests != nullptr) requests->SendEquipItem(id, subSlot);
        return FinishUse(type);
    };
    const auto alreadyWorn = [&] {
        ShowStatus(kWarningKind, Text(81));
        hoverMessagePause = 2;
        return RefuseUse(kUseRefused, kRefuseSound);
    };
    if (slots == nullptr) return alreadyWorn();
    if (type == kWeapon || type == kShield) {
        if (!worn(slots->first)) return equip(0);
        // With the slot taken, the first try is sent although serverSwaps may still be 0.
        // swapTried remembers it, so later tries end in the message below unless serverSwaps has
        // been set.
        if (serverSwaps != 0 || swapTried == 0) {
            swapTried = 1;
            return equip(0);
        }
        ShowStatus(kRefusalKind, type == kWeapon ? "This server not (yet) support item-hotswap, please unequip the "
                                                   "equiped weapon first."
                                                 : "This server not (yet) support item-hotswap, please unequip the "
                                                   "equiped shield first.");
        HoldStatus();
        return RefuseUse(kUseRefused, kRefuseSound);
    }
    if (type == kArmor) {
        const int playerGender = MainForm->Players != nullptr ? MainForm->Players->GetGender(OwnId()) : 0;
        // Armor has to match the player's gender as well as find a free slot. A wrong gender is
        // reported first, even when the slot is taken too.
        const bool sameGender = Items()->GetGender(id) == playerGender;
        if (!worn(slots->first) && sameGender) return equip(0);
        if (!sameGender) {
            ShowStatus(kWarningKind, Text(80));
            hoverMessagePause = 2;
            return RefuseUse(kUseWrongGender, kClassSound);
        }
        return alreadyWorn();
    }
    // Sub-slot 0 is filled before sub-slot 1. With both rings worn a third is refused rather than
    // swapped.
    if (!worn(slots->first)) return equip(0);
    if (slots->second >= 0 && !worn(slots->second)) return equip(1);
    return alreadyWorn();
}
