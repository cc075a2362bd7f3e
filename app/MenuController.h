#pragma once
// The state of the pre-game screens: which boxes and windows are open and
// where, every hover and pressed flag the menu frame shows, the scrolling
// text window, the movable form window with the create-character choices,
// the on-screen letter pad, the timed recovery and activation steps, the
// loading box with its download flags and the menu background's rotation.
// It decides nothing about the server: the mouse router, the menu keys, the
// packet handlers and the protocol client drive it and the menu frame draws
// from it. Owned by the screen-flow controller for the life of the process.

#include <cstdint>

#include "runtime/classes/TStringList.h"
#include "runtime/system/AnsiString.h"
#include "runtime/system/DateTime.h"

class MenuController {
public:
    // Message box kinds.
    static constexpr int kProgressBox = 2;     // the account-creation progress with cancel
    static constexpr int kQuestionBox = 3;     // two buttons; yes sends the pending character deletion
    static constexpr int kRecoverEndBox = 4;   // closing it leaves the recovery screen for the main menu
    static constexpr int kResetScreenBox = 5;  // closing it opens the password-reset screen
    static constexpr int kMessageBox = 1;      // any other kind: one button

    // Form window kinds.
    static constexpr int kChangePasswordForm = 1;
    static constexpr int kCreateCharacterForm = 2;

    // Drag targets.
    static constexpr int kDragMessageBox = 1;
    static constexpr int kDragFormWindow = 2;
    static constexpr int kDragTextWindow = 3;

    static constexpr int kPadSide = 6;
    static constexpr int kPadLimit = 16;
    static constexpr int kTextWindowLines = 7;
    static constexpr int kThumbTravel = 72;

    MenuController();
    ~MenuController();
    MenuController(const MenuController&) = delete;
    MenuController& operator=(const MenuController&) = delete;

    void PrefillAccountName(bool focusPassword);
    // One game step (120 ms).
    void OnTimer();
    void ScrollUp();
    void ScrollDown();
    void ShowMessageBox(int kind, const System::AnsiString& title, const System::AnsiString& text);
    void ShowActivationStep(int step);
    void ShowRecoverStep(int step);
    void StartRecoverTimeout();
    void OpenFormWindow(int kind);
    void OpenTextWindow();
    void AddWrappedText(const System::AnsiString& text, bool blankAfter);
    int GetScrollOffset() const { return scrollOffset; }
    int GetScrollbarPosition() const { return thumbPosition; }
    void SetEnteringGame(char flag) { enteringGame = static_cast<unsigned char>(flag); }
    bool IsEnteringGame() const { return enteringGame != 0; }
    void StartRequestDelay();
    // Polled once a drawn frame while the loading box shows; true once, on
    // the 24th call after the start.
    bool IsRequestDelayDone();

    void SetMapNeeded(char flag) { mapNeeded = static_cast<unsigned char>(flag); }
    void SetItemFileNeeded(char flag) { itemFileNeeded = static_cast<unsigned char>(flag); }
    void SetReservedFileNeeded(char flag) { reservedFileNeeded = static_cast<unsigned char>(flag); }
    void SetClassFileNeeded(char flag) { classFileNeeded = static_cast<unsigned char>(flag); }
    void SetNpcFileNeeded(char flag) { npcFileNeeded = static_cast<unsigned char>(flag); }
    void SetSkillFileNeeded(char flag) { skillFileNeeded = static_cast<unsigned char>(flag); }
    bool IsMapNeeded() const { return mapNeeded != 0; }
    bool IsItemFileNeeded() const { return itemFileNeeded != 0; }
    bool IsReservedFileNeeded() const { return reservedFileNeeded != 0; }
    bool IsClassFileNeeded() const { return classFileNeeded != 0; }
    bool IsNpcFileNeeded() const { return npcFileNeeded != 0; }
    bool IsSkillFileNeeded() const { return skillFileNeeded != 0; }

    void OnMouseDown(int x, int y);
    void OnMouseMove(int x, int y);
    void StopDragging();
    void UpdateScrollbarHover(int x, int y);
    void DragScrollbar(int y);

    void AddSelectedLetter();
    void AddSpace();
    void DeleteLastLetter();

    unsigned char accountCreationPending = 0;
    unsigned char reconnectPending = 0;
    unsigned char loginPending = 0;
    int16_t genderChoice = 0;
    int16_t hairStyleChoice = 1;
    int16_t hairColorChoice = 0;
    int16_t skinChoice = 0;
    int16_t hairStylePage = 0;
    int16_t hairStyleCount = 20;
    int16_t allowedSkinCount = 4;
    unsigned char mainButtonHover[4] = {};
    unsigned char messageBoxButtonHover[2] = {};  // right, left
    unsigned char formButtonHover[2] = {};        // accept, cancel
    unsigned char textWindowButtonHover = 0;
    unsigned char genderToggleHover = 0;
    unsigned char hairPageArrowHover[2] = {};  // previous, next
    unsigned char scrollArrowHover[2] = {};    // up, down
    unsigned char accountButtonHover[2] = {};
    unsigned char stepButtonHover[2] = {};
    unsigned char recoverTimeoutActive = 0;
    Sysutils::TTimeStamp recoverRequestTime{};
    unsigned char stepPointerPhase = 0;
    int16_t recoverDelay = 0;
    unsigned char recoverStep = 0;  // 0 account, 1 waiting, 2 code, 3 new password
    int16_t activationDelay = 0;
    unsigned char activationStep = 0;  // 1 waiting, 2 code
    // Right wide, left wide, log in slots 1-3, delete slots 1-3.
    unsigned char selectButtonHover[8] = {};
    unsigned char cornerButtonHover = 0;
    unsigned char confirmButtonHover[2] = {};  // accept, cancel
    unsigned char rememberBoxHover = 0;
    unsigned char menuStartFlag = 0;
    // The account forms may send one request: cleared when one goes out, set
    // again by the screens, the activation step and the server's replies.
    unsigned char accountStepFlag = 0;
    unsigned char rememberAccount = 0;
    int32_t slotClickDelay = 0;
    unsigned char messageBoxOpen = 0;
    unsigned char messageBoxIcon = 0;
    int32_t messageBoxX = 175;
    int32_t messageBoxY = 166;
    System::AnsiString messageBoxTitle;
    System::AnsiString messageBoxText;
    System::AnsiString messageBoxLine2;
    int32_t messageBoxKind = 0;
    Classes::TStringList textLines;
    unsigned char textWindowOpen = 0;
    int32_t scrollOffset = 0;
    int32_t thumbPosition = 0;
    unsigned char scrollUpHeld = 0;
    unsigned char scrollDownHeld = 0;
    int32_t scrollRepeatDelay = 0;
    int32_t textWindowX = 140;
    int32_t textWindowY = 110;
    unsigned char formWindowOpen = 0;
    int32_t formWindowX = 100;
    int32_t formWindowY = 112;
    int32_t formKind = 0;
    unsigned char loadingBoxOpen = 0;
    int32_t loadingFrame = 0;
    System::AnsiString loadingText;
    System::AnsiString padAccountName;
    System::AnsiString padText;
    int32_t padColumn = 0;
    int32_t padRow = 0;
    int32_t padBlink = 0;
    int32_t padKeyFlash = 0;
    System::AnsiString rememberedAccountName;
    System::AnsiString rememberedPassword;
    int32_t rememberedLoginTicks = 0;
    unsigned char padKeyHover[7] = {};
    unsigned char dragging = 0;
    int32_t dragTarget = 0;
    int32_t dragOffsetX = 0;
    int32_t dragOffsetY = 0;
    unsigned char thumbDragging = 0;
    int32_t thumbGrabOffset = 0;
    int32_t backgroundTicks = 40;
    int32_t backgroundRounds = 0;
    int32_t requestDelay = 0;
    unsigned char enteringGame = 0;
    unsigned char mapNeeded = 0;
    unsigned char itemFileNeeded = 0;
    unsigned char reservedFileNeeded = 0;
    unsigned char classFileNeeded = 0;
    unsigned char npcFileNeeded = 0;
    unsigned char skillFileNeeded = 0;

    // What the screens' presses and the server's replies share besides the
    // drawn state.
    // Enter on the typed-login screen may send the login.
    unsigned char loginAllowed = 0;
    unsigned char changePasswordReady = 1;
    unsigned char createCharacterReady = 1;
    // The slot whose delete button was pressed once (0 none, 1-3); a new
    // login forgets it.
    int32_t deleteConfirmSlot = 0;
    // The character the deletion question is about.
    int32_t pendingCharacterId = 0;
    // Sent back by the enter-game request.
    uint32_t entryId = 0;
    // Saved by a successful login when the remember box is ticked.
    System::AnsiString accountNameToRemember;
    // Shown by the menu screen; set when the in-game pictures are missing.
    System::AnsiString warningLine;

private:
    // The steps of OnTimer, in its order.
    void StepHeldArrows();
    void StepBackground();
    void StepRecoverTimeout();
    void StepActivation();
    void StepRecovery();
    int ThumbFor(int offset) const;
    void MoveThumbTo(int position);
    void ClearButtonHovers();
    void Grab(int target, int offsetX, int offsetY);
};
