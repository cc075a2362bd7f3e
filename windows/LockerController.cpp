#include "windows/LockerController.h"

void LockerController::Tick() {}

void LockerController::Close() { open = 0; }
