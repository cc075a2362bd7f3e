#include "windows/ReportController.h"

void ReportController::Tick() {}

void ReportController::Close() { open = 0; }
