#include "app/MenuController.h"

MenuController::MenuController() = default;
MenuController::~MenuController() { textLines.Clear(); }

void MenuController::PrefillAccountName(bool) {}
void MenuController::OnTimer() {}
void MenuController::ScrollUp() {}
void MenuController::ScrollDown() {}

void MenuController::ShowMessageBox(int kind, const System::AnsiString& title, const System::AnsiString& text) {
    messageBoxOpen = 1;
    messageBoxIcon = 0;
    dragging = 0;
    messageBoxText = text;
    messageBoxLine2 = System::AnsiString();
    messageBoxKind = kind;
    messageBoxTitle = title;
}

void MenuController::ShowActivationStep(int) {}
void MenuController::ShowRecoverStep(int) {}
void MenuController::StartRecoverTimeout() {}
void MenuController::OpenFormWindow(int kind) {
    formWindowOpen = 1;
    formKind = kind;
}
void MenuController::OpenTextWindow() { textWindowOpen = 1; }
void MenuController::AddWrappedText(const System::AnsiString&, bool) {}
void MenuController::StartRequestDelay() { requestDelay = 1; }
bool MenuController::IsRequestDelayDone() { return false; }
void MenuController::OnMouseDown(int, int) {}
void MenuController::OnMouseMove(int, int) {}
void MenuController::StopDragging() {}
void MenuController::UpdateScrollbarHover(int, int) {}
void MenuController::DragScrollbar(int) {}
void MenuController::AddSelectedLetter() {}
void MenuController::AddSpace() {}
void MenuController::DeleteLastLetter() {}
