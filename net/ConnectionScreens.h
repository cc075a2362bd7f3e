#pragma once
// What the handshake and the disconnect handling of the protocol client ask
// of the screens above the network layer: the screen mode, the dialog texts,
// message boxes and the menu state. The main form fills these in when it
// creates the client; a member left empty does nothing (a mode of 0, an
// empty text, no reconnection).

#include <functional>

#include "data/ScreenModes.h"
#include "runtime/system/AnsiString.h"

struct ConnectionScreens {
    using Text = System::AnsiString;

    // One of ScreenModes.
    std::function<int()> screenMode;
    // Title (body false) or body (body true) of a numbered dialog text.
    std::function<Text(int dialog, bool body)> dialogText;
    // The edit boxes' input flag goes to 0, as before every message box.
    std::function<void()> clearInputFlag;
    // A menu message box (kind 1) and the in-game message box (MessageBoxTypes::kOk,
    // MessageBoxActions::kLogoutOnClose).
    std::function<void(const Text& title, const Text& text)> showMenuMessage;
    std::function<void(const Text& title, const Text& text)> showGameMessage;
    // Opens the menu screen that waited for the connection (login or account creation).
    std::function<void()> showPendingScreen;
    // Forgets the screens that waited: account creation, reconnect and login.
    std::function<void()> clearPendingScreens;
    // Leaves the entering-game state and closes the loading box.
    std::function<void()> leaveEnteringGame;
    // Unless the credits roll: clear the edit boxes, main menu screen, sub-state 1.
    std::function<void()> returnToMainMenu;
    // Keeps the typed account name and password for the next login.
    std::function<void()> rememberLogin;
    // Closes the menus' form and text windows.
    std::function<void()> closeMenuWindows;
    std::function<void()> closeCaptcha;
    std::function<void()> resetQuestMarkers;
    std::function<void()> requestViewportRedraw;
    std::function<void(int sound)> playClientSound;
    // True when the session-resume driver takes over a lost connection.
    std::function<bool()> reconnectInstead;
};
