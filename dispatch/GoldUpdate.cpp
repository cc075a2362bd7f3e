#include "dispatch/GoldUpdate.h"

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"

namespace {

constexpr int kGoldItem = 1;

}  // namespace

void UpdateGold(int gold) {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return;
    InterfaceController* panels = MainForm->AnimationController->panelOwner;
    if (panels == nullptr || panels->inventory == nullptr || panels->status == nullptr) return;
    // A negative figure would show as a debt the game has no notion of.
    if (gold < 0) gold = 0;
    panels->inventory->SetItemAmount(kGoldItem, gold);
    panels->inventory->MarkItemsDirty();
    panels->status->gold = gold;
    panels->status->MarkDirty();
}
