#pragma once
// The owner of the bottom panels and the HUD bars, and the keeper of the
// interface-wide states several parts of the game read or set: the status
// line, the hover of the HUD buttons and the corner button, the bottom
// panel's redraw requests, the timed text shown instead of the world, the
// screen shake, the screenshot and player-list cooldowns, the last trade
// requester, and the logout back to the main menu.

#include <cstdint>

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
    // The HUD's hover zones: six in the left column, seven in the right one.
    static constexpr int kLeftZones = 6;
    static constexpr int kHoverZones = 13;
    // Byte of the highlight flags that holds the corner button's hover.
    static constexpr int kCornerHover = 15;
    // A status message stays this many 600-ms steps.
    static constexpr int kStatusSteps = 10;

    // TakeStatusChange's answers.
    static constexpr int kStatusUnchanged = 0;
    static constexpr int kStatusNew = 1;
    static constexpr int kStatusExpired = 2;

    InterfaceController();
    ~InterfaceController();
    InterfaceController(const InterfaceController&) = delete;
    InterfaceController& operator=(const InterfaceController&) = delete;

    void Logout();
    void InvalidateActivePanel();

    void RequestFullRedraw(unsigned char passes);
    // True while a full redraw is pending; each true answer uses up one of
    // the passes asked for, so n passes answer true n + 1 times.
    bool IsFullRedrawPending();
    void ClearFullRedraw();
    void Invalidate() { panelInvalidated = 1; }
    bool TakeInvalidated() { return Take(panelInvalidated); }
    bool TakeButtonHoverDirty() { return Take(buttonHoverDirty); }
    bool TakeCornerHoverDirty() { return Take(cornerHoverDirty); }

    // The mouse router's moves in the game screen.
    void OnMouseMove(int x, int y);
    void UpdateButtonHover(int x, int y);
    void UpdateCornerHover(int x, int y);

    void ShowStatusMessage(int kind, System::AnsiString text);
    System::AnsiString GetStatusMessage() const { return statusText; }
    // kStatusNew, kStatusExpired or kStatusUnchanged; reading resets it.
    int TakeStatusChange();
    void HoldStatusMessages() { statusHold = 2; }

    bool IsScreenshotCooldown() const { return screenshotCooldown > 0; }
    // Two timer periods of 600 ms.
    void StartScreenshotCooldown() { screenshotCooldown = 2; }
    // The player list is asked of the server when its panel opens; the
    // panels take no click for five periods (3 s) after.
    void StartPlayerListCooldown();

    // Every 600 ms.
    void OnTimer();
    // Every game step (120 ms).
    void UpdateScreenEffects();
    void ShowTimedText(System::AnsiString text, int steps);
    void StartScreenShake(int strength);

    void SetTradeRequesterId(int id) { tradeRequester = static_cast<uint32_t>(id); }
    int GetTradeRequesterId() const { return static_cast<int>(tradeRequester); }
    // The requester the open trade request box names: a later request stores
    // its id above, but the box answers only the player it shows.
    int GetTradeBoxRequesterId() const { return tradeBoxRequester; }
    int tradeBoxRequester = 0;

    // Bytes 0 to 12: the hover zones in the order of the zone table (the
    // highlight of the thirteen HUD buttons); byte 15: the corner button.
    unsigned char highlightFlags[16] = {};
    // While 0 the mouse router takes no click on the bottom panel or the HUD buttons.
    unsigned char panelInputEnabled = 1;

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

    unsigned char shakeActive = 0;
    int shakeOffset = 0;  // added to the x of the world's drawing and of its hit tests
    // The timed text is shown on the map-load screen instead of the world.
    unsigned char loadingScreen = 0;
    int timedTextSteps = 0;
    System::AnsiString timedText;
    int shakeSteps = 0;
    int shakeBound = 0;  // exclusive bound of the offset's magnitude
    uint32_t tradeRequester = 0;
    unsigned char fullRedrawPending = 0;
    int fullRedrawPasses = 0;
    unsigned char buttonHoverDirty = 0;
    unsigned char cornerHoverDirty = 0;
    unsigned char panelInvalidated = 0;
    System::AnsiString statusText;  // as shown, label included
    int statusTimer = 0;
    int statusChange = kStatusUnchanged;
    int screenshotCooldown = 0;
    int playerListCooldown = 0;
    int statusHold = 0;
    int statusKind = 0;  // of the message on the line

    // Set by the welcome payload; entering the game shows its box once.
    unsigned char welcomeNotice = 0;
    // The next drop of (level + 1) x 1000 gold or more asks first.
    unsigned char goldDropConfirm = 0;
    MoveTrace moves;  // the router's moves the HUD heard

private:
    static bool Take(unsigned char& flag) {
        const bool was = flag != 0;
        flag = 0;
        return was;
    }
    // Sets or clears one zone's flag as the pointer is in it or not; a new
    // entry shows the zone's text.
    void HoverZone(int zone, int x, int y);
    void ClearZone(int zone);
};
