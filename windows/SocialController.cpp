#include "windows/SocialController.h"

void SocialController::OnTimer() {}

void SocialController::CloseWindow() { open = 0; }
