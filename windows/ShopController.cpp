#include "windows/ShopController.h"

void ShopController::Tick() {}

void ShopController::Close() { open = 0; }
