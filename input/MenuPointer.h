#pragma once
// What a mouse press and the hover step do on the pre-game screens: the
// routing between the menu's message box, text window and form window and
// the screens under them, the main menu's buttons and community link, both
// login layouts, the on-screen letter keys, character select and the corner
// back button; and the opening of the login screen, which connects first
// when no accepted connection exists. The account screens and the form
// windows are AccountForms'. It keeps no state of its own: everything lives
// in the menu controller and the main form's members.

#include "input/AccountForms.h"
#include "runtime/system/AnsiString.h"

class MenuPointer {
public:
    // The menu screens, as the screen flow's sub-state numbers them.
    static constexpr int kMainMenu = 1;
    static constexpr int kCredits = 2;
    static constexpr int kCreateAccount = 3;
    static constexpr int kTypedLogin = 4;
    static constexpr int kCharacterSelect = 5;
    static constexpr int kPadAccount = 7;
    static constexpr int kPadPassword = 8;
    static constexpr int kRecovery = 9;
    static constexpr int kActivation = 10;

    // The character-select slots are the preview players of these ids.
    static constexpr int kFirstSlotId = 999991;
    static constexpr int kSlotCount = 3;

    // Sounds of the menu screens.
    static constexpr int kButtonSound = 2;
    static constexpr int kCloseSound = 3;
    static constexpr int kSelectSound = 4;
    static constexpr int kDeleteLetterSound = 19;
    static constexpr int kPadMoveSound = 20;
    static constexpr int kResetHairSound = 67;

    // button: 0 the left one, 1 any other; (pointerX, pointerY) is the
    // router's stored pointer, which some buttons test instead of the press.
    void Press(int x, int y, int button, int pointerX, int pointerY);
    void Hover(int x, int y);
    // The login button, Enter's delayed login and a pending login.
    void OpenLoginScreen();
    // The accepted connection opens the screen that waited for it.
    void ShowPendingScreen();

    // Enters the game with slot 1..3's character, unless a character request
    // is still in flight or the slot is empty; the keys 1 to 3 do the same.
    static void PlaySlot(int slot);

    // A menu message box of dialog text n, typing switched off under it.
    static void Notice(int n);
    // Back to the main menu from an account screen or a refused form.
    static void ReturnToMainMenu();
    static void PlaySound(int n);

private:
    void PressWindows(int x, int y, int pointerX, int pointerY);
    void PressScreens(int x, int y, int button, int pointerX, int pointerY);
    void PressCharacterSelect(int x, int y);
    // True when the press ends here.
    bool PressLogin(int x, int y, int button, int pointerX, int pointerY);
    void PressLetterPad(int pointerX, int pointerY);
    void PressMainButtons(int x, int y);
    void OpenLoginScreenNow(bool sound);
    void ExitProgram();
    static void TurnSlot(int slot);
    static void DeleteSlot(int slot);
    void HoverWindows(int x, int y);
    void HoverScreens(int x, int y);

    AccountForms forms_;
};
