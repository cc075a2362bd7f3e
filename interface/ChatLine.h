#pragma once
// What Enter does with the chat input line: its channel prefixes, the
// server-command delay, the client's own commands and private messages.
// It keeps nothing; the delays and limits belong to the screen flow.

#include "runtime/system/AnsiString.h"
#include "runtime/system/DateTime.h"

class KeyBoard;

class ChatLine {
public:
    using AnsiString = System::AnsiString;

    static constexpr int kChatInputId = 11;
    static constexpr int kEmptyLineText = 15;
    static constexpr int kNoNameText = 16;
    static constexpr int kLocationText = 428;
    static constexpr int kStatusKind = 3;

    static constexpr int kCaptchaId = 23;
    static constexpr int kKeyDelay = 60;  // polls between the acts of a held Tab or Enter

    // Tab moves the focus or toggles the minimap; Enter sends the chat line.
    // True to go on with the next handler; false only after a fault.
    bool HandleEditKeys(KeyBoard& keyboard);
    void HandleTab(KeyBoard& keyboard);
    void HandleEnter(KeyBoard& keyboard);
    static constexpr int kAccountId = 1;
    static constexpr int kPasswordId = 2;
    static constexpr int kLoginSubState = 4;
    static constexpr int kSoftpadAccountSubState = 7;
    static constexpr int kSoftpadPasswordSubState = 8;
    static constexpr int kSoftpadDelay = 24;  // polls the held Enter is kept from the next screen's keys

    // On every poll with Enter down in the menus.
    void HandleLogin(KeyBoard& keyboard);
    // The line is the chat box's text, at least one character.
    void HandleChatLine();
    // True when one of the client's commands took the box's text.
    bool HandleClientCommands();
    void SendPublicChat();
    void HandleChannelPrefix();
    void SendPrivateMessage(AnsiString line);
    static int PlayedMinutes(System::TDateTime start, System::TDateTime now, int before);

private:
    AnsiString BoxText() const;
    AnsiString OwnName() const;
    void ShowStatus(int text) const;
    void Reply(AnsiString text) const;
    void Play(int sound) const;
};
