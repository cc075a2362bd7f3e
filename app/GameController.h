#pragma once
// The player's in-game actions and the modal boxes. So far only the open
// flags Escape and the drawing pass read, the opening of the message box and
// the closes and timer step the screen flow calls.

#include "runtime/system/AnsiString.h"

class GameController {
public:
    void Tick();
    // type: buttons and look (MessageBoxTypes); action: what confirming does
    // (MessageBoxActions).
    void ShowMessageBox(int type, int action, System::AnsiString title, System::AnsiString text);
    void CloseInputBox() { inputBoxOpen = 0; }
    void CloseInputForm() { inputFormOpen = 0; }
    void ClosePlayerMenu() { playerMenuOpen = 0; }
    void ResetIdleTimer() {}  // the idle timer comes with the game screen
    void ToggleGhostWalk() {}  // and ghost walking with the walking keys

    unsigned char messageBoxOpen = 0;
    unsigned char largeBoxOpen = 0;
    unsigned char inputBoxOpen = 0;
    unsigned char inputFormOpen = 0;
    unsigned char amountBoxOpen = 0;
    unsigned char playerMenuOpen = 0;
    int amountValue = 0;
    int messageType = 0;
    int messageAction = 0;
    System::AnsiString messageTitle;
    System::AnsiString messageText;
};
