#include "app/GameController.h"

#include "app/TMainForm.h"
#include "world/MapController.h"
#include "world/Players.h"

void GameController::Tick() {}

void GameController::ShowMessageBox(int type, int action, System::AnsiString title, System::AnsiString text) {
    messageType = type;
    messageAction = action;
    messageTitle = std::move(title);
    messageText = std::move(text);
    messageBoxOpen = 1;
}

void GameController::CenterViewOnPlayer(int id) {
    if (MainForm == nullptr || MainForm->MapController == nullptr || MainForm->Players == nullptr) return;
    // The scroll offsets follow the centre at the map's next animation step.
    MainForm->MapController->SetCenterX(MainForm->Players->GetX(id));
    MainForm->MapController->SetCenterY(MainForm->Players->GetY(id));
}
