/*
 * Turns a set of button bits into a row of captions for the host, then turns the position the host
 * answers back into that button's result. Captions and results are filled in step, so one index
 * serves both.
 */
#include "runtime/forms/MessageDlg.h"

#include <string>
#include <vector>

#include "runtime/forms/TApplication.h"
#include "runtime/host/Host.h"

namespace Dialogs {

namespace {

struct ButtonRow {
    TMsgDlgBtn button;
    const char* caption;
    int result;
};

// Row order decides the order in which the host receives the captions.
constexpr ButtonRow kButtons[] = {
    {mbYes, "Yes", mrYes},
    {mbNo, "No", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel},
    {mbAbort, "Abort", mrAbort},
    {mbRetry, "Retry", mrRetry},
    {mbIgnore, "Ignore", mrIgnore},
    {mbAll, "All", mrAll},
    {mbNoToAll, "No to All", mrNoToAll},
    {mbYesToAll, "Yes to All", mrYesToAll},
};

// What a box without buttons answers.
constexpr int kNoButtonsResult = mrCancel;

bool Holds(TMsgDlgButtons set, TMsgDlgBtn b) { return (set & Button(b)) != 0; }

}  // namespace

int MessageDlg(const System::AnsiString& message, TMsgDlgType, TMsgDlgButtons buttons, int) {
    // With Abort and Ignore alone, neither choice is in the set: the default position stays 0,
    // which is Abort, and the escape position stays -1.
    const TMsgDlgBtn defaultButton = Holds(buttons, mbOK) ? mbOK : Holds(buttons, mbYes) ? mbYes : mbRetry;
    const TMsgDlgBtn escapeButton = Holds(buttons, mbCancel) ? mbCancel : Holds(buttons, mbNo) ? mbNo : mbOK;

    std::vector<std::string> captions;
    std::vector<int> results;
    int defaultPosition = 0;
    int escapePosition = -1;
    for (const ButtonRow& row : kButtons) {
        if (!Holds(buttons, row.button)) continue;
        if (row.button == defaultButton) defaultPosition = static_cast<int>(captions.size());
        if (row.button == escapeButton) escapePosition = static_cast<int>(captions.size());
        captions.emplace_back(row.caption);
        results.push_back(row.result);
    }

    auto& host = morvane::host::Current();
    const std::string title = Forms::Application.GetTitle().str();
    if (captions.empty()) {
        host.ShowMessage(title, message.str());
        return kNoButtonsResult;
    }
    const int chosen = host.AskMessage(title, message.str(), captions, defaultPosition, escapePosition);
    if (chosen >= 0 && chosen < static_cast<int>(results.size())) return results[chosen];
    // An answer outside the row counts as the default button. The row has at least one entry here,
    // because an empty set returned earlier.
    return results[defaultPosition];
}

}  // namespace Dialogs
