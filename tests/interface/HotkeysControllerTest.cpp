// The hotkey bar: where a drop lands, what the store keeps for each slot and
// reads back, deleting, moving the window and using a slot.

#include "interface/HotkeysController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/RegistryStore.h"
#include "data/WinRegister.h"
#include "data/pub/ItemValues.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "tests/support/GameScreenForm.h"
#include "tests/support/PubFileWriter.h"

namespace {

using morvane::test::PubFileWriter;
using F = ItemValue;
using HC = HotkeysController;

// Ids start at 1 and follow the order of the records built below. The count equals the last id, so
// kItemCount + 1 is the first id without a record.
enum Item : int { kPotion = 1, kHerb, kSword, kItemCount = kSword };

// A game screen with an open hotkey bar, three item records and an empty store for the character.
// The store is shared by the whole process, so it is reset at both ends to keep one test's slots
// out of the next.
struct HotkeyForm : morvane::test::GameScreenForm {
    HotkeyForm() {
        RegistryStore::Instance().Reset();
        form.With<WinRegister>();
        form->WinRegister->SetServerHost("127.0.0.1");
        form->WinRegister->SetCharacterName("Anna");
        // The key paths are made from the host and the character name, so both must be set before
        // this call.
        form->WinRegister->BuildKeyPaths();
        const PubFileWriter w = PubFileWriter::Items();
        const std::vector<System::AnsiString> parts = {
            System::AnsiString(w.Part(1, 1, kItemCount,
                                      {w.Record({"Potion"}, {{F::kType, 3}, {F::kHp, 20}}),
                                       w.Record({"Herb"}, {{F::kType, 0}}), w.Record({"Sword"}, {{F::kType, 10}})}))};
        itemData = std::make_unique<ItemValues>(System::AnsiString("./"), 0);
        itemData->Load(&parts);
        // The form gets a plain pointer while itemData keeps ownership.
        form->ItemValues = itemData.get();
        Keys().Open();
        Panels().status->maxHealth = 100;
        Panels().status->health = 50;
    }
    ~HotkeyForm() {
        // The form outlives itemData, which is a member of this derived class, so the pointer is
        // cleared before the records are destroyed.
        form->ItemValues = nullptr;
        RegistryStore::Instance().Reset();
    }
    HC& Keys() { return *Flow().hotkeys; }
    // Reads the store itself and not the controller's slots, which shows that a change was written
    // out and not only made in memory.
    std::string Stored(int n) {
        form->WinRegister->OpenSlotKey(HC::kLayoutSlot);
        const std::string text = form->WinRegister->ReadSlotText(n).str();
        form->WinRegister->CloseSlotKey();
        return text;
    }
    // Writes past the controller, so its slots do not change until LoadHotkeys is called.
    void Store(int n, const char* text) {
        form->WinRegister->OpenSlotKey(HC::kLayoutSlot);
        form->WinRegister->WriteSlotText(n, text);
        form->WinRegister->CloseSlotKey();
    }
    // The screen point inside a cell.
    int CellX(int column) { return Keys().left + HC::CellX(column) + 10; }
    int CellY(int row) { return Keys().top + HC::CellY(row) + 10; }
    std::unique_ptr<ItemValues> itemData;
};

TEST(HotkeyBar, DropsLandOnTheCellUnderThePointerOrTheFirstSlot) {
    struct Row {
        const char* name;
        int rx, ry;  // relative to the window
        int slot;
    };
    // A slot's number is row * 8 + column: the second row's third cell is 8 + 2 = 10 and the last
    // cell is 8 + 7 = 15. A drop that hits no cell falls back to slot 0, so the frame rows expect
    // 0 as well.
    const Row rows[] = {
        {"the first cell", 20, 30, 0},
        {"second row, third cell", HC::CellX(2) + 5, HC::CellY(1) + 5, 10},
        {"the last cell of the first block", HC::CellX(3) + 50, 30, 3},
        {"the second block takes drops from 232", 232, 30, 4},
        {"its drawn edge two pixels left of that is frame", HC::CellX(4) + 1, 30, 0},
        {"its fourth cell ends at 436", 435, 30, 7},
        {"between the blocks", HC::CellX(3) + 53, 30, 0},
        {"the frame above the cells", 100, 5, 0},
        {"the last cell", HC::CellX(7) + 50, HC::CellY(1) + 45, 15},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new form for each row: a drop that wrongly fell back to slot 0 would otherwise be
        // hidden by an item left there earlier.
        HotkeyForm f;
        f.Keys().DropItem(kPotion, f.Keys().left + r.rx, f.Keys().top + r.ry);
        EXPECT_EQ(f.Keys().slots[r.slot].id, kPotion);
        EXPECT_EQ(f.Keys().slots[r.slot].kind, HotkeyItem::kItem);
        EXPECT_EQ(f.Stored(r.slot), "1:1");
        EXPECT_EQ(f.Keys().tooltipItem, kPotion);
        // The tooltip is placed by the cell's drawn position, taken from the column alone: slot 10
        // gives 10 % 8 = 2.
        EXPECT_EQ(f.Keys().tooltipX, f.Keys().left + HC::CellX(r.slot % 8) + 51) << "the drawing's geometry";
    }
}

TEST(HotkeyBar, OnlyUsableItemsArePlacedAndARightClickEmptiesASlot) {
    HotkeyForm f;
    // The herb's record has type 0, which has no use from a hotkey, so the slot stays empty and
    // the status line says why.
    f.Keys().DropItem(kHerb, f.CellX(0), f.CellY(0));
    EXPECT_FALSE(f.Keys().slots[0].Used());
    EXPECT_TRUE(f.Status().ends_with("The dragged item does not have a valid hotkey usage")) << f.Status();
    f.Keys().DropItem(kItemCount + 1, f.CellX(0), f.CellY(0));
    f.Keys().DropItem(0, f.CellX(0), f.CellY(0));
    EXPECT_FALSE(f.Keys().slots[0].Used()) << "ids outside the item records";

    f.Keys().DropSpell(7, f.CellX(5), f.CellY(1));
    // Column 5 of the second row is 8 + 5 = 13. The stored text is the kind, a colon and the id,
    // with 2 for a spell.
    EXPECT_EQ(f.Stored(13), "2:7");
    f.Keys().MouseDown(f.CellX(5), f.CellY(1), 0);
    EXPECT_TRUE(f.Status().ends_with("Right click on a hotkey to delete it.")) << f.Status();
    // A left press on a used slot only shows the hint; it must not start moving the window as a
    // press on the frame does.
    EXPECT_EQ(f.Keys().dragging, 0);
    f.Keys().MouseDown(f.CellX(5), f.CellY(1), 1);
    EXPECT_FALSE(f.Keys().slots[13].Used());
    // A deleted slot is written as "0" and not removed from the store.
    EXPECT_EQ(f.Stored(13), "0");
    f.Keys().MouseDown(f.CellX(5), f.CellY(1), 1);  // an empty slot: nothing
    EXPECT_EQ(f.Stored(13), "0");
}

TEST(HotkeyBar, TheStoredFormReadsBack) {
    struct Row {
        const char* stored;
        int id, kind;  // before: item 5; another kind byte keeps the kind and reads the id
    };
    // "2:" changes the kind to spell but has no digits, so the id is -1. "9:44" has no known kind,
    // so the old one stays and 44 is read. The eleven-digit number is held at 1,000,000,000 and
    // does not overflow.
    const Row rows[] = {
        {"1:345", 345, 1}, {"2:7", 7, 2}, {"1:0012", 12, 1}, {"2:", -1, 2},
        {"0", -1, -1},     {"", -1, -1},  {"9:44", 44, 1},   {"1:99999999999", 1'000'000'000, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        // Starts as a filled slot, so a field that reading leaves alone still shows 5 or the item
        // kind and an emptied one shows -1.
        HotkeyItem slot{5, HotkeyItem::kItem};
        HC::ReadStoredForm(r.stored, slot);
        EXPECT_EQ(slot.id, r.id);
        EXPECT_EQ(slot.kind, r.kind);
    }
    EXPECT_EQ(HC::StoredForm({345, HotkeyItem::kItem}).str(), "1:345");
    // Without an id the kind does not matter: an empty spell slot is stored like any other empty
    // slot.
    EXPECT_EQ(HC::StoredForm({-1, HotkeyItem::kSpell}).str(), "0");
    // Digits are collected and other characters skipped, so "a1b2" gives 12; with no digit at all
    // the result is -1, not 0.
    EXPECT_EQ(HC::ParseNumber("a1b2"), 12);
    EXPECT_EQ(HC::ParseNumber("ab"), -1);

    HotkeyForm f;
    f.Store(2, "1:345");
    f.Store(15, "2:9");
    f.Keys().LoadHotkeys();
    EXPECT_EQ(f.Keys().slots[2].id, 345);
    EXPECT_EQ(f.Keys().slots[15].kind, HotkeyItem::kSpell);
    EXPECT_FALSE(f.Keys().slots[0].Used()) << "a slot the store lacks is empty";
}

TEST(HotkeyBar, TheWindowMovesWithinTheViewAndClosesOnlyWhenOpen) {
    HotkeyForm f;
    // Five pixels below the window's top is frame above the cells, where a press takes hold of the
    // window and not of a slot.
    const int x = f.Keys().left + 300, y = f.Keys().top + 5;
    f.Keys().MouseDown(x, y, 0);
    ASSERT_EQ(f.Keys().dragging, 1);
    f.Keys().MouseMove(x + 500, y - 500);
    // Moves of 500 pixels overshoot each edge, so the four values are the limits themselves: left
    // runs from 10 to 174 and top from 8 to 139.
    EXPECT_EQ(f.Keys().left, 174);
    EXPECT_EQ(f.Keys().top, 8);
    f.Keys().MouseMove(x - 500, y + 500);
    EXPECT_EQ(f.Keys().left, 10);
    EXPECT_EQ(f.Keys().top, 139);
    f.Keys().MouseUp();
    f.Keys().Close();
    EXPECT_EQ(f.Keys().open, 0);
    f.Keys().Open();
    EXPECT_EQ(f.Keys().left, 10) << "the place survives closing";
}

TEST(HotkeyBar, AKeyUsesItsSlotOrSaysWhatIsMissing) {
    HotkeyForm f;
    // Slot 10 is key 2 of the second row, the one UseHotkey(2, true) reaches; the spell in slot 3
    // is key 3 of the first row.
    f.Keys().DropItem(kPotion, f.CellX(2), f.CellY(1));
    f.Keys().DropSpell(7, f.CellX(3), f.CellY(0));
    // Called to empty what was sent before, so the checks below see only what the keys send.
    f.Sent();
    f.Keys().UseHotkey(2, true);
    EXPECT_TRUE(f.Status().ends_with("You do not have Potion")) << f.Status();
    f.Keys().UseHotkey(3, false);
    EXPECT_NE(f.Status().find("You did not learned "), std::string::npos) << f.Status();
    // A missing item or an unlearned spell gives a message only; no request goes out.
    EXPECT_EQ(f.Pairs(), "");
    f.Panels().inventory->AddItem(kPotion, 2, 0);
    f.Keys().UseHotkey(2, true);
    EXPECT_NE(f.Pairs(), "") << "the potion is used";
    f.Keys().UseHotkey(8, false);
    // The second argument picks the row, so 2 is past the last one, just as key 8 is past the last
    // column.
    f.Keys().UseHotkey(0, 2);
    EXPECT_EQ(f.Pairs(), "") << "no such key";
}

}  // namespace

namespace {

TEST(HotkeyBar, HoveringAUsedSlotShowsItsItemInTheSlotTooltip) {
    HotkeyForm f;
    // Lands in slot 13, the only used slot, so the two hovers compare an empty cell with a filled
    // one.
    f.Keys().DropItem(kPotion, f.CellX(5), f.CellY(1));
    f.Keys().MouseMove(f.CellX(0), f.CellY(0));
    // Held by reference, so the same variable shows the tooltip's state after each later move and
    // press.
    const Tooltip& tip = f.Keys().slotTooltip;
    EXPECT_FALSE(tip.IsVisible()) << "an empty slot hides it";
    f.Keys().MouseMove(f.CellX(5), f.CellY(1));
    ASSERT_TRUE(tip.IsVisible());
    EXPECT_EQ(tip.lines[0].str(), "Potion");
    // The anchor is 51 pixels right of the cell's left edge, the same distance the drop's tooltip
    // uses.
    EXPECT_EQ(tip.anchorX, f.Keys().left + HC::CellX(5) + 51);
    EXPECT_EQ(tip.anchorY, f.Keys().top + HC::CellY(1));
    f.Keys().MouseDown(f.CellX(5), f.CellY(1), 1);
    EXPECT_FALSE(tip.IsVisible()) << "deleting the slot hides it";
}

}  // namespace
