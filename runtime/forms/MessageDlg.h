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

constexpr TMsgDlgButtons Button(TMsgDlgBtn b) { return TMsgDlgButtons{1} << b; }

// Answers the chosen button's result (mrOk 1, mrCancel 2, ... mrYes 6, mrNo 7);
// type and help context are not used.
int MessageDlg(const System::AnsiString& message, TMsgDlgType type, TMsgDlgButtons buttons,
               int helpContext);

}  // namespace Dialogs
