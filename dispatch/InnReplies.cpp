/*
 * Turns server packets about the law office, the inn and citizenship into windows, message boxes
 * and status changes. Each handler reads its fields in payload order with a PayloadReader, then
 * reaches the game through MainForm; where a controller it checks for is absent, that step is
 * skipped. Gold, the night's price and the session id are checked for a cut packet before use, and
 * a short one throws std::out_of_range out of the handler. Nothing is kept here between packets:
 * results go to the status, the client and the windows.
 */
#include "dispatch/InnReplies.h"

#include <iterator>
#include <stdexcept>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/MessageBoxKinds.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "dispatch/GoldUpdate.h"
#include "dispatch/LockerReplies.h"
#include "interface/Edits.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "runtime/system/Sysutils.h"
#include "windows/InnController.h"
#include "windows/LawController.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kGoldItem = 1;
constexpr int kOneButton = 0;  // as type 1, a box of one button
constexpr int kSleptSound = 23, kNoCitizenSound = 59;
constexpr int kSleepSteps = 40;
constexpr int kCitizenshipTitle = 385;
// Three bytes of dialog, one of citizen and two of session: the fields InnKeeperOpen reads from
// its first block.
constexpr int kInnBlockBytes = 6;

// The law office's answers by code, 1..7; code 3 also carries the gold left
// and code 4 names the gold the player lacks.
constexpr int kLawDialogs[] = {119, 120, 121, 56, 122, 123, 124};
constexpr int kLawPaidCode = 3, kLawNoGoldCode = 4;

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
// Null when either the flow or its game is missing, which makes ShowBox do nothing.
GameController* Game() { return Flow() != nullptr ? Flow()->game : nullptr; }

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

// With body true this gives the message text, with false the title; LawOfficeReply asks for both
// under one dialog number.
AnsiString DialogText(int n, bool body) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetDialogText(n, body) : AnsiString();
}

AnsiString GoldName() {
    return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(kGoldItem) : AnsiString();
}

void ShowBox(int type, int action, const AnsiString& title, const AnsiString& text) {
    if (GameController* game = Game()) game->ShowMessageBox(type, action, title, text);
}

void TypingOff() {
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

// A cut gold figure is dropped before anything changes: it would set the
// gold to what its missing bytes read as.
int ReadGold(PayloadReader& fields, int width, const char* what) {
    const int gold = LockerReplies::ReadAmount(fields, width);
    // The failure can be tested only after the read. The exception leaves before the caller's
    // UpdateGold runs, so the old gold stays.
    if (fields.Failed()) throw std::out_of_range(what);
    return gold;
}

}  // namespace

void InnReplies::LawOfficeOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int dialog = fields.Number(3);
    if (Flow() != nullptr && Flow()->law != nullptr) Flow()->law->Open(dialog);
}

void InnReplies::LawOfficeReply(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int code = fields.Number(2);
    // This bound keeps the table lookup in range. Any other code ends here, with no box shown and
    // typing left as it was.
    if (code < 1 || code > static_cast<int>(std::size(kLawDialogs))) return;
    // Codes start at 1 and the table at 0, so code 4 takes entry 3, dialog 56.
    const int dialog = kLawDialogs[code - 1];
    AnsiString text = DialogText(dialog, true);
    // Only this code has gold behind it, in three bytes where InnSlept reads four. A cut figure
    // throws here, before the box is shown.
    if (code == kLawPaidCode) UpdateGold(ReadGold(fields, 3, "law office payment cut short"));
    if (code == kLawNoGoldCode) text = text + " " + Sysutils::LowerCase(GoldName());
    ShowBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, DialogText(dialog, false), text);
    TypingOff();
}

void InnReplies::InnKeeperOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader texts(payload.view());
    // The payload is a row of texts: the first packs the numbers, and those after it are the
    // questions. Hence two readers, one walking the texts and one walking inside the first of
    // them.
    const std::string_view block = texts.Text();
    // A block too short for the session id would store a session of 0,
    // which the inn's later requests would carry.
    if (block.size() < kInnBlockBytes) throw std::out_of_range("inn keeper's window cut short");
    PayloadReader fields(block);
    const int dialog = fields.Number(3);
    const int citizen = fields.Number(1);
    const int session = fields.Number(2);
    InnController* inn = Flow() != nullptr ? Flow()->inn : nullptr;
    // Leaving here also keeps the client's session id unchanged when there is no inn window to use
    // it.
    if (inn == nullptr) return;
    // Takes one text for each question slot, in order, so the number of slots decides how many are
    // read.
    for (AnsiString& question : inn->questions) question = AnsiString(texts.Text());
    // The session is stored and the questions filled before Open, so both are in place once the
    // window is up.
    if (MainForm->Client != nullptr) MainForm->Client->SetSessionId(session);
    inn->Open(dialog, citizen);
}

void InnReplies::InnNightPrice(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int price = LockerReplies::ReadAmount(fields, 4);
    if (fields.Failed()) throw std::out_of_range("price of a night cut short");
    // A yes/no box carrying the pay action; no gold changes here. InnSlept is what sets the gold
    // after the night.
    ShowBox(MessageBoxTypes::kYesNo, InnController::kPayForNightAction, Text(400),
            Text(402) + Sysutils::IntToStr(price) + " " + GoldName());
}

void InnReplies::InnSlept(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    // Gold comes first because a cut figure throws, and then neither the rest nor the window has
    // been touched.
    UpdateGold(ReadGold(fields, 4, "night's rest cut short"));
    AnimationController* flow = Flow();
    if (flow != nullptr && flow->panelOwner != nullptr && flow->panelOwner->status != nullptr) {
        StatusController& status = *flow->panelOwner->status;
        // The packet holds no health, mana or stamina; each is filled to the maximum the status
        // already knows.
        status.SetHealth(status.maxHealth, 0);
        status.SetMana(status.maxMana, 0);
        status.SetStamina(status.maxStamina, 0);
    }
    PlaySound(kSleptSound);
    if (flow != nullptr && flow->inn != nullptr) flow->inn->Close();
    if (flow != nullptr && flow->panelOwner != nullptr) flow->panelOwner->ShowTimedText("zzzz ..", kSleepSteps);
}

void InnReplies::CitizenshipAnswers(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int wrong = fields.Number(1);
    // A count above zero is put in front of the text, as in "2 " and then text 397, and the
    // handler ends without a sound.
    if (wrong > 0) {
        ShowBox(kOneButton, MessageBoxActions::kNone, Text(kCitizenshipTitle),
                Sysutils::IntToStr(wrong) + " " + Text(397));
        return;
    }
    ShowBox(kOneButton, MessageBoxActions::kNone, Text(kCitizenshipTitle), Text(396));
    PlaySound(kNoCitizenSound);
}

void InnReplies::CitizenshipGivenUp(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int result = fields.Number(1);
    // Results other than 0 and 1 have no text and are ignored; 1 shows text 399 and 0 shows text
    // 398.
    if (result != 0 && result != 1) return;
    ShowBox(kOneButton, MessageBoxActions::kNone, Text(kCitizenshipTitle), Text(result == 1 ? 399 : 398));
}
