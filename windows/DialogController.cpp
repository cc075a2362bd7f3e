#include "windows/DialogController.h"

void DialogController::Tick() {}

void DialogController::Close() { open = 0; }
