/*
 * Opens the message boxes of a wedding from the priest's packets. An offer or a request stores its
 * id in `PriestController` before its box appears, and the box's action number tells which answer
 * was given. As both share that one id, neither is accepted while an answering box is open.
 * Replies go through a table from code to box and leave the id alone.
 */
#include "dispatch/PriestReplies.h"

#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "dispatch/PacketProcessor.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "windows/PriestController.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kOneButtonBox = 1, kTwoButtonBox = 3;
constexpr int kOfferAction = 4, kAcceptAction = 20;
// The first two are numbers of dialogs, with a title and a body; the last is a plain text that
// `Text` looks up.
constexpr int kOfferDialog = 112, kRequestDialog = 114, kRequestText = 320;

// A priest reply code's box: the dialog it shows and the box's action.
struct ReplyBox {
    int code, dialog, type, action;
};
// Codes and dialogs do not run in step, so the pairs are listed: code 3 shows 114 but code 4 shows
// 113, and code 8 jumps to 125. Only code 6 offers a choice and gives its box an action.
constexpr ReplyBox kReplyBoxes[] = {
    {1, 110, kOneButtonBox, 0}, {2, 111, kOneButtonBox, 0}, {3, 114, kOneButtonBox, 0},
    {4, 113, kOneButtonBox, 0}, {5, 115, kOneButtonBox, 0}, {6, 116, kTwoButtonBox, 21},  // the wedding vow
    {7, 117, kOneButtonBox, 0}, {8, 125, kOneButtonBox, 0},
};

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

AnsiString DialogText(int n, bool body) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetDialogText(n, body) : AnsiString();
}

GameController* Game() {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->game : nullptr;
}

PriestController* Priest() {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->priest : nullptr;
}

// Called after the ordinary message boxes; the large box of `PriestOpen` leaves typing as it is.
void TypingOff() {
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

// Mended: a request that came while a box answering another stood open
// would change whom that box answers; it is dropped instead.
bool RefusedWhileAnswering(PacketProcessor& processor, const char* what) {
    if (!PriestController::AnswerBoxOpen()) return false;
    processor.ReportDropped(std::string(what) + " dropped while a wedding box is open");
    return true;
}

}  // namespace

void PriestReplies::PriestOpen(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    PriestController* priest = Priest();
    GameController* game = Game();
    // The guard stands last because it reports the drop: with a controller absent the offer is
    // ignored without a report.
    if (priest == nullptr || game == nullptr || RefusedWhileAnswering(processor, "a priest's offer")) return;
    PayloadReader fields(payload.view());
    priest->SetRequestId(fields.Number(4));
    game->ShowLargeMessageBox(kTwoButtonBox, kOfferAction, DialogText(kOfferDialog, false),
                              DialogText(kOfferDialog, true));
}

void PriestReplies::WeddingRequest(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    PriestController* priest = Priest();
    GameController* game = Game();
    if (priest == nullptr || game == nullptr || RefusedWhileAnswering(processor, "a wedding request")) return;
    PayloadReader fields(payload.view());
    // The id must be read before the name, since `Rest` returns what the reader has not yet
    // passed.
    const int request = fields.Number(2);
    const AnsiString name = Client::Capitalize(AnsiString(fields.Rest()));
    priest->SetRequestId(request);
    game->ShowMessageBox(kTwoButtonBox, kAcceptAction, DialogText(kRequestDialog, false), name + Text(kRequestText));
    TypingOff();
}

void PriestReplies::PriestReply(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int code = fields.Number(2);
    GameController* game = Game();
    if (game == nullptr) return;
    // A code without a row opens no box and leaves typing on.
    for (const ReplyBox& row : kReplyBoxes) {
        if (row.code != code) continue;
        game->ShowMessageBox(row.type, row.action, DialogText(row.dialog, false), DialogText(row.dialog, true));
        TypingOff();
        return;
    }
}
