#include "interface/GroupController.h"

void GroupController::Tick() {}
