#include "app/GameController.h"

#include <climits>
#include <cmath>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/MessageBoxKinds.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValue.h"
#include "data/pub/ItemValues.h"
#include "interface/Edits.h"
#include "interface/PaperdollController.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/Players.h"

void GameController::ShowMessageBox(int type, int action, System::AnsiString title, System::AnsiString text) {
    messageType = type;
    messageAction = action;
    messageTitle = std::move(title);
    messageText = std::move(text);
    messageBoxOpen = 1;
}

void GameController::CenterViewOnPlayer(int id) {
    if (MainForm == nullptr || MainForm->MapController == nullptr || MainForm->Players == nullptr) return;
    // The scroll offsets follow the centre at the map's next animation step.
    MainForm->MapController->SetCenterX(MainForm->Players->GetX(id));
    MainForm->MapController->SetCenterY(MainForm->Players->GetY(id));
}

// --- the player's actions ------------------------------------------------------

namespace {

// Tile-object kinds of the cells the player walks into or stands on.
constexpr int kLastChairKind = 6;
constexpr int kDoorKind = 7;
constexpr int kChestKind = 8;
constexpr int kBoardKind = 14;  // the ninth board; kinds 19 to 26 are boards 0 to 7
constexpr int kLockerKind = 15;
constexpr int kFirstBoardKind = 19;
constexpr int kLastBoardKind = 26;
constexpr int kJukeboxKind = 27;
constexpr int kJumpKind = 28;
constexpr int kWaterKind = 29;  // a splash on every step and swing there
constexpr int kSpotKind = 31;   // standing here too long ends the connection
constexpr int kSplashEffect = 8;

// The steps the delays of the screen flow run for.
constexpr int kFloorSitDelay = 4;
constexpr int kChairSitDelay = 4;
constexpr int kChairStandDelay = 8;
constexpr int kEmoteDelay = 4;

// More swings than these without a step in between are refused.
constexpr int kMaxAttacksWithoutStep = 10001;

// Idle: an emote every half minute after five minutes, and, with idle logout
// on, warnings from half an hour on and the logout at 35 minutes.
constexpr int kIdleEmoteFrom = 2500;
constexpr int kIdleEmoteEvery = 250;
constexpr int kIdleEmote = 8;
constexpr int kIdleWarnAbove = 14999;
constexpr int kIdleWarnEvery = 500;
constexpr int kIdleSecondWarnAt = 30;
constexpr int kIdleLogoutAt = 17500;

constexpr int kSpotCountdownSteps = 130;
constexpr int kSpotDisconnectAt = 30;
constexpr int kSpotBalloonAt = 71;

// Pushing: the notice in the fifth step against the same player, the walk
// through him in the 44th.
constexpr int kPushNoticeAt = 4;
constexpr int kPushThroughFrom = 43;

// Status-line kinds and sounds.
constexpr int kNoticeKind = 2;
constexpr int kRefusalKind = 3;
constexpr int kIdleKind = 1;
constexpr int kLockedSound = 25;
constexpr int kGhostStepSound = 30;
constexpr int kSplashSound = 33;
constexpr int kSpotSound = 34;
constexpr int kNoAmmoSound = 37;
constexpr int kIdleLogoutSound = 3;

// The actions need the world and the connection; a form without them (the
// menus' tests, a start-up that failed half-way) ignores them.
bool WorldReady() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr && MainForm->MapController != nullptr &&
           MainForm->Players != nullptr && MainForm->Client != nullptr;
}

AnimationController& Flow() { return *MainForm->AnimationController; }
MapController& Map() { return *MainForm->MapController; }
Players& World() { return *MainForm->Players; }
int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }
PacketOperator& Requests() { return MainForm->Client->Requests(); }
InterfaceController* Panels() { return MainForm->AnimationController->panelOwner; }

System::AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : System::AnsiString();
}

System::AnsiString DialogText(int n, bool body) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetDialogText(n, body)
                                                : System::AnsiString();
}

void Sound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void Status(int kind, const System::AnsiString& text) {
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kind, text);
}

void CancelSpell() {
    if (InterfaceController* panels = Panels()) panels->spells->CancelCast();
}

System::AnsiString KeyName(int key) {
    return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetKeyName(key) : System::AnsiString();
}

bool HoldsKey(int key) {
    InterfaceController* panels = Panels();
    return panels != nullptr && panels->inventory->HasKey(key);
}

// A locked door or chest: the key's name on the status line, a box, a sound.
void RefuseLocked(int text, int dialog, int key) {
    Status(kRefusalKind, Text(text) + " - " + KeyName(key));
    Flow().game->ShowMessageBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, DialogText(dialog, false),
                                DialogText(dialog, true));
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
    Sound(kLockedSound);
}

void ClosePlayerMenuIfOpen(GameController& game) {
    if (game.playerMenuOpen == 0) return;
    game.ClosePlayerMenu();
    MainForm->viewportRedraw = 1;
}

int PlayerLevel() {
    InterfaceController* panels = Panels();
    return panels != nullptr ? panels->status->level : 0;
}

// The refusals shared by sitting, standing and the chair.
bool SitRefused(int id) {
    const Players& p = World();
    return Flow().IsSitDelayed() || Map().IsActionBlocked() || Map().IsScrolling() || p.IsWalking(id) ||
           p.IsCasting(id) || p.IsAttacking(id);
}

// The neighbour of a cell in a direction.
void Step(int direction, int& x, int& y) {
    static constexpr int kDx[4] = {0, -1, 0, 1};
    static constexpr int kDy[4] = {1, 0, -1, 0};
    x += kDx[direction];
    y += kDy[direction];
}

}  // namespace

void GameController::Walk(int direction) {
    idleTimer = 0;
    if (!WorldReady()) return;
    const int id = OwnId();
    Players& players = World();
    MapController& map = Map();
    if (!players.HasPlayer(id) || map.IsActionBlocked() || Flow().IsWalkingBlocked() || players.IsCasting(id) ||
        players.IsAttacking(id) || players.IsSittingOnChair(id) || players.IsSittingOnFloor(id))
        return;
    ClosePlayerMenuIfOpen(*this);

    // A followed route turns and steps at once: its step must not cost a turn.
    if (direction != players.GetDirection(id) && !map.IsCursorUpdatePending()) {
        CancelSpell();
        players.HideTextLabel(id);
        players.SetDirection(id, direction);
        Requests().SendFace(direction);
        map.BlockActionsBriefly();
        return;
    }

    const int fromX = players.GetX(id), fromY = players.GetY(id);
    const bool leavesJump = map.GetTileSpec(fromX, fromY) == kJumpKind;
    switch (direction) {
        case 0:
            if (map.GetCenterY() >= map.GetHeight()) return;
            break;
        case 1:
            if (map.GetCenterX() < 1) return;
            break;
        case 2:
            if (map.GetCenterY() < 1) return;
            break;
        case 3:
            if (map.GetCenterX() >= map.GetWidth()) return;
            break;
        default:
            return;
    }
    int x = fromX, y = fromY;
    Step(direction, x, y);
    if (map.IsScrolling()) return;
    if (spotCountdown > 0 && x == spotX && y == spotY) return;

    if (map.IsBlocked(x, y) && ghostWalk == 0) {
        UseBlockedCell(x, y);
        return;
    }

    const int warpLevel = map.GetWarpLevel(x, y);
    if (warpLevel > PlayerLevel()) {
        map.BlockActionsBriefly();
        Status(kRefusalKind, Text(29) + " - LVL " + System::AnsiString(warpLevel));
        return;
    }
    if (ghostWalk == 0 && players.HasPlayerAt(x, y)) {
        // The game step's tick decides whether holding on pushes through.
        pushDirection = direction;
        pushTargetX = x;
        pushTargetY = y;
        if (map.GetTileSpec(x, y) != kSpotKind) blockingPlayer = players.FindPlayerAt(x, y);
        return;
    }
    if (ghostWalk == 0 && MainForm->Npcs != nullptr && MainForm->Npcs->HasNpcAt(x, y) &&
        !(MainForm->Config != nullptr && MainForm->Config->GetAlwaysGhost()))
        return;

    const int targetKind = map.GetTileSpec(x, y);
    const bool jumps = leavesJump || targetKind == kJumpKind;
    if (jumps) players.StartJump(id, x, y, direction);
    if (targetKind == kWaterKind) {
        players.StartEffect(id, kSplashEffect);
        Sound(kSplashSound);
    }
    if (!jumps) players.StartWalk(id, x, y, direction);
    CancelSpell();
    players.HideTextLabel(id);
    map.StartScroll(direction);
    attackCounter = 0;
    // The server is told the cell stepped onto, not the one left.
    if (ghostWalk != 0) {
        Sound(kGhostStepSound);
        Requests().SendWalkNoWall(direction, x, y);
    } else {
        Requests().SendWalk(direction, x, y);
    }
}

// Walking into a blocked cell uses what stands there; all but a door then
// hold the walking keys back for a while.
bool GameController::UseBlockedCell(int x, int y) {
    MapController& map = Map();
    AnimationController& flow = Flow();
    const int kind = map.GetUsableTileSpec(x, y);
    if (kind < 0 || flow.IsTileUseDelayed()) return false;
    flow.StartTileUseDelay();
    if (TryOpenDoor(x, y, kind)) return true;
    TryOpenChest(x, y, kind) || TryOpenLocker(x, y, kind) || TryOpenBoard(x, y, kind) || TryOpenJukebox(x, y, kind) ||
        TrySitOnChair(x, y, kind);
    flow.BlockWalking();
    return true;
}

bool GameController::TryOpenDoor(int x, int y, int kind) {
    if (kind != kDoorKind) return false;
    const int key = Map().GetDoorKey(x, y);
    if (key < 0) return false;
    if (key > 0 && !HoldsKey(key)) {
        RefuseLocked(115, 44, key);
        return true;
    }
    Requests().SendOpenDoor(x, y);
    Map().BlockActionsBriefly();
    return true;
}

bool GameController::TryOpenChest(int x, int y, int kind) {
    if (kind != kChestKind) return false;
    const int key = Map().GetChestKey(x, y);
    if (key > 0 && !HoldsKey(key)) {
        RefuseLocked(114, 43, key);
        return true;
    }
    Requests().RequestChestOpen(Windows::TPoint(x, y));
    return true;
}

bool GameController::TryOpenLocker(int x, int y, int kind) {
    if (kind != kLockerKind) return false;
    Flow().StartTileUseDelay();
    Requests().RequestLockerOpen(Windows::TPoint(x, y));
    return true;
}

bool GameController::TryOpenBoard(int, int, int kind) {
    if (kind == kBoardKind) {
        Requests().RequestBoardOpen(8);
        return true;
    }
    if (kind < kFirstBoardKind || kind > kLastBoardKind) return false;
    Requests().RequestBoardOpen(kind - kFirstBoardKind);
    return true;
}

bool GameController::TryOpenJukebox(int x, int y, int kind) {
    if (kind != kJukeboxKind) return false;
    Requests().RequestJukeboxOpen(Windows::TPoint(x, y));
    return true;
}

bool GameController::TrySitOnChair(int x, int y, int kind) {
    if (kind < 0 || kind > kLastChairKind) return false;
    Map().BlockActionsBriefly();
    Flow().StartTileUseDelay();
    Flow().StartSitDelay(kChairSitDelay);
    Requests().SendChairSit(x, y);
    return true;
}

void GameController::Attack(char localOnly, int direction) {
    idleTimer = 0;
    if (!WorldReady()) return;
    const int id = OwnId();
    Players& players = World();
    MapController& map = Map();
    if (!players.HasPlayer(id) || map.IsActionBlocked() || Flow().IsSitDelayed() || map.IsScrolling() ||
        players.IsWalking(id) || players.IsCasting(id) || players.IsAttacking(id) || players.IsSittingOnChair(id) ||
        players.IsSittingOnFloor(id))
        return;

    // A bow needs arrows in the back slot.
    if (MainForm->ItemValues != nullptr && Flow().paperdoll != nullptr) {
        const int* worn = Flow().paperdoll->ownEquipment;
        const ItemValue* weapon = MainForm->ItemValues->FindById(worn[PaperdollController::kWeapon]);
        const ItemValue* back = MainForm->ItemValues->FindById(worn[PaperdollController::kShield]);
        if (weapon != nullptr && weapon->UsesBowAmmo() && (back == nullptr || !back->IsBackItem())) {
            Status(kRefusalKind, Text(425));
            Sound(kNoAmmoSound);
            return;
        }
    }
    if (attackCounter > kMaxAttacksWithoutStep) return;

    const int facing = players.GetDirection(id);
    int towards = facing;
    if (direction >= 0) {
        towards = direction;
        if (direction != facing) Requests().SendFace(direction);
    }
    if (map.GetTileSpec(players.GetX(id), players.GetY(id)) == kWaterKind) {
        players.StartEffect(id, kSplashEffect);
        Sound(kSplashSound);
    }
    ++attackCounter;
    CancelSpell();
    players.HideTextLabel(id);
    if (InterfaceController* panels = Panels()) panels->status->SetStamina(panels->status->stamina - 1, 0);
    players.StartAttack(id, towards, localOnly);
    if (localOnly == 0) Requests().SendAttack(towards);
}

bool GameController::ToggleSit(int, int) {
    idleTimer = 0;
    if (!WorldReady()) return false;
    const int id = OwnId();
    Players& players = World();
    const bool sitting = players.IsSittingOnFloor(id);
    if (SitRefused(id)) return sitting;
    ClosePlayerMenuIfOpen(*this);
    Flow().StartSitDelay(kFloorSitDelay);
    if (sitting) {
        Requests().SendFloorStand();
    } else {
        CancelSpell();
        players.HideTextLabel(id);
        Requests().SendFloorSit(players.GetX(id), players.GetY(id));
    }
    Map().BlockActionsBriefly();
    return sitting;
}

void GameController::StandUp() {
    idleTimer = 0;
    if (!WorldReady()) return;
    const int id = OwnId();
    if (SitRefused(id) || !World().IsSittingOnFloor(id)) return;
    ClosePlayerMenuIfOpen(*this);
    Flow().StartSitDelay(kFloorSitDelay);
    Requests().SendFloorStand();
}

void GameController::SitOnChair(int x, int y) {
    idleTimer = 0;
    if (!WorldReady()) return;
    const int id = OwnId();
    Players& players = World();
    if (SitRefused(id)) return;
    if (players.IsSittingOnChair(id)) {
        ClosePlayerMenuIfOpen(*this);
        Flow().StartSitDelay(kChairStandDelay);
        Requests().SendChairStand();
        Map().BlockActionsBriefly();
        return;
    }
    ClosePlayerMenuIfOpen(*this);
    const int kind = Map().GetUsableTileSpec(x, y);
    if (kind < 0 || kind > kLastChairKind || players.IsSittingOnFloor(id) || players.HasPlayerAt(x, y)) return;
    Flow().StartSitDelay(kChairSitDelay);
    CancelSpell();
    players.HideTextLabel(id);
    Requests().SendChairSit(x, y);
    Map().BlockActionsBriefly();
}

void GameController::PlayEmote(int emote) {
    if (!WorldReady()) return;
    const int id = OwnId();
    const Players& players = World();
    if (Flow().IsEmoteDelayed() || players.IsEmoting(id) || players.IsWalking(id) || players.IsCasting(id) ||
        players.IsAttacking(id) || players.HasBalloon(id))
        return;
    World().StartEmote(id, emote);
    Requests().SendEmote(emote);
    Flow().StartEmoteDelay(kEmoteDelay);
}

void GameController::CastUntargetedSpell(int spell) {
    idleTimer = 0;
    if (!WorldReady()) return;
    const int id = OwnId();
    const int facing = World().GetDirection(id);
    World().StartSpellCast(id, facing);
    Requests().SendSpellCastDirectional(facing, spell);
}

void GameController::StartSpotCountdown(int x, int y) {
    if (!WorldReady()) return;
    const MapController& map = Map();
    const bool beside = map.GetTileSpec(x, y) == kSpotKind || map.GetTileSpec(x - 1, y) == kSpotKind ||
                        map.GetTileSpec(x + 1, y) == kSpotKind || map.GetTileSpec(x, y - 1) == kSpotKind ||
                        map.GetTileSpec(x, y + 1) == kSpotKind;
    if (!beside) return;
    spotCountdown = kSpotCountdownSteps;
    spotX = x;
    spotY = y;
}

int GameController::ToggleGhostWalk() {
    const int level = MainForm != nullptr && MainForm->Client != nullptr ? MainForm->Client->GetAdminLevel() : 0;
    if (level > 2) ghostWalk = ghostWalk != 0 ? 0 : 1;
    return level;
}

int GameController::GetExperienceForLevel(int level) {
    if (level <= 0) return 0;
    // From level 253 on the total no longer fits: it is held at the largest
    // value instead of wrapping to a negative one.
    const double total = std::pow(1.1 * level, 3) * 100;
    return total >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(total);
}

void GameController::Tick() {
    if (!WorldReady() || MainForm->AnimationController->GetScreenMode() != ScreenModes::kGame) return;
    TickIdle();
    TickSpotCountdown();
    TickPush();
}

void GameController::TickIdle() {
    ++idleTimer;
    if (idleTimer >= kIdleEmoteFrom && idleTimer % kIdleEmoteEvery == 0) PlayEmote(kIdleEmote);
    if (MainForm->Config == nullptr || !MainForm->Config->GetIdleDisconnect() || idleTimer <= kIdleWarnAbove) return;
    if (idleTimer % kIdleWarnEvery == 0) Status(kIdleKind, Text(296));
    if (idleTimer % kIdleWarnEvery == kIdleSecondWarnAt) Status(kIdleKind, Text(297));
    if (idleTimer == kIdleLogoutAt) {
        idleTimer = 0;
        Sound(kIdleLogoutSound);
        if (InterfaceController* panels = Panels()) panels->Logout();
    }
}

bool GameController::IsOnSpot() const {
    const int id = OwnId();
    return World().GetX(id) == spotX && World().GetY(id) == spotY;
}

void GameController::TickSpotCountdown() {
    if (spotCountdown <= 0) return;
    const int old = spotCountdown--;
    if ((old == 81 || old == 71 || old == 61 || old == 51 || old == 41) && IsOnSpot()) {
        Sound(kSpotSound);
        if (old == kSpotBalloonAt) World().ShowBalloon(OwnId(), Text(318), 0);
        Status(kRefusalKind, Text(317));
    }
    if (spotCountdown == kSpotDisconnectAt && IsOnSpot() && MainForm->client != nullptr)
        MainForm->client->SetActive(false);
}

void GameController::TickPush() {
    if (blockingPlayer < 0) {
        pushCounter = 0;
        return;
    }
    if (blockingPlayer == previousBlockingPlayer) {
        ++pushCounter;
        if (pushCounter == kPushNoticeAt) Status(kNoticeKind, Text(279));
        const int id = OwnId();
        const Players& players = World();
        if (pushCounter >= kPushThroughFrom && !Map().IsActionBlocked() && !Flow().IsWalkingBlocked() &&
            !players.IsCasting(id) && !players.IsAttacking(id) && !players.IsSittingOnChair(id) &&
            !players.IsSittingOnFloor(id)) {
            Sound(kGhostStepSound);
            Map().StartScroll(pushDirection);
            Requests().SendWalkGhost(pushDirection, pushTargetX, pushTargetY, blockingPlayer);
            World().StartWalk(id, pushTargetX, pushTargetY, pushDirection);
            pushCounter = 0;
        }
    } else {
        pushCounter = 0;
    }
    previousBlockingPlayer = blockingPlayer;
    blockingPlayer = -1;
}
