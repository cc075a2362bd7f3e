#include "interface/HelpController.h"

void HelpController::Tick() {}
