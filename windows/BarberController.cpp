#include "windows/BarberController.h"

void BarberController::Close() { open = 0; }
