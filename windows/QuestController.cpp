#include "windows/QuestController.h"

void QuestController::Close() { open = 0; }
