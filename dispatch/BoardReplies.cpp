/*
 * Opens the message board window with the posts the server sent, and later hands it the body of a
 * post. Both handlers find the window through Board() and do nothing when there is none. The
 * payload is passed on unread, as the window does its own parsing.
 */
#include "dispatch/BoardReplies.h"

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "windows/MsgBoardController.h"

using morvane::net::PacketPair;
using System::AnsiString;

namespace {

constexpr int kOpenedKind = 2, kOpenedText = 273;

MsgBoardController* Board() {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->msgBoard : nullptr;
}

}  // namespace

void BoardReplies::BoardOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    MsgBoardController* board = Board();
    if (board == nullptr) return;
    board->ResetScroll();
    // Old posts go before the new ones are loaded, and loading comes before Open, which relies on
    // the board that the posts named.
    board->ClearPosts();
    board->LoadPosts(payload);
    // -1 keeps the board the posts named.
    board->Open(-1);
    // The animation controller can't be null here, since Board() has just found a board through
    // it.
    InterfaceController* panels = MainForm->AnimationController->panelOwner;
    if (panels != nullptr && MainForm->StringContainer != nullptr)
        panels->ShowStatusMessage(kOpenedKind, MainForm->StringContainer->GetText(kOpenedText));
}

void BoardReplies::BoardPostBody(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (MsgBoardController* board = Board()) board->SetPostBody(payload);
}
