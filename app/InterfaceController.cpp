#include "app/InterfaceController.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/StringContainer.h"
#include "interface/Edits.h"
#include "interface/HotkeysController.h"
#include "interface/PaperdollController.h"
#include "runtime/compat/RandomState.h"
#include "windows/BankController.h"
#include "windows/BarberController.h"
#include "windows/BookController.h"
#include "windows/CaptchaController.h"
#include "windows/ChestController.h"
#include "windows/CrafterController.h"
#include "windows/DialogController.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/JukeboxController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/MemoController.h"
#include "windows/MsgBoardController.h"
#include "windows/ReportController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/TradeController.h"
#include "windows/VisualDocController.h"
#include "world/CacheStep.h"
#include "world/Effects.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using System::AnsiString;

// One hover zone of the HUD, bounds inclusive, and the interface text that
// entering it shows.
struct HoverZone {
    int left, right, top, bottom;
    int text;
};
// clang-format off
constexpr HoverZone kZones[InterfaceController::kHoverZones] = {
    {62, 98, 330, 348, 5},     // toggles the minimap
    {62, 98, 350, 368, 4},     // inventory
    {62, 98, 370, 388, 6},     // spells
    {62, 98, 390, 408, 7},     // skills
    {62, 98, 410, 428, 8},     // chat
    {62, 98, 430, 448, 9},     // status
    {590, 633, 350, 368, 78},  // own paperdoll
    {590, 633, 370, 388, 12},  // hotkeys
    {590, 633, 390, 408, 10},  // player list
    {590, 633, 410, 428, 11},  // party
    {590, 633, 430, 448, 13},  // settings
    {598, 615, 310, 330, 151}, // friends list
    {616, 633, 310, 330, 150}, // ignore list
};
// clang-format on
constexpr int kLeftColumnLeft = 62, kLeftColumnRight = 98;
constexpr int kRightColumnLeft = 590, kRightColumnRight = 633;
constexpr HoverZone kCornerButton{594, 623, 333, 349, 1};
constexpr int kHintKind = 1;

// The label in front of a status message, by kind: an interface text, or a
// fixed word where the text data has none.
struct StatusLabel {
    int kind;
    int text;  // 0: the word below
    const char* word;
};
// clang-format off
constexpr StatusLabel kStatusLabels[] = {
    {1, 38, nullptr},
    {2, 39, nullptr},
    {3, 40, nullptr},
    {4, 41, nullptr},
    {5, 55, nullptr},
    {6, 0, "Npc"},
    {7, 298, nullptr},
    {8, 299, nullptr},
    {9, 0, "Hotkey"},
    {10, 0, "Locker"},
};
// clang-format on

// The panel of each bottom-panel sub-state that InvalidateActivePanel marks.
struct ActivePanel {
    int subState;
    void (*mark)(InterfaceController&);
};
// clang-format off
constexpr ActivePanel kActivePanels[] = {
    {6, [](InterfaceController& p) { p.inventory->MarkItemsDirty(); }},
    {8, [](InterfaceController& p) { p.spells->MarkDirty(); }},
    {9, [](InterfaceController& p) { p.skills->MarkDirty(); }},
    {10, [](InterfaceController& p) { p.status->MarkDirty(); }},
    {11, [](InterfaceController& p) { p.chat->Invalidate(); }},
    {12, [](InterfaceController& p) { p.playerlist->MarkListDirty(); }},
    {13, [](InterfaceController& p) { p.group->MarkListDirty(); }},
    {15, [](InterfaceController& p) { p.settings->MarkDirty(); }},
    {16, [](InterfaceController& p) { p.help->MarkTextDirty(); }},
    {18, [](InterfaceController& p) { p.newslist->MarkTextDirty(); }},
};
// clang-format on

// The world's graphics that logout lets go; the effect and icon caches stay.
using G = ::GfxController;
constexpr CacheStep kReleaseAtLogout[] = {
    kCacheStep<&G::objectGraphics, &ObjectGraphics::ReleaseGraphics>,
    kCacheStep<&G::maskGraphics, &MaskGraphics::ReleaseGraphics>,
    kCacheStep<&G::wallGraphics, &WallGraphics::ReleaseGraphics>,
    kCacheStep<&G::tileGraphics, &TileGraphics::ReleaseGraphics>,
    kCacheStep<&G::topGraphics, &TopGraphics::ReleaseGraphics>,
    kCacheStep<&G::blendGraphics, &BlendGraphics::ReleaseGraphics>,
    kCacheStep<&G::itemGraphics, &ItemGraphics::ReleaseGraphics>,
    kCacheStep<&G::itemGraphics, &ItemGraphics::ReleaseSubItemGraphics>,
    kCacheStep<&G::npcGraphics, &NpcGraphics::ReleaseGraphics>,
};

// The windows logout closes, by their open flags: their Close is not
// called. The locker, instrument, stats and quest-list windows keep theirs.
template <auto window>
constexpr void (*kCloseWindow)(AnimationController&) = [](AnimationController& flow) {
    if (auto* w = flow.*window) w->open = 0;
};
using S = ::AnimationController;
constexpr void (*kWindowsClosedAtLogout[])(AnimationController&) = {
    kCloseWindow<&S::bank>,      kCloseWindow<&S::jukebox>, kCloseWindow<&S::barber>,    kCloseWindow<&S::crafter>,
    kCloseWindow<&S::shop>,      kCloseWindow<&S::guild>,   kCloseWindow<&S::memo>,      kCloseWindow<&S::report>,
    kCloseWindow<&S::law>,       kCloseWindow<&S::inn>,     kCloseWindow<&S::learn>,     kCloseWindow<&S::trade>,
    kCloseWindow<&S::chest>,     kCloseWindow<&S::captcha>, kCloseWindow<&S::visualDoc>, kCloseWindow<&S::hotkeys>,
    kCloseWindow<&S::paperdoll>, kCloseWindow<&S::book>,    kCloseWindow<&S::social>,    kCloseWindow<&S::msgBoard>,
    kCloseWindow<&S::dialog>,
};

// Where logout puts the windows and boxes back, each by its own corner
// fields. The message box, the large box and the board stand elsewhere when
// first made.
template <auto window, auto xField, auto yField, int x, int y>
constexpr void (*kPlaceAt)(AnimationController&) = [](AnimationController& flow) {
    if (auto* w = flow.*window) {
        w->*xField = x;
        w->*yField = y;
    }
};
// clang-format off
constexpr void (*kPositionsAtLogout[])(AnimationController&) = {
    kPlaceAt<&S::paperdoll, &PaperdollController::left, &PaperdollController::top, 120, 16>,
    kPlaceAt<&S::book, &BookController::left, &BookController::top, 120, 16>,
    kPlaceAt<&S::hotkeys, &HotkeysController::left, &HotkeysController::top, 97, 135>,
    kPlaceAt<&S::menu, &MenuController::messageBoxX, &MenuController::messageBoxY, 175, 166>,
    kPlaceAt<&S::menu, &MenuController::formWindowX, &MenuController::formWindowY, 100, 112>,
    kPlaceAt<&S::game, &GameController::messageBoxLeft, &GameController::messageBoxTop, 170, 100>,
    kPlaceAt<&S::game, &GameController::largeBoxLeft, &GameController::largeBoxTop, 170, 68>,
    kPlaceAt<&S::game, &GameController::inputBoxLeft, &GameController::inputBoxTop, 175, 95>,
    kPlaceAt<&S::game, &GameController::amountBoxLeft, &GameController::amountBoxTop, 190, 70>,
    kPlaceAt<&S::shop, &ShopController::x, &ShopController::y, 49, 13>,
    kPlaceAt<&S::chest, &ChestController::left, &ChestController::top, 35, 23>,
    kPlaceAt<&S::trade, &TradeController::left, &TradeController::top, 49, 13>,
    kPlaceAt<&S::barber, &BarberController::left, &BarberController::top, 107, 53>,
    kPlaceAt<&S::social, &SocialController::x, &SocialController::y, 333, 13>,
    kPlaceAt<&S::msgBoard, &MsgBoardController::x, &MsgBoardController::y, 79, 16>,
    kPlaceAt<&S::dialog, &DialogController::x, &DialogController::y, 49, 115>,
};
// clang-format on

constexpr int kMainMenu = 1;

bool Inside(const HoverZone& z, int x, int y) { return x >= z.left && x <= z.right && y >= z.top && y <= z.bottom; }

AnsiString InterfaceText(int n) {
    if (MainForm == nullptr || MainForm->StringContainer == nullptr) return AnsiString();
    return MainForm->StringContainer->GetText(n);
}

}  // namespace

InterfaceController::InterfaceController()
    : chat(new ChatController),
      status(new StatusController),
      playerlist(new PlayerlistController),
      group(new GroupController),
      settings(new SettingsController),
      newslist(new NewslistController),
      help(new HelpController),
      inventory(new InventoryController),
      spells(new SpellController),
      skills(new SkillController),
      bars(new GameBars) {}

InterfaceController::~InterfaceController() {
    delete bars;
    delete skills;
    delete spells;
    delete inventory;
    delete help;
    delete newslist;
    delete settings;
    delete group;
    delete playerlist;
    delete status;
    delete chat;
}

// --- redraw requests --------------------------------------------------------

void InterfaceController::RequestFullRedraw(unsigned char passes) {
    fullRedrawPending = 1;
    fullRedrawPasses = passes;
}

bool InterfaceController::IsFullRedrawPending() {
    if (fullRedrawPending == 0) return false;
    if (fullRedrawPasses > 0)
        --fullRedrawPasses;
    else
        fullRedrawPending = 0;
    return true;
}

void InterfaceController::ClearFullRedraw() {
    fullRedrawPending = 0;
    fullRedrawPasses = 0;
}

void InterfaceController::InvalidateActivePanel() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return;
    const int sub = MainForm->AnimationController->GetSubState();
    for (const ActivePanel& panel : kActivePanels)
        if (panel.subState == sub) panel.mark(*this);
}

// --- hover ------------------------------------------------------------------

void InterfaceController::OnMouseMove(int x, int y) {
    moves.Hear(x, y);
    UpdateButtonHover(x, y);
    UpdateCornerHover(x, y);
}

void InterfaceController::HoverZone(int zone, int x, int y) {
    const bool inside = Inside(kZones[zone], x, y);
    if (inside && highlightFlags[zone] == 0) {
        ShowStatusMessage(kHintKind, InterfaceText(kZones[zone].text));
        highlightFlags[zone] = 1;
        buttonHoverDirty = 1;
    } else if (!inside) {
        ClearZone(zone);
    }
}

void InterfaceController::ClearZone(int zone) {
    if (highlightFlags[zone] == 0) return;
    highlightFlags[zone] = 0;
    buttonHoverDirty = 1;
}

void InterfaceController::UpdateButtonHover(int x, int y) {
    if (x >= kLeftColumnLeft && x <= kLeftColumnRight) {
        for (int zone = 0; zone < kLeftZones; ++zone) HoverZone(zone, x, y);
        for (int zone = kLeftZones; zone < kHoverZones; ++zone) ClearZone(zone);
        return;
    }
    for (int zone = 0; zone < kLeftZones; ++zone) ClearZone(zone);
    const bool inRight = x >= kRightColumnLeft && x <= kRightColumnRight;
    for (int zone = kLeftZones; zone < kHoverZones; ++zone) {
        if (inRight)
            HoverZone(zone, x, y);
        else
            ClearZone(zone);
    }
}

void InterfaceController::UpdateCornerHover(int x, int y) {
    const bool inside = Inside(kCornerButton, x, y);
    unsigned char& hover = highlightFlags[kCornerHover];
    if (inside && hover == 0) {
        ShowStatusMessage(kHintKind, InterfaceText(kCornerButton.text));
        hover = 1;
        cornerHoverDirty = 1;
    } else if (!inside && hover != 0) {
        hover = 0;
        cornerHoverDirty = 1;
    }
}

// --- status line -------------------------------------------------------------

void InterfaceController::ShowStatusMessage(int kind, AnsiString text) {
    if (statusHold > 0) return;
    statusKind = kind;
    statusText = std::move(text);
    for (const StatusLabel& label : kStatusLabels) {
        if (label.kind != kind) continue;
        const AnsiString name = label.word != nullptr ? AnsiString(label.word) : InterfaceText(label.text);
        statusText = AnsiString("[ ") + name + " ] " + statusText;
        break;
    }
    statusTimer = kStatusSteps;
    statusChange = kStatusNew;
}

int InterfaceController::TakeStatusChange() {
    const int change = statusChange;
    statusChange = kStatusUnchanged;
    return change;
}

// --- timers ------------------------------------------------------------------

void InterfaceController::StartPlayerListCooldown() {
    panelInputEnabled = 0;
    playerListCooldown = 5;
}

void InterfaceController::OnTimer() {
    if (playerListCooldown > 0 && --playerListCooldown == 0) panelInputEnabled = 1;
    if (screenshotCooldown > 0) --screenshotCooldown;
    if (statusTimer > 0 && --statusTimer == 0) statusChange = kStatusExpired;
    if (statusHold > 0) --statusHold;
}

void InterfaceController::ShowTimedText(AnsiString text, int steps) {
    loadingScreen = 1;
    timedTextSteps = steps;
    timedText = std::move(text);
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void InterfaceController::StartScreenShake(int strength) {
    // The strength is the server's: held at the int limits.
    const auto held = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
    shakeSteps = held(3 * int64_t{strength} + 10);
    shakeBound = held(4 * int64_t{strength} + 10);
    shakeOffset = 0;
    shakeActive = 1;
}

void InterfaceController::UpdateScreenEffects() {
    if (loadingScreen != 0) {
        if (timedTextSteps <= 0) {
            loadingScreen = 0;
            if (MainForm != nullptr) MainForm->viewportRedraw = 1;
        } else {
            --timedTextSteps;
        }
    }
    if (shakeActive == 0) return;
    --shakeSteps;
    compat::borland::RandomState& random = *compat::borland::ThreadState();
    shakeOffset = random.Random(shakeBound);
    if (random.Random(2) > 0) shakeOffset = -shakeOffset;
    if (shakeSteps <= 0) {
        shakeOffset = 0;
        shakeActive = 0;
    }
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

// --- logout ------------------------------------------------------------------

// Each step reaches only what the form has: a form torn down in part still
// gets back to the main menu.
void InterfaceController::Logout() {
    if (MainForm == nullptr) return;
    TMainForm& form = *MainForm;
    // 1. What runs in the world stops.
    if (form.MapController != nullptr) form.MapController->pathFinder.CancelPath();
    if (form.SfxController != nullptr) {
        form.SfxController->StopMusic();
        form.SfxController->FadeOutAmbientSound();
    }
    // 2. The menus' pictures instead of the game's. The menu graphics are
    // made anew, with no artwork chosen: without a new one the main menu,
    // the login and the password screens would show none.
    if (GfxController* gfx = form.GfxController) {
        gfx->CreateMenuGraphics();
        gfx->FreeHoverLabel();
        gfx->FreeGameGraphics();
        gfx->FreeTradeGraphics();
        gfx->FreeCrafterGraphics();
        gfx->FreeShopGraphics();
        gfx->FreeReportGraphics();
        gfx->FreeBankGraphics();
        gfx->FreeBarberGraphics();
        gfx->FreeChestGraphics();
        gfx->FreeSocialGraphics();
        gfx->LoadMenuGraphics(form.Config != nullptr && form.Config->GetSkipSoftpad() ? 1 : 0);
        gfx->LoadMainMenuScreen(true);
    }
    // 3. The connection.
    if (form.client != nullptr && form.client->GetActive()) form.client->SetActive(false);
    AnimationController* flow = form.AnimationController;
    // 4. No connection is awaited any more; no box is left.
    if (flow != nullptr && flow->menu != nullptr) {
        MenuController& menu = *flow->menu;
        menu.loginPending = 0;
        menu.accountCreationPending = 0;
        menu.reconnectPending = 0;
    }
    if (form.Edits != nullptr) form.Edits->Clear();
    // 5. The world is emptied.
    if (form.Players != nullptr) form.Players->Clear();
    if (form.Effects != nullptr) form.Effects->Clear();
    if (form.MapItems != nullptr) form.MapItems->ClearAll();
    if (form.Npcs != nullptr) form.Npcs->Clear();
    // 6. The panels.
    chat->ResetChat();
    group->Clear();
    inventory->Clear();
    skills->Reset();
    spells->Reset();
    // 7. The world's graphics.
    if (form.GfxController != nullptr) RunCacheSteps(kReleaseAtLogout, *form.GfxController);
    // 8. This login's experience records, and the paperdoll's pictures.
    status->ResetExperienceRecords();
    if (flow == nullptr) return;
    if (flow->paperdoll != nullptr) flow->paperdoll->slotPictures.fill(-1);
    // The board's list and post boxes go with the rest.
    if (flow->msgBoard != nullptr) flow->msgBoard->Reset();
    // 9. Boxes and windows.
    if (MenuController* menu = flow->menu) {
        menu->messageBoxOpen = 0;
        menu->formWindowOpen = 0;
    }
    if (GameController* game = flow->game) {
        game->messageBoxOpen = 0;
        game->largeBoxOpen = 0;
        game->inputBoxOpen = 0;
        game->inputFormOpen = 0;
        game->amountBoxOpen = 0;
    }
    for (auto close : kWindowsClosedAtLogout) close(*flow);
    // 10. Back where they start.
    for (auto place : kPositionsAtLogout) place(*flow);
    // 11. A staff character's walk through walls ends with its login: left
    // on, the next account on this client would walk through walls too.
    if (flow->game != nullptr) flow->game->SetGhostWalk(0);
    flow->SetScreenMode(AnimationController::kMenus);
    flow->SetSubState(kMainMenu);
    if (form.Edits != nullptr) form.Edits->inputEnabled = 1;
    // 12. The lists, ignore list first. A failed save says so on standard
    // error and the logout goes on.
    if (flow->social != nullptr) {
        flow->social->SaveIgnoreList();
        flow->social->SaveFriendList();
    }
}
