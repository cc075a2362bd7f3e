#pragma once
// The player's in-game actions and the modal boxes. Of the boxes so far only
// the open flags Escape and the drawing pass read, the opening of the message
// box and the closes the screen flow calls.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class GameController {
public:
    void Tick();
    // type: buttons and look (MessageBoxTypes); action: what confirming does
    // (MessageBoxActions).
    void ShowMessageBox(int type, int action, System::AnsiString title, System::AnsiString text);
    void CloseInputBox() { inputBoxOpen = 0; }
    void CloseInputForm() { inputFormOpen = 0; }
    void ClosePlayerMenu() { playerMenuOpen = 0; }
    // Drags a box, moves the amount slider and serves the boxes' own hover;
    // for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    // The map's view centre goes to that player's cell.
    void CenterViewOnPlayer(int id);
    // The map on which some item actions and global chat are refused.
    int restrictedMapId = 0;

    unsigned char messageBoxOpen = 0;
    unsigned char largeBoxOpen = 0;
    unsigned char inputBoxOpen = 0;
    unsigned char inputFormOpen = 0;
    unsigned char amountBoxOpen = 0;
    unsigned char playerMenuOpen = 0;
    int playerMenuPlayer = -1;  // whose player menu is open
    int amountValue = 0;
    int messageType = 0;
    int messageAction = 0;
    System::AnsiString messageTitle;
    System::AnsiString messageText;

    // Each box's left and top edge and whether the pointer is over its left
    // or right drawn button; the mouse router's hover step keeps the flags.
    int messageBoxLeft = 0, messageBoxTop = 0;
    unsigned char messageLeftHover = 0, messageRightHover = 0;
    int largeBoxLeft = 0, largeBoxTop = 0;
    unsigned char largeLeftHover = 0, largeRightHover = 0;
    int inputBoxLeft = 0, inputBoxTop = 0;
    unsigned char inputLeftHover = 0, inputRightHover = 0;
    int inputFormLeft = 0, inputFormTop = 0;
    int inputFormRows = 2;  // at least 2
    unsigned char formLeftHover = 0, formRightHover = 0;
    int amountBoxLeft = 0, amountBoxTop = 0;
    unsigned char amountLeftHover = 0, amountRightHover = 0;
    MoveTrace moves;  // the router's moves the boxes heard

    // Stand-ins until the boxes and the player menu land whole: what the
    // mouse router opens and reads of them.
    void OpenPlayerMenu(int x, int y, int id, System::AnsiString name) {
        playerMenuOpen = 1;
        menuX = x;
        menuY = y;
        playerMenuPlayer = id;
        menuName = name;
    }
    void OpenAmountBox(int action, int maximum, int subject, int detail) {
        OpenAmountBoxAtTile(action, maximum, subject, detail, -1, -1);
    }
    void OpenAmountBoxAtTile(int action, int maximum, int subject, int detail, int x, int y) {
        amountBoxOpen = 1;
        amountAction = action;
        amountMaximum = maximum;
        amountSubject = subject;
        amountDetail = detail;
        amountTileX = x;
        amountTileY = y;
    }
    void MouseUp() {}
    int menuX = 100, menuY = 100;
    System::AnsiString menuName;
    int menuHoveredRow = -1;
    int amountAction = 0, amountMaximum = 0, amountSubject = 0, amountDetail = 0;
    int amountTileX = -1, amountTileY = -1;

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
};
