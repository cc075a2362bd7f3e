#include "windows/LearnController.h"

void LearnController::Tick() {}

void LearnController::Close() { open = 0; }
