#include "interface/HotkeysController.h"

void HotkeysController::Close() { open = 0; }
