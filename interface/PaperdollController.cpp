#include "interface/PaperdollController.h"

void PaperdollController::Close() { open = 0; }

bool PaperdollController::UpdateRaceWinnerIcon() { return false; }
