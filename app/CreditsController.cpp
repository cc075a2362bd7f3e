#include "app/CreditsController.h"

void CreditsController::Step() {}
