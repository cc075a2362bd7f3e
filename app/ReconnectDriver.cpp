/*
 * Takes a lost game connection over from the ordinary loss handling and brings the player back
 * into the game. MorvaneReconnectInstead decides whether to step in and starts a Resumer; Tick,
 * run from the session's hook, polls it, passes its transport to the Session and then drives the
 * login and the character choice through the menus. The field phase ties these together: both
 * entry points look at it before they do anything else of weight. Finish ends a take-over, well or
 * badly, and FallBack adds the ordinary loss handling to it. Clearing the session's token is how a
 * failed take-over keeps the next loss from starting another.
 */
#include "app/ReconnectDriver.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "data/WinRegister.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValues.h"
#include "interface/ChatController.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "net/Transport.h"
#include "net/resume/Line.h"
#include "net/resume/Session.h"
#include "runtime/host/Host.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/Players.h"

using morvane::net::Transport;
using morvane::net::resume::Grant;
using morvane::net::resume::Loaded;
using morvane::net::resume::Resumer;
using morvane::net::resume::Session;

namespace {

// The server's close code of a connection it ended for good.
constexpr int kCloseGoingAway = 1001;
// The character-select screen's sub-state and its three preview players.
constexpr int kCharacterSelect = 5;
constexpr int kPreviewPlayers[] = {999991, 999992, 999993};
// The bottom panels a resumed game opens again.
constexpr int kInventoryPanel = 6;
constexpr int kSpellPanel = 8;
constexpr int kSkillPanel = 9;
constexpr int kChatPanel = 11;
// RestorePanel leaves this sub-state alone when it is showing already and otherwise opens the chat
// panel.
constexpr int kKeepsItsPanel = 18;

// The times start, deadline and loginDeadline are all taken from this one clock, so they can be
// compared and subtracted.
std::uint64_t Now() { return morvane::host::Current().NowMs(); }

// A set that does not exist gives an empty Pub. The header is read before the three getters are
// asked, so their answers belong to that read.
template <class Set>
Loaded::Pub HeaderOf(Set* set) {
    if (set == nullptr) return {};
    set->ReadHeader();
    return {set->HeaderIdentity1(), set->HeaderIdentity2(), set->HeaderRecordCount()};
}

}  // namespace

// The driver keeps a reference to the form, so the form has to outlive it. The default factory
// passes ownership of each new transport to its caller.
ReconnectDriver::ReconnectDriver(TMainForm& form)
    : factory([] { return std::unique_ptr<Transport>(Transport::Create()); }), form_(form) {}

ReconnectDriver::~ReconnectDriver() {
    // The session outlives the form: its hook must not call a driver that is gone.
    if (hookInstalled_) Session::Instance().SetPerPassHook({});
}

// The flush puts the line out at once, also where standard output is buffered.
void ReconnectDriver::Print(const std::string& text) const {
    std::printf("Morvane: reconnect: %s\n", text.c_str());
    std::fflush(stdout);
}

// The subtraction is unsigned, so from has to be a moment already past; a later one would wrap to
// a huge number.
std::string ReconnectDriver::Since(std::uint64_t from) const { return " (at " + std::to_string(Now() - from) + " ms)"; }

// Runs once per take-over, before the first StartTrying, which copies the result into the Resumer.
// A second round of attempts uses the same values again. Without a map controller loaded.map keeps
// what it held.
void ReconnectDriver::TakeLoaded() {
    loaded.item = HeaderOf(form_.ItemValues);
    loaded.npc = HeaderOf(form_.NpcValues);
    loaded.spell = HeaderOf(form_.SkillValues);
    loaded.classes = HeaderOf(form_.ClassValues);
    if (MapController* map = form_.MapController) {
        const int m = map->GetMapId();
        map->ReadMapChecksum(m);
        loaded.map = {m, map->fileChecksum1, map->fileChecksum2, map->fileSize};
    }
}

// In kIdle this may begin a take-over; in kLoggingIn it answers the loss of the resumed connection
// by trying again within the same deadline. In kTrying and kFallingBack it answers false, so the
// caller goes on with its own loss handling.
bool ReconnectDriver::MorvaneReconnectInstead() {
    Session& session = Session::Instance();
    Client& client = *form_.Client;
    AnimationController& flow = *form_.AnimationController;
    MenuController& menu = *flow.menu;
    // Both values have to be there. The failure paths in Tick and FallBack clear the token, which
    // makes this false at the next loss.
    const bool granted = !session.token.empty() && !session.compat.empty();
    if (phase == kIdle) {
        // A take-over begins from the game screen alone; a loss in the menus or the intro stays
        // with the caller, as does a close with code 1001.
        if (!granted || client.incompatible != 0 || flow.GetScreenMode() != AnimationController::kGame ||
            session.lastCloseCode == kCloseGoingAway)
            return false;
        // TakeLoaded and the deadline come before StartTrying, which reads both.
        TakeLoaded();
        start = Now();
        // The window is in seconds: 60 sets the deadline 60000 ms after start. The cast comes
        // before the product, so the product is 64 bits wide.
        deadline = start + static_cast<std::uint64_t>(session.window) * 1000;
        StartTrying();
        morvane::net::resume::StartVersionCheck();
        session.SetPerPassHook([this] { Tick(); });
        hookInstalled_ = true;
        session.SetReconnecting(true);
        flow.game->ShowMessageBox(-1, 0, form_.StringContainer->GetDialogText(35, false),
                                  "Reconnecting to the game server, please wait a moment.");
        form_.Edits->inputEnabled = 0;
        Print("connection lost (close " + std::to_string(session.lastCloseCode) + "), trying to resume");
        return true;
    }
    if (phase == kLoggingIn) {
        // A further round needs more than one second of the window: with 800 ms left the answer is
        // false. The phase then stays kLoggingIn, and Tick ends the login when it finds the socket
        // inactive, a refusal or an open message box.
        if (menu.messageBoxOpen != 0 || client.banned != 0 || client.loginRefusal1 != 0 || client.loginRefusal2 != 0 ||
            client.refusedAtConnect != 0 || client.incompatible != 0 || !granted ||
            session.lastCloseCode == kCloseGoingAway || Now() + 1000 >= deadline)
            return false;
        menu.SetEnteringGame(0);
        // An open loading box means the interrupted login had reached the game's loading stage, so
        // that stage is undone before the menus start over.
        if (menu.loadingBoxOpen != 0) {
            if (form_.GfxController != nullptr) form_.GfxController->FreeGameGraphics();
            flow.StopReplyTimeout();
            menu.loadingBoxOpen = 0;
        }
        form_.Edits->Clear();
        if (form_.GfxController != nullptr) form_.GfxController->LoadMainMenuScreen(false);
        flow.SetSubState(1);
        client.accepted = 0;
        menu.accountCreationPending = 0;
        menu.reconnectPending = 0;
        // savedChat is left alone here, so the panel put back at the end is still the one from the
        // first loss.
        StartTrying();
        Print("the resumed connection was lost while logging in again (close " + std::to_string(session.lastCloseCode) +
              "), trying again");
        return true;
    }
    return false;
}

// Makes a new Resumer for what is left of the window and drops an earlier one. With 12300 ms left
// the grant says 13 seconds; a deadline already reached says 0, and the INT_MAX cap keeps the cast
// in range.
void ReconnectDriver::StartTrying() {
    const std::uint64_t now = Now();
    const Session& session = Session::Instance();
    // The window left, rounded up to whole seconds.
    const int left =
        deadline > now ? static_cast<int>(std::min<std::uint64_t>((deadline - now + 999) / 1000, INT_MAX)) : 0;
    const Grant grant{session.compat, session.token, left};
    const Scktcomp::TClientSocket& socket = *form_.client;
    // The address wins when it is set, which matches FormCreate of the main form: it fills either
    // Address or Host.
    const std::string host = (socket.Address.IsEmpty() ? socket.Host : socket.Address).str();
    resumer =
        std::make_unique<Resumer>(factory, host, socket.Port, morvane::net::resume::PageBuildId(), grant, loaded, now);
    phase = kTrying;
}

// One step per pass. In kTrying it waits for the Resumer; in kLoggingIn it sends the login, then
// selects the character, then waits for the game screen, with at most one of these steps in a
// pass. In the other phases it does nothing.
void ReconnectDriver::Tick() {
    Session& session = Session::Instance();
    Client& client = *form_.Client;
    AnimationController& flow = *form_.AnimationController;
    MenuController& menu = *flow.menu;
    const std::uint64_t now = Now();
    if (phase == kTrying) {
        const int state = resumer->Poll(now);
        if (state == Resumer::Trying) return;
        if (state == Resumer::Failed) {
            FallBack(resumer->Reason());
            return;
        }
        // The build is always current here, so the login goes on at once.
        if (morvane::net::resume::GetVersionCheck() != 1) return;
        Print("accepted after " + std::to_string(resumer->Tries()) + " attempts, logging in again" + Since(start));
        // Transport, account and character are taken out before the resumer is destroyed three
        // lines on.
        session.handedOver = resumer->TakeTransport();
        account = resumer->Account();
        character = resumer->Character();
        resumer.reset();
        phase = kLoggingIn;
        // An earlier round may have left these set. Each accepted connection gets its own
        // kLoginTimeMs for the login.
        loginSent = characterSelected = false;
        loginDeadline = now + kLoginTimeMs;
        session.SetHoldFrame(true);
        client.accepted = client.banned = client.incompatible = 0;
        menu.accountCreationPending = 0;
        menu.reconnectPending = 0;
        // True in the first round only while the game screen is still up; a round that starts from
        // the menus has logged out already.
        if (flow.GetScreenMode() == AnimationController::kGame) {
            InterfaceController& panels = *flow.panelOwner;
            if (!savedChat) {
                // The old chat controller moves into savedChat and a fresh one takes its place
                // before Logout runs, so that Logout works on the fresh one and the saved text is
                // left alone.
                savedChat.reset(panels.chat);
                savedSubState = flow.GetSubState();
                panels.chat = new ChatController;
            }
            panels.Logout();
        }
        menu.loginAllowed = 1;
        form_.client->SetActive(true);
        menu.reconnectPending = 1;
        menu.accountCreationPending = 0;
        return;
    }
    if (phase != kLoggingIn) return;

    if (menu.messageBoxOpen != 0 || !form_.client->GetActive() || client.banned != 0 || client.loginRefusal2 != 0) {
        session.token.clear();
        Finish("logging in again was refused", false);
        return;
    }
    if (loginDeadline < now) {
        // The token is cleared and Finish sets kIdle before the socket is closed, so the loss this
        // close may report is not taken over again.
        session.token.clear();
        Finish("logging in again timed out", false);
        form_.client->SetActive(false);
        return;
    }
    if (!loginSent) {
        // Only a connection the server has accepted takes the login.
        if (client.accepted == 0) return;
        menu.loginAllowed = 0;
        client.Requests().SendLogin(System::AnsiString(account), System::AnsiString());
        loginSent = true;
        return;
    }
    if (!characterSelected) {
        if (flow.GetScreenMode() != AnimationController::kMenus || flow.GetSubState() != kCharacterSelect) return;
        if (!SelectCharacter(character)) {
            session.token.clear();
            Finish("the character is not on the account", false);
            form_.client->SetActive(false);
            return;
        }
        characterSelected = true;
        Print("character selected" + Since(start));
        return;
    }
    // A step count of 3 jumps to 11. Since 11 lies outside the tested range, the jump is not
    // repeated while the count stays there.
    if (menu.loadingBoxOpen != 0 && flow.loadingSteps >= 1 && flow.loadingSteps <= 10) {
        flow.loadingSteps = 11;
        Print("world reply in, the loading screen's wait skipped" + Since(start));
    }
    if (flow.GetScreenMode() == AnimationController::kGame) Finish("resumed" + Since(start), true);
}

// Looks for the character among the preview players of the select screen. The preview numbers are
// not zero, so slot 0 can stand for not found; in that case nothing is changed and nothing is
// sent.
bool ReconnectDriver::SelectCharacter(int id) {
    const Players& players = *form_.Players;
    int slot = 0;
    for (int preview : kPreviewPlayers) {
        if (players.GetDrawGroup(preview) == 0 && players.GetCharacterId(preview) == id) {
            slot = preview;
            break;
        }
    }
    if (slot == 0) return false;
    if (form_.WinRegister != nullptr) form_.WinRegister->SetCharacterName(players.GetName(slot));
    MenuController& menu = *form_.AnimationController->menu;
    menu.formWindowOpen = 0;
    menu.slotClickDelay = 10;
    menu.SetMapNeeded(0);
    menu.SetItemFileNeeded(0);
    menu.SetClassFileNeeded(0);
    menu.SetReservedFileNeeded(0);
    menu.SetEnteringGame(0);
    form_.Client->Requests().SelectCharacter(id);
    return true;
}

// Each case loads the graphics, sets the sub-state and marks the panel dirty, in that order, so
// the next repaint draws it whole. A sub-state without a case of its own opens the chat panel, and
// the global chat subscription is renewed there alone.
void ReconnectDriver::RestorePanel(int subState, bool subscribe) {
    AnimationController& flow = *form_.AnimationController;
    InterfaceController& panels = *flow.panelOwner;
    GfxController* gfx = form_.GfxController;
    switch (subState) {
        case kInventoryPanel:
            if (gfx != nullptr) gfx->LoadInventoryPanel();
            flow.SetSubState(kInventoryPanel);
            panels.inventory->MarkItemsDirty();
            panels.inventory->MarkHoverDirty();
            break;
        case kSpellPanel:
            if (gfx != nullptr) gfx->LoadSpellPanel();
            flow.SetSubState(kSpellPanel);
            panels.spells->MarkDirty();
            panels.spells->MarkSelectionDirty();
            break;
        case kSkillPanel:
            if (gfx != nullptr) gfx->LoadSkillPanel();
            flow.SetSubState(kSkillPanel);
            panels.skills->MarkDirty();
            panels.skills->MarkSelectionDirty();
            break;
        case kKeepsItsPanel:
            if (flow.GetSubState() == kKeepsItsPanel) break;
            if (gfx != nullptr) gfx->LoadChatPanel();
            flow.SetSubState(kChatPanel);
            break;
        default:
            if (gfx != nullptr) gfx->LoadChatPanel();
            flow.SetSubState(kChatPanel);
            if (subscribe) panels.chat->SubscribeGlobalChat();
            break;
    }
}

// The saved chat controller moves into a local: after a resume it replaces the temporary one,
// which is deleted, and after a failure it is destroyed when the function returns.
void ReconnectDriver::Finish(const std::string& message, bool resumed) {
    std::unique_ptr<ChatController> saved = std::move(savedChat);
    if (saved && resumed) {
        InterfaceController& panels = *form_.AnimationController->panelOwner;
        delete panels.chat;
        panels.chat = saved.release();
        const bool subscribe = panels.chat->TakeGlobalSubscription();
        panels.chat->MarkTextDirty();
        panels.chat->scrollbarDirty = 1;
        RestorePanel(savedSubState, subscribe);
        panels.Invalidate();
    }
    phase = kIdle;
    resumer.reset();
    Session& session = Session::Instance();
    session.SetReconnecting(false);
    session.SetHoldFrame(false);
    Print(message);
}

// Finish sets the phase to kIdle, so kFallingBack has to be set after it and before
// HandleDisconnect.
void ReconnectDriver::FallBack(const std::string& reason) {
    Session::Instance().token.clear();
    Finish("fell back (" + reason + ")", false);
    // The ordinary loss handling runs: the driver declines while it falls back.
    phase = kFallingBack;
    form_.Client->HandleDisconnect();
    phase = kIdle;
}
