#include "windows/VisualDocController.h"

void VisualDocController::Tick() {}

void VisualDocController::Close() { open = 0; }
