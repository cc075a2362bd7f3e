#pragma once
// The player's in-game actions and the modal boxes. So far only the open
// flags Escape and the drawing pass read, the opening of the message box and
// the closes and timer step the screen flow calls.

#include "input/MoveTrace.h"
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
    // Every press in game starts the idle count again.
    void ResetIdleTimer() { idleTimer = 0; }
    void ToggleGhostWalk() {}  // ghost walking comes with the walking keys
    // Drags a box, moves the amount slider and serves the boxes' own hover;
    // for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    // direction: 0 down, 1 left, 2 up, 3 right.
    void Walk(int) {}
    void AttackForward(int) {}
    void PlayEmote(int) {}
    // Sits on the floor or stands up; the cell is the one under the pointer.
    void ToggleSit(int, int) {}
    // The countdown tile comes with the map's tile specs; for now the cell
    // asked about is kept.
    void StartSpotCountdown(int x, int y) {
        countdownX = x;
        countdownY = y;
        ++countdownRequests;
    }
    int countdownX = 0, countdownY = 0, countdownRequests = 0;
    // The map's view centre goes to that player's cell.
    void CenterViewOnPlayer(int id);
    // The map on which some item actions and global chat are refused.
    int restrictedMapId = 0;

    unsigned char messageBoxOpen = 0;
    unsigned char largeBoxOpen = 0;
    unsigned char inputBoxOpen = 0;
    unsigned char inputFormOpen = 0;
    unsigned char amountBoxOpen = 0;
    unsigned char playerMenuOpen = 0;
    int playerMenuPlayer = -1;  // whose player menu is open
    int amountValue = 0;
    int messageType = 0;
    int messageAction = 0;
    System::AnsiString messageTitle;
    System::AnsiString messageText;

    // Each box's left and top edge and whether the pointer is over its left
    // or right drawn button; the mouse router's hover step keeps the flags.
    int messageBoxLeft = 0, messageBoxTop = 0;
    unsigned char messageLeftHover = 0, messageRightHover = 0;
    int largeBoxLeft = 0, largeBoxTop = 0;
    unsigned char largeLeftHover = 0, largeRightHover = 0;
    int inputBoxLeft = 0, inputBoxTop = 0;
    unsigned char inputLeftHover = 0, inputRightHover = 0;
    int inputFormLeft = 0, inputFormTop = 0;
    int inputFormRows = 2;  // at least 2
    unsigned char formLeftHover = 0, formRightHover = 0;
    int amountBoxLeft = 0, amountBoxTop = 0;
    unsigned char amountLeftHover = 0, amountRightHover = 0;
    int idleTimer = 0;
    MoveTrace moves;  // the router's moves the boxes heard
};
