// The inventory: where stacks go, what amounts do, the hold on room for a
// pickup, the layout kept per character, lifting, dropping, swapping and
// sorting with the mouse, and what using an item sends or refuses.

#include "interface/InventoryController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "data/RegistryStore.h"
#include "data/WinRegister.h"
#include "data/pub/ItemValues.h"
#include "interface/Notification.h"
#include "interface/PaperdollController.h"
#include "interface/StatusController.h"
#include "tests/support/GameScreenForm.h"
#include "tests/support/PubFileWriter.h"

namespace {

using morvane::test::PubFileWriter;
using F = ItemValue;

// Items by id: gold, two 2x4 armours, a 1x4 staff, potions, a ring, a herb,
// a 2x2 shield, a picture, a title, a demanding blade, a dress for the other
// gender, a key, a flask that restores nothing and a badge.
enum Item : int {
    // Ids start at 1 and follow the order of the records built in InventoryForm, so a new item has
    // to be added at the same place in both lists, and kItemCount has to name the last one.
    kGold = 1,
    kPlate,
    kRobe,
    kStaff,
    kPotion,
    kElixir,
    kRing,
    kHerb,
    kBuckler,
    kPicture,
    kTitle,
    kBlade,
    kDress,
    kKey,
    kFlask,
    kBadge,
    kItemCount = kBadge
};

// A game screen with a known item table, an empty registry and a character strong enough for every
// item. Tests drive the inventory through it and read back stacks, saved slots and sent packets.
struct InventoryForm : morvane::test::GameScreenForm {
    // HOTKEYNOTIFICATIONS is on for all the tests here, among them the one that expects a notice
    // after an item is used.
    InventoryForm() : GameScreenForm(morvane::test::Settings{{"HOTKEYNOTIFICATIONS", "1"}}) {
        // The store is one shared instance, so a layout saved by an earlier case would otherwise
        // be found by the next one. The destructor resets it again for whatever test follows.
        RegistryStore::Instance().Reset();
        form.With<WinRegister>();
        // The host and the character name are set before the key paths are built; the slot helpers
        // below read and write through the same WinRegister.
        form->WinRegister->SetServerHost("127.0.0.1");
        form->WinRegister->SetCharacterName("Anna");
        form->WinRegister->BuildKeyPaths();
        const PubFileWriter w = PubFileWriter::Items();
        // The position of a record gives its item id. A record without kSize counts as size 0,
        // which takes one cell, as the potion and the herb do; size 7 is 2x4, 3 is 1x4 and 5 is
        // 2x2.
        const std::vector<System::AnsiString> parts = {System::AnsiString(
            w.Part(1, 1, kItemCount,
                   {w.Record({"Gold"}, {{F::kGraphic, 1}, {F::kType, 1}}),
                    w.Record({"Plate"}, {{F::kGraphic, 2}, {F::kSize, 7}, {F::kType, 12}, {F::kWeight, 40}}),
                    w.Record({"Robe"}, {{F::kSize, 7}, {F::kType, 12}}),
                    w.Record({"Staff"}, {{F::kSize, 3}, {F::kType, 10}, {F::kWeight, 5}}),
                    w.Record({"Potion"}, {{F::kType, 3}, {F::kHp, 20}, {F::kWeight, 1}}),
                    w.Record({"Elixir"}, {{F::kType, 3}, {F::kHp, 10}, {F::kTp, 10}}),
                    w.Record({"Ring"}, {{F::kType, 19}}), w.Record({"Herb"}, {{F::kType, 0}, {F::kWeight, 2}}),
                    w.Record({"Buckler"}, {{F::kSize, 5}, {F::kType, 11}}), w.Record({"Picture"}, {{F::kType, 8}}),
                    w.Record({"Title"}, {{F::kType, 28}}),
                    w.Record({"Blade"}, {{F::kType, 10}, {F::kLevelRequirement, 5}, {F::kStrengthRequirement, 9}}),
                    w.Record({"Dress"}, {{F::kType, 12}, {F::kGender, 1}}),
                    w.Record({"Key"}, {{F::kType, 9}, {F::kSpecValue, 4}}), w.Record({"Flask"}, {{F::kType, 3}}),
                    w.Record({"Badge"}, {{F::kType, 30}})}))};
        itemData = std::make_unique<ItemValues>(System::AnsiString("./"), 0);
        itemData->Load(&parts);
        form->ItemValues = itemData.get();
        // Level 10 and stats of 10 meet the blade's demands of level 5 and strength 9. The tests
        // of refusals lower one of them.
        Stats().level = 10;
        for (int& stat : Stats().stats) stat = 10;
        Stats().maxHealth = 100;
        Stats().maxMana = 100;
    }
    ~InventoryForm() {
        // The form only borrows the table. This body runs before itemData is destroyed and the
        // base's form goes last, so the pointer is cleared while both still exist.
        form->ItemValues = nullptr;
        RegistryStore::Instance().Reset();
    }

    InventoryController& Inv() { return *Panels().inventory; }
    StatusController& Stats() { return *Panels().status; }
    PaperdollController& Doll() { return *Flow().paperdoll; }

    void Add(const std::vector<int>& ids) {
        for (int id : ids) Inv().AddItem(id, 1, 0);
    }
    // Returns a reference into the items vector, so it must not be kept across a call that adds or
    // removes stacks. If the item has no placed stack, the test is marked as failed and a default
    // stack comes back, which lets the caller go on without a crash. A waiting stack is not found
    // here.
    const InventoryItem& Stack(int id) {
        for (const InventoryItem& s : Inv().items)
            if (s.itemId == id) return s;
        ADD_FAILURE() << "no stack of item " << id;
        static const InventoryItem none;
        return none;
    }
    // "page:column,row" of a placed stack.
    std::string Where(int id) {
        const InventoryItem& s = Stack(id);
        return std::to_string(s.page) + ":" + std::to_string(s.column) + "," + std::to_string(s.row);
    }
    // Reads a saved cell straight from the registry. Slots run along the rows, 17 to a row and 68
    // to a page: column 3 of row 1 on page 1 is 68 + 17 + 3 = 88. The value is the id of the stack
    // whose top-left cell it is, and 0 or less means that none starts there.
    int Slot(int n) {
        form->WinRegister->OpenSlotKey(InventoryController::kLayoutSlot);
        const int v = form->WinRegister->ReadSlotValue(n);
        form->WinRegister->CloseSlotKey();
        return v;
    }
    // Writes a slot behind the controller's back, to plant a layout from an earlier session or a
    // stale value.
    void StoreSlot(int n, int id) {
        form->WinRegister->OpenSlotKey(InventoryController::kLayoutSlot);
        form->WinRegister->WriteSlotValue(n, id);
        form->WinRegister->CloseSlotKey();
    }
    // Steps are the inventory's clock for mouse gestures and for retrying waiting stacks, so the
    // number of steps between two clicks decides what the second click means.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Inv().Tick();
    }
    // The screen point at the middle of a cell.
    static std::pair<int, int> Cell(int column, int row) { return {114 + 26 * column + 13, 339 + 26 * row + 13}; }
    // Moves, presses and releases on one cell with no step in between, so a left click on a stack
    // lifts it and leaves it on the mouse. A nonzero right makes it the right button.
    void Click(int column, int row, int right = 0) {
        const auto [x, y] = Cell(column, row);
        Inv().MouseMove(x, y);
        Inv().MouseDown(x, y, right);
        Inv().MouseUp();
    }

    std::unique_ptr<ItemValues> itemData;
};

TEST(InventoryPlacement, TheTopRowFillsLeftToRightBeforeAnythingGoesLower) {
    struct Row {
        const char* name;
        std::vector<int> added;
        std::vector<std::string> where;  // of each added item, in order
    };
    const Row rows[] = {
        {"two 2x4 then a 1x1 along row 0", {kPlate, kRobe, kHerb}, {"0:0,0", "0:2,0", "0:4,0"}},
        {"a 1x1 before a 2x2 keeps row 0", {kHerb, kBuckler, kPotion}, {"0:0,0", "0:1,0", "0:3,0"}},
        {"a 1x4 after a 2x4", {kPlate, kStaff}, {"0:0,0", "0:2,0"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new form for each row gives an empty inventory and an empty registry, so that rows
        // cannot affect one another.
        InventoryForm f;
        for (int id : r.added) EXPECT_TRUE(f.Inv().AddItem(id, 1, 0));
        for (std::size_t i = 0; i < r.added.size(); ++i) EXPECT_EQ(f.Where(r.added[i]), r.where[i]);
    }
}

// Bit c of a row is column c, set when the cell is taken, and 0x1FFFF is all 17 columns. 0x1FFFD
// leaves only column 1 free, too narrow for a 2x1, which goes on to row 1. 0x1FFF3 leaves columns
// 2 and 3 free, so the 2x1 fits at column 2. A 1x4 needs all four rows of a page and therefore
// fits nowhere once row 0 is full.
TEST(InventoryPlacement, TheGridSearchAndFootprints) {
    struct Row {
        const char* name;
        std::uint32_t row0;  // taken cells of row 0; the other rows are free
        int size;
        bool fits;
        int column, row;
    };
    const Row rows[] = {
        {"1x1 on an empty page", 0, 0, true, 0, 0},
        {"1x4 with row 0 full fits nowhere", 0x1FFFF, 3, false, 0, 0},
        {"1x1 with row 0 full goes to row 1", 0x1FFFF, 0, true, 0, 1},
        {"2x1 skips a one-cell gap", 0x1FFFD, 4, true, 0, 1},
        {"2x1 takes a two-cell gap", 0x1FFF3, 4, true, 2, 0},
        {"an unknown size has no footprint", 0, -1, false, 0, 0},
        {"size 8 has no footprint", 0, 8, false, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InventoryGrid grid;
        grid.rows[0] = r.row0;
        InventoryItem stack(1);
        EXPECT_EQ(InventoryGrid::PlaceFirst(grid, stack, Footprint::Of(r.size)), r.fits);
        // Column and row are compared only after a fit; the zeros in the rows that do not fit are
        // fillers.
        if (r.fits) {
            EXPECT_EQ(stack.column, r.column);
            EXPECT_EQ(stack.row, r.row);
        }
    }
    EXPECT_EQ(Footprint::Of(6).width, 2);
    EXPECT_EQ(Footprint::Of(6).height, 3);
}

// The third argument of AddItem tells adding from setting: 2 and then 3 give 5 with 0, and 3 with
// 1. Gold is the exception to the rule that an amount of 0 takes the stack away: its stack stays,
// and is even made, at 0. Sums stop at 2147483647 instead of wrapping round.
TEST(InventoryAmounts, AddSetAndRemove) {
    struct Row {
        const char* name;
        void (*act)(InventoryController&);
        int item;
        int amount;  // what GetItemAmount reads after
        bool held;   // a placed or waiting stack is left
    };
    using IC = InventoryController;
    const Row rows[] = {
        {"adding to a stack of 2", [](IC& i) { i.AddItem(kHerb, 2, 0), i.AddItem(kHerb, 3, 0); }, kHerb, 5, true},
        {"setting a stack of 2", [](IC& i) { i.AddItem(kHerb, 2, 0), i.AddItem(kHerb, 3, 1); }, kHerb, 3, true},
        {"0 of an item not held adds nothing", [](IC& i) { i.AddItem(kHerb, 0, 0); }, kHerb, 0, false},
        {"0 gold not held makes a gold stack", [](IC& i) { i.AddItem(kGold, 0, 0); }, kGold, 0, true},
        {"removing all gold keeps it at 0", [](IC& i) { i.AddItem(kGold, 5, 0), i.RemoveItem(kGold, 9); }, kGold, 0,
         true},
        {"removing all of an item takes the stack", [](IC& i) { i.AddItem(kHerb, 5, 0), i.RemoveItem(kHerb, 5); },
         kHerb, 0, false},
        {"removing part", [](IC& i) { i.AddItem(kHerb, 5, 0), i.RemoveItem(kHerb, 2); }, kHerb, 3, true},
        {"removing 0 does nothing", [](IC& i) { i.AddItem(kHerb, 5, 0), i.RemoveItem(kHerb, 0); }, kHerb, 5, true},
        {"setting 0 takes the stack", [](IC& i) { i.AddItem(kHerb, 5, 0), i.SetItemAmount(kHerb, 0); }, kHerb, 0,
         false},
        {"setting 0 gold keeps it", [](IC& i) { i.AddItem(kGold, 5, 0), i.SetItemAmount(kGold, 0); }, kGold, 0, true},
        {"a huge gain holds at the largest count",
         [](IC& i) { i.AddItem(kGold, 2147483000, 0), i.AddItem(kGold, 2147483000, 0); }, kGold, 2147483647, true},
        // Compared and lowered as unsigned numbers, where a set -2147483648 is
        // 2147483648: one less is 2147483647, with no overflow.
        {"removing from a negative count set by the server",
         [](IC& i) { i.AddItem(kHerb, 5, 0), i.AddItem(kHerb, -2147483647 - 1, 1), i.RemoveItem(kHerb, 1); }, kHerb,
         2147483647, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InventoryForm f;
        r.act(f.Inv());
        EXPECT_EQ(f.Inv().GetItemAmount(r.item), r.amount);
        // HasItem is joined with a search of the waiting list, since a stack without room is held
        // but has no cell.
        bool held = f.Inv().HasItem(r.item);
        for (const InventoryItem& s : f.Inv().waiting) held = held || s.itemId == r.item;
        EXPECT_EQ(held, r.held);
    }
}

// Herb and potion take slots 0 and 1. Taking the last potion must write 0 to slot 1 and leave its
// neighbour alone, or the next world entry would find a cell saved for an item that is gone.
TEST(InventoryAmounts, RemovingAStackClearsItsSavedCell) {
    InventoryForm f;
    f.Add({kHerb, kPotion});
    EXPECT_EQ(f.Slot(1), kPotion);
    f.Inv().RemoveItem(kPotion, 1);
    EXPECT_EQ(f.Slot(1), 0);
    EXPECT_EQ(f.Slot(0), kHerb);
}

TEST(InventoryFull, AStackWithoutRoomWaitsAndIsPlacedWhenRoomComes) {
    InventoryForm f;
    // Sixteen 2x4 stacks fill both pages but for one column of each.
    for (int n = 0; n < 16; ++n) {
        // Pushed straight into items, because AddItem would pile equal items into a single stack.
        // Stack n lies on page n / 8 at column 2 * (n % 8), so columns 0 to 15 are taken on both
        // pages and column 16 is left.
        InventoryItem s(kPlate);
        s.page = n / 8;
        s.column = 2 * (n % 8);
        f.Inv().items.push_back(s);
    }
    f.Add({kStaff, kHerb});
    EXPECT_EQ(f.Where(kStaff), "0:16,0");
    EXPECT_EQ(f.Where(kHerb), "1:16,0") << "page 1 once page 0 is full";
    // The result is true even though the robe finds no place: it was accepted and waits. Both
    // pages have only a one-wide column free, and the robe is two wide.
    EXPECT_TRUE(f.Inv().AddItem(kRobe, 1, 0));
    ASSERT_EQ(f.Inv().waiting.size(), 1u);
    EXPECT_EQ(f.Inv().waiting[0].itemId, kRobe);
    EXPECT_NE(f.Status().find("Inventory full. Robe will be placed when there is room."), std::string::npos);
    EXPECT_FALSE(f.Inv().HasRoomForItem(kRobe));
    EXPECT_TRUE(f.Inv().HasRoomForItem(kStaff)) << "a held item stacks";
    EXPECT_EQ(f.Inv().GetItemAmount(kRobe), 1) << "a waiting stack still counts";

    // Erasing from the vector tells the controller nothing. Removing the staff through
    // SetItemAmount is what asks for a retry, which the next step carries out.
    f.Inv().items.erase(f.Inv().items.begin());  // page 0 columns 0 and 1 come free
    f.Inv().SetItemAmount(kStaff, 0);
    EXPECT_EQ(f.Inv().waitingRetry, 1);
    // With ready at 0 a step must leave the waiting stack where it is; once ready is 1 again, the
    // next step places it in the columns that came free.
    f.Inv().ready = 0;
    f.Ticks(1);
    EXPECT_EQ(f.Inv().waiting.size(), 1u) << "not while an amount box holds the layout";
    f.Inv().ready = 1;
    f.Ticks(1);
    EXPECT_TRUE(f.Inv().waiting.empty());
    EXPECT_EQ(f.Where(kRobe), "0:0,0");
}

TEST(InventoryReservation, HoldsRoomForAPickupForThreeSeconds) {
    // Static so that the lambda below can read it without a capture. It is set back to zero
    // because a static keeps its value if the test is run again in the same process.
    static InventoryController::Clock::time_point now{};
    now = {};
    InventoryForm f;
    f.Inv().now = [] { return now; };
    // Page 0 holds one free 2x4 place (columns 15 and 16), page 1 is full.
    for (int n = 0; n < 15; ++n) {
        InventoryItem s(kStaff);
        s.column = n;
        f.Inv().items.push_back(s);
    }
    for (int n = 0; n < 8; ++n) {
        InventoryItem s(kRobe);
        s.page = 1;
        s.column = 2 * n;
        f.Inv().items.push_back(s);
    }
    InventoryItem last(kHerb);
    last.page = 1;
    last.column = 16;
    f.Inv().items.push_back(last);
    // The first argument is the ground item, the second the item id. The plate takes columns 15
    // and 16 of page 0, the only place two cells wide on either page.
    EXPECT_TRUE(f.Inv().ReserveGroundPickup(70, kPlate));
    EXPECT_FALSE(f.Inv().HasRoomForItem(kBuckler)) << "its cells are taken for other items";
    EXPECT_TRUE(f.Inv().HasRoomForItem(kPlate)) << "but not for the same item";
    // Not for lack of space: a ring needs one cell, and column 16 of page 1 is still free below
    // the herb. The hold for ground item 70 is what stands in the way.
    EXPECT_FALSE(f.Inv().ReserveGroundPickup(71, kRing)) << "one hold at a time";
    EXPECT_TRUE(f.Inv().ReserveGroundPickup(72, kStaff)) << "a held item stacks without a hold";
    // An item id of 0 is refused whatever room there is.
    EXPECT_FALSE(f.Inv().ReserveGroundPickup(73, 0));

    f.Inv().ReleaseGroundPickup(71);
    EXPECT_TRUE(f.Inv().reservation.has_value()) << "another ground item's release";
    // Pins the limit to the millisecond: at 2999 ms the hold stands, and at exactly 3000 ms a step
    // drops it. The lapse is checked in Tick, which is why a step follows each change of the
    // clock.
    now += std::chrono::milliseconds(2999);
    f.Ticks(1);
    EXPECT_TRUE(f.Inv().reservation.has_value());
    now += std::chrono::milliseconds(1);
    f.Ticks(1);
    EXPECT_FALSE(f.Inv().reservation.has_value()) << "lapsed after 3 s";
    EXPECT_TRUE(f.Inv().HasRoomForItem(kBuckler));
    EXPECT_TRUE(f.Inv().ReserveGroundPickup(74, kBuckler));
    // A release with the ground item's own number ends the hold at once, without waiting for the
    // time to pass.
    f.Inv().ReleaseGroundPickup(74);
    EXPECT_FALSE(f.Inv().reservation.has_value());
}

// Follows world entry: the server's items are gathered with AddLoadedItem, the old stacks are
// cleared, and PlaceLoadedItems then matches the gathered items against the saved slots. An item
// whose saved cell cannot take it is placed like a new one.
TEST(InventoryLayout, WorldEntryPutsStacksBackOnTheirSavedCells) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> saved;  // (slot, item)
        std::vector<int> loaded;
        std::vector<std::string> where;  // of each loaded item
    };
    // In the second row the plate has slots 1 and 3. From slot 1 it would cover columns 1 and 2,
    // where the herb lies, so it takes slot 3. In the third row the plate covers columns 0 and 1,
    // so the herb saved in slot 1 goes to column 2. In the fourth, a two-wide plate at column 16
    // would need a column 17.
    const Row rows[] = {
        {"saved cells on both pages", {{5, kHerb}, {68 + 17 + 3, kPotion}}, {kHerb, kPotion}, {"0:5,0", "1:3,1"}},
        {"two slots for one item take the first free",
         {{3, kPlate}, {2, kHerb}, {1, kPlate}},
         {kHerb, kPlate},
         {"0:2,0", "0:3,0"}},
        {"a taken saved cell places anew", {{0, kPlate}, {1, kHerb}}, {kPlate, kHerb}, {"0:0,0", "0:2,0"}},
        {"a cell off the page's edge places anew", {{16, kPlate}}, {kPlate}, {"0:0,0"}},
        {"nothing saved", {}, {kStaff, kHerb}, {"0:0,0", "0:1,0"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InventoryForm f;
        for (const auto& [slot, id] : r.saved) f.StoreSlot(slot, id);
        for (int id : r.loaded) f.Inv().AddLoadedItem(id, 1);
        // Clear empties the placed stacks but must keep the loaded list, which PlaceLoadedItems
        // uses and then empties.
        f.Inv().Clear();
        f.Inv().PlaceLoadedItems();
        EXPECT_TRUE(f.Inv().loaded.empty());
        for (std::size_t i = 0; i < r.loaded.size(); ++i) EXPECT_EQ(f.Where(r.loaded[i]), r.where[i]);
        // The store now holds exactly the top-left cells.
        int recorded = 0;
        // Counting the filled slots also catches stale ones: the plate that had two saved slots
        // must end with one.
        for (int n = 0; n < InventoryController::kSlotCount; ++n) recorded += f.Slot(n) > 0;
        EXPECT_EQ(recorded, static_cast<int>(r.loaded.size()));
    }
}

TEST(InventoryLayout, NewItemDataLaysOutStacksThatNoLongerFit) {
    InventoryForm f;
    // As if sizes changed: the buckler now overlaps the herb, the plate
    // runs off the page's edge, and a drag is under way.
    f.Add({kHerb, kPotion});
    InventoryItem buckler(kBuckler);
    InventoryItem plate(kPlate);
    plate.column = 16;
    f.Inv().items.push_back(buckler);
    f.Inv().items.push_back(plate);
    // Lifts the potion, so that the refresh has a drag to end. The potion must come back to its
    // own cell rather than be laid out anew.
    f.Click(1, 0);
    ASSERT_EQ(f.Inv().dragging, 1);
    f.Inv().RefreshItemLayout();
    EXPECT_EQ(f.Inv().dragging, 0);
    EXPECT_EQ(f.Where(kHerb), "0:0,0");
    EXPECT_EQ(f.Where(kPotion), "0:1,0");
    // Herb and potion keep columns 0 and 1. The buckler moves to the first free place, columns 2
    // and 3, and the plate follows at column 4.
    EXPECT_EQ(f.Where(kBuckler), "0:2,0");
    EXPECT_EQ(f.Where(kPlate), "0:4,0");
    EXPECT_TRUE(f.Inv().waiting.empty());
    EXPECT_LE(f.Slot(16), 0) << "nothing starts off the edge";
    EXPECT_EQ(f.Slot(4), kPlate);
}

// Gold that arrives with the loaded items has to reach the status panel as well as the grid, since
// the status keeps its own copy of the amount.
TEST(InventoryLayout, LoadedGoldSetsTheStatusGold) {
    InventoryForm f;
    f.StoreSlot(7, kGold);
    f.Inv().AddLoadedItem(kGold, 250);
    f.Inv().PlaceLoadedItems();
    EXPECT_EQ(f.Stats().gold, 250);
    EXPECT_EQ(f.Where(kGold), "0:7,0");
}

TEST(InventoryLayout, TheChangeListWritesMovesAndOverflowsToAWholeSave) {
    InventoryForm f;
    f.Add({kHerb, kPotion});
    // Herb (0,0) -> (5,0): the left cell is cleared, the new one written.
    f.Inv().RecordLayoutChange(kHerb, 0, 0);
    f.Inv().RecordLayoutChange(kHerb, 5, 0);
    f.Inv().SaveLayoutChanges();
    EXPECT_EQ(f.Slot(0), 0);
    EXPECT_EQ(f.Slot(5), kHerb);
    EXPECT_TRUE(f.Inv().changes.empty());

    // The list holds 18 changes, and the nineteenth only raises the overflow flag. The next save
    // then writes the whole layout instead of the list and lowers the flag. The remainder by 17
    // keeps the columns on the page.
    for (int n = 0; n < 19; ++n) f.Inv().RecordLayoutChange(kPotion, n % 17, 0);
    EXPECT_EQ(f.Inv().changes.size(), 18u);
    EXPECT_EQ(f.Inv().changesOverflow, 1);
    f.StoreSlot(9, kRing);  // a stale value only a whole save clears
    f.Inv().SaveLayoutChanges();
    EXPECT_EQ(f.Slot(9), 0);
    EXPECT_EQ(f.Slot(0), kHerb) << "the whole layout as the stacks lie";
    EXPECT_EQ(f.Slot(1), kPotion);
    EXPECT_EQ(f.Inv().changesOverflow, 0);
}

// Goes through the mouse gestures as scripts. After each one it checks where the stacks lie, what
// is still on the mouse and which packets went out.
TEST(InventoryDrag, ClicksLiftDropSwapAndUse) {
    struct Row {
        const char* name;
        std::vector<int> held;
        void (*act)(InventoryForm&);
        std::vector<std::pair<int, std::string>> where;
        int dragged;  // item still lifted, 0 for none
        std::string pairs;
    };
    const Row rows[] = {
        {"a click lifts, a click on a free cell drops",
         {kHerb},
         [](InventoryForm& f) {
             f.Click(0, 0);
             // Three steps carry the next press past the two-step window in which a second click
             // on the same cell means use.
             f.Ticks(3);
             f.Click(6, 2);
         },
         {{kHerb, "0:6,2"}},
         0,
         ""},
        {"a click leaves the stack lifted and hidden", {kHerb}, [](InventoryForm& f) { f.Click(0, 0); }, {}, kHerb, ""},
        {"a click outside the grid puts it back",
         {kHerb},
         [](InventoryForm& f) {
             f.Click(0, 0);
             // x = 100 lies left of the grid, which starts at 114.
             f.Inv().MouseDown(100, 400, 0);
         },
         {{kHerb, "0:0,0"}},
         0,
         ""},
        {"holding two steps and releasing drops where released",
         {kHerb},
         [](InventoryForm& f) {
             // Pressed without a release. After more than two steps the press counts as a held
             // drag, so letting go drops the stack, whereas a quick release would leave it lifted.
             const auto [x, y] = InventoryForm::Cell(0, 0);
             f.Inv().MouseDown(x, y, 0);
             f.Ticks(3);
             const auto [tx, ty] = InventoryForm::Cell(9, 1);
             f.Inv().MouseMove(tx, ty);
             f.Inv().MouseUp();
         },
         {{kHerb, "0:9,1"}},
         0,
         ""},
        {"a 1x1 dropped on a 2x2 swaps and lifts the 2x2",
         {kBuckler, kHerb},
         [](InventoryForm& f) {
             // The buckler covers columns 0 and 1 of rows 0 and 1, and the herb is at column 2.
             // Dropping the herb on (1, 1) hits only the buckler, so the two change places and the
             // buckler is now on the mouse.
             f.Click(2, 0);
             f.Ticks(3);
             f.Click(1, 1);
         },
         {{kHerb, "0:1,1"}},
         kBuckler,
         ""},
        {"a drop over two stacks does nothing",
         {kHerb, kPotion, kBuckler},
         [](InventoryForm& f) {
             f.Click(2, 0);  // the buckler, lifted over herb and potion
             f.Ticks(3);
             const auto [x, y] = InventoryForm::Cell(0, 0);
             // At (0, 0) the two-wide buckler would cover both herb and potion. A swap can lift
             // only one stack, so the drop is ignored and the buckler stays on the mouse.
             f.Inv().MouseMove(x, y);
             f.Inv().MouseDown(x, y, 0);
         },
         {{kHerb, "0:0,0"}, {kPotion, "0:1,0"}},
         kBuckler,
         ""},
        {"a two-wide stack at the right edge snaps to column 15",
         {kBuckler},
         [](InventoryForm& f) {
             f.Click(0, 0);
             f.Ticks(3);
             // Column 16 would put the right half at column 17, off the page, so the stack lands
             // one column to the left.
             f.Click(16, 0);
         },
         {{kBuckler, "0:15,0"}},
         0,
         ""},
        {"the same cell twice within two steps uses the item",
         {kPotion},
         [](InventoryForm& f) {
             // Below full health, or the potion would be refused as not needed and nothing would
             // be sent.
             f.Stats().health = 10;
             f.Click(0, 0);
             f.Ticks(1);
             f.Click(0, 0);
         },
         {{kPotion, "0:0,0"}},
         0,
         "14/10"},
        {"a right click uses",
         {kPotion},
         [](InventoryForm& f) { f.Stats().health = 10, f.Click(0, 0, 1); },
         {},
         0,
         "14/10"},
        {"the page button while lifted moves it over",
         {kHerb},
         [](InventoryForm& f) {
             f.Click(0, 0);
             // This point is the page button. The lifted herb goes to the first free cell of the
             // other page and is no longer on the mouse.
             f.Inv().MouseDown(560, 340, 0);
         },
         {{kHerb, "1:0,0"}},
         0,
         ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InventoryForm f;
        f.Add(r.held);
        // Takes whatever adding the items may have sent, so that the pairs compared below come
        // from the gesture alone.
        f.Sent();
        r.act(f);
        for (const auto& [id, where] : r.where) EXPECT_EQ(f.Where(id), where);
        EXPECT_EQ(f.Inv().dragging, r.dragged != 0 ? 1 : 0);
        if (r.dragged != 0) {
            EXPECT_EQ(f.Inv().dragItem, r.dragged);
            // A lifted stack stays in items and is only hidden, which is why Stack can still find
            // it; the form is told of the drag as well.
            EXPECT_EQ(f.Stack(r.dragged).visible, 0);
            EXPECT_EQ(f.form->dragActive, 1);
        }
        EXPECT_EQ(f.Pairs(), r.pairs);
    }
}

// The first half drops the herb on the potion and the potion on a free cell, then checks the
// registry: slot 0 is cleared, slot 1 holds the herb and slot 3 * 17 + 4 = 55 the potion.
TEST(InventoryDrag, ADropIsSavedAndACancelRestoresTheLayout) {
    InventoryForm f;
    f.Add({kHerb, kPotion});
    f.Click(0, 0);
    f.Ticks(3);
    f.Click(1, 0);  // swap: the potion is lifted
    f.Ticks(3);
    f.Click(4, 3);
    EXPECT_EQ(f.Where(kHerb), "0:1,0");
    EXPECT_EQ(f.Where(kPotion), "0:4,3");
    EXPECT_EQ(f.Slot(0), 0);
    EXPECT_EQ(f.Slot(1), kHerb);
    EXPECT_EQ(f.Slot(3 * 17 + 4), kPotion);

    f.Click(1, 0);
    f.Ticks(3);
    f.Click(4, 3);  // swapped again: the potion is on the mouse
    // The cancel must undo the swap too, not just put back the potion that is on the mouse: both
    // stacks return to where they lay before the herb was lifted.
    f.Inv().CancelDrag();
    EXPECT_EQ(f.Where(kHerb), "0:1,0");
    EXPECT_EQ(f.Where(kPotion), "0:4,3");
    EXPECT_EQ(f.Stack(kPotion).visible, 1);
    EXPECT_EQ(f.form->dragActive, 0);
}

TEST(InventoryDrag, NoRoomOnTheOtherPageRevertsAndSaysSo) {
    InventoryForm f;
    f.Add({kHerb});
    for (int n = 0; n < 17; ++n) {
        // Seventeen 1x4 staffs take every cell of page 1, so not even the one-cell herb fits
        // there.
        InventoryItem s(kStaff);
        s.page = 1;
        s.column = n;
        f.Inv().items.push_back(s);
    }
    f.Click(0, 0);
    f.Inv().MouseDown(560, 340, 0);
    EXPECT_EQ(f.Where(kHerb), "0:0,0");
    EXPECT_EQ(f.Inv().dragging, 0);
    EXPECT_NE(f.Status().find("No room on the other inventory page."), std::string::npos);
}

TEST(InventorySort, TallestFirstThenWideThenByTypeAndName) {
    InventoryForm f;
    // Lands as herb, ring, staff, potion and plate from left to right, so the sort has to move the
    // plate from column 4 to the front. Plate and staff are both four high, and the wider plate
    // goes first.
    f.Add({kHerb, kRing, kStaff, kPotion, kPlate});
    f.Inv().SortActivePage();
    EXPECT_EQ(f.Where(kPlate), "0:0,0");
    EXPECT_EQ(f.Where(kStaff), "0:2,0");
    // The 1x1 stacks by type: the herb's 0, the potion's 3, the ring's 19.
    EXPECT_EQ(f.Where(kHerb), "0:3,0");
    EXPECT_EQ(f.Where(kPotion), "0:4,0");
    EXPECT_EQ(f.Where(kRing), "0:5,0");
    EXPECT_EQ(f.Slot(0), kPlate);
    EXPECT_EQ(f.Slot(3), kHerb);
}

TEST(InventorySort, APageThatCannotBeLaidOutStaysAsItWas) {
    InventoryForm f;
    // Eight 2x4 stacks and a one-wide column, with a 2x2 that needs two.
    for (int n = 0; n < 8; ++n) {
        InventoryItem s(kPlate);
        s.column = 2 * n;
        f.Inv().items.push_back(s);
    }
    // The cells would just suffice: eight plates take 64 and the buckler 4, which makes the page's
    // 68. The shapes do not, since one column is left and the buckler needs two.
    InventoryItem s(kBuckler);
    s.column = 16;  // out of bounds: nothing can lay this page out
    f.Inv().items.push_back(s);
    const std::vector<InventoryItem> before = f.Inv().items;
    f.Inv().SortActivePage();
    // Compares the whole vector, so a failed sort must not leave a stack moved or the order of the
    // stacks changed.
    EXPECT_EQ(f.Inv().items, before);
    EXPECT_NE(f.Status().find("This page could not be rearranged."), std::string::npos);
}

// The button is pressed with the stack on the mouse. A single herb is dropped at once but
// destroyed only after a question, more than one opens the amount box (action 1 to drop, 2 to
// destroy), and an empty gold stack gives only a status line.
TEST(InventoryButtons, DropAndDestroy) {
    struct Row {
        const char* name;
        int item, amount;
        int x, y;
        std::string pairs;
        int amountAction;  // of an amount box opened, 0 for none
        std::string box;   // title of a message box opened
        std::string status;
    };
    const Row rows[] = {
        {"dropping one", kHerb, 1, 570, 400, "14/24", 0, "", ""},
        {"dropping many asks how many", kHerb, 5, 570, 400, "", 1, "", ""},
        {"dropping no gold says so", kGold, 0, 570, 400, "", 0, "", "text 63 Gold"},
        {"destroying one asks first", kHerb, 1, 570, 430, "", 0, "Destroy Item", ""},
        {"destroying many asks how many", kHerb, 5, 570, 430, "", 2, "", ""},
        {"destroying no gold says so", kGold, 0, 570, 430, "", 0, "", "text 63 Gold"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InventoryForm f;
        f.Map().mapId = 3;
        f.Inv().AddItem(r.item, r.amount, 0);
        f.Click(0, 0);
        f.Sent();
        f.Inv().MouseDown(r.x, r.y, 0);
        EXPECT_EQ(f.Pairs(), r.pairs);
        EXPECT_EQ(f.Game().amountBoxOpen, r.amountAction != 0 ? 1 : 0);
        if (r.amountAction != 0) {
            EXPECT_EQ(f.Game().amountAction, r.amountAction);
        }
        if (!r.box.empty()) {
            EXPECT_EQ(f.Game().messageTitle.str(), r.box);
        }
        if (!r.status.empty()) {
            EXPECT_NE(f.Status().find(r.status), std::string::npos);
        }
        EXPECT_EQ(f.Inv().dragging, 0);
        // The stack is back on its cell in every case, even after the single herb's drop request
        // went out: pressing the button does not itself take the item from the inventory.
        EXPECT_EQ(f.Where(r.item), "0:0,0");
    }
}

// UseItem answers with a positive code when something was done and a negative one when nothing was
// sent or the item has no direct use. Equipping gives the item's type, such as 10 for the staff
// and 19 for the ring. Refusals differ: -8 for the level, -9 for the stats, -10 for a taken slot
// and -11 for the gender.
TEST(InventoryUse, CodesRequestsAndRefusals) {
    struct Row {
        const char* name;
        int item;
        void (*setUp)(InventoryForm&);
        int code;
        std::string pairs;
        std::string status;  // part of the status line, when one is shown
    };
    // The elixir restores both health and mana, so mana at 5 of 100 is reason enough to use it at
    // full health. The flask restores neither, so there is no need to test and it goes out in any
    // case, with code 5.
    const Row rows[] = {
        {"out of range", 99, nullptr, -400, "", ""},
        {"not held", kRing, [](InventoryForm& f) { f.Inv().SetItemAmount(kRing, 0); }, -404, "", ""},
        {"a potion at full health is not needed", kPotion, [](InventoryForm& f) { f.Stats().health = 100; }, -101, "",
         "There was no need to use Potion"},
        {"a potion below full health", kPotion, [](InventoryForm& f) { f.Stats().health = 50; }, 3, "14/10", ""},
        {"an elixir when only mana is low", kElixir,
         [](InventoryForm& f) { f.Stats().health = 100, f.Stats().mana = 5; }, 3, "14/10", ""},
        {"a flask that restores nothing is always used", kFlask, [](InventoryForm& f) { f.Stats().health = 100; }, 5,
         "14/10", ""},
        {"a picture opens and sends nothing", kPicture, nullptr, 8, "", ""},
        {"a title opens the title box", kTitle, nullptr, -1, "", ""},
        {"a key has no use", kKey, nullptr, -1, "", ""},
        {"a weapon into an empty hand", kStaff, nullptr, 10, "30/7", ""},
        {"a weapon below its level", kBlade, [](InventoryForm& f) { f.Stats().level = 4; }, -8, "", "text 412LVL 5"},
        {"a weapon beyond the stats", kBlade, [](InventoryForm& f) { f.Stats().stats[0] = 8; }, -9, "",
         "text 4129 STR "},
        {"armour of the other gender", kDress, nullptr, -11, "", "text 80"},
        {"armour over worn armour", kPlate,
         [](InventoryForm& f) { f.Doll().ownEquipment[PaperdollController::kArmor] = 3; }, -10, "", "text 81"},
        {"a ring into the second ring slot", kRing,
         [](InventoryForm& f) { f.Doll().ownEquipment[PaperdollController::kRing1] = 7; }, 19, "30/7", ""},
        {"a third ring", kRing,
         [](InventoryForm& f) {
             f.Doll().ownEquipment[PaperdollController::kRing1] = 7;
             f.Doll().ownEquipment[PaperdollController::kRing2] = 7;
         },
         -10, "", "text 81"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InventoryForm f;
        // One of each item is held, so a refusal comes from the rule under test and not from a
        // missing item. Id 99 lies past the table, and the "not held" row takes its ring away
        // again.
        for (int id = kGold; id <= kItemCount; ++id) f.Inv().AddItem(id, 1, 0);
        if (r.setUp) r.setUp(f);
        f.Sent();
        EXPECT_EQ(f.Inv().UseItem(r.item, 2), r.code);
        EXPECT_EQ(f.Pairs(), r.pairs);
        if (!r.status.empty()) {
            EXPECT_NE(f.Status().find(r.status), std::string::npos) << f.Status();
        }
    }
}

TEST(InventoryUse, ASecondWeaponGoesOutOnceUntilTheServerShowsItSwaps) {
    InventoryForm f;
    f.Add({kStaff});
    // The hand is taken, yet the first request goes out, as the server may swap the weapons by
    // itself. The worn weapon is still the same at the second try, so that one is refused here and
    // nothing is sent. With serverSwaps set, the request goes out again.
    f.Doll().ownEquipment[PaperdollController::kWeapon] = 12;
    EXPECT_EQ(f.Inv().UseItem(kStaff, 2), 10);
    EXPECT_EQ(f.Pairs(), "30/7");
    EXPECT_EQ(f.Inv().UseItem(kStaff, 2), -10);
    EXPECT_EQ(f.Pairs(), "");
    EXPECT_NE(f.Status().find("please unequip the equiped weapon first."), std::string::npos);
    f.Inv().serverSwaps = 1;
    EXPECT_EQ(f.Inv().UseItem(kStaff, 2), 10);
    EXPECT_EQ(f.Pairs(), "30/7");
}

TEST(InventoryUse, ATitleRemembersTheItemAndAsksForTheTitle) {
    InventoryForm f;
    f.Add({kTitle});
    // -1 is also the answer for a key, which has no use, so the code alone does not show that the
    // title was handled; the remembered item and the open input box do.
    EXPECT_EQ(f.Inv().UseItem(kTitle, 2), -1);
    EXPECT_EQ(f.Inv().rememberedItem, kTitle);
    EXPECT_EQ(f.Game().inputBoxOpen, 1);
}

// UseSound takes an item type, not an item id, and needs no inventory. A type below the known
// ones, such as -5, gives 0, and different types may share a sound, as 29 and 31 do.
TEST(InventoryUse, EachTypeHasItsSound) {
    const std::pair<int, int> rows[] = {{-5, 0},  {0, 39},  {3, 47},  {4, 19},  {7, 64},  {9, 56},  {10, 44}, {14, 45},
                                        {16, 41}, {19, 43}, {21, 42}, {24, 48}, {28, 20}, {29, 40}, {31, 40}};
    for (const auto& [type, sound] : rows) EXPECT_EQ(InventoryController::UseSound(type), sound) << type;
}

TEST(InventoryWeight, TheCarriedWeightCountsStacksAndWornItemsAndStopsAt250) {
    InventoryForm f;
    f.Inv().AddItem(kHerb, 3, 0);                                 // 6
    f.Inv().AddItem(kPotion, 4, 0);                               // 4
    f.Doll().ownEquipment[PaperdollController::kArmor] = kPlate;  // 40
    EXPECT_EQ(f.Inv().GetTotalWeight(), 50);
    // Makes 1003 herbs weighing 2006, so with potions and plate the sum would be 2050; the result
    // is held at 250.
    f.Inv().AddItem(kHerb, 1000, 0);
    EXPECT_EQ(f.Inv().GetTotalWeight(), 250);
}

TEST(InventoryHover, AStackTellsItsWeightAndTheButtonsTheirUse) {
    InventoryForm f;
    f.Inv().AddItem(kHerb, 3, 0);
    f.Stats().weight = 6;
    f.Stats().maxWeight = 90;
    const auto [x, y] = InventoryForm::Cell(0, 0);
    f.Inv().MouseMove(x, y);
    // Three herbs of weight 2 make the total of 6, and 90 is the maximum set in the status panel.
    EXPECT_NE(f.Status().find("Herb, 2 weight, 6 total, 6 / 90 carried."), std::string::npos) << f.Status();
    EXPECT_EQ(f.Inv().hoverItem, kHerb);
    f.Inv().MouseMove(560, 340);
    EXPECT_NE(f.Status().find("Switch inventory page"), std::string::npos);
    EXPECT_EQ(f.Inv().hoverOn, 0);
    // With the hover message held back, moving onto the herb leaves the button's text in the
    // status line, so an item reply is not overwritten by the mouse.
    f.Inv().SuppressHoverMessage();
    f.Inv().MouseMove(x, y);
    EXPECT_NE(f.Status().find("Switch inventory page"), std::string::npos) << "paused by an item reply";
}

TEST(InventoryHover, AStackShowsItsTooltipWhichFollowsItsAmountAndHidesOnLeaving) {
    InventoryForm f;
    f.Inv().AddItem(kHerb, 3, 0);
    f.Inv().AddItem(kPlate, 1, 0);  // two wide, at columns 1-2
    const Tooltip& tip = f.Inv().tooltip;
    const auto [x, y] = InventoryForm::Cell(0, 0);
    f.Inv().MouseMove(x, y);
    ASSERT_TRUE(f.Inv().IsTooltipShown());
    EXPECT_EQ(tip.lines[0], "Herb x3");
    EXPECT_EQ(std::make_pair(tip.anchorX, tip.anchorY), std::make_pair(0, 0));
    EXPECT_EQ(tip.flipExtra, 0);
    // The mouse does not move between these calls, so the tooltip has to be refreshed, and then
    // hidden, by the change of amount itself.
    f.Inv().SetItemAmount(kHerb, 5);
    EXPECT_EQ(tip.lines[0], "Herb x5") << "an amount reply while hovering";
    f.Inv().SetItemAmount(kHerb, 0);
    EXPECT_FALSE(tip.IsVisible()) << "the stack is gone";

    // The lower left cell of the 2x4 plate, chosen so that the anchor is seen to come from the
    // stack and not from the cell under the mouse. The right column is 2, giving 2 * 26 = 52, and
    // flipExtra is the 26 px of the one further column.
    const auto [wx, wy] = InventoryForm::Cell(1, 3);
    f.Inv().MouseMove(wx, wy);
    ASSERT_TRUE(f.Inv().IsTooltipShown());
    EXPECT_EQ(tip.lines[0], "Plate");
    // Anchored at the stack's right column and top row.
    EXPECT_EQ(std::make_pair(tip.anchorX, tip.anchorY), std::make_pair(2 * 26, 0));
    EXPECT_EQ(tip.flipExtra, 26);
    EXPECT_EQ(tip.verticalAlign, 0);

    f.Inv().MouseDown(wx, wy, 0);
    EXPECT_FALSE(f.Inv().IsTooltipShown()) << "not while a stack is lifted";
    f.Inv().CancelDrag();
    f.Inv().MouseMove(10, 10);
    EXPECT_FALSE(tip.IsVisible());
    EXPECT_EQ(f.Inv().hoverOn, 0);
}

TEST(InventoryHover, AStackFromTheThirdRowDownHasItsTooltipAbove) {
    InventoryForm f;
    f.Add({kPotion});
    // Moved by hand, since a new stack would go to row 0, where the tooltip is aligned with the
    // top of the stack instead.
    f.Inv().items.back().row = 2;
    const auto [x, y] = InventoryForm::Cell(f.Stack(kPotion).column, 2);
    f.Inv().MouseMove(x, y);
    ASSERT_TRUE(f.Inv().IsTooltipShown());
    EXPECT_EQ(f.Inv().tooltip.anchorY, 2 * 26);
    EXPECT_EQ(f.Inv().tooltip.verticalAlign, 1);
}

// The notice carries the item and a status: 0 for used, 1 for not held and 2 for not needed.
// Equipping leaves the kind at kNothing, and for that row id and status are not compared.
TEST(InventoryUse, TheUseNoticeTellsUsedNotHeldAndNotNeeded) {
    struct Row {
        const char* name;
        int item;
        int health;
        int kind;  // -1: no notice
        int status;
    };
    const Row rows[] = {
        {"a potion used", kPotion, 50, Notification::kItem, 0},
        {"a potion not needed", kPotion, 100, Notification::kItem, 2},
        {"an item not held", kRing, 100, Notification::kItem, 1},
        {"a weapon equipped tells nothing", kStaff, 100, Notification::kNothing, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InventoryForm f;
        f.Add({kPotion, kStaff});
        f.Stats().health = r.health;
        Notification& notice = *f.Flow().notification;
        f.Inv().UseItem(r.item, 2);
        EXPECT_EQ(notice.kind, r.kind);
        if (r.kind != Notification::kNothing) {
            EXPECT_EQ(notice.id, r.item);
            EXPECT_EQ(notice.status, r.status);
        }
    }
}

// Until badgeWorn shows that the server has badges, the use is refused with a message and sends
// nothing. Afterwards the badge is equipped like other gear and returns its type, 30.
TEST(InventoryUse, ABadgeNeedsTheServersBadges) {
    InventoryForm f;
    f.Add({kBadge});
    EXPECT_EQ(f.Inv().UseItem(kBadge, 2), InventoryController::kUseRefused);
    EXPECT_EQ(f.Pairs(), "");
    EXPECT_NE(f.Status().find("Badges are unavailable on this server"), std::string::npos);
    f.Doll().badgeWorn = 1;
    EXPECT_EQ(f.Inv().UseItem(kBadge, 2), 30);
    EXPECT_EQ(f.Pairs(), "30/7");
}

}  // namespace
