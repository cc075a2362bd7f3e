#pragma once
// The inventory: the stacks the player carries on two pages of 4 rows by 17
// columns, the stacks still waiting for room, a short hold on room for an
// item being picked up, the layout kept per character so stacks come back
// to their cells, the mouse with its lifting, dragging and sorting, and the
// use of an item.

#include <chrono>
#include <optional>
#include <vector>

#include "interface/DirtyFlag.h"
#include "interface/InventoryGrid.h"
#include "interface/InventoryItem.h"
#include "interface/Tooltip.h"

class InventoryController {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kLayoutSlot = 1;
    static constexpr int kSlotCount = InventoryGrid::kPages * InventoryGrid::kCellsPerPage;
    static constexpr int kMaxChanges = 18;
    static constexpr int kGold = 1;
    static constexpr int kSortBudget = 20000;

    // Codes UseItem returns besides the item type.
    static constexpr int kUseOutOfRange = -400;
    static constexpr int kUseNotHeld = -404;
    static constexpr int kUseNotNeeded = -101;
    static constexpr int kUseHairNotNeeded = -102;
    static constexpr int kUseMapRefused = -20;
    static constexpr int kUseClassRefused = -7;
    static constexpr int kUseLevelRefused = -8;
    static constexpr int kUseStatsRefused = -9;
    static constexpr int kUseRefused = -10;
    static constexpr int kUseWrongGender = -11;
    static constexpr int kUseNone = -1;

    // --- queries --------------------------------------------------------
    bool HasItem(int id) const;
    int GetItemAmount(int id) const;
    bool HasKey(int key) const;
    bool HasRoomForItem(int id) const;
    const InventoryItem* ItemAt(int column, int row) const;
    int GetTotalWeight() const;

    // --- changes --------------------------------------------------------
    bool AddItem(int id, int amount, int setMode);
    bool AddItemQuietly(int id, int amount) { return AddItem(id, amount, 0); }
    void SetItemAmount(int id, int amount);
    void RemoveItem(int id, int amount);
    void AddLoadedItem(int id, int amount);
    void PlaceLoadedItems();
    void RefreshItemLayout();
    void Clear();
    bool ReserveGroundPickup(int groundIndex, int id);
    void ReleaseGroundPickup(int groundIndex);
    void SaveLayout();
    void SaveLayoutChanges();
    void RecordLayoutChange(int id, int column, int row);
    void ResetLayoutChanges() {
        changes.clear();
        changesOverflow = 0;
    }
    void BackupLayout() { dragBackup = items; }
    void RevertDragLayout();
    void RestoreLayoutBackup() { RevertDragLayout(); }
    bool PlaceStack(InventoryItem stack);
    void PlaceRemainingItems();
    bool FindInventorySpace(const std::vector<InventoryItem>& stacks, InventoryItem& stack, int page,
                            bool honourReservation) const;

    // Ending a drag; FinishUse and RefuseUse then play a sound and hand back
    // their code.
    void CancelDrag();
    int FinishUse(int itemType);
    int RefuseUse(int resultCode, int soundId);

    bool TestAndClearHoverDirty() { return TestAndClear(hoverDirty); }
    bool TestAndClearItemsDirty() { return TestAndClear(itemsDirty); }
    bool TestAndClearDragDirty() { return TestAndClear(dragDirty); }
    void MarkHoverDirty() { hoverDirty = 1; }
    void MarkItemsDirty() { itemsDirty = 1; }
    void MarkDragDirty() { dragDirty = 1; }
    void SuppressHoverMessage() { hoverMessagePause = 2; }

    void Tick();

    // --- mouse ----------------------------------------------------------
    void MouseMove(int x, int y);
    void RefreshHover();
    void MouseDown(int x, int y, int rightButton);
    void MouseUp();
    void MoveDraggedItemToOtherPage();
    void SortActivePage();
    void UpdateButtonHover(int x, int y);
    void UpdateItemHover(int x, int y);

    // --- use ------------------------------------------------------------
    int UseItem(int id, int messageKind);
    static void PlayUseSound(int itemType);
    static int UseSound(int itemType);

    // --- state ----------------------------------------------------------
    std::vector<InventoryItem> items;    // placed stacks, in drawing and search order
    std::vector<InventoryItem> waiting;  // stacks that had no room; their cells mean nothing
    std::vector<InventoryItem> loaded;   // the world-entry list, until PlaceLoadedItems
    std::vector<InventoryItem> savedSlots;
    std::optional<std::vector<InventoryItem>> dragBackup;
    int activePage = 0;

    struct Reservation {
        InventoryItem stack;
        int groundIndex = 0;
        Clock::time_point expiry{};
    };
    std::optional<Reservation> reservation;
    // Tests move time on by pointing this elsewhere.
    Clock::time_point (*now)() = &Clock::now;

    struct Change {
        int itemId, column, row;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;
    unsigned char changesOverflow = 0;
    unsigned char waitingRetry = 0;  // waiting stacks should be tried again
    // Clear while an amount box for a lifted stack is open; then waiting
    // stacks wait and the grid, page and sort clicks do nothing.
    unsigned char ready = 1;
    unsigned char hoverDirty = 0, itemsDirty = 0, dragDirty = 0;
    int hoverMessagePause = 0;

    // Hover and drag.
    unsigned char dropHover = 0, destroyHover = 0, pageHover = 0, sortHover = 0;
    int hoverSize = -1, hoverItem = -1;
    int hoverColumn = -1, hoverRow = -1;
    int anchorColumn = -1, anchorRow = -1;
    unsigned char hoverOn = 0, dropInvalid = 0;
    int dragX = 0, dragY = 0;
    int dragGraphic = 0;
    int dragSize = 0;
    int dragItem = 0;
    unsigned char dragging = 0;
    unsigned char dragFromPaperdoll = 0;
    int paperdollPicture = 0, paperdollSubSlot = 0;
    unsigned char heldDrag = 0;
    int lastHoverX = 0, lastHoverY = 0;
    int dragSteps = 0;
    int lastMouseX = 0, lastMouseY = 0;
    int stepsSinceClick = 10;
    int lastClickedColumn = -1, lastClickedRow = -1;

    // The hovered stack's description; shown while hover is on and no drag runs.
    Tooltip tooltip = MakeTooltip();
    static Tooltip MakeTooltip();
    bool IsTooltipShown() const { return hoverOn != 0 && dragging == 0 && tooltip.IsVisible(); }

    // Item use.
    int rememberedItem = 0;
    unsigned char swapTried = 0;
    unsigned char serverSwaps = 0;

private:
    InventoryItem* FindPlaced(int id);
    const InventoryItem* FindPlaced(int id) const;
    InventoryItem* FindWaiting(int id);
    void WriteSlot(int slot, int value);
    void ClearSlotOf(const InventoryItem& stack);
    void DropReservation();
    void EndDrag();
    void EndDragAndRevert();
    void StopHover();
    // The drop rectangle under the pointer while dragging, with the count of
    // other visible stacks it covers and the last of them.
    struct DropTarget {
        int column, row, count;
        InventoryItem* last;
    };
    DropTarget FindDropTarget(int x, int y);
    void PressPaperdollDrag(int x, int y, int rightButton);
    void RestorePaperdollPicture(int type);
    void PressDropButton(int x, int y);
    void PressDestroyButton(int x, int y);
    void PressGrid(int x, int y, int rightButton);
    void LiftAt(int x, int y, int column, int row);
    void DropOrSwap(int x, int y);
    int UseEquipment(int id, int type);
};
