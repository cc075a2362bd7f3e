/*
 * Keeps the items lying on the map in one list, looked up by uid or by cell, and works out the
 * hover label for the one under the cursor. A second list holds copies of protected drops with
 * their own countdowns, so the question of who owns a drop can still be answered after the ground
 * entry is gone. Later entries in the ground list count as lying on top, which is why the cell
 * lookups that choose an item search from the end. A periodic check runs down the protection
 * timers and drops items that stay too far from a given centre.
 */
#include "world/MapItems.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app/TMainForm.h"
#include "data/pub/ItemValues.h"
#include "runtime/system/Sysutils.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

void RequestViewportRedraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

}  // namespace

// Passes over the whole list even after an item has claimed the cursor, because an item that lost
// it must still have its shown flag cleared. A hovered player or NPC takes precedence: no item can
// claim then, and shown flags are reset.
void MapItems::UpdateHoverLabel() {
    const bool characterHovered =
        MainForm != nullptr && ((MainForm->Players != nullptr && MainForm->Players->playerHovered) ||
                                (MainForm->Npcs != nullptr && MainForm->Npcs->npcHovered));
    const bool cursorKnown = !characterHovered && MainForm != nullptr && MainForm->MapController != nullptr;
    const int cx = cursorKnown ? MainForm->MapController->GetCursorX() : 0;
    const int cy = cursorKnown ? MainForm->MapController->GetCursorY() : 0;
    bool claimed = false;
    // From the last item: the one drawn on top of the cursor cell wins.
    for (auto item = ground.rbegin(); item != ground.rend(); ++item) {
        if (cursorKnown && !claimed && item->x == cx && item->y == cy) {
            claimed = true;
            // The claim is already made, so itemHovered stays true while the label is neither
            // rebuilt nor redrawn.
            if (item->hoverLabelShown) continue;
            ShowLabel(*item);
            item->hoverLabelShown = true;
            RequestViewportRedraw();
        } else if (item->hoverLabelShown) {
            item->hoverLabelShown = false;
            RequestViewportRedraw();
        }
    }
    itemHovered = claimed;
}

void MapItems::ShowLabel(const MapItem& item) const {
    if (MainForm == nullptr || MainForm->GfxController == nullptr) return;
    const ItemValues* items = MainForm->ItemValues;
    // An id the data set lacks gets an empty label rather than another
    // item's name.
    const ItemValue* record = items != nullptr ? items->FindById(item.itemId) : nullptr;
    // A special value of 0 gives colour 2, the same as an item without a record.
    const int colour = record != nullptr ? record->special + 2 : 2;
    const int element = record != nullptr ? record->element : 0;
    MainForm->GfxController->spriteDrawer.ShowNameLabel(LabelText(items, item.itemId, item.amount), colour, element);
}

// Gold puts the count first and always shows one, so 250 reads "250 " plus the name and 0 reads "1
// " plus the name. Other items show a count from 2 up, as in the name followed by " x3".
System::AnsiString MapItems::LabelText(const ItemValues* items, int itemId, int amount) {
    const ItemValue* record = items != nullptr ? items->FindById(itemId) : nullptr;
    if (record == nullptr) return {};
    if (itemId == kGold)
        return (amount < 2 ? System::AnsiString("1") : Sysutils::IntToStr(amount)) + " " + record->name;
    if (amount < 2) return record->name;
    return record->name + " x" + Sysutils::IntToStr(amount);
}

void MapItems::RemoveDistantItems(int cx, int cy) {
    bool anyProtected = false;
    for (MapItem& drop : protectedDrops)
        if (drop.protectionTimer > 0) {
            anyProtected = true;
            --drop.protectionTimer;
        }
    // Expired copies stay until a pass finds no live timer at all, so lookups in this list must
    // test the timer themselves.
    if (!anyProtected) protectedDrops.clear();

    const bool warping =
        MainForm != nullptr && MainForm->MapController != nullptr && MainForm->MapController->warpInProgress != 0;
    // Each item counts down once a check, however many leave in it: starting
    // the walk over after a removal would count the ones before it again and
    // drop them early.
    std::size_t i = 0;
    while (i < ground.size()) {
        MapItem& item = ground[i];
        if (item.protectionTimer > 0) --item.protectionTimer;
        // Distance is the sum of both axis offsets, and a sum equal to kViewReach already counts
        // as out of view. The 64-bit arithmetic keeps extreme coordinates from overflowing.
        if (std::llabs(std::int64_t{item.x} - cx) + std::llabs(std::int64_t{item.y} - cy) < kViewReach) {
            item.outOfView = false;
        } else if (!item.outOfView) {
            item.outOfView = true;
            // The check that first finds the item far away just starts the countdown; with a count
            // of 3 it would be erased on the third far check after this one. Coming back into
            // reach starts it afresh next time.
            item.outOfViewCountdown = kOutOfViewChecks;
        } else if (!warping && --item.outOfViewCountdown <= 0) {
            ground.erase(ground.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the next item into slot i, so the index must not advance.
            continue;
        }
        ++i;
    }
}

void MapItems::AddItem(int uid, int itemId, int x, int y, int amount) {
    if (HasItem(uid)) return;
    MapItem item;
    item.uid = uid;
    item.itemId = itemId;
    item.x = x;
    item.y = y;
    item.amount = amount;
    ground.push_back(item);
}

void MapItems::AddProtectedItem(int uid, int itemId, int x, int y, int amount, int owner, int protection) {
    // AddItem silently ignores a known uid, and back() would then be some other item, so the
    // duplicate has to be caught here first.
    if (HasItem(uid)) return;
    AddItem(uid, itemId, x, y, amount);
    MapItem& item = ground.back();
    item.owner = owner;
    item.protectionTimer = protection;
    // Copied after owner and timer are set; from here the two timers run down separately.
    protectedDrops.push_back(item);
}

// Orders by row, then column: (5, 2) comes before (1, 3). The sort must be stable, since items
// sharing a cell keep their order and the topmost one stays last.
void MapItems::SortByPosition() {
    std::stable_sort(ground.begin(), ground.end(),
                     [](const MapItem& a, const MapItem& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
}

// Leaves any protected copy in place, so GetProtectionOwner can still name the owner until that
// timer ends.
void MapItems::RemoveItem(int uid) {
    const auto found =
        std::find_if(ground.begin(), ground.end(), [uid](const MapItem& item) { return item.uid == uid; });
    if (found == ground.end()) return;
    ground.erase(found);
    RequestViewportRedraw();
}

void MapItems::ClearAll() {
    if (ground.empty()) return;
    ground.clear();
    protectedDrops.clear();
}

// An item added again afterwards through AddItem carries no protection itself, but the owner
// lookups still find it in the kept copies.
void MapItems::ClearKeepingProtection() { ground.clear(); }

bool MapItems::HasItem(int uid) const {
    return std::any_of(ground.begin(), ground.end(), [uid](const MapItem& item) { return item.uid == uid; });
}

bool MapItems::HasItemAt(int x, int y) const {
    return std::any_of(ground.begin(), ground.end(),
                       [x, y](const MapItem& item) { return item.x == x && item.y == y; });
}

int MapItems::GetItemId(int uid) const {
    const auto found =
        std::find_if(ground.begin(), ground.end(), [uid](const MapItem& item) { return item.uid == uid; });
    return found == ground.end() ? -1 : found->itemId;
}

int MapItems::FindItemAt(int x, int y) const {
    const auto found = std::find_if(ground.rbegin(), ground.rend(),
                                    [x, y](const MapItem& item) { return item.x == x && item.y == y; });
    return found == ground.rend() ? -1 : found->uid;
}

// Skips unprotected items, so a protected one lying beneath them still answers; -1 means no live
// protection on the cell.
int MapItems::GetProtectionOwnerAt(int x, int y) const {
    const auto protectedOn = [x, y](const MapItem& item) {
        return item.x == x && item.y == y && item.protectionTimer > 0;
    };
    const auto onGround = std::find_if(ground.rbegin(), ground.rend(), protectedOn);
    if (onGround != ground.rend()) return onGround->owner;
    const auto kept = std::find_if(protectedDrops.rbegin(), protectedDrops.rend(), protectedOn);
    return kept != protectedDrops.rend() ? kept->owner : -1;
}

int MapItems::GetProtectionOwner(int uid) const {
    const auto onGround =
        std::find_if(ground.begin(), ground.end(), [uid](const MapItem& item) { return item.uid == uid; });
    if (onGround != ground.end() && onGround->protectionTimer > 0 && onGround->owner != -1) return onGround->owner;
    // Searched from the end so that the latest live copy wins if a uid was protected more than
    // once.
    const auto kept = std::find_if(protectedDrops.rbegin(), protectedDrops.rend(),
                                   [uid](const MapItem& item) { return item.uid == uid && item.protectionTimer > 0; });
    return kept != protectedDrops.rend() ? kept->owner : -1;
}
