#include "windows/MemoController.h"

#include "data/pub/ItemValue.h"
#include "data/pub/NpcValue.h"

void MemoController::Tick() {}

void MemoController::Close() { open = 0; }

void MemoController::ShowItem(const ItemValue& item) {
    open = 1;
    shownItemId = item.id;
    shownNpcId = 0;
}

void MemoController::ShowNpc(const NpcValue& npc) {
    open = 1;
    shownNpcId = npc.id;
    shownItemId = 0;
}
