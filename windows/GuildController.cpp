#include "windows/GuildController.h"

void GuildController::Tick() {}

void GuildController::Close() { open = 0; }
