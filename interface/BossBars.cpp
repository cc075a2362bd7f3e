#include "interface/BossBars.h"

BossBars::BossBars(int x, int y) : x(x), y(y) {}

void BossBars::Update() {}

void BossBars::RenderNames() {}
