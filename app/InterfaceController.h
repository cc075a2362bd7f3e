#pragma once
// The owner of the bottom panels and the HUD bars, and the status line. So
// far only the panels it makes and the calls the main form and the
// screen-flow controller make; the status line keeps its last message.

#include "input/MoveTrace.h"
#include "interface/ChatController.h"
#include "interface/GameBars.h"
#include "interface/GroupController.h"
#include "interface/HelpController.h"
#include "interface/InventoryController.h"
#include "interface/NewslistController.h"
#include "interface/PlayerlistController.h"
#include "interface/SettingsController.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "runtime/system/AnsiString.h"

class InterfaceController {
public:
    InterfaceController();
    ~InterfaceController();
    InterfaceController(const InterfaceController&) = delete;
    InterfaceController& operator=(const InterfaceController&) = delete;

    void ShowStatusMessage(int kind, System::AnsiString text);
    void UpdateScreenEffects();
    void OnTimer();
    void Logout();
    // Hover over the HUD buttons and the corner button; for now it only
    // notes what it heard.
    void OnMouseMove(int x, int y) { moves.Hear(x, y); }
    bool IsFullRedrawPending() const { return fullRedrawPending != 0; }
    void ClearFullRedraw() { fullRedrawPending = 0; }
    void RequestFullRedraw(char on) { fullRedrawPending = static_cast<unsigned char>(on); }
    void Invalidate();
    void InvalidateActivePanel();
    bool IsScreenshotCooldown() const { return screenshotCooldown > 0; }
    // Two timer periods of 600 ms.
    void StartScreenshotCooldown() { screenshotCooldown = 2; }

    ChatController* chat;
    StatusController* status;
    PlayerlistController* playerlist;
    GroupController* group;
    SettingsController* settings;
    NewslistController* newslist;
    HelpController* help;
    InventoryController* inventory;
    SpellController* spells;
    SkillController* skills;
    GameBars* bars;

    unsigned char fullRedrawPending = 0;
    // Bytes 0 to 12: the thirteen bottom-panel buttons; 15: the corner button.
    unsigned char highlightFlags[16] = {};
    unsigned char screenshotCooldown = 0;
    unsigned char loadingScreen = 0;  // the map-load screen is shown
    int statusKind = 0;
    System::AnsiString statusText;
    // Set by the welcome payload; entering the game shows its box once.
    unsigned char welcomeNotice = 0;
    // Stand-ins until the interface controller lands whole: the pause of the
    // bottom panel's presses after the player list is asked for.
    void StartPlayerListCooldown() {
        panelClicksAllowed = 0;
        playerListCooldown = 5;
    }
    unsigned char panelClicksAllowed = 1;
    int playerListCooldown = 0;
    // The next drop of (level + 1) x 1000 gold or more asks first.
    unsigned char goldDropConfirm = 0;
    MoveTrace moves;  // the router's moves the HUD heard
};
