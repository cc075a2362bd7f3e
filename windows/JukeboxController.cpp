#include "windows/JukeboxController.h"

void JukeboxController::Tick() {}

void JukeboxController::Close() { open = 0; }
