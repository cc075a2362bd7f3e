#include "windows/MsgBoardController.h"

void MsgBoardController::Tick() {}

void MsgBoardController::Close() { open = 0; }
