#include "interface/ChatController.h"

void ChatController::OnTimer() {}
