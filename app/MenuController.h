#pragma once
// The state of the pre-game menus. So far only the fields and calls the
// screen-flow controller's timers use; the screens come later.

#include "runtime/system/AnsiString.h"

class MenuController {
public:
    void OnTimer();
    void SetEnteringGame(char entering) { enteringGame = static_cast<unsigned char>(entering); }
    void StartRequestDelay() { requestDelayRunning = 1; }

    int recoverStep = 0;
    int activationStep = 0;
    unsigned char loadingBoxOpen = 0;
    int loadingFrame = 0;  // 0..7
    unsigned char messageBoxOpen = 0;
    unsigned char accountStepFlag = 0;
    unsigned char menuStartFlag = 0;
    int slotClickDelay = 0;
    unsigned char enteringGame = 0;
    unsigned char requestDelayRunning = 0;
    // Shown by the menu screen; set when the in-game pictures are missing.
    System::AnsiString warningLine;
};
