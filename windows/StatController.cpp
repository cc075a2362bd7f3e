#include "windows/StatController.h"

void StatController::Close() { open = 0; }
