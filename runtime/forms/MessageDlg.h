#pragma once
// The framework's message dialog, asked through the host (which answers the
// default button at once when boxes are not allowed).

#include <cstdint>

#include "runtime/system/AnsiString.h"

namespace Dialogs {

enum TMsgDlgType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// A button's value is its bit number in the set of buttons.
enum TMsgDlgBtn : int {
    mbYes = 0,
    mbNo = 1,
    mbOK = 2,
    mbCancel = 3,
    mbAbort = 4,
    mbRetry = 5,
    mbIgnore = 6,
    mbAll = 7,
    mbNoToAll = 8,
    mbYesToAll = 9,
};
using TMsgDlgButtons = uint32_t;

// What MessageDlg answers: the result of the chosen button.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;

constexpr TMsgDlgButtons Button(TMsgDlgBtn b) { return TMsgDlgButtons{1} << b; }

// Answers the chosen button's result; type and help context are not used.
int MessageDlg(const System::AnsiString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

}  // namespace Dialogs
