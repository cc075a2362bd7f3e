#include "interface/StatusController.h"

void StatusController::Tick() {}
