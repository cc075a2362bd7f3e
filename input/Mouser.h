#pragma once
// The mouse router, in 640 x 480 game coordinates: it keeps the last pointer
// position, applies a pending move to the hover state of whatever the screen
// shows once a game step (so a resting pointer costs nothing and a burst of
// moves costs one pass), and routes each press by screen mode to the game
// screen or the menus. The menu screens' presses, hover and login screen are
// MenuPointer's; the game screen's press stages, its release and the wheel
// come with that screen.

#include "input/MenuPointer.h"

class GfxController;

class Mouser {
public:
    // HandleMouseDown's button: the left one or any other.
    static constexpr int kLeftButton = 0;
    static constexpr int kOtherButton = 1;
    // HandleWheel's directions.
    static constexpr int kWheelUp = 1;
    static constexpr int kWheelDown = 2;

    Mouser();
    ~Mouser();

    // Stores the position and marks a move pending.
    void SetPosition(int x, int y);
    // The hover step: applies a pending move at the stored position; nothing
    // when none is pending.
    void HandleMove();
    // True while any game box or window is open.
    bool IsGameWindowOpen() const;
    // button: kLeftButton or kOtherButton.
    void HandleMouseDown(int x, int y, int button);
    void HandleMouseUp();
    // kWheelUp or kWheelDown.
    void HandleWheel(int direction);
    void OpenLoginScreen();
    // The accepted connection opens the menu screen that waited for it.
    void ShowPendingScreen() { menus.ShowPendingScreen(); }
    // The panel openers; sound: play the click sound first. Opening the
    // panel already shown does only what the opener does every time.
    void OpenInventoryPanel(bool sound);
    void OpenSpellPanel(bool sound);
    void OpenSkillPanel(bool sound);
    void OpenChatPanel(bool sound);
    // The chat tab the shortcut names is the chat panel's to show.
    // With a tab of the chat keys: 0 local, 1 global, 2 group, 3 system.
    void OpenChatPanel(bool sound, int tab);
    void OpenStatusPanel(bool sound);
    void OpenPlayerlistPanel(bool sound);
    void OpenGroupPanel(bool sound);
    void OpenSettingsPanel(bool sound);
    void OpenHelpPanel(bool sound);
    // Hidden, then the minimap forms the minimap mode setting allows.
    void ToggleMinimap(bool sound);

    int pointerX = 0;
    int pointerY = 0;
    unsigned char movePending = 0;  // the pointer moved since the last hover step
    MenuPointer menus;              // the pre-game screens' presses and hover

private:
    void HoverGame(int x, int y);
    bool HoverBoxes(int x, int y);
    void HoverWindows(int x, int y);
    void HoverMap(int x, int y);
    void HoverPanels(int x, int y);
    void HoverMenus(int x, int y);
    void PressGame(int x, int y, int button);
    // The message box and the large box: true when one of them is open and
    // so took the press.
    bool PressBoxes(int x, int y);
    // True when the restore step is due.
    bool PressMessageBox(int x, int y);
    bool PressLargeBox(int x, int y);
    void PressInputBox(int x, int y);
    void PressInputForm(int x, int y);
    void PressAmountBox(int x, int y);
    // Which screen button a press hit, when no box and no window is open.
    enum class ScreenButton { kNone, kStatusWidget, kOther };
    ScreenButton PressScreenButtons(int x, int y, int button);
    // The boxes and windows that keep a press from the screen buttons and
    // the map view, even one that misses them.
    bool IsModalGroupOpen() const;
    // The first open of the input box, the input form, the friends window,
    // the board, the amount box and the captcha takes the press; else the
    // first open window of the chains.
    void PressModalGroup(int x, int y, int button);
    void PressWindows(int x, int y, int button);
    void PressMenus(int x, int y, int button);

    // The game screen's press stages.
    void PressMapView(int x, int y, int button);
    void PressMapRight(int x, int y);
    void PressMapLeft(int x, int y);
    void PressPlayerMenuEntry(int entry);
    void PressMap(int x, int y);
    bool AimSpell(int x, int y);
    bool PickUpItem();
    bool UseNpc(int x, int y);
    bool OpenLockerOrChest(int x, int y);
    bool ReadSign(int x, int y);
    bool OpenBoard(int x, int y);
    bool OpenJukebox(int x, int y);
    bool OpenDoor(int x, int y);
    void PressBottomPanel(int x, int y, int button);
    void PressPanelButtons(int x, int y);
    void PressSocialButtons(int x, int y);
    // Where an item drop's reach on the ground is measured from.
    enum class DropFrom { kOwnCell, kViewCentre };
    void DropItem(int x, int y, int item, DropFrom from);
    void DropOnGround(int item, int amount, DropFrom from);
    // The steps every panel opener shares; false when the panel is shown.
    bool SwitchPanel(int subState, void (*load)(GfxController&));
};
