#include "windows/LawController.h"

void LawController::Tick() {}

void LawController::Close() { open = 0; }
