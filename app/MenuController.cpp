#include "app/MenuController.h"

void MenuController::OnTimer() {}
