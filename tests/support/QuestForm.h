#pragma once
// The game screen with the mouse router and the interface fonts, for the
// quest dialog and the quest list: packets go to the dispatcher, presses to
// the router, and what goes out is read back as frames.

#include <string>

#include "app/AnimationController.h"
#include "dispatch/PacketProcessor.h"
#include "fontgen/FontDir.h"
#include "input/Mouser.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/GameScreenForm.h"
#include "windows/DialogController.h"
#include "windows/QuestController.h"
#include "world/Fonts.h"

namespace morvane::test {

struct QuestForm : GameScreenForm {
    QuestForm() {
        static const bool loaded = morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR) > 0;
        (void)loaded;
        form.WithSurfaces().With<Mouser>();
        form->Fonts = &fonts;
    }
    ~QuestForm() { form->Fonts = nullptr; }

    DialogController& Dialog() { return *Flow().dialog; }
    QuestController& Quests() { return *Flow().quest; }
    void Send(int family, int action, const std::string& payload) {
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
    void Press(int x, int y) {
        form->Mouser->SetPosition(x, y);
        form->Mouser->HandleMouseDown(x, y, Mouser::kLeftButton);
        form->Mouser->HandleMouseUp();
    }
    // A press on visible row k of the dialog.
    void PressDialogRow(int k) { Press(Dialog().x + 60, Dialog().y + 50 + 16 * k); }
    void PressLeft() { Press(Dialog().x + 120, Dialog().y + 165); }
    void PressRight() { Press(Dialog().x + 220, Dialog().y + 165); }
    void PressToggle() { Press(Dialog().x + 260, Dialog().y + 20); }

    ::Fonts fonts{1};
};

}  // namespace morvane::test
