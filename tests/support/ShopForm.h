#pragma once
// The game screen with the mouse router and a shop's items: 1 gold, 2 a
// sword of weight 10 for class 1, 3 a potion, 4 a ring of type 12 for
// women. The player carries 500 gold, weighs 20 of 100.

#include <memory>
#include <string>
#include <vector>

#include "data/pub/ItemValue.h"
#include "data/pub/ItemValues.h"
#include "input/Mouser.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "tests/support/GameScreenForm.h"
#include "tests/support/PubFileWriter.h"
#include "windows/ShopController.h"

namespace morvane::test {

struct ShopForm : GameScreenForm {
    static constexpr int kGold = 1, kSword = 2, kPotion = 3, kRing = 4;
    static constexpr int kDialog = 300;

    ShopForm() {
        form.With<Mouser>();
        const PubFileWriter items = PubFileWriter::Items();
        const std::vector<System::AnsiString> parts = {System::AnsiString(items.Part(
            1, 1, 4,
            {items.Record({"Gold"}), items.Record({"sword"}, {{ItemValue::kWeight, 10}}), items.Record({"Potion"}),
             items.Record({"Ring"}, {{ItemValue::kType, 12}, {ItemValue::kGender, 1}})}))};
        itemData = std::make_unique<ItemValues>(System::AnsiString("./"), 0);
        itemData->Load(&parts);
        form->ItemValues = itemData.get();
        Panels().status->gold = 500;
        Panels().status->weight = 20;
        Panels().status->maxWeight = 100;
        Panels().inventory->AddItemQuietly(kGold, 500);
    }
    ~ShopForm() { form->ItemValues = nullptr; }

    ShopController& Shop() { return *Flow().shop; }
    Mouser& Mouse() { return *form->Mouser; }
    void Press(int x, int y) {
        Mouse().SetPosition(x, y);
        Mouse().HandleMouseDown(x, y, Mouser::kLeftButton);
        Mouse().HandleMouseUp();
    }
    // A press on row k of the list, or of the menu, at the window's place.
    void PressRow(int k) { Press(Shop().x + 120, Shop().y + 60 + 37 * k); }
    void PressAmountOk(const char* typed) {
        form->Edits->SetText(GameController::kAmountEdit, typed);
        Press(Game().amountBoxLeft + 70, Game().amountBoxTop + 130);
    }
    void PressYes() { Press(Game().messageBoxLeft + 100, Game().messageBoxTop + 90); }

    std::unique_ptr<ItemValues> itemData;
};

}  // namespace morvane::test
