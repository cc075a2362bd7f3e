/*
 * Drives the client's screen flow from two periodic steps. UpdateTimers counts down the short
 * action delays, drains the two message counters and moves the credits; UpdateIntroAndDelays
 * advances the slower flagged delays, the intro, the loading wait and the account progress.
 * Callers start a delay or record a message and later ask the matching query, while the steps
 * release it as time passes. The constructor builds the controllers and the destructor frees them,
 * so members such as menu and game are used without null checks, whereas whatever hangs off
 * MainForm is tested first.
 */
#include "app/AnimationController.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/CreditsController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/IntroController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "interface/BossBars.h"
#include "interface/Edits.h"
#include "interface/HotkeysController.h"
#include "interface/InventoryController.h"
#include "interface/Notification.h"
#include "interface/PaperdollController.h"
#include "interface/PopupElement.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "runtime/forms/MorvaneLegacyClock.h"
#include "runtime/forms/TScreen.h"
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
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/MsgBoardController.h"
#include "windows/MusicianController.h"
#include "windows/PriestController.h"
#include "windows/QuestController.h"
#include "windows/ReportController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/StatController.h"
#include "windows/TradeController.h"
#include "windows/VisualDocController.h"
#include "world/GfxController.h"

namespace {

constexpr int kChatLimit = 6;
constexpr int kChatDecaySteps = 25;
constexpr int kGlobalDecaySteps = 550;
constexpr int kChatRefusedText = 43;
constexpr int kGlobalRefusedText = 149;
constexpr int kStatusWarning = 3;
constexpr int kMainMenu = 1;
constexpr int kCharacterSelect = 5;
constexpr int kFullProgress = 256;

// Answers an empty string until the main form and its string container exist, so callers can pass
// the result on without a test of their own.
System::AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : System::AnsiString();
}

// Null while there is no main form; callers test the result before they play anything.
SfxController* Sound() { return MainForm != nullptr ? MainForm->SfxController : nullptr; }

// One slow delay: the count drops; a count of 1 or less before the drop ends it.
void StepDelay(unsigned char& delayed, int& steps) {
    if (!delayed) return;
    // A start with 3 runs 3, 2, 1 and ends on the third step. A start with 0 or less still holds
    // until the next step, because the flag falls only here.
    if (steps <= 1) delayed = 0;
    --steps;
}

}  // namespace

AnimationController::AnimationController(char skipIntro) {
    if (skipIntro) {
        // In the menus from the start StepIntro is not called, so the cursor that its last step
        // would set is set here.
        screenMode = kMenus;
        subState = kMainMenu;
        frameCounter = 54;
        Forms::Screen.SetCursor(0);
    } else {
        screenMode = kIntro;
        subState = kMainMenu;
        frameCounter = 0;
    }
    animating = 1;
    // In milliseconds: two minutes, until SetServerReplyTimeout replaces it.
    replyTimeout = 120000;
    // The reload value is what RestartCommandDelay copies back. The first delay is already
    // running: 600 steps of 60 ms make 36 seconds, unless SetCommandDelay changes it earlier.
    commandDelay = commandDelayReload = 600;

    intro = new IntroController;
    menu = new MenuController;
    credits = new CreditsController;
    panelOwner = new InterfaceController;
    game = new GameController;
    paperdoll = new PaperdollController;
    captcha = new CaptchaController;
    visualDoc = new VisualDocController;
    hotkeys = new HotkeysController;
    book = new BookController;
    trade = new TradeController;
    crafter = new CrafterController;
    shop = new ShopController;
    dialog = new DialogController;
    learn = new LearnController;
    priest = new PriestController;
    guild = new GuildController;
    memo = new MemoController;
    quest = new QuestController;
    report = new ReportController;
    law = new LawController;
    inn = new InnController;
    chest = new ChestController;
    bank = new BankController;
    jukebox = new JukeboxController;
    musician = new MusicianController;
    barber = new BarberController;
    locker = new LockerController;
    stat = new StatController;
    social = new SocialController;
    msgBoard = new MsgBoardController;
    popup = new PopupElement;
    bossBars = new BossBars(410, 30);
    notification = new Notification(20, 20);
}

AnimationController::~AnimationController() {
    // The members are raw pointers, so a controller added to the constructor needs its own delete
    // here.
    delete intro;
    delete menu;
    delete credits;
    delete panelOwner;
    delete game;
    delete paperdoll;
    delete book;
    delete trade;
    delete bank;
    delete jukebox;
    delete barber;
    delete crafter;
    delete shop;
    delete dialog;
    delete guild;
    delete priest;
    delete musician;
    delete law;
    delete memo;
    delete report;
    delete chest;
    delete locker;
    delete stat;
    delete social;
    delete msgBoard;
    delete popup;
    delete bossBars;
    delete notification;
    // The game's teardown left these six; they go too, so that ending the
    // program from the menus leaks nothing.
    delete captcha;
    delete visualDoc;
    delete hotkeys;
    delete learn;
    delete quest;
    delete inn;
}

void AnimationController::SetScreenMode(int mode) {
    screenMode = mode;
    // StepIntro acts on exact counter values, so an intro entered through here has to begin at
    // zero. The sub-state stays as it was; callers set it separately.
    frameCounter = 0;
}

void AnimationController::UpdateTimers() {
    // These delays stop at zero, which is what their queries test. A chat delay of 5 lasts about
    // 300 ms, a tile use delay of 14 about 840 ms.
    for (int* delay : {&objectClickDelay, &commandDelay, &tileUseDelay, &walkBlock, &chatDelay})
        if (*delay > 0) --*delay;
    // The count falls once in 26 calls, not 25: the reload to 25, 25 drops to zero, then the call
    // that finds zero. That forgives one chat message about every 1.6 seconds.
    if (chatDecay <= 0) {
        if (chatCount > 0) --chatCount;
        chatDecay = kChatDecaySteps;
    } else {
        --chatDecay;
    }
    // The same scheme with a reload of 550: one global message is forgiven every 551 calls, about
    // 33 seconds.
    if (globalDecay <= 0) {
        if (globalCount > 0) --globalCount;
        globalDecay = kGlobalDecaySteps;
    } else {
        --globalDecay;
    }
    // The roll is stepped from here in the menus alone, so it stands still while another screen is
    // shown.
    if (screenMode == kMenus) credits->Step();
}

void AnimationController::UpdateIntroAndDelays() {
    StepSlowDelays();
    // Counted before StepIntro runs, so that after a reset to zero the intro's first step sees 1.
    ++frameCounter;
    // Cycles through frames 0 to 7 while the box is open; one round takes 8 x 240 ms, just under
    // two seconds.
    if (menu->loadingBoxOpen) menu->loadingFrame = (menu->loadingFrame + 1) % 8;
    StepLoadingWait();
    if (accountProgressActive) StepAccountProgress();
    if (screenMode == kIntro) StepIntro();
    // Runs down on the character screen only; on any other sub-state the remaining delay is kept.
    if (screenMode == kMenus && subState == kCharacterSelect && menu->slotClickDelay > 0) --menu->slotClickDelay;
}

void AnimationController::StepSlowDelays() {
    StepDelay(emoteDelayed, emoteSteps);
    StepDelay(refreshDelayed, refreshSteps);
    StepDelay(sitDelayed, sitSteps);
    StepDelay(pathDelayed, pathSteps);
}

void AnimationController::StepLoadingWait() {
    // Zero means no wait is running. With the loading box closed the count is held, not reset, and
    // goes on if the box opens again before StopReplyTimeout clears it.
    if (loadingSteps <= 0 || !menu->loadingBoxOpen) return;
    ++loadingSteps;
    // StartReplyTimeout sets the count to 1, so 12 is reached on the eleventh step, about 2.6
    // seconds later. Zeroing the count then keeps this from happening twice.
    if (loadingSteps == 12) {
        menu->SetEnteringGame(1);
        menu->StartRequestDelay();
        loadingSteps = 0;
    }
}

void AnimationController::StepAccountProgress() {
    // The closed box is looked at before the clock, so a box closed just as the time runs out
    // still cancels and no request is sent.
    if (!menu->messageBoxOpen) {
        // The player cancelled the progress box.
        EnableEditInput();
        menu->accountStepFlag = 1;
        accountProgressActive = 0;
        return;
    }
    const int64_t elapsed = static_cast<int64_t>(MorvaneLegacyClock()) - accountProgressStart;
    // At least 1, so the division below cannot be by zero.
    const int64_t timeout = std::max(replyTimeout, 1);
    // Maps the elapsed time to 0..256: 30000 ms of a 120000 ms timeout gives 30000 x 256 / 120000
    // = 64. The product is formed in 64 bits, and the clamp holds a clock that went backwards at 0
    // and a late step at 256.
    accountProgress = static_cast<int>(std::clamp<int64_t>(elapsed * kFullProgress / timeout, 0, kFullProgress));
    if (elapsed < timeout) return;
    accountProgress = kFullProgress;
    // Confirm mode asks for a code and leaves both the typed texts and the message box in place.
    // Otherwise the account request goes out directly, and only afterwards are the texts emptied,
    // since sending reads them.
    if (accountConfirmMode) {
        SendSignupCodeRequest();
    } else {
        SendAccountCreate();
        for (System::AnsiString& text : accountTexts) text = System::AnsiString();
        menu->messageBoxOpen = 0;
    }
    // Cleared on both paths, so one progress run sends one request.
    accountProgressActive = 0;
}

void AnimationController::StepIntro() {
    // The counter moves every 240 ms: the picture is asked for at step 3, about 0.7 seconds in,
    // and the menus take over at step 19, about 4.6 seconds in. Steps without a case let the
    // current picture stand.
    switch (frameCounter) {
        case 1:
        case 2:
            intro->fillPending = 1;
            break;
        case 3:
            if (SfxController* sound = Sound()) sound->PlaySfx(1);
            intro->picturePending = 1;
            break;
        case 13:
        case 14:
        case 15:
            intro->fillPending = 1;
            intro->picturePending = 0;
            break;
        case 19:
            if (SfxController* sound = Sound()) sound->QueueMusic(1);
            Forms::Screen.SetCursor(0);
            // The mode is set directly, so frameCounter runs on from 19 in the menus; only
            // SetScreenMode zeroes it.
            screenMode = kMenus;
            subState = kMainMenu;
            menu->menuStartFlag = 1;
            if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeIntroGraphics();
            break;
        default:
            break;
    }
}

void AnimationController::SetCommandDelay(int n) {
    // Widened to 64 bits before the multiplication so a large n is held at the limits instead of
    // overflowing. An n of 40 gives 600 steps, the starting value; zero or a negative n leaves
    // commands undelayed. The new delay also starts at once.
    commandDelay = commandDelayReload = static_cast<int>(std::clamp<int64_t>(int64_t{n} * 15, INT_MIN, INT_MAX));
}

void AnimationController::StartEmoteDelay(int n) {
    // The query reads this flag, not the count. StepSlowDelays lowers the count every 240 ms, so
    // an n of 4 lasts about a second; starting again overwrites whatever was left. The three
    // starters below work the same way.
    emoteDelayed = 1;
    emoteSteps = n;
}

void AnimationController::StartRefreshDelay(int n) {
    refreshDelayed = 1;
    refreshSteps = n;
}

void AnimationController::StartSitDelay(int n) {
    sitDelayed = 1;
    sitSteps = n;
}

void AnimationController::StartPathDelay(int n) {
    pathDelayed = 1;
    pathSteps = n;
}

// Capped at the limit, so however many messages were recorded, a single drain in UpdateTimers
// allows the next one.
void AnimationController::RecordChatMessage() { chatCount = std::min(chatCount + 1, kChatLimit); }

// Only asks, and reports a refusal to the player. It does not count the message: the caller has to
// call RecordChatMessage for that.
bool AnimationController::IsChatAllowed() {
    if (chatCount < kChatLimit) return true;
    panelOwner->ShowStatusMessage(kStatusWarning, Text(kChatRefusedText));
    return false;
}

// Counts 0, 1, 2 and then jumps to 4, where it stays. Sending is allowed below 2, so from 2 one
// drain is enough, but from 4 it takes three, roughly 99 seconds. Recording on top of a full count
// therefore costs much more waiting.
void AnimationController::RecordGlobalMessage() { globalCount = globalCount + 1 < 3 ? globalCount + 1 : 4; }

bool AnimationController::IsGlobalMessageAllowed() {
    if (globalCount < 2) return true;
    panelOwner->ShowStatusMessage(kStatusWarning, Text(kGlobalRefusedText));
    return false;
}

void AnimationController::SetServerReplyTimeout(short seconds) {
    // Held to 10..600 seconds and stored in milliseconds: 5, 0 or a negative value all become
    // 10000.
    replyTimeout = std::clamp<int>(seconds, 10, 600) * 1000;
}

void AnimationController::StartAccountProgress() {
    // Kept whole: cut to an int, a start after 24.8 days of running read as
    // long past and the request went out at once.
    accountProgressStart = static_cast<int64_t>(MorvaneLegacyClock());
    accountProgressActive = 1;
}

// Ends the wait without sending anything: StepAccountProgress, which sends the request, runs only
// while the active flag is set.
void AnimationController::StopAccountProgress() {
    menu->recoverStep = 0;
    menu->activationStep = 0;
    accountProgressActive = 0;
}

void AnimationController::SendSignupCodeRequest() {
    if (MainForm != nullptr && MainForm->Client != nullptr)
        MainForm->Client->Requests().RequestSignupCode(accountTexts[0], accountTexts[4]);
}

// The texts go out by position, so whoever fills accountTexts must keep this order; the sign-up
// code request uses entries 0 and 4 of the same array.
void AnimationController::SendAccountCreate() {
    if (MainForm != nullptr && MainForm->Client != nullptr)
        MainForm->Client->Requests().SendAccountCreateWithoutCode(accountTexts[0], accountTexts[1], accountTexts[2],
                                                                  accountTexts[3], accountTexts[4]);
}

void AnimationController::EnableEditInput() {
    if (MainForm != nullptr && MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 1;
}

// Closes at most one thing per call, the first found open: boxes and forms first, then the windows
// in table order, then the player menu. Moving a check changes what Escape closes first.
void AnimationController::CloseTopWindow() {
    GameController& g = *game;
    auto closedBox = [this, &g] {
        EnableEditInput();
        // Escape gives back the fields a box hid, as its buttons do: else the
        // input box or form beneath shows without them and keys go unseen.
        g.RestoreBoxEdits();
        if (MainForm != nullptr) MainForm->viewportRedraw = 1;
    };
    if (g.messageBoxOpen) {
        g.messageBoxOpen = 0;
        closedBox();
        return;
    }
    if (g.largeBoxOpen) {
        g.largeBoxOpen = 0;
        closedBox();
        return;
    }
    if (g.inputBoxOpen) return g.CloseInputBox();
    if (g.inputFormOpen) return g.CloseInputForm();
    if (social->open) return social->CloseWindow();
    if (msgBoard->open) return msgBoard->Close();
    if (g.amountBoxOpen) return g.CloseAmountBox(true);
    // The windows in the order Escape closes them.
    struct Window {
        // Points at the controller's own flag, so the loop reads its present value. The lambdas
        // capture nothing, which lets them convert to plain function pointers and receive the
        // controller as an argument.
        unsigned char* open;
        void (*close)(AnimationController&);
    };
    // Row order is priority: with the book and the bank both open, the first Escape closes the
    // book and the next one the bank.
    const Window windows[] = {
        {&visualDoc->open, [](AnimationController& a) { a.visualDoc->Close(); }},
        {&hotkeys->open, [](AnimationController& a) { a.hotkeys->Close(); }},
        {&paperdoll->open, [](AnimationController& a) { a.paperdoll->Close(); }},
        {&book->open, [](AnimationController& a) { a.book->Close(); }},
        {&bank->open, [](AnimationController& a) { a.bank->Close(); }},
        {&musician->open, [](AnimationController& a) { a.musician->Close(); }},
        {&jukebox->open, [](AnimationController& a) { a.jukebox->Close(); }},
        {&learn->open, [](AnimationController& a) { a.learn->Close(); }},
        {&crafter->open, [](AnimationController& a) { a.crafter->Close(); }},
        {&shop->open, [](AnimationController& a) { a.shop->Close(); }},
        {&locker->open, [](AnimationController& a) { a.locker->Close(); }},
        {&law->open, [](AnimationController& a) { a.law->Close(); }},
        {&inn->open, [](AnimationController& a) { a.inn->Close(); }},
        {&guild->open, [](AnimationController& a) { a.guild->Close(); }},
        {&report->open, [](AnimationController& a) { a.report->Close(); }},
        {&dialog->open, [](AnimationController& a) { a.dialog->Close(); }},
        {&memo->open, [](AnimationController& a) { a.memo->Close(); }},
        {&chest->open, [](AnimationController& a) { a.chest->Close(); }},
        {&barber->open, [](AnimationController& a) { a.barber->Close(); }},
        {&stat->open, [](AnimationController& a) { a.stat->Close(); }},
        {&quest->open, [](AnimationController& a) { a.quest->Close(); }},
    };
    for (const Window& w : windows) {
        if (!*w.open) continue;
        w.close(*this);
        return;
    }
    // Reached only when no box and no window listed above was open.
    if (g.playerMenuOpen) g.ClosePlayerMenu();
}
