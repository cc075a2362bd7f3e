#pragma once
// The state of the pre-game menus. So far only the fields and calls the
// screen-flow controller's timers use; the screens come later.

#include "runtime/system/AnsiString.h"

class MenuController {
public:
    void OnTimer();
    void SetEnteringGame(char entering) { enteringGame = static_cast<unsigned char>(entering); }
    void StartRequestDelay() { requestDelayRunning = 1; }
    // The on-screen keys: the letter under the grid's column and row.
    void AddSelectedLetter() {}
    void DeleteLastLetter() {}
    // style: kPlainBox or kSoftpadBox.
    void ShowMessageBox(System::AnsiString title, System::AnsiString text, int style) {
        messageTitle = std::move(title);
        messageText = std::move(text);
        messageStyle = style;
        messageBoxOpen = 1;
    }
    static constexpr int kPlainBox = 0;
    static constexpr int kSoftpadBox = 1;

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
    int softpadColumn = 0;  // 0..5 on the 6 by 6 key grid
    int softpadRow = 0;
    int keyFlash = 0;
    System::AnsiString messageTitle;
    System::AnsiString messageText;
    int messageStyle = kPlainBox;
    // The login and the on-screen keys: whether Enter may send the login,
    // the account being logged in, the password typed on the on-screen keys
    // and their cursor, and the credentials kept across a dropped connection.
    unsigned char loginAllowed = 0;
    System::AnsiString accountName;
    System::AnsiString passwordText;
    int rememberedCredentials = 0;
    System::AnsiString rememberedAccount;
    System::AnsiString rememberedPassword;
    // Shown by the menu screen; set when the in-game pictures are missing.
    System::AnsiString warningLine;
};
