#pragma once
// The screen flow: which screen the client shows (intro, menus, game) and
// the sub-state within it, the short delays that throttle the player's
// actions, the chat flood limits, the account-creation progress, the intro
// steps and the loading wait, and Escape's closing of the topmost box or
// window. It owns every window controller, the menu controller, the game
// controller and the panel owner for the life of the process.

#include <cstdint>

#include "data/ScreenModes.h"
#include "runtime/system/AnsiString.h"

class BankController;
class BarberController;
class BookController;
class BossBars;
class CaptchaController;
class ChestController;
class CrafterController;
class CreditsController;
class DialogController;
class GameController;
class GuildController;
class HotkeysController;
class InnController;
class InterfaceController;
class IntroController;
class JukeboxController;
class LawController;
class LearnController;
class LockerController;
class MemoController;
class MenuController;
class MsgBoardController;
class MusicianController;
class Notification;
class PaperdollController;
class PopupElement;
class PriestController;
class QuestController;
class ReportController;
class ShopController;
class SocialController;
class StatController;
class TradeController;
class VisualDocController;

class AnimationController {
public:
    static constexpr int kIntro = ScreenModes::kIntro;
    static constexpr int kMenus = ScreenModes::kMenus;
    static constexpr int kGame = ScreenModes::kGame;

    explicit AnimationController(char skipIntro);
    ~AnimationController();
    AnimationController(const AnimationController&) = delete;
    AnimationController& operator=(const AnimationController&) = delete;

    void SetScreenMode(int mode);
    int GetScreenMode() const { return screenMode; }
    void SetSubState(int state) { subState = state; }
    int GetSubState() const { return subState; }
    bool IsAnimating() const { return animating != 0; }

    // Every 10 ticks (60 ms).
    void UpdateTimers();
    // Every 40 ticks (240 ms), while animating.
    void UpdateIntroAndDelays();

    void StartObjectClickDelay() { objectClickDelay = 4; }
    bool IsObjectClickDelayed() const { return objectClickDelay > 0; }
    void StartTileUseDelay() { tileUseDelay = 14; }
    bool IsTileUseDelayed() const { return tileUseDelay > 0; }
    void BlockWalking() { walkBlock = 14; }
    bool IsWalkingBlocked() const { return walkBlock > 0; }
    // n comes from the welcome reply: 15 steps each, held at the int limits.
    void SetCommandDelay(int n);
    void RestartCommandDelay() { commandDelay = commandDelayReload; }
    bool IsCommandDelayed() const { return commandDelay > 0; }
    void StartChatDelay() { chatDelay = 5; }
    bool CanSendChat() const { return chatDelay <= 0; }

    void StartEmoteDelay(int n);
    void StartRefreshDelay(int n);
    void StartSitDelay(int n);
    void StartPathDelay(int n);
    bool IsEmoteDelayed() const { return emoteDelayed != 0; }
    bool IsRefreshDelayed() const { return refreshDelayed != 0; }
    bool IsSitDelayed() const { return sitDelayed != 0; }
    bool IsPathDelayed() const { return pathDelayed != 0; }

    void RecordChatMessage();
    // False shows text 43 on the status line.
    bool IsChatAllowed();
    void RecordGlobalMessage();
    // False shows text 149 on the status line.
    bool IsGlobalMessageAllowed();

    void SetServerReplyTimeout(short seconds);
    void SetAccountConfirmMode(char on) { accountConfirmMode = static_cast<unsigned char>(on); }
    bool IsAccountConfirmMode() const { return accountConfirmMode != 0; }
    void StartAccountProgress();
    void StopAccountProgress();
    int GetAccountProgress() const { return accountProgress; }
    void StartReplyTimeout() { loadingSteps = 1; }
    void StopReplyTimeout() { loadingSteps = 0; }

    // Escape: closes the topmost box or window.
    void CloseTopWindow();

    System::AnsiString accountTexts[5];

    IntroController* intro;
    MenuController* menu;
    CreditsController* credits;
    InterfaceController* panelOwner;
    GameController* game;
    PaperdollController* paperdoll;
    CaptchaController* captcha;
    VisualDocController* visualDoc;
    HotkeysController* hotkeys;
    BookController* book;
    TradeController* trade;
    CrafterController* crafter;
    ShopController* shop;
    DialogController* dialog;
    LearnController* learn;
    PriestController* priest;
    GuildController* guild;
    MemoController* memo;
    QuestController* quest;
    ReportController* report;
    LawController* law;
    InnController* inn;
    ChestController* chest;
    BankController* bank;
    JukeboxController* jukebox;
    MusicianController* musician;
    BarberController* barber;
    LockerController* locker;
    StatController* stat;
    SocialController* social;
    MsgBoardController* msgBoard;
    PopupElement* popup;
    BossBars* bossBars;
    Notification* notification;

    int screenMode = 0;
    int subState = 0;
    int frameCounter = 0;
    unsigned char animating = 0;
    int accountProgressActive = 0;
    int loadingSteps = 0;
    int64_t accountProgressStart = 0;
    int accountProgress = 0;
    int replyTimeout = 0;
    unsigned char accountConfirmMode = 0;
    // The character-name box's maximum length, 12..14 as the server sets it.
    unsigned char maxCharacterNameLength = 12;
    int chatDelay = 0;
    int chatDecay = 0;
    int chatCount = 0;
    int globalDecay = 0;
    int globalCount = 0;
    unsigned char emoteDelayed = 0, refreshDelayed = 0, sitDelayed = 0, pathDelayed = 0;
    int refreshSteps = 0, emoteSteps = 0, sitSteps = 0, pathSteps = 0;
    int objectClickDelay = 0;
    int tileUseDelay = 0;
    int walkBlock = 0;
    int commandDelay = 0;
    int commandDelayReload = 0;

private:
    void StepSlowDelays();
    void StepLoadingWait();
    void StepAccountProgress();
    void StepIntro();
    void EnableEditInput();
    void SendSignupCodeRequest();
    void SendAccountCreate();
};
