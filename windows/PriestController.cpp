/*
 * Tells whether a box that answers with the priest's request id is showing, by pairing each box's
 * open flag with the action it was opened for.
 */
#include "windows/PriestController.h"

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"

namespace {

constexpr int kAcceptAction = 20, kVowAction = 21;
constexpr int kOfferAction = 4;
constexpr int kPartnerInput = 6;

}  // namespace

bool PriestController::AnswerBoxOpen() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return false;
    const GameController* game = MainForm->AnimationController->game;
    if (game == nullptr) return false;
    // The message box serves other actions too, such as the quest cancel, so its open flag alone
    // is not enough.
    if (game->messageBoxOpen != 0 && (game->messageAction == kAcceptAction || game->messageAction == kVowAction))
        return true;
    if (game->largeBoxOpen != 0 && game->largeAction == kOfferAction) return true;
    return game->inputBoxOpen != 0 && game->inputAction == kPartnerInput;
}
