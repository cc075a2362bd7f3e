#include "interface/BossBars.h"

BossBars::BossBars(int x, int y) : x(x), y(y) {}

void BossBars::Update() {}

void BossBars::RenderNames() {}

void BossBars::ShowHealth(int key, int npcId, int percent, char defeated) {
    Bar* target = nullptr;
    for (Bar& bar : bars) {
        if (bar.shown && bar.key == key) target = &bar;
    }
    for (Bar& bar : bars) {
        if (target == nullptr && !bar.shown) target = &bar;
    }
    if (target == nullptr) return;
    target->shown = true;
    target->key = key;
    target->npcId = npcId;
    target->percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    target->defeated = defeated != 0;
    if (target->defeated) target->percent = 0;
}
