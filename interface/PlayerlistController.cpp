#include "interface/PlayerlistController.h"

void PlayerlistController::Tick() {}
