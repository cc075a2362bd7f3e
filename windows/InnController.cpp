#include "windows/InnController.h"

void InnController::Tick() {}

void InnController::Close() { open = 0; }
