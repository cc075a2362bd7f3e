#include "interface/GameBars.h"

void GameBars::Tick() {}
