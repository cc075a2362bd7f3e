#include "windows/CrafterController.h"

void CrafterController::Update() {}

void CrafterController::Close() { open = 0; }
