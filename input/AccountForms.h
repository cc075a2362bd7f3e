#pragma once
// The pre-game forms that end in a request to the server: the account
// creation, activation-code and password-recovery screens, and the two
// movable form windows of character select (change password, create
// character). Each press checks the form before anything is sent and
// reports the first problem in a menu message box. No state of its own:
// the menu controller, the edit boxes and the account texts of the screen
// flow hold it.

class AccountForms {
public:
    // The create-character form's preview player.
    static constexpr int kPreviewId = 999999;

    // The main menu's create-account button: opens the screen on an accepted
    // connection, else connects first.
    void CreateAccountButton();
    // The account-creation screen with its boxes under its text window;
    // sound: the button's click (an accepted pending connection opens it
    // silently).
    void OpenAccountCreationScreen(bool sound);
    void OpenChangePasswordForm();

    // Presses at the press position.
    void PressAccountCreation(int x, int y);
    void PressActivation(int x, int y);
    void PressRecovery(int x, int y);
    // Presses and hover at the pointer position.
    void PressFormWindow(int x, int y);
    void HoverFormWindow(int x, int y);
    void HoverAccountScreen(int x, int y);

private:
    void CheckAccount();
    void RecoveryStepOk();
    void PressCreateCharacterControls(int x, int y);
    void CreateCharacterOk();
    void ChangePasswordOk();
};
