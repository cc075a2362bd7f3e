#include "windows/MemoController.h"

void MemoController::Tick() {}

void MemoController::Close() { open = 0; }
