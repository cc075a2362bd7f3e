#include "windows/BankController.h"

void BankController::Close() { open = 0; }
