#include "windows/MusicianController.h"

void MusicianController::Tick() {}

void MusicianController::Close() { open = 0; }
