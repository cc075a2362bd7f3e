#pragma once
// In game with the own player 31 at (20, 20) and player 7 at (10, 10), the
// map controller and the panels: what the handlers of the own character's
// values, its hits and the skill master change.

#include "app/GameController.h"
#include "interface/StatusController.h"
#include "tests/dispatch/NearbyEntitiesForm.h"
#include "world/MapController.h"

namespace morvane::test {

constexpr unsigned kOwnId = 31;
constexpr unsigned kOtherId = 7;

struct OwnPlayerForm : WorldForm {
    OwnPlayerForm() {
        form.With<MapController>();
        Flow().SetScreenMode(AnimationController::kGame);
        Connection().SetPlayerId(kOwnId);
        PlayerRow own{.id = kOwnId, .x = 20, .y = 20};
        PlayerRow other{.id = kOtherId, .x = 10, .y = 10};
        Parse(Nearby(2, {{"Me", own.Record()}, {"Ann", other.Record()}}, "", ""));
    }
    StatusController& Status() { return *Panels().status; }
    MapController& Map() { return *form->MapController; }
    GameController& Game() { return *Flow().game; }
    Players::Player Own() { return World().GetPlayerById(kOwnId); }
    Players::Player Other() { return World().GetPlayerById(kOtherId); }
};

}  // namespace morvane::test
