#include "input/Mouser.h"

void Mouser::SetPosition(int newX, int newY) {
    x = newX;
    y = newY;
    movePending = 1;
}

void Mouser::HandleMove() { movePending = 0; }

void Mouser::HandleMouseDown(int, int, int) {}

void Mouser::HandleMouseUp() {}

void Mouser::HandleWheel(int) {}

void Mouser::OpenLoginScreen() {}
