#pragma once
// The player's in-game actions and the modal boxes drawn over the world view:
// the message box, the large message box, the input box, the input form with
// its scrolling rows and the amount box with its slider, and the player menu
// a right click on another player opens. Their buttons and action codes are
// carried out by the mouse router; here the boxes open, close, drag, scroll
// and slide. Beside them, the player's own actions.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class GameController {
public:
    using AnsiString = System::AnsiString;

    static constexpr int kFormRowSlots = 25;
    static constexpr int kFormVisibleRows = 5;
    static constexpr int kLargeLines = 6;
    static constexpr int kThumbTravel = 60;    // pixels of the form's scroll thumb
    static constexpr int kSliderTravel = 107;  // pixels of the amount knob
    static constexpr int kArrowRepeatDelay = 4;

    // The text-entry boxes the boxes own, by id.
    static constexpr int kChatEdit = 11;
    static constexpr int kInputEdit = 12;
    static constexpr int kAmountEdit = 13;
    static constexpr int kFirstFormEdit = 14;  // 14..18, the five visible rows
    static constexpr int kBoardSubjectEdit = 20;
    static constexpr int kBoardBodyEdit = 21;
    static constexpr int kBoxScreen = 3;
    static constexpr int kFormScreen = 105;

    GameController();

    void Tick();
    // type: buttons and look (MessageBoxTypes); action: what confirming does
    // (MessageBoxActions).
    void ShowMessageBox(int type, int action, AnsiString title, AnsiString text);
    void ShowLargeMessageBox(int type, int action, AnsiString title, AnsiString text);
    void OpenInputBox(int action, AnsiString prompt, int filter, int maximum);
    void CloseInputBox();
    void OpenInputForm(int action, int rows, int filter, int maximum, AnsiString title, AnsiString text);
    void AddInputFormRow(AnsiString label, AnsiString value, short filter, short maximum, short caseMode,
                         char password);
    void CloseInputForm();
    void OpenAmountBox(int action, int maximum, int subject, int detail);
    // The amount box's closing steps, for its buttons and for Escape; typing
    // stays off when the box handed over to a question.
    void CloseAmountBox(bool typing);
    // Gives back the fields a message box hid when it opened over the boxes
    // and windows beneath it.
    void RestoreBoxEdits();
    void OpenAmountBoxAtTile(int action, int maximum, int subject, int detail, int tileX, int tileY);
    void OpenPlayerMenu(int x, int y, int id, AnsiString name);
    void ClosePlayerMenu();

    // The router's press, move and release in game coordinates: dragging the
    // boxes, the form's scroll bar, the amount slider and the menu's hover.
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp();

    void InputFormScrollUp();
    void InputFormScrollDown();
    void InputFormDragThumb(int y);
    void ShowInputFormRows(int top);
    void SaveInputFormRows();
    int GetInputFormThumbOffset() const { return formThumbOffset; }
    int GetInputFormTopRow() const { return formTopRow; }
    // The lowest top edge the form may take with that many rows, so that it
    // stays above the bottom panel.
    static int FormTopLimit(int rows);

    // The map's view centre goes to that player's cell.
    void CenterViewOnPlayer(int id);
    // The map on which some item actions and global chat are refused.
    int restrictedMapId = 0;
    int amountValue = 0;

    // --- input form ---------------------------------------------------------
    int inputFormRows = 2;  // 2..25
    int formAction = 0;
    AnsiString formTitle, formText;
    AnsiString rowLabels[kFormRowSlots];  // an empty label marks a free row
    AnsiString rowValues[kFormRowSlots];
    short rowFilters[kFormRowSlots] = {};
    short rowMaxLengths[kFormRowSlots] = {};
    short rowCaseModes[kFormRowSlots] = {};
    unsigned char rowPasswords[kFormRowSlots] = {};
    unsigned char inputFormOpen = 0;
    int inputFormLeft = 155, inputFormTop = 32;
    unsigned char formUpHover = 0, formDownHover = 0;
    int formTopRow = 0;
    int formThumbOffset = 0;  // 0..60
    unsigned char formThumbDrag = 0;
    int formThumbGrab = 0;
    unsigned char formUpHeld = 0, formDownHeld = 0;
    int formArrowDelay = 0;
    unsigned char formLeftHover = 0, formRightHover = 0;

    // --- input box ------------------------------------------------------------
    unsigned char inputLeftHover = 0, inputRightHover = 0;
    int inputAction = 0;
    AnsiString inputPrompt, inputSecondLine;
    unsigned char inputBoxOpen = 0;
    int inputBoxLeft = 175, inputBoxTop = 95;

    // --- large message box ----------------------------------------------------
    unsigned char largeLeftHover = 0, largeRightHover = 0;
    AnsiString largeTitle;
    int largeType = 0, largeAction = 0;
    AnsiString largeLines[kLargeLines];
    AnsiString largeText;  // not yet wrapped; the drawing moves it into the lines
    unsigned char largeBoxOpen = 0;
    int largeBoxLeft = 190, largeBoxTop = 68;

    // --- amount box -----------------------------------------------------------
    int sliderOffset = 0;  // 0..107
    int amountMaximum = 0;
    unsigned char sliderDrag = 0;
    int sliderGrab = 0;
    int amountSubject = 0, amountDetail = 0;
    int amountAction = 0;
    int amountBoxLeft = 190, amountBoxTop = 70;
    unsigned char amountBoxOpen = 0;
    int amountTileX = -1, amountTileY = -1;
    unsigned char amountLeftHover = 0, amountRightHover = 0, knobHover = 0;

    // --- message box ----------------------------------------------------------
    // Over the left (x + 90) or the right (x + 183) drawn button.
    unsigned char messageLeftHover = 0, messageRightHover = 0;
    unsigned char messageBoxOpen = 0;
    int messageBoxLeft = 190, messageBoxTop = 100;
    AnsiString messageTitle, messageText, messageThirdLine;
    int messageType = 0, messageAction = 0;

    // --- player menu ----------------------------------------------------------
    unsigned char playerMenuOpen = 0;
    int playerMenuX = 100, playerMenuY = 100;
    AnsiString playerMenuName;
    int playerMenuPlayer = -1;  // whose player menu is open
    int playerMenuRow = -1;     // the hovered row

    // --- drags: the flag and the pointer's offset from the box's corner -------
    struct Drag {
        unsigned char on = 0;
        int grabX = 0, grabY = 0;
    };
    Drag messageDrag, largeDrag, amountDrag, inputDrag, formDrag;

    MoveTrace moves;  // the router's moves the boxes heard

    // --- the player's actions ----------------------------------------------
    // Directions: 0 down (y + 1), 1 left (x - 1), 2 up (y - 1), 3 right (x + 1).
    // One step or a turn; a blocked cell's door, chest, locker, board,
    // jukebox or chair is used instead.
    void Walk(int direction);
    // direction -1 keeps the facing; localOnly shows the swing without
    // telling the server.
    void Attack(char localOnly, int direction);
    void AttackForward(char localOnly) { Attack(localOnly, -1); }
    // Sits down on the floor or stands up; the cell is not used. Answers
    // whether the player was sitting.
    bool ToggleSit(int x, int y);
    void StandUp();
    // Sits on the chair at the cell, or leaves the chair the player sits on.
    void SitOnChair(int x, int y);
    void PlayEmote(int emote);
    void CastUntargetedSpell(int spell);
    void ResetIdleTimer() { idleTimer = 0; }
    // The countdown starts only beside a spot tile.
    void StartSpotCountdown(int x, int y);
    void SetGhostWalk(char on) { ghostWalk = static_cast<unsigned char>(on != 0); }
    // Flips ghost walking for administrators above level 2; answers the
    // admin level.
    int ToggleGhostWalk();
    static int GetExperienceForLevel(int level);
    // Each takes the cell and its tile kind; true when it used the tile.
    bool TryOpenDoor(int x, int y, int kind);
    bool TryOpenChest(int x, int y, int kind);
    bool TryOpenLocker(int x, int y, int kind);
    bool TryOpenBoard(int x, int y, int kind);
    bool TryOpenJukebox(int x, int y, int kind);
    bool TrySitOnChair(int x, int y, int kind);

    int idleTimer = 0;  // game steps since the last own action or input
    int attackCounter = 0;
    unsigned char ghostWalk = 0;
    int spotCountdown = 0;
    int spotX = 0, spotY = 0;
    int blockingPlayer = -1;  // who blocked a step in this game step
    int previousBlockingPlayer = -1;
    int pushCounter = 0;
    int pushDirection = 0;
    int pushTargetX = 0, pushTargetY = 0;

private:
    void TickIdle();
    void TickSpotCountdown();
    void TickPush();
    bool UseBlockedCell(int x, int y);
    bool IsOnSpot() const;
    void TickInputForm();
    void HideBoxEdits(bool formRows);
    void ClearAmountAndInputDrags();
    void AddFormEdit(int id, int offset, int width, int filter, int maximum);
    void PlaceFormEdits();
    void SetThumbFromTopRow();
    bool MoveDragged(Drag& drag, int& left, int& top, int x, int y, int maxX, int maxY);
    bool MouseDownForm(int x, int y);
    void MouseDownAmount(int x, int y);
    void MouseMoveForm(int x, int y);
    void MouseMoveAmount(int x, int y);
};
