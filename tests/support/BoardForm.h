#pragma once
// The game screen with the mouse router and the chat box, for the message
// board and the friend and ignore window. The own character is "own" (id 5).

#include <string>

#include "app/AnimationController.h"
#include "dispatch/PacketProcessor.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "tests/support/GameScreenForm.h"
#include "windows/MsgBoardController.h"
#include "windows/SocialController.h"

namespace morvane::test {

struct BoardForm : GameScreenForm {
    BoardForm() {
        form.With<Mouser>();
        form->Edits->AddEdit(11, 0, 20, 440, 400, 16);
    }

    MsgBoardController& Board() { return *Flow().msgBoard; }
    SocialController& Social() { return *Flow().social; }
    Edits& Boxes() { return *form->Edits; }
    Mouser& Mouse() { return *form->Mouser; }
    void Receive(int family, int action, const std::string& payload) {
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
    void Press(int x, int y, int button = Mouser::kLeftButton) {
        Mouse().SetPosition(x, y);
        Mouse().HandleMouseDown(x, y, button);
        Mouse().HandleMouseUp();
    }
    // A press at an offset from the board's corner.
    void PressBoard(int dx, int dy, int button = Mouser::kLeftButton) { Press(Board().x + dx, Board().y + dy, button); }
    void PressSocial(int dx, int dy, int button = Mouser::kLeftButton) {
        Press(Social().x + dx, Social().y + dy, button);
    }
    void Move(int x, int y) {
        Mouse().SetPosition(x, y);
        Mouse().HandleMove();
    }
    const Edit* Box(int id) { return static_cast<const Edits&>(*form->Edits).Find(id); }
};

}  // namespace morvane::test
