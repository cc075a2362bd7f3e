#pragma once
// The one main form of the client and the hub of the game: it owns the
// DirectDraw, DirectSound and DirectInput wrapper components, the game
// socket, the application-event component and the drawing timer, and, once
// its create handler has run, a pointer to every long-lived manager. Game
// code reaches everything through the global MainForm.
//
// The managers' members are named as their classes, as the game code
// expects (MainForm->AnimationController); inside the form the classes are
// named from the global scope.

#include <cstdint>
#include <ctime>
#include <memory>
#include <utility>

#include "app/TDSBufferDesc.h"
#include "audio/TDx_Sound.h"
#include "audio/TDx_SoundBuffer.h"
#include "net/TClientSocket.h"
#include "runtime/classes/TList.h"
#include "runtime/classes/TStringList.h"
#include "runtime/dx/TDDPixelFormat.h"
#include "runtime/dx/TDDSCaps.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDIDevCaps.h"
#include "runtime/dx/TDIKeyboardState.h"
#include "runtime/dx/TDx_Draw.h"
#include "runtime/dx/TDx_DrawClipper.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/dx/TDx_Input.h"
#include "runtime/dx/TDx_InputDevice.h"
#include "runtime/forms/TApplication.h"
#include "runtime/forms/TApplicationEvents.h"
#include "runtime/forms/TForm.h"
#include "runtime/forms/TTimer.h"
#include "runtime/system/AnsiString.h"

class AnimationController;
class ClassValues;
class Client;
class Config;
class EditCanvas;
class Edits;
class Effects;
class ExtBlts;
class FFileLog;
class FileController;
class FileThemes;
class Fonts;
class GfxController;
class GfxTransfers;
class GfxVault;
class ItemValues;
class KeyBoard;
class MagicMapper;
class MapController;
class MapItems;
class Mouser;
class ReconnectDriver;
class NpcValues;
class Npcs;
class Players;
class SfxController;
class SkillValues;
class SoundMapper;
class StringContainer;
class WeaponMapper;
class WinRegister;

class TMainForm : public Forms::TForm {
public:
    explicit TMainForm(Classes::TComponent* owner);
    ~TMainForm() override;

    void MorvaneAfterCreate() override;

    // Bound by CreateFormOf.
    void FormClose(System::TObject* sender, Forms::TCloseAction& action);
    void FormCreate(System::TObject* sender);
    void FormDestroy(System::TObject* sender);
    void FormKeyDown(System::TObject* sender, uint16_t& key, Classes::TShiftState shift);
    void FormMouseDown(System::TObject* sender, Controls::TMouseButton button, Classes::TShiftState shift, int x,
                       int y);
    void FormMouseMove(System::TObject* sender, Classes::TShiftState shift, int x, int y);
    void FormMouseUp(System::TObject* sender, Controls::TMouseButton button, Classes::TShiftState shift, int x, int y);
    void FormMouseWheelDown(System::TObject* sender, Classes::TShiftState shift, Windows::TPoint& point, bool& handled);
    void FormMouseWheelUp(System::TObject* sender, Classes::TShiftState shift, Windows::TPoint& point, bool& handled);
    void FormShow(System::TObject* sender);
    // Keeps the system menu's check marks with the settings; that menu is
    // never shown in this window, so there is nothing to refresh.
    void UpdateSystemMenu() {}
    void Dx_Draw1Create(System::TObject* sender);
    void Dx_Draw1Destroy(System::TObject* sender);
    void Dx_Draw1EnumDisplayModes(System::TObject* sender);
    void PrimarySurfaceCreate(System::TObject* sender);
    void PrimarySurfaceSurfaceLost(System::TObject* sender);
    void Dx_Sound1Create(System::TObject* sender);
    void Dx_Sound1Destroy(System::TObject* sender);
    void Dx_Sound1DSEnumerate(System::TObject* sender, GUID* guid, const System::AnsiString& description,
                              const System::AnsiString& module, void* context, bool& stop);
    void Dx_Input1Destroy(System::TObject* sender);
    void Dx_InputDevice1Create(System::TObject* sender);
    void Dx_InputDevice1Destroy(System::TObject* sender);
    void clientConnect(System::TObject* sender, Scktcomp::TCustomWinSocket* socket);
    void clientDisconnect(System::TObject* sender, Scktcomp::TCustomWinSocket* socket);
    void clientRead(System::TObject* sender, Scktcomp::TCustomWinSocket* socket);
    void clientError(System::TObject* sender, Scktcomp::TCustomWinSocket* socket, Scktcomp::TErrorEvent event,
                     int& errorCode);
    void ApplicationEvents1Activate(System::TObject* sender);
    void ApplicationEvents1Deactivate(System::TObject* sender);
    void ApplicationEvents1Exception(System::TObject* sender, Sysutils::Exception* exception);
    void Timer1Timer(System::TObject* sender);

    // One 6 ms tick of the game logic.
    void HandleMMTimerEvent();
    // The drawing pass's steps.
    void RenderMainLoop();
    void RenderMainLoop_Game();
    void RenderMainLoop_Menu();
    void RenderFpsOverlay();
    void RenderDrag();
    void RenderOffscreenToPrimary();
    void RenderGame_MapLoadScreen();
    void RenderGame_ViewPort_Frame();
    void RenderGame_BottomPanel();
    // The map-load screen's download notice for a map file of that size.
    static System::AnsiString MapLoadingText(int expectedFileSize);
    // The status widget's play time: "01h 02m 05s", the hours only when there are any.
    static System::AnsiString PlayTimeText(int64_t seconds);
    // The status text as the status line shows it: cut and ended in "..."
    // when it is wider than `width` pixels in the fonts' current face.
    static System::AnsiString FitStatusText(::Fonts& fonts, System::AnsiString text, int width);

    // Three failed bitmap copies within one purge cycle switch on the
    // alternative copy path.
    void CountDrawError();
    bool isActive() const { return active != 0 && minimized == 0; }
    static System::AnsiString VersionString(int a, int b, int c);
    // Picks the credits' name colour that reads on the menu background.
    void SampleCreditNameColor();

    // True once a start-up stopped at the data-folder check; the process
    // then ends with exit code 1.
    static bool StartUpAborted();

    // Steps of the create handler that make or wire one member each, on the
    // members made before them; a test form without the whole start-up
    // takes the same steps for the members it needs.
    void OpenDirectDraw();
    void CreateSfxController();
    void WireKeyBoard();
    void WireClient();

    // Components, in creation order; the form owns them.
    TDx_Draw* Dx_Draw1 = nullptr;
    TDx_DrawSurface* PrimarySurface = nullptr;
    TDDSurfaceDesc* PrimaryDesc = nullptr;
    TDDSCaps* PrimaryCaps = nullptr;
    TDx_DrawClipper* DrawClipper = nullptr;
    TDx_DrawSurface* BackBuffer = nullptr;  // never created: there is no flip chain
    TDDSurfaceDesc* BackDesc = nullptr;
    TDDSCaps* BackCaps = nullptr;
    TDx_Sound* Dx_Sound1 = nullptr;
    TDx_SoundBuffer* SoundBuffer1 = nullptr;
    TDSBufferDesc* SoundDesc1 = nullptr;
    TDx_SoundBuffer* SoundBuffer2 = nullptr;
    TDSBufferDesc* SoundDesc2 = nullptr;
    TDx_SoundBuffer* SoundBuffer3 = nullptr;
    TDSBufferDesc* SoundDesc3 = nullptr;
    TDx_SoundBuffer* SoundBuffer4 = nullptr;
    TDx_SoundBuffer* SoundBuffer5 = nullptr;
    TDx_SoundBuffer* SoundBuffer6 = nullptr;
    TDx_SoundBuffer* SoundBuffer7 = nullptr;
    TDx_DrawSurface* OffscreenSurface = nullptr;
    TDDSurfaceDesc* OffscreenDesc = nullptr;  // never used: the off-screen surface is described in PrimaryDesc
    TDDSCaps* OffscreenCaps = nullptr;
    TDDPixelFormat* OffscreenFormat = nullptr;
    TDx_Input* Dx_Input1 = nullptr;
    TDIDevCaps* InputCaps = nullptr;
    TDIKeyboardState* KeyboardState = nullptr;
    TDx_InputDevice* Dx_InputDevice1 = nullptr;
    Scktcomp::TClientSocket* client = nullptr;  // the socket component; Client below is the protocol object
    Appevnts::TApplicationEvents* ApplicationEvents1 = nullptr;
    Extctrls::TTimer* Timer1 = nullptr;

    // Managers, made by the create handler and kept until the process ends.
    ::Fonts* Fonts = nullptr;
    ::GfxVault* GfxVault = nullptr;
    ::GfxTransfers* GfxTransfers = nullptr;
    ::StringContainer* StringContainer = nullptr;
    ::FileController* FileController = nullptr;
    ::AnimationController* AnimationController = nullptr;
    ::SfxController* SfxController = nullptr;
    ::GfxController* GfxController = nullptr;
    ::MapController* MapController = nullptr;
    ::Config* Config = nullptr;
    ::FileThemes* FileThemes = nullptr;
    ::WinRegister* WinRegister = nullptr;
    ::FFileLog* FFileLog = nullptr;
    ::ItemValues* ItemValues = nullptr;
    ::NpcValues* NpcValues = nullptr;
    ::SkillValues* SkillValues = nullptr;
    ::ClassValues* ClassValues = nullptr;
    ::MapItems* MapItems = nullptr;
    ::Players* Players = nullptr;
    ::Effects* Effects = nullptr;
    ::Npcs* Npcs = nullptr;
    ::Edits* Edits = nullptr;
    ::EditCanvas* EditCanvas = nullptr;
    ::SoundMapper* SoundMapper = nullptr;
    ::MagicMapper* MagicMapper = nullptr;
    ::WeaponMapper* WeaponMapper = nullptr;
    ::KeyBoard* KeyBoard = nullptr;
    ::Mouser* Mouser = nullptr;
    ::ExtBlts* ExtBlts = nullptr;
    ::Client* Client = nullptr;  // the protocol object; client above is its socket component
    // Made at the first lost connection; it keeps a granted session.
    std::unique_ptr<::ReconnectDriver> reconnectDriver;

    Classes::TStringList* soundDescriptions = nullptr;
    Classes::TStringList* soundModules = nullptr;
    Classes::TList* soundGuids = nullptr;
    int tickCount = 0;   // 0..199
    int frameCount = 0;  // drawing passes since the last wrap
    unsigned char showFps = 0;
    int framesPer200Ticks = 0;  // the figure shown
    int drawPass = 0;
    int clientHeightFix = 0;
    int64_t startTime = 0;  // calendar seconds when start-up finished
    unsigned char viewportRedraw = 0;
    unsigned char dragActive = 0;
    int linkRect[4] = {0, 0, 0, 0};
    uint32_t mmTimerId = 0;
    int16_t protocolVersion[3] = {0, 0, 0};
    int16_t minThemeVersion[2] = {0, 0};
    unsigned char minimized = 0;
    unsigned char active = 0;
    unsigned char created = 0;
    unsigned char loginCountdown = 0;
    unsigned char redrawCountdown = 0;
    int drawErrors = 0;
    unsigned char presentRequest = 0;
    unsigned char gameStep = 0;
    unsigned char keyboardAcquired = 0;
    System::AnsiString cornerText;
    unsigned char itemDragDrawn = 0, spellDragDrawn = 0, skillDragDrawn = 0;
    uint32_t creditNameColor = 0;
    System::AnsiString statusWidgetText;  // as the status widget last drew it

private:
    bool CheckDataFolder();
    void OpenSoundDevice();
    void CreateManagers();
    void WireManagers();
    void SizeWindow();
    void TearDownFromMenus();
    void RunGameStep();
    void RunControllerTicks();
    void LoadPendingGraphics(int slot);
    void RunMusicStep();
    void Purge();
    void DrawIntro();
    void InstallApplicationEvents();
    int GameMode() const;
    // Window coordinates to 640 x 480 game coordinates.
    std::pair<int, int> GameCoordinates(int x, int y) const;
};

// The multimedia timer's callback: one tick on the main form.
void MMTimerProc(uint32_t id, uint32_t message, uintptr_t user, uintptr_t dw1, uintptr_t dw2);

// Builds the form and its components, binds their events and hands the
// form to the application, which runs its create handler.
void CreateFormOf(Forms::TApplication& application, TMainForm** out);
// The same up to the hand-over: the form, its components and their events,
// without start-up. The game socket runs over `transport` when one is given
// (the socket then owns it), else over TCP.
void BuildMainForm(Forms::TApplication& application, TMainForm** out, morvane::net::Transport* transport);

extern TMainForm* MainForm;
