#include "windows/ChestController.h"

void ChestController::Close() { open = 0; }
