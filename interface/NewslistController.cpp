#include "interface/NewslistController.h"

void NewslistController::Tick() {}
