/*
 * Works out from the open flags of the board, the friends window and the message boxes whether the
 * amount field may be seen and the post boxes typed into, and applies both answers to the shared
 * edit boxes. Nothing is remembered between calls, so a closing window has to clear its own open
 * flag before Restore runs, or it still counts as open.
 */
#include "windows/WindowEdits.h"

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "interface/Edits.h"
#include "windows/MsgBoardController.h"
#include "windows/SocialController.h"

namespace {

constexpr int kAmountEdit = 13;

const AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }

bool BoxOpen(const AnimationController& flow) {
    return flow.game != nullptr && (flow.game->messageBoxOpen != 0 || flow.game->largeBoxOpen != 0);
}

}  // namespace

bool WindowEdits::AmountFieldCovered() {
    const AnimationController* flow = Flow();
    if (flow == nullptr) return false;
    return (flow->msgBoard != nullptr && flow->msgBoard->open != 0) ||
           (flow->social != nullptr && flow->social->open != 0) || BoxOpen(*flow);
}

bool WindowEdits::PostEditsEditable() {
    const AnimationController* flow = Flow();
    // With no board object the post boxes are locked, while a closed board leaves them editable
    // unless the friends window or a box is open.
    if (flow == nullptr || flow->msgBoard == nullptr) return false;
    if (flow->social != nullptr && flow->social->open != 0) return false;
    // A post the board only shows stays read-only; without the board the
    // boxes have no window to ask and keep taking typing.
    if (flow->msgBoard->open != 0 && !flow->msgBoard->PostEditsTakeTyping()) return false;
    return !BoxOpen(*flow);
}

void WindowEdits::Restore() {
    Edits* boxes = MainForm != nullptr ? MainForm->Edits : nullptr;
    if (boxes == nullptr) return;
    boxes->SetVisible(kAmountEdit, AmountFieldCovered() ? 0 : 1);
    const int editable = PostEditsEditable() ? 1 : 0;
    boxes->SetEditable(MsgBoardController::kSubjectEdit, editable);
    boxes->SetEditable(MsgBoardController::kBodyEdit, editable);
}
