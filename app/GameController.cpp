#include "app/GameController.h"

void GameController::Tick() {}

void GameController::ShowMessageBox(int type, int action, System::AnsiString title, System::AnsiString text) {
    messageType = type;
    messageAction = action;
    messageTitle = std::move(title);
    messageText = std::move(text);
    messageBoxOpen = 1;
}
