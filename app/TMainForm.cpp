/*
 * Builds the main window with its devices and managers and runs the program's two clocks. The
 * multimedia timer's ticks read the keyboard, move the world and run the controllers; the passes
 * of Timer1 load graphics, draw onto OffscreenSurface and copy it to PrimarySurface. The two meet
 * in flags: gameStep says that a game step is ready to be drawn, viewportRedraw that the map view
 * is out of date, presentRequest that the picture has to be copied. BuildMainForm must bind the
 * events before FormCreate runs, and FormCreate sets created near its end, which many handlers
 * test first. WireClient joins the protocol object to the screens through callbacks, and FormClose
 * and FormDestroy stop and free things in turn.
 */
#include "app/TMainForm.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <span>
#include <vector>

#include "app/AnimationController.h"
#include "app/CreditsController.h"
#include "app/DrawRate.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/IntroController.h"
#include "app/MenuController.h"
#include "app/ReconnectDriver.h"
#include "app/ViewportOverlays.h"
#include "app/WorldLayers.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/FFileLog.h"
#include "data/FileController.h"
#include "data/FileThemes.h"
#include "data/MessageBoxKinds.h"
#include "data/ScreenModes.h"
#include "data/StringContainer.h"
#include "data/WinRegister.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValues.h"
#include "dispatch/PacketProcessor.h"
#include "input/KeyBoard.h"
#include "input/Mouser.h"
#include "interface/BossBars.h"
#include "interface/ChatController.h"
#include "interface/ChatLine.h"
#include "interface/EditCanvas.h"
#include "interface/Edits.h"
#include "interface/InterfaceGraphics.h"
#include "interface/Notification.h"
#include "interface/PaperdollController.h"
#include "interface/PopupElement.h"
#include "interface/SpellController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "runtime/ProjectValues.h"
#include "runtime/compat/RandomState.h"
#include "runtime/dx/DxResult.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/forms/MessageDlg.h"
#include "runtime/forms/TScreen.h"
#include "runtime/legacy/TimerFunctions.h"
#include "runtime/system/DateTime.h"
#include "windows/CaptchaController.h"
#include "windows/CrafterController.h"
#include "windows/DialogController.h"
#include "windows/GameGraphics.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/JukeboxController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/MsgBoardController.h"
#include "windows/MusicianController.h"
#include "windows/ReportController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/TradeController.h"
#include "windows/VisualDocController.h"
#include "world/CacheStep.h"
#include "world/Effects.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/GfxTransfers.h"
#include "world/GfxVault.h"
#include "world/IntroGraphics.h"
#include "world/MagicMapper.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/MenuGraphics.h"
#include "world/Npcs.h"
#include "world/Players.h"
#include "world/SoundMapper.h"
#include "world/WeaponMapper.h"

// MMTimerProc reaches the form through this pointer, because the timer callback is given no object
// to work on.
TMainForm* MainForm = nullptr;

namespace {

using System::AnsiString;

constexpr char kHeader[] = "Tavrin 0.3.35\n\n";
// At the 6 ms period set in FormCreate a cycle lasts about 1.2 seconds. The shorter steps of 10,
// 20, 40 and 100 ticks all divide 200, so the wrap to 0 keeps them in rhythm; a new length has to
// stay a multiple of each.
constexpr int kTicksPerCycle = 200;
// The purge sets the pass number back to 0, so the regular passes count from 1 to 49.
constexpr int kPurgePass = 49;
constexpr int kAltF4 = 115;
constexpr int kShiftAlt = 2;
constexpr int kPrintScreen = 44;
// DirectDraw's surface-lost result. After the final copy either surface may report it, and both
// are then restored.
constexpr uint32_t kSurfaceLost = 0x887601C2u;
constexpr int kOffscreenWidth = 640;
constexpr int kOffscreenHeight = 480;
// The final copy starts this many rows below the top of the form's bounds, which include the
// caption.
constexpr int kCaption = 20;
// A login dropped by the server is kept this many menu ticks (one minute)
// for the player to enter again.
constexpr int kRememberedLoginTicks = 500;

// The keyboard device's identifier; the device of this system takes any.
const GUID kSysKeyboard{};

// Set when the player aborts at the data folder report. It lives outside the form, so it can still
// be read after the form is deleted.
bool g_startUpAborted = false;

// The form's sound buffers in member order: the first plays the ambient loop,
// the other six are the effect buffers. Shutdown stops, waits for and
// destroys them in this order; the sound device's destroy event destroys them
// in reverse.
constexpr TDx_SoundBuffer* TMainForm::*kSoundBuffers[] = {
    &TMainForm::SoundBuffer1, &TMainForm::SoundBuffer2, &TMainForm::SoundBuffer3, &TMainForm::SoundBuffer4,
    &TMainForm::SoundBuffer5, &TMainForm::SoundBuffer6, &TMainForm::SoundBuffer7,
};

// The lists of cache operations the form walks, each in its own order.
using G = ::GfxController;

// The drawing pass's loading slots, by pass number modulo 4; slot 0 loads
// nothing. Each pass loads its own subset, at most one step per cache.
constexpr CacheStep kLoadSlot1[] = {
    kCacheStep<&G::tileGraphics, &TileGraphics::LoadPendingGraphic>,
    kCacheStep<&G::topGraphics, &TopGraphics::LoadPendingGraphic>,
    kCacheStep<&G::blendGraphics, &BlendGraphics::LoadPendingGraphic>,
    kCacheStep<&G::itemGraphics, &ItemGraphics::LoadPendingGraphics>,
    kCacheStep<&G::npcGraphics, &NpcGraphics::LoadPendingGraphic>,
};
constexpr CacheStep kLoadSlot2[] = {
    kCacheStep<&G::wallGraphics, &WallGraphics::LoadPendingGraphic>,
    kCacheStep<&G::objectGraphics, &ObjectGraphics::LoadPendingGraphic>,
    kCacheStep<&G::tileGraphics, &TileGraphics::LoadPendingGraphic>,
    kCacheStep<&G::topGraphics, &TopGraphics::LoadPendingGraphic>,
    kCacheStep<&G::blendGraphics, &BlendGraphics::LoadPendingGraphic>,
    kCacheStep<&G::effectGraphics, &EffectGraphics::LoadPendingGraphic>,
    kCacheStep<&G::itemGraphics, &ItemGraphics::LoadPendingGraphics>,
};
constexpr CacheStep kLoadSlot3[] = {
    kCacheStep<&G::maskGraphics, &MaskGraphics::LoadPendingGraphic>,
    kCacheStep<&G::objectGraphics, &ObjectGraphics::LoadPendingGraphic>,
    kCacheStep<&G::wallGraphics, &WallGraphics::LoadPendingGraphic>,
    kCacheStep<&G::tileGraphics, &TileGraphics::LoadPendingGraphic>,
    kCacheStep<&G::itemGraphics, &ItemGraphics::LoadPendingGraphics>,
    kCacheStep<&G::iconGraphics, &IconGraphics::LoadPendingGraphic>,
    kCacheStep<&G::effectGraphics, &EffectGraphics::LoadPendingGraphic>,
};
// Indexed by the slot number. Tile and item graphics stand in all three lists and so get three
// chances in four passes, while NPC graphics load in slot 1 alone and masks and icons in slot 3
// alone.
constexpr std::span<const CacheStep> kLoadSlots[] = {{}, kLoadSlot1, kLoadSlot2, kLoadSlot3};

// The purge every 49 passes, all ten caches.
constexpr CacheStep kPurge[] = {
    kCacheStep<&G::objectGraphics, &ObjectGraphics::PurgeUnusedGraphics>,
    kCacheStep<&G::maskGraphics, &MaskGraphics::PurgeUnusedGraphics>,
    kCacheStep<&G::wallGraphics, &WallGraphics::PurgeUnusedGraphics>,
    kCacheStep<&G::tileGraphics, &TileGraphics::PurgeUnusedGraphics>,
    kCacheStep<&G::topGraphics, &TopGraphics::PurgeUnusedGraphics>,
    kCacheStep<&G::blendGraphics, &BlendGraphics::PurgeUnusedGraphics>,
    kCacheStep<&G::itemGraphics, &ItemGraphics::PurgeUnusedGraphics>,
    kCacheStep<&G::iconGraphics, &IconGraphics::PurgeUnusedGraphics>,
    kCacheStep<&G::effectGraphics, &EffectGraphics::PurgeUnusedGraphics>,
    kCacheStep<&G::npcGraphics, &NpcGraphics::PurgeUnusedGraphics>,
};

// Alt+F4 in the menus empties the caches of the world; the top layer keeps
// its graphics here, and the effect and icon caches are never emptied.
constexpr CacheStep kReleaseAtTeardown[] = {
    kCacheStep<&G::npcGraphics, &NpcGraphics::ReleaseGraphics>,
    kCacheStep<&G::objectGraphics, &ObjectGraphics::ReleaseGraphics>,
    kCacheStep<&G::blendGraphics, &BlendGraphics::ReleaseGraphics>,
    kCacheStep<&G::maskGraphics, &MaskGraphics::ReleaseGraphics>,
    kCacheStep<&G::wallGraphics, &WallGraphics::ReleaseGraphics>,
    kCacheStep<&G::tileGraphics, &TileGraphics::ReleaseGraphics>,
    kCacheStep<&G::itemGraphics, &ItemGraphics::ReleaseGraphics>,
    kCacheStep<&G::itemGraphics, &ItemGraphics::ReleaseSubItemGraphics>,
};

// One controller's calls of the game step, made only when the controller
// exists. Window controllers share no interface: each row names its own
// calls.
using ControllerTick = void (*)(::AnimationController&);
// Turns a member pointer and a list of methods into one plain function. The comma fold makes the
// calls from left to right, so the popup row runs Tick before Render; results are discarded. A
// controller that is null is skipped.
template <auto controller, auto... calls>
constexpr ControllerTick kScreenTick = [](::AnimationController& s) {
    if (auto* c = s.*controller) (static_cast<void>((c->*calls)()), ...);
};
// The same for controllers that hang on panelOwner, which may itself be missing.
template <auto controller, auto... calls>
constexpr ControllerTick kPanelTick = [](::AnimationController& s) {
    if (s.panelOwner == nullptr) return;
    if (auto* c = s.panelOwner->*controller) (static_cast<void>((c->*calls)()), ...);
};
using S = ::AnimationController;
using P = InterfaceController;

// The controller ticks of every game step, in every screen mode; each
// controller decides itself whether it has anything to do.
constexpr ControllerTick kControllerTicks[] = {
    kScreenTick<&S::captcha, &CaptchaController::Update>,
    kScreenTick<&S::visualDoc, &VisualDocController::Tick>,
    kScreenTick<&S::jukebox, &JukeboxController::Tick>,
    kScreenTick<&S::musician, &MusicianController::Tick>,
    kScreenTick<&S::menu, &MenuController::OnTimer>,
    kPanelTick<&P::chat, &ChatController::OnTimer>,
    kPanelTick<&P::spells, &SpellController::Tick>,
    kPanelTick<&P::skills, &SkillController::Tick>,
    kPanelTick<&P::status, &StatusController::Tick>,
    kScreenTick<&S::social, &SocialController::OnTimer>,
    kPanelTick<&P::playerlist, &PlayerlistController::Tick>,
    kPanelTick<&P::group, &GroupController::Tick>,
    kScreenTick<&S::trade, &TradeController::Tick>,
    kScreenTick<&S::guild, &GuildController::Tick>,
    kScreenTick<&S::dialog, &DialogController::Tick>,
    kScreenTick<&S::memo, &MemoController::Tick>,
    kScreenTick<&S::report, &ReportController::Tick>,
    kScreenTick<&S::law, &LawController::Tick>,
    kScreenTick<&S::inn, &InnController::Tick>,
    kScreenTick<&S::learn, &LearnController::Tick>,
    kScreenTick<&S::crafter, &CrafterController::Update>,
    kScreenTick<&S::shop, &ShopController::Tick>,
    kScreenTick<&S::msgBoard, &MsgBoardController::Tick>,
    kScreenTick<&S::locker, &LockerController::Tick>,
    kScreenTick<&S::game, &GameController::Tick>,
    kPanelTick<&P::newslist, &NewslistController::Tick>,
    kPanelTick<&P::help, &HelpController::Tick>,
    kPanelTick<&P::inventory, &InventoryController::Tick>,
    kPanelTick<&P::bars, &GameBars::Tick>,
    kScreenTick<&S::popup, &PopupElement::Tick, &PopupElement::Render>,
    kScreenTick<&S::bossBars, &BossBars::Update, &BossBars::RenderNames>,
    kScreenTick<&S::notification, &Notification::Tick>,
};

// The managers live until the process ends. The form itself is deleted when
// the main loop ends, so their addresses are kept here: they stay reachable,
// and a leak check does not count them.
// The list itself is never freed, since leak checks run after static
// destructors.
std::vector<const void*>& KeptManagers() {
    static auto* kept = new std::vector<const void*>;
    return *kept;
}

// The failure text comes from the file check. A failure of kind "V3" adds the list of sound
// folders, and the general advice closes the report in either case.
AnsiString DataFolderReport(const FileController& files) {
    AnsiString text = AnsiString(kHeader) + "Morvane File Protection Error\n" +
                      "Some files are missing, blocked or corrupted\n\n" + files.failureText + "\n\n";
    if (files.failureKind == "V3")
        text += AnsiString("Missing sound path or files detected.\n") +
                "Make sure the following files are present:\n\n" + "folder: \\sfx\\client\\\n" +
                "folder: \\sfx\\ctrl\\\n" + "folder: \\sfx\\effect\\\n" + "folder: \\sfx\\instr\\\n\n";
    text += AnsiString("1) Please, do not move Morvane (morvane.exe) outside \n") + "of it's program folder.\n\n" +
            "2) The file could potentially be blocked. Try to allow\n" +
            "the file inside your virus scanner or Windows Defender.\n\n" +
            "3) If this message is repeated consider to completely uninstall\n" +
            "Morvane and re-install the correct client version.\n" + "Goto: " + morvane::values::kWebSiteAddress;
    return text;
}

// Drawn with the bottom panel, further down.
void DrawChatModeIcon(TMainForm& form);

}  // namespace

// Makes an empty form: its components come from BuildMainForm and its managers from FormCreate.
TMainForm::TMainForm(Classes::TComponent* owner) : TForm(owner) {}

// Managers deleted earlier, as in TearDownFromMenus or CheckDataFolder, were set to null there and
// are passed over here. Fonts, GfxVault, GfxTransfers and FFileLog are not in the list because
// FormDestroy deletes them.
TMainForm::~TMainForm() {
    auto& kept = KeptManagers();
    for (const void* m : {static_cast<const void*>(StringContainer),
                          static_cast<const void*>(FileController),
                          static_cast<const void*>(AnimationController),
                          static_cast<const void*>(SfxController),
                          static_cast<const void*>(GfxController),
                          static_cast<const void*>(MapController),
                          static_cast<const void*>(Config),
                          static_cast<const void*>(FileThemes),
                          static_cast<const void*>(WinRegister),
                          static_cast<const void*>(ItemValues),
                          static_cast<const void*>(NpcValues),
                          static_cast<const void*>(SkillValues),
                          static_cast<const void*>(ClassValues),
                          static_cast<const void*>(MapItems),
                          static_cast<const void*>(Players),
                          static_cast<const void*>(Effects),
                          static_cast<const void*>(Npcs),
                          static_cast<const void*>(Edits),
                          static_cast<const void*>(EditCanvas),
                          static_cast<const void*>(SoundMapper),
                          static_cast<const void*>(MagicMapper),
                          static_cast<const void*>(WeaponMapper),
                          static_cast<const void*>(KeyBoard),
                          static_cast<const void*>(Mouser),
                          static_cast<const void*>(ExtBlts),
                          static_cast<const void*>(Client),
                          static_cast<const void*>(soundDescriptions),
                          static_cast<const void*>(soundModules),
                          static_cast<const void*>(soundGuids)})
        if (m != nullptr) kept.push_back(m);
    // Without this the global would point at freed memory for whatever runs
    // after the main loop.
    if (MainForm == this) MainForm = nullptr;
}

bool TMainForm::StartUpAborted() { return g_startUpAborted; }

// The numbers 0, 3 and 29 give "0.3.29".
AnsiString TMainForm::VersionString(int a, int b, int c) {
    return AnsiString(a) + "." + AnsiString(b) + "." + AnsiString(c);
}

// Answers 0 while there is no AnimationController, that is before CreateManagers has made it and
// after TearDownFromMenus has deleted it.
int TMainForm::GameMode() const { return AnimationController != nullptr ? AnimationController->GetScreenMode() : 0; }

// ---------------------------------------------------------------------------
// Construction

void CreateFormOf(Forms::TApplication& application, TMainForm** out) {
    // The null transport leaves the choice to the socket component. FormLoaded comes second, so
    // the handlers are bound by the time it is called.
    BuildMainForm(application, out, nullptr);
    application.FormLoaded(*out);
}

// Creates the form and its components, sets their properties and binds their events, but starts
// nothing: the socket is inactive and the timer off when it returns. The caller's pointer is set
// before the components exist. A transport passed in goes to the socket component in place of its
// default one.
void BuildMainForm(Forms::TApplication& application, TMainForm** out, morvane::net::Transport* transport) {
    TMainForm* form = new TMainForm(&application);
    *out = form;

    // Registers a component with the form and hands the same typed pointer back, so that creating,
    // registering and storing fit in one line.
    auto own = [form](auto* component) {
        form->InsertComponent(component);
        return component;
    };
    form->Dx_Draw1 = own(new TDx_Draw(form));
    form->PrimarySurface = own(new TDx_DrawSurface(form));
    form->PrimaryDesc = own(new TDDSurfaceDesc(form));
    form->PrimaryCaps = own(new TDDSCaps(form));
    form->DrawClipper = own(new TDx_DrawClipper(form));
    form->BackBuffer = own(new TDx_DrawSurface(form));
    form->BackDesc = own(new TDDSurfaceDesc(form));
    form->BackCaps = own(new TDDSCaps(form));
    form->Dx_Sound1 = own(new TDx_Sound(form));
    form->SoundBuffer1 = own(new TDx_SoundBuffer(form));
    form->SoundDesc1 = own(new TDSBufferDesc(form));
    form->SoundBuffer2 = own(new TDx_SoundBuffer(form));
    form->SoundDesc2 = own(new TDSBufferDesc(form));
    form->SoundBuffer3 = own(new TDx_SoundBuffer(form));
    form->SoundDesc3 = own(new TDSBufferDesc(form));
    form->SoundBuffer4 = own(new TDx_SoundBuffer(form));
    form->SoundBuffer5 = own(new TDx_SoundBuffer(form));
    form->SoundBuffer6 = own(new TDx_SoundBuffer(form));
    form->SoundBuffer7 = own(new TDx_SoundBuffer(form));
    form->OffscreenSurface = own(new TDx_DrawSurface(form));
    form->OffscreenDesc = own(new TDDSurfaceDesc(form));
    form->OffscreenCaps = own(new TDDSCaps(form));
    form->OffscreenFormat = own(new TDDPixelFormat(form));
    form->Dx_Input1 = own(new TDx_Input(form));
    form->InputCaps = own(new TDIDevCaps(form));
    form->KeyboardState = own(new TDIKeyboardState(form));
    form->Dx_InputDevice1 = own(new TDx_InputDevice(form));
    form->client =
        own(transport != nullptr ? new Scktcomp::TClientSocket(form, transport) : new Scktcomp::TClientSocket(form));
    form->ApplicationEvents1 = own(new Appevnts::TApplicationEvents(form));
    form->Timer1 = own(new Extctrls::TTimer(form));

    // Form style 3 (stay on top) and the font have no effect on the
    // emulated screen; they are kept as the form describes itself.
    form->SetWidth(705);
    // This size holds until FormCreate, which sets 640 by 480 and then lets SizeWindow adjust it.
    form->SetHeight(527);
    form->SetCaption("Morvane");
    form->Color = 0;
    form->Font->Color = static_cast<Graphics::TColor>(0x80000008);
    form->Font->Name = "MS Sans Serif";
    form->Font->Style = 0;
    form->SetPosition(Forms::poScreenCenter);

    // The primary description is a starting value: Dx_Draw1Create sets its flags and caps anew
    // before it creates a surface from it.
    form->PrimaryDesc->flags = 0x21;
    form->PrimaryCaps->caps = 0x4200;
    form->PrimaryDesc->caps = form->PrimaryCaps;
    form->BackDesc->flags = 1;
    form->BackCaps->caps = 0x4004;
    form->BackDesc->caps = form->BackCaps;
    form->SoundDesc1->flags = 0x18080;
    form->SoundDesc2->flags = 0x180A0;
    form->SoundDesc3->flags = 0x180A0;
    form->OffscreenDesc->flags = 1;
    form->OffscreenCaps->caps = 0x840;
    form->OffscreenDesc->caps = form->OffscreenCaps;

    form->client->SetActive(false);
    // FormCreate replaces this port with the one from the settings.
    form->client->Port = 8078;
    // The drawing pass needs the managers, so the timer stays off until FormCreate has made them.
    // The interval of 1 ms asks for passes as fast as the timer delivers them.
    form->Timer1->SetEnabled(false);
    form->Timer1->SetInterval(1);

    using std::placeholders::_1;
    using std::placeholders::_2;
    using std::placeholders::_3;
    using std::placeholders::_4;
    using std::placeholders::_5;
    using std::placeholders::_6;
    // Each handler is bound to the raw form pointer, so no component may raise an event after the
    // form is gone.
    form->OnClose = std::bind(&TMainForm::FormClose, form, _1, _2);
    form->OnCreate = std::bind(&TMainForm::FormCreate, form, _1);
    form->OnDestroy = std::bind(&TMainForm::FormDestroy, form, _1);
    form->OnKeyDown = std::bind(&TMainForm::FormKeyDown, form, _1, _2, _3);
    form->OnMouseDown = std::bind(&TMainForm::FormMouseDown, form, _1, _2, _3, _4, _5);
    form->OnMouseMove = std::bind(&TMainForm::FormMouseMove, form, _1, _2, _3, _4);
    form->OnMouseUp = std::bind(&TMainForm::FormMouseUp, form, _1, _2, _3, _4, _5);
    form->OnMouseWheelDown = std::bind(&TMainForm::FormMouseWheelDown, form, _1, _2, _3, _4);
    form->OnMouseWheelUp = std::bind(&TMainForm::FormMouseWheelUp, form, _1, _2, _3, _4);
    form->OnShow = std::bind(&TMainForm::FormShow, form, _1);
    form->Dx_Draw1->OnCreate = std::bind(&TMainForm::Dx_Draw1Create, form, _1);
    form->Dx_Draw1->OnDestroy = std::bind(&TMainForm::Dx_Draw1Destroy, form, _1);
    form->Dx_Draw1->OnEnumDisplayModes = std::bind(&TMainForm::Dx_Draw1EnumDisplayModes, form, _1);
    form->PrimarySurface->OnCreate = std::bind(&TMainForm::PrimarySurfaceCreate, form, _1);
    form->PrimarySurface->OnSurfaceLost = std::bind(&TMainForm::PrimarySurfaceSurfaceLost, form, _1);
    form->BackBuffer->OnSurfaceLost = std::bind(&TMainForm::PrimarySurfaceSurfaceLost, form, _1);
    form->Dx_Sound1->OnCreate = std::bind(&TMainForm::Dx_Sound1Create, form, _1);
    form->Dx_Sound1->OnDestroy = std::bind(&TMainForm::Dx_Sound1Destroy, form, _1);
    form->Dx_Sound1->OnEnumerate = std::bind(&TMainForm::Dx_Sound1DSEnumerate, form, _1, _2, _3, _4, _5, _6);
    form->Dx_Input1->OnDestroy = std::bind(&TMainForm::Dx_Input1Destroy, form, _1);
    form->Dx_InputDevice1->OnCreate = std::bind(&TMainForm::Dx_InputDevice1Create, form, _1);
    form->Dx_InputDevice1->OnDestroy = std::bind(&TMainForm::Dx_InputDevice1Destroy, form, _1);
    form->client->OnConnect = std::bind(&TMainForm::clientConnect, form, _1, _2);
    form->client->OnDisconnect = std::bind(&TMainForm::clientDisconnect, form, _1, _2);
    form->client->OnRead = std::bind(&TMainForm::clientRead, form, _1, _2);
    form->client->OnError = std::bind(&TMainForm::clientError, form, _1, _2, _3, _4);
    form->ApplicationEvents1->OnActivate = std::bind(&TMainForm::ApplicationEvents1Activate, form, _1);
    form->ApplicationEvents1->OnDeactivate = std::bind(&TMainForm::ApplicationEvents1Deactivate, form, _1);
    form->ApplicationEvents1->OnException = std::bind(&TMainForm::ApplicationEvents1Exception, form, _1, _2);
    form->Timer1->OnTimer = std::bind(&TMainForm::Timer1Timer, form, _1);
}

// ---------------------------------------------------------------------------
// Start-up

bool TMainForm::CheckDataFolder() {
    // True means that start-up goes on, either because the files are complete or because the
    // player chose Ignore. Abort deletes the FileController, records the abort and closes the
    // form.
    if (FileController->VerifyFiles()) return true;
    const int answer = Dialogs::MessageDlg(DataFolderReport(*FileController), Dialogs::mtError,
                                           Dialogs::Button(Dialogs::mbAbort) | Dialogs::Button(Dialogs::mbIgnore), 0);
    if (answer != Dialogs::mrAbort) return true;  // Ignore: go on with what is there
    delete FileController;
    FileController = nullptr;
    g_startUpAborted = true;
    // The field created is still 0 here, so FormClose and FormDestroy return at once and touch
    // none of the managers that were not made.
    Close();
    return false;
}

// The order follows what each step needs. The data folder is checked before anything is read from
// it, the settings come before the code that asks them, and DirectDraw is opened before
// CreateManagers, which hands the off-screen surface on and loads graphics. The timers start near
// the end, because a tick or a pass uses nearly all of the managers. An aborted check leaves early
// with created at 0.
void TMainForm::FormCreate(System::TObject*) {
    minimized = 0;
    loginCountdown = 0;
    active = 0;
    created = 0;
    // The version sent to the server starts as 0.3.29; a build version in the settings replaces
    // the last number further down.
    protocolVersion[0] = 0;
    protocolVersion[1] = 3;
    protocolVersion[2] = 29;
    minThemeVersion[0] = 0;
    minThemeVersion[1] = 3;
    FileController = new ::FileController();
    if (!CheckDataFolder()) return;

    Config = new ::Config();
    FileThemes = new ::FileThemes(".\\gfx\\themes\\", minThemeVersion[0], minThemeVersion[1]);
    StringContainer = new ::StringContainer(Config->GetLanguage(), "data");
    // SetLanguage may answer with another language than the one asked for, so the settings take
    // over its answer.
    Config->SetLanguage(StringContainer->SetLanguage(Config->GetLanguage()));
    // Layout 4 takes its keys from the language data. Without any keys there, layout 0 is used.
    if (Config->GetKeyboardLayout() == 4 && StringContainer->keyboardKeys.empty()) Config->SetKeyboardLayout(0);
    FFileLog = new ::FFileLog(Config->GetLogChat(), Config->GetChatLogPath());
    WinRegister = new ::WinRegister();
    Fonts = new ::Fonts(1);
    GfxVault = new ::GfxVault();
    GfxTransfers = new ::GfxTransfers();

    // An outdated theme is still applied, since the box merely informs. When no theme loads,
    // graphics files 1 and 2 keep the names the vault gave them.
    if (FileThemes->LoadTheme(Config->GetThemeFile())) {
        if (FileThemes->outdated)
            Dialogs::MessageDlg(AnsiString(kHeader) + "Installed theme [" + FileThemes->name +
                                    " ] is not up-to-date.\n" +
                                    "Suggestion: fix or change theme using configuration tool.\n\n" +
                                    "Min. needed theme version: " + AnsiString(minThemeVersion[0]) + "." +
                                    AnsiString(minThemeVersion[1]) + "\n" + "Theme target version: " +
                                    AnsiString(FileThemes->targetMajor) + "." + AnsiString(FileThemes->targetMinor),
                                Dialogs::mtInformation, Dialogs::Button(Dialogs::mbOK), 0);
        GfxVault->SetGfxFileName(1, FileThemes->gfxFile1);
        GfxVault->SetGfxFileName(2, FileThemes->gfxFile2);
    }

    // Installed this early the activation handler does no harm: it returns while created is 0.
    InstallApplicationEvents();
    // The first pass thus purges at once, as 640 is above kPurgePass. Purge sets the number to 0,
    // the pass ends by adding 1, and the second pass is the first that loads graphics.
    drawPass = 640;
    clientHeightFix = 0;
    SetWidth(640);
    SetHeight(480);
    // The settings always answer (-1, -1): the form stays centred.
    SetPosition(Forms::poScreenCenter);

    // The setting is read and then switched off, so what is created below finds a windowed
    // program. The remembered value serves once more at the end, where it stretches the form to
    // the size of the screen.
    const bool fullscreen = Config->GetFullscreen();
    Config->SetFullscreen(false);

    // The input object comes before the keyboard device, which is created from it. One that
    // already exists is destroyed first.
    if (Dx_Input1->Created) Dx_Input1->Destroy();
    Dx_Input1->Create();
    Dx_InputDevice1->Create(&kSysKeyboard, Dx_Input1);

    // At volume 0 no sound device is opened and the three device lists are not made.
    if (Config->GetSoundVolume() > 0) OpenSoundDevice();

    SetBorderStyle(Config->GetSizeable() ? Forms::bsSizeable : 1);

    OpenDirectDraw();

    CreateManagers();

    presentRequest = 0;
    viewportRedraw = 0;
    dragActive = 0;
    SetWidth(640);
    SetHeight(480);
    if (Config->GetSkipIntro()) SfxController->PlayMusic(1);

    // Runs after the border style is set, because the border decides how much of the form's height
    // is left for the client area.
    SizeWindow();

    // The socket component client takes the address; the protocol object Client only judges it.
    const AnsiString host = Config->GetHost();
    if (::Client::IsIpAddress(host))
        client->Address = host;
    else
        client->Host = host;
    // Has to precede SetVersions, which passes the three numbers to the protocol object. A setting
    // of 0 keeps 29.
    if (Config->GetBuildVersion() > 0) protocolVersion[2] = static_cast<int16_t>(Config->GetBuildVersion());
    Client->SetVersions(protocolVersion[0], protocolVersion[1], protocolVersion[2]);
    if (fullscreen) {
        SetWidth(Forms::Screen.GetWidth());
        SetHeight(Forms::Screen.GetHeight());
    }

    if (Config->GetDebug())
        Dialogs::MessageDlg(AnsiString(kHeader) + "DEBUGMODE, Erase config.ini file to fix", Dialogs::mtWarning,
                            Dialogs::Button(Dialogs::mbOK), 0);

    // Whoever reads this count from the settings from here on gets one more than was configured: 4
    // for a setting of 3.
    Config->SetSoundBuffers(Config->GetSoundBuffers() + 1);
    client->Port = Config->GetPort();

    // The identifier is kept because FormClose and TearDownFromMenus need it to stop the ticks.
    // The period is 6 ms.
    mmTimerId = timeSetEvent(6, 0, MMTimerProc, 0, kTimePeriodic);
    Timer1->SetEnabled(true);
    // From here on the handlers that test created do their work: mouse moves, activation, closing
    // and destroying.
    created = 1;
    compat::borland::ThreadState()->Randomize();
    // The play time in the status widget counts from this moment.
    startTime = static_cast<int64_t>(std::time(nullptr));
}

// Its create event makes the primary surface, the off-screen surface and the
// clipper, at the form's size of the moment.
void TMainForm::OpenDirectDraw() {
    // Closing an open object first raises Dx_Draw1Destroy, which destroys its surfaces, so that
    // Create starts from nothing.
    if (Dx_Draw1->Created) Dx_Draw1->Destroy();
    // Create is given the address of this number, so it is static and stays valid after the call
    // returns. With the hardware setting a null pointer goes instead and picks the default driver.
    static int softwareDraw = 2;
    Dx_Draw1->Create(Config->GetDDrawHardware() ? nullptr : &softwareDraw);
}

// Opens the first sound device that works. DSEnumerate calls Dx_Sound1DSEnumerate for the devices
// it finds, which fills the three lists; entry 0 is tried first, then the others in order. When
// none opens, the settings are switched to silent.
void TMainForm::OpenSoundDevice() {
    // The lists have to exist before the enumeration, since its handler stops at once when one of
    // them is null.
    soundDescriptions = new Classes::TStringList;
    soundModules = new Classes::TStringList;
    soundGuids = new Classes::TList;
    bool available = false;
    if (Dx_Sound1->DSEnumerate(nullptr)) {
        if (Dx_Sound1->Created) Dx_Sound1->Destroy();
        if (soundDescriptions->Count() > 0) Dx_Sound1->Create(static_cast<GUID*>(soundGuids->Get(0)));
        available = Dx_Sound1->Created;
        // Entry 0 has been tried above, so the loop begins at 1 and ends with the first device
        // that opens.
        if (!available && soundGuids->Count() >= 2)
            for (int i = 1; i < soundGuids->Count() && soundDescriptions->Count() > 0 && !available; ++i)
                available = Dx_Sound1->Create(static_cast<GUID*>(soundGuids->Get(i))) && Dx_Sound1->Created;
    } else {
        available = Dx_Sound1->Created;
    }
    if (available) return;
    // Setting the volume to 0 reaches the sound controller too, because CreateSfxController reads
    // it from the settings afterwards.
    Config->SetSoundAvailable(0);
    Config->SetSoundVolume(0);
}

// The order matters where one manager takes another's work: the mappers and the sound controller
// come first, the graphics controller precedes the loading calls below, and ExtBlts needs the
// off-screen surface that OpenDirectDraw has made. WireManagers comes last, when KeyBoard and
// Client exist.
void TMainForm::CreateManagers() {
    SoundMapper = new ::SoundMapper();
    MagicMapper = new ::MagicMapper();
    WeaponMapper = new ::WeaponMapper();
    KeyBoard = new ::KeyBoard();
    Mouser = new ::Mouser();
    CreateSfxController();
    AnimationController = new ::AnimationController(Config->GetSkipIntro());
    GfxController = new ::GfxController(Config->GetPreloadTileGfx(), Config->GetPreloadMapGfx());
    MapController = new ::MapController();
    ExtBlts = new ::ExtBlts(OffscreenSurface);
    Players = new ::Players(Config->GetPreloadCharacterGfx());
    Npcs = new ::Npcs(Config->GetPreloadCharacterGfx());
    Effects = new ::Effects();
    MapItems = new ::MapItems();
    ItemValues = new ::ItemValues("./pub/", 0);
    NpcValues = new ::NpcValues("./pub/", 0);
    SkillValues = new ::SkillValues("./pub/", 0);
    ClassValues = new ::ClassValues("./pub/", 0);
    // The edit boxes take their colour from the theme object, which FormCreate makes even when no
    // theme file loads.
    Edits = new ::Edits(static_cast<int>(FileThemes->EDITS));
    EditCanvas = new ::EditCanvas();
    GfxController->CreateMenuGraphics();
    GfxController->LoadMenuGraphics(Config->GetSkipSoftpad());
    GfxController->LoadMainMenuScreen(true);
    GfxController->LoadSpriteGraphics();
    EditCanvas->LoadResource();
    Client = new ::Client();
    WireManagers();
}

// Hands the controller its buffers and a set of callbacks to the form. Buffer 1 plays the ambient
// loop and buffers 2 to 7 the effects, the same split as in kSoundBuffers.
void TMainForm::CreateSfxController() {
    SfxSurroundings surroundings;
    surroundings.config = Config;
    surroundings.sound = Dx_Sound1;
    surroundings.ambientBuffer = SoundBuffer1;
    surroundings.effectBuffers = {SoundBuffer2, SoundBuffer3, SoundBuffer4, SoundBuffer5, SoundBuffer6, SoundBuffer7};
    surroundings.bufferDesc = SoundDesc1;
    surroundings.isMinimised = [this] { return minimized != 0; };
    surroundings.screenMode = [this] { return GameMode(); };
    // Positional sounds are measured from the own character; the members are
    // read when a sound plays, since the world is made after the controller.
    surroundings.playerCell = [this] {
        // Client and Players are made later in CreateManagers. A sound played before that is
        // measured from cell (0, 0).
        if (Client == nullptr || Players == nullptr) return std::pair<int, int>(0, 0);
        const int own = Client->GetPlayerId();
        return std::pair<int, int>(Players->GetX(own), Players->GetY(own));
    };
    // Without it a stopped map song is queued again by the music step, in
    // the menus too.
    surroundings.clearMapMusic = [this] {
        if (MapController != nullptr) MapController->ClearMusic();
    };
    SfxController = new ::SfxController(Config->GetSoundVolume(), Config->GetMusicVolume(), std::move(surroundings));
}

void TMainForm::WireManagers() {
    WireKeyBoard();
    WireClient();
}

void TMainForm::WireKeyBoard() {
    // The two callbacks are asked while the keyboard is polled, so the first answers for the
    // window's state at that moment and the second gives the chat line a chance at the keys.
    KeyBoard->Attach({Dx_Input1, Dx_InputDevice1, KeyboardState, &kSysKeyboard, [this] { return isActive(); },
                      [this] { return ChatLine().HandleEditKeys(*KeyBoard); }});
}

void TMainForm::WireClient() {
    // Client, the protocol object, sends and receives through client, the socket component.
    Client->AttachSocket(client);
    Client->AttachConfig(Config);
    // Through these callbacks the protocol object reaches the screens. Each looks its member up
    // when it is called, so it works on the managers of that moment and not on those that existed
    // when it was wired.
    ConnectionScreens& screens = Client->Screens();
    screens.screenMode = [this] { return GameMode(); };
    screens.dialogText = [this](int dialog, bool body) { return StringContainer->GetDialogText(dialog, body); };
    screens.clearInputFlag = [this] { Edits->inputEnabled = 0; };
    screens.requestViewportRedraw = [this] { viewportRedraw = 1; };
    screens.playClientSound = [this](int sound) { SfxController->PlaySfx(sound); };
    screens.showPendingScreen = [this] {
        if (Mouser != nullptr) Mouser->ShowPendingScreen();
    };
    screens.resetQuestMarkers = [this] { Client->questMarkers.Reset(); };
    screens.showMenuMessage = [this](const AnsiString& title, const AnsiString& text) {
        AnimationController->menu->ShowMessageBox(MenuController::kMessageBox, title, text);
    };
    screens.showGameMessage = [this](const AnsiString& title, const AnsiString& text) {
        AnimationController->game->ShowMessageBox(MessageBoxTypes::kOk, MessageBoxActions::kLogoutOnClose, title, text);
    };
    screens.clearPendingScreens = [this] {
        MenuController& menu = *AnimationController->menu;
        menu.accountCreationPending = menu.reconnectPending = menu.loginPending = 0;
    };
    screens.leaveEnteringGame = [this] {
        AnimationController->menu->SetEnteringGame(0);
        AnimationController->menu->loadingBoxOpen = 0;
    };
    // The credits roll keeps its screen: the message shows over it.
    screens.returnToMainMenu = [this] {
        if (AnimationController->credits->running) return;
        Edits->Clear();
        GfxController->LoadMainMenuScreen(false);
        AnimationController->SetSubState(1);
    };
    screens.rememberLogin = [this] {
        MenuController& menu = *AnimationController->menu;
        menu.rememberedAccountName = menu.padAccountName;
        menu.rememberedPassword = menu.padText;
        menu.rememberedLoginTicks = kRememberedLoginTicks;
    };
    screens.closeMenuWindows = [this] {
        AnimationController->menu->formWindowOpen = 0;
        AnimationController->menu->textWindowOpen = 0;
    };
    screens.closeCaptcha = [this] {
        if (AnimationController->captcha->open) AnimationController->captcha->Close();
    };
    screens.reconnectInstead = [this] {
        // The driver is made at the first loss and then kept, because its phase has to survive
        // from one loss to the next. A true answer tells the caller that the driver is dealing
        // with the loss.
        if (!reconnectDriver) reconnectDriver = std::make_unique<::ReconnectDriver>(*this);
        return reconnectDriver->MorvaneReconnectInstead();
    };
    RequestContext& requests = Client->Requests().Context();
    requests.playSound = [this](int sound) { SfxController->PlaySfx(sound); };
    // The menu state is read when a request goes out, not when the client is wired.
    const auto menu = [this]() -> MenuController& { return *AnimationController->menu; };
    requests.keepLoginName = [menu](const AnsiString& name) { menu().accountNameToRemember = name; };
    requests.confirmedCharacterId = [menu] { return menu().pendingCharacterId; };
    requests.selectReplyNumber = [menu] { return static_cast<int>(menu().entryId); };
    requests.isMapNeeded = [menu] { return menu().IsMapNeeded(); };
    requests.isItemFileNeeded = [menu] { return menu().IsItemFileNeeded(); };
    requests.isNpcFileNeeded = [menu] { return menu().IsNpcFileNeeded(); };
    requests.isSkillFileNeeded = [menu] { return menu().IsSkillFileNeeded(); };
    requests.isClassFileNeeded = [menu] { return menu().IsClassFileNeeded(); };
    requests.mapNumber = [this] { return MapController != nullptr ? MapController->targetMapId : 0; };
    // Gives the number of the download part expected next: kind 2 asks the items, 3 the NPCs, 4
    // the skills and 5 the classes. Another kind, or a set that does not exist, answers 1.
    requests.partCounter = [this](int kind) {
        switch (kind) {
            case 2: return ItemValues != nullptr ? ItemValues->download.expectedPart : 1;
            case 3: return NpcValues != nullptr ? NpcValues->download.expectedPart : 1;
            case 4: return SkillValues != nullptr ? SkillValues->download.expectedPart : 1;
            case 5: return ClassValues != nullptr ? ClassValues->download.expectedPart : 1;
            default: return 1;
        }
    };
    // A set already loaded stays as it is; the others are read from their parts.
    requests.reloadDataSets = [this] {
        if (ItemValues != nullptr) ItemValues->Load(nullptr);
        if (SkillValues != nullptr) SkillValues->Load(nullptr);
        if (NpcValues != nullptr) NpcValues->Load(nullptr);
        if (ClassValues != nullptr) ClassValues->Load(nullptr);
    };
    requests.dialogText = [this](int dialog, bool body) { return StringContainer->GetDialogText(dialog, body); };
    requests.showGameMessage = [this](int type, int action, const AnsiString& title, const AnsiString& text) {
        AnimationController->game->ShowMessageBox(type, action, title, text);
    };
    requests.requestViewportRedraw = [this] { viewportRedraw = 1; };
    // Unset, a large gold drop went out without the box that asks first.
    requests.goldDropWarning = [this] { return AnimationController->panelOwner->goldDropConfirm != 0; };
    requests.clearGoldDropWarning = [this] { AnimationController->panelOwner->goldDropConfirm = 0; };
    requests.characterLevel = [this] { return AnimationController->panelOwner->status->level; };
    requests.refreshQuestMarkers = [this] { Client->questMarkers.RefreshAfterDialogue(); };
    // The guild window keeps the number of the NPC it was opened from for the requests that
    // follow.
    requests.setGuildNpc = [this](int npc) { AnimationController->guild->npcIndex = npc; };
    requests.interfaceText = [this](int n) { return StringContainer->GetText(n); };
    requests.showStatusMessage = [this](int kind, const AnsiString& text) {
        AnimationController->panelOwner->ShowStatusMessage(kind, text);
    };
    // Unset, every pickup was refused as without room.
    requests.groundItemId = [this](int uid) { return MapItems != nullptr ? MapItems->GetItemId(uid) : 0; };
    requests.reserveGroundPickup = [this](int uid, int item) {
        return AnimationController->panelOwner->inventory->ReserveGroundPickup(uid, item);
    };
}

// Finds out how much the window frame takes. A form 500 high whose client area is 467 gives a fix
// of 473 - 467 = 6 and a new height of 506; with 455 the fix is 18, and the height stops at 512.
// Above 472 the fix stays 0. RenderOffscreenToPrimary adds the same fix to the top edge of the
// copy.
void TMainForm::SizeWindow() {
    SetHeight(500);
    SetWidth(640);
    if (GetClientHeight() <= 472) clientHeightFix = 473 - GetClientHeight();
    SetHeight(std::min(clientHeightFix + GetHeight(), 512));
    SetClientWidth(640);
    SetClientHeight(480);
}

void TMainForm::InstallApplicationEvents() {
    Forms::TApplication& app = Forms::Application;
    // The sound controller asks for this flag through its isMinimised callback.
    app.OnMinimize = [this](System::TObject*) { minimized = 1; };
    app.OnRestore = [this](System::TObject*) { minimized = 0; };
    app.OnActivate = [this](System::TObject*) {
        // The application can be activated while FormCreate is still running, before KeyBoard
        // exists.
        if (!created) return;
        // Deactivation destroys the keyboard device, so it is made anew here. Its create event
        // sets the data format and acquires the keyboard again.
        if (Dx_InputDevice1->Created) Dx_InputDevice1->Destroy();
        Dx_InputDevice1->Create(&kSysKeyboard, Dx_Input1);
        // The countdown falls in slot 1 passes alone, so a value of 2 brings the full redraw at
        // the second of these and not at once.
        if (KeyBoard->WasDeletePressed() || Config->GetForceBuffer()) redrawCountdown = 2;
        active = 1;
    };
    app.OnDeactivate = [this](System::TObject*) {
        if (Dx_InputDevice1->Created) Dx_InputDevice1->Destroy();
        active = 0;
    };
}

// ---------------------------------------------------------------------------
// After-create, show, close, destroy

void TMainForm::MorvaneAfterCreate() {
    // After an aborted start-up there is nothing to prepare.
    if (!created) return;
    drawErrors = 0;
    showFps = 0;
}

void TMainForm::FormShow(System::TObject*) {
    // A form whose start-up was aborted closes itself here instead of showing.
    if (!created) {
        Close();
        return;
    }
    UpdateSystemMenu();
}

void TMainForm::FormClose(System::TObject*, Forms::TCloseAction&) {
    // Silences the buffers and stops both clocks before FormDestroy starts to free things. The
    // wait of 200 ms gives a timer callback that is already running time to return.
    if (!created) return;
    for (auto buffer : kSoundBuffers) (this->*buffer)->Stop();
    Timer1->SetEnabled(false);
    timeKillEvent(mmTimerId);
    Sleep(200);
}

void TMainForm::FormDestroy(System::TObject*) {
    // Takes the program down in dependent order: the game session, the socket, the log, the sound
    // buffers, the devices and last the graphics helpers. The logout comes first, while the
    // connection is still open and the panels exist.
    if (!created) return;
    if (AnimationController != nullptr && AnimationController->GetScreenMode() == ::AnimationController::kGame)
        AnimationController->panelOwner->Logout();
    // Cleared before the rest, so that a mouse move or an activation raised during shutdown
    // returns early.
    created = 0;
    if (client->GetActive()) client->SetActive(false);
    if (FFileLog != nullptr) FFileLog->Close();
    for (auto buffer : kSoundBuffers) (this->*buffer)->Stop();
    // One count shared by the seven waits: a buffer that keeps playing
    // holds shutdown up for at most about a second in all.
    int waited = 0;
    for (auto buffer : kSoundBuffers) {
        while ((this->*buffer)->Playing) {
            Sleep(1);
            // The count goes up by one per sleep. When one buffer has used the 1000 up, each later
            // buffer that still plays gets a single sleep of 1 ms before it is given up.
            const bool enough = waited >= 1000;
            ++waited;
            if (enough) break;
        }
    }
    // Destroyed ahead of Dx_Sound1. When the device's own destroy event runs below, its Created
    // tests then find no buffer left to destroy.
    for (auto buffer : kSoundBuffers)
        if ((this->*buffer)->Created) (this->*buffer)->Destroy();
    if (Dx_Input1->Created) Dx_Input1->Destroy();
    if (Dx_Sound1->Created) Dx_Sound1->Destroy();
    // This raises Dx_Draw1Destroy, which takes the surfaces with it.
    if (Dx_Draw1->Created) Dx_Draw1->Destroy();
    // The libraries are closed while the vault that holds them still exists.
    if (GfxVault != nullptr) GfxVault->CloseAllLibraries();
    delete Fonts;
    Fonts = nullptr;
    delete GfxVault;
    GfxVault = nullptr;
    delete GfxTransfers;
    GfxTransfers = nullptr;
    delete FFileLog;
    FFileLog = nullptr;
}

// ---------------------------------------------------------------------------
// Keys, activation, sockets, exceptions

void TMainForm::FormKeyDown(System::TObject*, uint16_t& key, Classes::TShiftState shift) {
    // Reacts to Alt+F4 and to no other key. In the menus the program ends at once, in the game the
    // player is asked first, and in any other mode the key is ignored.
    if (key != kAltF4 || (shift & kShiftAlt) == 0) return;
    switch (GameMode()) {
        case ::AnimationController::kMenus:
            TearDownFromMenus();
            break;
        case ::AnimationController::kGame:
            AnimationController->game->ShowMessageBox(MessageBoxTypes::kYesNo, MessageBoxActions::kLeaveGame,
                                                      StringContainer->GetDialogText(36, false),
                                                      StringContainer->GetDialogText(36, true));
            // While this is 0, FormMouseDown gives no text box the focus, so clicks on the
            // question cannot land in the chat line.
            Edits->inputEnabled = 0;
            break;
        default:
            break;
    }
}

// Ends the program from the menus without waiting for FormClose. The tick is stopped first and the
// socket closed, then the world is emptied, the graphics are freed, the devices destroyed and the
// two controllers deleted. Their null pointers make a late tick or drawing pass return at once,
// until Terminate ends the main loop.
void TMainForm::TearDownFromMenus() {
    if (mmTimerId != 0) timeKillEvent(mmTimerId);
    if (client->GetActive()) client->SetActive(false);
    Edits->Clear();
    Players->Clear();
    Effects->Clear();
    MapItems->ClearKeepingProtection();
    ::GfxController& gfx = *GfxController;
    // The graphics go before Dx_Draw1 is destroyed further down, while DirectDraw can still take
    // them back.
    RunCacheSteps(kReleaseAtTeardown, gfx);
    gfx.FreeMenuGraphics();
    gfx.FreeGameGraphics();
    gfx.FreeHoverLabel();
    // Raises Dx_Sound1Destroy, which still uses the sound controller; that one is not deleted
    // here.
    if (Dx_Sound1->Created) Dx_Sound1->Destroy();
    if (Dx_Input1->Created) Dx_Input1->Destroy();
    if (Dx_Draw1->Created) Dx_Draw1->Destroy();
    delete AnimationController;
    AnimationController = nullptr;
    delete GfxController;
    GfxController = nullptr;
    Forms::Application.Terminate();
}

void TMainForm::ApplicationEvents1Activate(System::TObject*) {
    if (created) active = 1;
}

void TMainForm::ApplicationEvents1Deactivate(System::TObject*) { active = 0; }

// A framework exception that escapes a handler ends that handler silently.
void TMainForm::ApplicationEvents1Exception(System::TObject*, Sysutils::Exception*) {}

// The socket component client reports; the protocol object Client handles.
void TMainForm::clientConnect(System::TObject*, Scktcomp::TCustomWinSocket*) { Client->SendInitRequest(); }

void TMainForm::clientRead(System::TObject*, Scktcomp::TCustomWinSocket* socket) {
    Client->ReceiveData(socket, socket->ReceiveText());
}

// ReconnectDriver::FallBack makes the same call when its attempts have failed, so both ways end in
// the same handling.
void TMainForm::clientDisconnect(System::TObject*, Scktcomp::TCustomWinSocket*) { Client->HandleDisconnect(); }

void TMainForm::clientError(System::TObject*, Scktcomp::TCustomWinSocket* socket, Scktcomp::TErrorEvent,
                            int& errorCode) {
    // The socket is closed here, and the zeroed error code tells the socket component that the
    // error is dealt with; otherwise it would raise an exception of its own.
    socket->Close();
    errorCode = 0;
}

// ---------------------------------------------------------------------------
// DirectX wrapper events

void TMainForm::Dx_Draw1Create(System::TObject*) {
    // Runs inside Dx_Draw1->Create. One description serves both surfaces: first it describes the
    // primary surface, then it is filled again for the off-screen surface with the form's width
    // and height. An exception from the framework ends the work quietly and leaves the remaining
    // surfaces uncreated.
    try {
        if (PrimarySurface->Created) PrimarySurface->Destroy();
        Dx_Draw1->SetCooperativeLevel(GetHandle(), 8);
        PrimaryDesc->flags = 0;
        PrimaryCaps->caps = kCapsPrimary;
        PrimaryDesc->caps = PrimaryCaps;
        PrimarySurface->Create(PrimaryDesc, Dx_Draw1);
        PrimaryDesc->flags = kDescWidth | kDescHeight;
        PrimaryCaps->caps = kCapsOffscreenPlain;
        PrimaryDesc->width = static_cast<uint32_t>(GetWidth());
        PrimaryDesc->height = static_cast<uint32_t>(GetHeight());
        OffscreenSurface->Create(PrimaryDesc, Dx_Draw1);
        // The clipper is tied to the form's window, so the final copy stays within the part of the
        // window that can be seen.
        DrawClipper->Create(Dx_Draw1);
        DrawClipper->SetHWnd(GetHandle());
        PrimarySurface->SetClipper(DrawClipper);
    } catch (Sysutils::Exception&) {
    }
}

void TMainForm::Dx_Draw1Destroy(System::TObject*) {
    // The back buffer is tested first because the windowed start-up does not create it.
    OffscreenSurface->Destroy();
    if (BackBuffer->Created) BackBuffer->Destroy();
    PrimarySurface->Destroy();
}

// These serve only a full-screen mode, which start-up switches off.
void TMainForm::Dx_Draw1EnumDisplayModes(System::TObject*) {}
void TMainForm::PrimarySurfaceCreate(System::TObject*) {}
void TMainForm::PrimarySurfaceSurfaceLost(System::TObject*) {}

void TMainForm::Dx_InputDevice1Create(System::TObject*) {
    // DirectInput wants the data format set before the device is acquired.
    Dx_InputDevice1->SetDataFormat(KeyboardState);
    Dx_InputDevice1->SetCooperativeLevel(Forms::Application.GetHandle(), 10);
    // The result is kept so that the destroy handler releases the keyboard only if it was really
    // acquired.
    keyboardAcquired = Dx_InputDevice1->Acquire() ? 1 : 0;
    if (keyboardAcquired) Dx_InputDevice1->Poll();
}

void TMainForm::Dx_InputDevice1Destroy(System::TObject*) {
    if (keyboardAcquired) Dx_InputDevice1->Unacquire();
}

void TMainForm::Dx_Input1Destroy(System::TObject*) {
    // The keyboard device was created from this input object and therefore has to go before it.
    if (Dx_InputDevice1->Created) Dx_InputDevice1->Destroy();
}

void TMainForm::Dx_Sound1Create(System::TObject*) { Dx_Sound1->SetCooperativeLevel(Forms::Application.GetHandle(), 2); }

void TMainForm::Dx_Sound1Destroy(System::TObject*) {
    // The ambient loop is stopped before its buffer is destroyed below. The test covers a device
    // that closes before the sound controller is made, as in OpenSoundDevice.
    if (SfxController != nullptr) SfxController->StopAmbientSounds();
    // Last made, first destroyed. (An index loop: clang 14's ranges cannot
    // reverse an array of member pointers.)
    for (std::size_t i = std::size(kSoundBuffers); i-- > 0;)
        if ((this->*kSoundBuffers[i])->Created) (this->*kSoundBuffers[i])->Destroy();
}

void TMainForm::Dx_Sound1DSEnumerate(System::TObject*, GUID* guid, const AnsiString& description,
                                     const AnsiString& module, void*, bool& stop) {
    // Adds one entry to each list per device, so the same index means the same device in all
    // three. The pointer to the identifier is stored as it comes, and OpenSoundDevice passes it on
    // to Create.
    if (soundDescriptions == nullptr || soundModules == nullptr || soundGuids == nullptr) {
        stop = true;
        return;
    }
    soundDescriptions->Add(description);
    soundModules->Add(module);
    soundGuids->Add(guid);
}

void TMainForm::CountDrawError() {
    // The third error since the last purge switches drawing to BitBlt. Purge sets the count back
    // to 0, so two errors before it and two after it change nothing. The switch itself is not
    // undone by the purge.
    ++drawErrors;
    if (drawErrors >= 3 && !Config->GetUseBitBltDraw()) Config->SetUseBitBltDraw(true);
}

// ---------------------------------------------------------------------------
// The logic tick

void MMTimerProc(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) {
    // A tick may come before the global is set or after the destructor has cleared it.
    if (MainForm != nullptr) MainForm->HandleMMTimerEvent();
}

// One tick of the logic clock. The keyboard is read at each tick, the timers move every 10 ticks,
// the game steps every 20, sounds and finished effects are seen to every 40 and the edit boxes,
// panels and tile frames every 100. The wrap sets the count to 0, which all the tests below match,
// so tick 200 does all of this at once.
void TMainForm::HandleMMTimerEvent() {
    if (AnimationController == nullptr) return;
    ++tickCount;
    KeyBoard->PollKeyboard();
    if (tickCount >= kTicksPerCycle) {
        // Tick 0 of the cycle: the wrap stands in for the 10-tick step.
        framesPer200Ticks = frameCount;
        tickCount = 0;
        // The frames counted since the last wrap have just been stored; RenderFpsOverlay shows
        // that number.
        frameCount = 0;
        AnimationController->UpdateTimers();
    } else if (tickCount % 10 == 0) {
        AnimationController->UpdateTimers();
    }
    if (tickCount % 20 == 0) RunGameStep();
    // Raised at ticks 1, 21, 41 and so on, one tick after the game step, so the drawing pass is
    // let in when the step is complete. RenderMainLoop_Game takes the flag back.
    if (tickCount % 20 == 1) gameStep = 1;
    if (tickCount % 40 == 0) {
        SfxController->UpdateSounds();
        if (AnimationController->IsAnimating()) AnimationController->UpdateIntroAndDelays();
        Effects->RemoveFinished();
    }
    if (tickCount % 100 == 0) {
        Edits->TimerTick();
        AnimationController->panelOwner->OnTimer();
        MapController->AdvanceTileFrame();
    }
}

// One step of the world. The walking path goes first, then players, effects, NPCs and the map are
// animated; the mouse is looked at afterwards, against the positions of this step, and the window
// controllers come last. Quest markers are asked for in the game screen over an open connection,
// and just when ShouldPoll says that it is time.
void TMainForm::RunGameStep() {
    // client is the socket component, Client the protocol object that polls over it.
    if (GameMode() == ScreenModes::kGame && client->GetActive() &&
        Client->questMarkers.ShouldPoll(QuestNpcMarkers::Clock::now()))
        Client->Requests().RequestQuestNpcMarkers();
    AnimationController->panelOwner->UpdateScreenEffects();
    MapController->pathFinder.FollowPath();
    Players->Animate();
    Effects->Animate();
    Npcs->Animate();
    MapItems->UpdateHoverLabel();
    MapController->Animate();
    if (Client != nullptr) Client->dispatcher->warpWatch.Check();
    Mouser->HandleMove();
    RunControllerTicks();
}

// Runs the table from top to bottom, so the order of its rows is the order of the updates.
void TMainForm::RunControllerTicks() {
    for (ControllerTick tick : kControllerTicks) tick(*AnimationController);
}

// ---------------------------------------------------------------------------
// Mouse

void TMainForm::FormMouseMove(System::TObject*, Classes::TShiftState, int x, int y) {
    // Moves before the end of start-up are dropped, since Mouser may not exist yet.
    if (!created) return;
    const auto [gx, gy] = GameCoordinates(x, y);
    Mouser->SetPosition(gx, gy);
}

void TMainForm::FormMouseDown(System::TObject*, Controls::TMouseButton button, Classes::TShiftState, int x, int y) {
    // Presses before start-up completed still reach the router, as the game
    // has it; only what it needs must exist.
    if (Mouser == nullptr) return;
    const auto [gx, gy] = GameCoordinates(x, y);
    if (Edits != nullptr && Edits->GetCount() > 0 && Edits->inputEnabled) {
        for (Edits->MoveFirst(); !Edits->IsAtEnd(); Edits->MoveNext()) {
            const Edit e = Edits->GetCurrentEdit();
            // Both edges count as inside: a box at left 10 with width 100 takes x from 10 to 110.
            // The first box that is hit gets the focus and ends the search, so of two overlapping
            // boxes one reacts.
            if (gx < e.left || gx > e.left + e.width || gy < e.top || gy > e.top + e.height) continue;
            Edits->FocusClickedEdit(e);
            SfxController->PlaySfx(4);
            break;
        }
    }
    // The router gets the press also when it has focused a text box.
    Mouser->HandleMouseDown(gx, gy, button == Controls::mbLeft ? ::Mouser::kLeftButton : ::Mouser::kOtherButton);
}

void TMainForm::FormMouseUp(System::TObject*, Controls::TMouseButton, Classes::TShiftState, int, int) {
    if (Mouser != nullptr) Mouser->HandleMouseUp();
}

void TMainForm::FormMouseWheelDown(System::TObject*, Classes::TShiftState, Windows::TPoint&, bool&) {
    if (Mouser != nullptr) Mouser->HandleWheel(::Mouser::kWheelDown);
}

void TMainForm::FormMouseWheelUp(System::TObject*, Classes::TShiftState, Windows::TPoint&, bool&) {
    if (Mouser != nullptr) Mouser->HandleWheel(::Mouser::kWheelUp);
}

// Scales a point of the client area to the 640 by 480 game screen. In a client area of 1280 by 960
// the point (641, 300) becomes (320, 150); the fraction is cut off.
std::pair<int, int> TMainForm::GameCoordinates(int x, int y) const {
    const int width = GetClientWidth();
    const int height = GetClientHeight();
    // A client area without size would divide by zero: the point stays as the
    // host delivered it, already in game coordinates.
    const int gx = width > 0 ? static_cast<int>(x / (width / 640.0)) : x;
    const int gy = height > 0 ? static_cast<int>(y / (height / 480.0)) : y;
    return {gx, gy};
}

// ---------------------------------------------------------------------------
// The drawing pass

void TMainForm::Timer1Timer(System::TObject*) {
    // Alt+F4 in the menus deletes these just before the loop ends.
    if (AnimationController == nullptr || GfxController == nullptr) return;
    // The pass number sets the timetable. Between two purges it runs from 1 to 49: three passes
    // out of four load graphics, the music step comes at 12, 24, 36 and 48, and far-off or expired
    // players, items and NPCs are removed at 20 and 40. Loading in small portions keeps a single
    // pass short.
    const int slot = drawPass % 4;
    if (slot != 0) LoadPendingGraphics(slot);
    if (slot == 1) {
        // A countdown of 0 is off. Both countdowns move once in four passes, and the step from 1
        // to 0 triggers the action a single time.
        if (loginCountdown != 0 && --loginCountdown == 0) Mouser->OpenLoginScreen();
        // Outside the game screen the countdown runs out without effect, because the menus are
        // drawn whole in each pass anyway.
        if (redrawCountdown != 0 && --redrawCountdown == 0 && GameMode() == ::AnimationController::kGame) {
            presentRequest = 1;
            viewportRedraw = 1;
            InterfaceController& panels = *AnimationController->panelOwner;
            panels.RequestFullRedraw(1);
            panels.Invalidate();
            panels.InvalidateActivePanel();
        }
    }
    if (drawPass % 12 == 0) RunMusicStep();
    if (drawPass % 20 == 0) {
        Players->RemoveExpiredPlayers(MapController->GetCenterX(), MapController->GetCenterY());
        MapItems->RemoveDistantItems(MapController->GetCenterX(), MapController->GetCenterY());
        Npcs->RemoveExpiredNpcs();
    }
    // The comparison is not a plain equality because FormCreate starts the number at 640.
    if (drawPass >= kPurgePass) Purge();
    MorvaneDrawPass pass;
    RenderMainLoop();
    ++drawPass;
}

// With the debug setting only the players' sheets load.
void TMainForm::LoadPendingGraphics(int slot) {
    if (slot == 1) Players->LoadPendingGraphics();
    if (Config->GetDebug()) return;
    RunCacheSteps(kLoadSlots[slot], *GfxController);
}

// A pending song is started first. When nothing plays and the retry delay is over, the delay
// starts anew and, for the map's music modes 3 to 5, the map's song is queued; it is started by a
// later music step, not by this one.
void TMainForm::RunMusicStep() {
    if (SfxController->TakeMusicPending()) SfxController->PlayMusic(SfxController->GetQueuedMusic());
    if (!SfxController->IsMusicPlaying() && SfxController->IsMusicRetryReady()) {
        SfxController->StartMusicRetryDelay();
        const int mode = MapController->GetMusicMode();
        if (mode >= 3 && mode <= 5) SfxController->QueueMusic(MapController->GetMusicId());
    }
    // GetAsyncKeyState also reports a press since the last call, so a short tap between two music
    // steps, which are 12 passes apart, can still be noticed.
    if (GetAsyncKeyState(kPrintScreen) != 0 && GfxController->interfaceGraphics != nullptr)
        GfxController->interfaceGraphics->SaveScreenshot();
}

// Ends a round of 49 passes: the draw errors are forgotten, unused graphics leave the caches, the
// libraries age by one round and the pass number starts over.
void TMainForm::Purge() {
    drawErrors = 0;
    RunCacheSteps(kPurge, *GfxController);
    GfxVault->AgeLibraries();
    drawPass = 0;
}

// Draws one frame and presents it if something asked for that. The mode is read again before each
// of the three screens, so when the game drawing changes to the menus, the menus are drawn in the
// same pass. The frame counter and the dragged picture go on top, just before the copy.
void TMainForm::RenderMainLoop() {
    if (Client != nullptr) Client->dispatcher->downloadWatch.Check();
    if (GameMode() == ::AnimationController::kGame) RenderMainLoop_Game();
    if (GameMode() == ::AnimationController::kMenus) RenderMainLoop_Menu();
    if (GameMode() == ::AnimationController::kIntro) DrawIntro();
    RenderFpsOverlay();
    RenderDrag();
    RenderOffscreenToPrimary();
    // The dragged picture belongs on the visible screen but not in the off-screen picture. The
    // background under it is put back after the copy, so that a later pass that redraws little
    // leaves no trail.
    if (GfxController->interfaceGraphics != nullptr) {
        InterfaceGraphics& ig = *GfxController->interfaceGraphics;
        if (itemDragDrawn) ig.RestoreItemDragBackground();
        if (spellDragDrawn) ig.RestoreSpellDragBackground();
        if (skillDragDrawn) ig.RestoreSkillDragBackground();
    }
    ++frameCount;
}

// The intro is drawn on demand. The fill and the picture have a flag each; when both are raised
// the fill is done in this pass and the picture in the next, so the picture is not painted over.
// The flags are cleared even if the graphics are missing.
void TMainForm::DrawIntro() {
    IntroController& intro = *AnimationController->intro;
    const IntroGraphics* pictures = GfxController->introGraphics;
    if (intro.fillPending) {
        const morvane::gfx::Rect whole{0, 0, kOffscreenWidth, kOffscreenHeight};
        OffscreenSurface->Blt(&whole, nullptr, nullptr, kBltWait | kBltColorFill, pictures ? pictures->fill : nullptr);
        intro.fillPending = 0;
        presentRequest = 1;
    } else if (intro.picturePending) {
        // The column 141 is (640 - 358) / 2, which centres the picture across the screen.
        const morvane::gfx::Rect picture{0, 0, 358, 187};
        if (pictures != nullptr) OffscreenSurface->BltFast(141, 125, pictures->surface, &picture, kBltFastWait);
        intro.picturePending = 0;
        presentRequest = 1;
    }
}

// Picks the colour of the names in the credits by the menu background behind them. Two pixels are
// read, and dark names are used when both are bright; one dark pixel is enough for light names, as
// is a missing ExtBlts.
void TMainForm::SampleCreditNameColor() {
    constexpr uint32_t kDarkNames = 0x0A1428;
    constexpr uint32_t kLightNames = 0x78828C;
    const MenuGraphics* menu = GfxController != nullptr ? GfxController->menuGraphics : nullptr;
    TDx_DrawSurface* background = menu != nullptr ? menu->background : nullptr;
    bool bright = ExtBlts != nullptr;
    for (int y : {240, 340}) {
        if (!bright) break;
        // Channels of 100, 100 and 30 are bright: one is at least 60, and 30 + 2 * 100 is 230.
        // Channels of 20, 200 and 50 pass the first test but give 50 + 2 * 20 = 90, which is below
        // 120.
        const auto pixel = static_cast<uint32_t>(ExtBlts->ReadPixel(500, y, background));
        const uint32_t c0 = pixel & 0xFF, c1 = (pixel >> 8) & 0xFF, c2 = (pixel >> 16) & 0xFF;
        const bool dark = c0 < 60 && c1 < 60 && c2 < 60;
        bright = !dark && c2 + 2 * c0 >= 120;
    }
    creditNameColor = bright ? kDarkNames : kLightNames;
}

void TMainForm::RenderFpsOverlay() {
    // The number is written into frames that are going to be presented anyway and does not cause
    // one itself. BeginOffscreen is tested last, so that it is not left open by one of the other
    // conditions.
    if (!presentRequest || !showFps || !Fonts->BeginOffscreen()) return;
    // A framework exception while drawing is caught here, so that End still closes what
    // BeginOffscreen opened.
    try {
        Fonts->size = 7;
        Fonts->face = 0;
        Fonts->colour = 0xFFFFFF;
        Fonts->DrawString(2, 2, AnsiString(framesPer200Ticks));
    } catch (Sysutils::Exception&) {
    }
    Fonts->End();
}

// Draws the dragged item, spell or skill, according to the open panel: sub-state 6, 8 or 9. The
// three flags it sets tell RenderMainLoop which background to put back after the copy.
void TMainForm::RenderDrag() {
    itemDragDrawn = spellDragDrawn = skillDragDrawn = 0;
    InterfaceGraphics* ig = GfxController->interfaceGraphics;
    if (!dragActive || ig == nullptr) return;
    InterfaceController& p = *AnimationController->panelOwner;
    const int sub = AnimationController->GetSubState();
    // When a present is already due the dirty flag is not read and stays raised. Otherwise it is
    // read and cleared before the sub-state is compared, so it is also used up under another
    // panel.
    if ((presentRequest || p.inventory->TestAndClearDragDirty()) && sub == 6) {
        ig->DrawDraggedItem();
        presentRequest = 1;
        itemDragDrawn = 1;
    }
    if ((presentRequest || p.spells->TestAndClearDragDirty()) && sub == 8) {
        ig->RestoreSpellDragBackground();
        ig->DrawDraggedSpell();
        presentRequest = 1;
        spellDragDrawn = 1;
    }
    if ((presentRequest || p.skills->TestAndClearDragDirty()) && sub == 9) {
        ig->RestoreSkillDragBackground();
        ig->DrawDraggedSkill();
        presentRequest = 1;
        skillDragDrawn = 1;
    }
}

// Copies the whole off-screen picture into the window, stretched to its size. The request is
// cleared first, so one raised later belongs to the next copy.
void TMainForm::RenderOffscreenToPrimary() {
    if (!presentRequest) return;
    presentRequest = 0;
    Windows::TRect bounds = GetBoundsRect();
    // With bounds that begin at 100 and a height fix of 6, the picture begins at 100 + 20 + 6 =
    // 126.
    bounds.top += kCaption;
    if (clientHeightFix > 0) bounds.top += clientHeightFix;
    const morvane::gfx::Rect destination{bounds.left, bounds.top, bounds.right, bounds.bottom};
    // The wait comes directly before the copy, which keeps the change of picture away from the
    // middle of a screen refresh.
    Dx_Draw1->WaitForVerticalBlank(1);
    PrimarySurface->Blt(&destination, OffscreenSurface, nullptr, kBltWait, nullptr);
    if (PrimarySurface->LastResult == kSurfaceLost || OffscreenSurface->LastResult == kSurfaceLost)
        Dx_Draw1->RestoreAllSurfaces();
}

// Draws what has changed and leaves the rest of the off-screen picture as it was. A full redraw
// restores the frame in any pass; beyond that, the drawing waits for gameStep, then shows either
// the map-load screen or the world and the bottom panel.
void TMainForm::RenderMainLoop_Game() {
    InterfaceController& panels = *AnimationController->panelOwner;
    if (panels.IsFullRedrawPending()) {
        presentRequest = 1;
        viewportRedraw = 1;
        if (InterfaceGraphics* hud = GfxController->interfaceGraphics; hud != nullptr) {
            OffscreenSurface->BltFast(0, 0, hud->hudBackground, &InterfaceGraphics::kWholeHudBackground,
                                      kBltFastWait);
            // The frame covers the status widget, which is drawn only when
            // its text changes: without this it stays blank until then.
            statusWidgetText = AnsiString();
        }
        panels.ClearFullRedraw();
    }
    // Between two game steps the dirty flags are not read and wait for the next step. A map view
    // may still be drawn here when MorvaneDrawExtra asks for it.
    if (!gameStep) {
        if (MorvaneDrawExtra()) RenderGame_ViewPort_Frame();
        return;
    }
    gameStep = 0;
    // While a map loads, its screen takes the place of both the world and the bottom panel.
    if (MapController->IsLoading() || panels.loadingScreen != 0) {
        RenderGame_MapLoadScreen();
        return;
    }
    if (AnimationController->paperdoll->UpdateRaceWinnerIcon()) viewportRedraw = 1;
    // Asked in this order and no further once one answers: a change left
    // unasked is still there for the next step.
    const bool changed = MapController->ConsumeCursorMoved() || Npcs->ConsumeRedraw() || Players->ConsumeRedraw() ||
                         viewportRedraw != 0 || Edits->ConsumeTextChanged() ||
                         GfxController->npcDrawer.QuestMarkersNeedRedraw();
    if (changed) RenderGame_ViewPort_Frame();
    // Called on each game step even if the map view has not changed, since the panels keep flags
    // of their own.
    RenderGame_BottomPanel();
}

// Every menu frame is presented.
void TMainForm::RenderMainLoop_Menu() {
    presentRequest = 1;
    MenuGraphics* menu = GfxController->menuGraphics;
    MenuController* state = AnimationController->menu;
    // The link area is emptied in each frame and filled again by DrawFooter, so outside sub-state
    // 1 no old area is left to be clicked.
    std::fill(std::begin(linkRect), std::end(linkRect), 0);
    if (menu == nullptr || state == nullptr) return;
    // The drawing order from here on is the stacking order: background, the screen of the
    // sub-state, the loading box, the form window, the edit boxes, the credits, the text window
    // and last the message box.
    if (menu->background != nullptr && menu->background->Created) {
        const morvane::gfx::Rect whole{0, 0, kOffscreenWidth, kOffscreenHeight};
        OffscreenSurface->BltFast(0, 0, menu->background, &whole, kBltFastWait);
    }
    const int s = AnimationController->GetSubState();
    if (s == 1 || s == 2 || s == 4 || s == 7 || s == 8) menu->DrawMainMenuButtons();
    if (s == 5) {
        menu->DrawCharacterSelect();
        GfxController->spriteDrawer.DrawPreviewPlayers(0);
        menu->DrawCharacterSlotText();
    }
    if (s == 3) menu->DrawAccountCreationButtons();
    if (s == 9) {
        menu->DrawPasswordResetText();
        menu->DrawPasswordResetControls();
    }
    if (s == 10) {
        menu->DrawSignupCodeText();
        menu->DrawSignupCodeControls();
    }
    // Sub-states 4, 7 and 8 also have the main menu's buttons from above, so their confirm buttons
    // are added to these; sub-state 8 then adds the login text.
    if (s == 4 || s == 7 || s == 8) menu->DrawConfirmButtons();
    if (s == 8) {
        menu->DrawLoginText();
        menu->DrawKeyHighlights();
    }
    if (s == 1) menu->DrawFooter(linkRect);
    if (state->loadingBoxOpen) {
        menu->DrawLoadingBox();
        // The request for the game data is sent from the drawing, so it cannot leave before the
        // loading box has been drawn.
        if (state->IsRequestDelayDone() && Client != nullptr) Client->Requests().RequestGameData();
    }
    if (state->formWindowOpen) {
        const morvane::gfx::Rect window{0, 0, 465, 257};
        if (menu->formWindowBackground.Surface()->Created)
            OffscreenSurface->BltFast(state->formWindowX, state->formWindowY, menu->formWindowBackground.Surface(),
                                      &window, kBltFastWait);
        menu->DrawChangePasswordText();
        menu->DrawCreateCharacterControls();
        GfxController->spriteDrawer.DrawPreviewPlayers(1);
    }
    // The boxes are drawn after the form window, which holds some of them, and before the text
    // window and the message box, which are meant to cover them.
    if (Edits != nullptr && EditCanvas != nullptr && Edits->GetCount() > 0)
        EditCanvas->DrawEditBoxes(::EditCanvas::kEveryScreen);
    if (const CreditsController* credits = AnimationController->credits; credits != nullptr && credits->running)
        MenuGraphics::DrawCreditLines(*credits->shownKinds, *credits->shownY, *credits->shownTexts,
                                      static_cast<Graphics::TColor>(creditNameColor));
    if (state->textWindowOpen) {
        const morvane::gfx::Rect window{0, 0, 360, 240};
        if (menu->textWindowBackground.Surface()->Created)
            OffscreenSurface->BltFast(state->textWindowX, state->textWindowY, menu->textWindowBackground.Surface(),
                                      &window, kBltFastWait);
        menu->DrawListBoxText();
        menu->DrawListBoxControls();
    }
    // Drawn last, so a message lies on top of whatever else is open.
    if (state->messageBoxOpen) {
        const morvane::gfx::Rect box{0, 0, 290, 157};
        if (menu->messageBoxBackground.Surface()->Created)
            OffscreenSurface->BltFast(state->messageBoxX, state->messageBoxY, menu->messageBoxBackground.Surface(),
                                      &box, kBltFastWait);
        menu->DrawMessageBoxText();
        menu->DrawMessageBoxControls();
    }
}

namespace {

// The map view's dark back, with which every world frame and the map-load
// screen start.
void FillViewport(TMainForm& form) {
    // Without ExtBlts the colour is written out as 0x080808, the same grey of 8, 8, 8 in a 24-bit
    // layout.
    TDDBltFX fill(nullptr);
    fill.fillColor = form.ExtBlts != nullptr ? static_cast<uint32_t>(form.ExtBlts->MakeColor(8, 8, 8)) : 0x080808u;
    form.OffscreenSurface->Blt(&GameGraphics::kViewRect, nullptr, nullptr, kBltColorFill | kBltWait, &fill);
}

// The top HUD strip as the map-load screen restores it from the HUD sheet:
// the two end pieces and the strip that holds the status bars.
struct HudPiece {
    // The place on the off-screen surface; rect is the part of the HUD sheet that goes there.
    int x, y;
    morvane::gfx::Rect rect;
};
constexpr HudPiece kHudStripPieces[] = {
    {55, 0, InterfaceGraphics::kStatusBarLeftPiece},
    {77, 0, InterfaceGraphics::kStatusBarRightPiece},
    {101, 0, InterfaceGraphics::kStatusBarStrip},
};

// The four HUD bars (health, mana, stamina, experience) along the strip.
constexpr int kStatusBarX[] = {125, 234, 345, 454};
constexpr int kStatusBarY = 4;

constexpr int kMapRequestAction = 9;
constexpr int kMapRequestFamily = 19;

}  // namespace

AnsiString TMainForm::MapLoadingText(int expectedFileSize) {
    // The size is cut to whole kilobytes and one is added, so the number is never 0 for a real
    // file: 500 bytes show as 1 Kb and 10000 bytes as 10 Kb.
    return AnsiString("Loading world data [") + AnsiString(expectedFileSize / 1024 + 1) + " Kb]";
}

// Draws a whole screen without the world. The fill covers the top strip, so its pieces and the
// four bars are put back on it; then come the server's text or the download box, and the request
// for the map if one is due.
void TMainForm::RenderGame_MapLoadScreen() {
    FillViewport(*this);
    InterfaceController& panels = *AnimationController->panelOwner;
    if (InterfaceGraphics* hud = GfxController->interfaceGraphics; hud != nullptr) {
        for (const HudPiece& piece : kHudStripPieces)
            OffscreenSurface->BltFast(piece.x, piece.y, hud->hudSheet, &piece.rect, kBltFastSourceKey | kBltFastWait);
        const GameBars& bars = *panels.bars;
        const int segments[] = {bars.GetHealthBarSegments(), bars.GetManaBarSegments(), bars.GetStaminaBarSegments(),
                                bars.GetExperienceBarSegments()};
        for (int bar = 0; bar < 4; ++bar) {
            // An empty bar has no segments and so nothing to copy; the strip below shows it as
            // empty.
            if (segments[bar] <= 0) continue;
            const morvane::gfx::Rect fill = InterfaceGraphics::GetStatusBarFillRect(bar, segments[bar]);
            OffscreenSurface->BltFast(kStatusBarX[bar], kStatusBarY, hud->hudSheet, &fill,
                                      kBltFastSourceKey | kBltFastWait);
        }
        hud->DrawCornerButton();
    }
    // The bars were drawn here directly from the sheet, so their own drawing is told to start
    // afresh.
    panels.bars->MarkDirty();
    if (panels.loadingScreen != 0 && Fonts != nullptr && Fonts->BeginOffscreen()) {
        Fonts->size = 10;
        Fonts->face = 0;
        Fonts->colour = 0xFFFFFF;
        // The text is the server's: however wide, its left edge stays a
        // 16-bit coordinate.
        const int64_t left = 320 - static_cast<int64_t>(Fonts->TextWidth(panels.timedText)) / 2;
        // A text 200 wide begins at 320 - 100 = 220. One of 70000 would begin at -34680 and is
        // held at -32768.
        Fonts->DrawString(static_cast<short>(std::max<int64_t>(left, INT16_MIN)), 156, panels.timedText);
        Fonts->End();
    }
    if (InterfaceGraphics* hud = GfxController->interfaceGraphics; hud != nullptr && MapController->mapDownloading)
        OffscreenSurface->BltFast(230, 138, hud->mapLoadingBox, &InterfaceGraphics::kWholeMapLoadingBox, kBltFastWait);
    // The box is copied before the text is begun, so no copy falls between BeginOffscreen and End.
    if (MapController->mapDownloading && Fonts != nullptr && Fonts->BeginOffscreen()) {
        Fonts->size = 7;
        Fonts->face = 0;
        Fonts->colour = 0xFFFFFF;
        Fonts->DrawString(280, 146, MapLoadingText(MapController->expectedFileSize));
        Fonts->DrawString(310, 164, "Please wait");
        Fonts->End();
    }
    // Once per warp: the flag is cleared before the request goes, so the
    // steps of the loading screen that follow send nothing more.
    if (MapController->mapRequestPending) {
        MapController->mapRequestPending = 0;
        // The packet holds the map number and then the warp's number, each encoded in two
        // characters.
        if (Client != nullptr)
            Client->SendPacket(kMapRequestAction, kMapRequestFamily,
                               ::Client::EncodeNumber(static_cast<unsigned>(MapController->targetMapId), 2) +
                                   ::Client::EncodeNumber(static_cast<unsigned>(MapController->warpRequestId), 2));
    }
    presentRequest = 1;
}

void TMainForm::RenderGame_ViewPort_Frame() {
    MorvaneBeginViewportFrame();
    // Cleared before the layers are drawn, because they may raise it again for a graphic that is
    // still loading. Clearing it afterwards would lose that request.
    viewportRedraw = 0;
    const int shake = AnimationController != nullptr ? AnimationController->panelOwner->shakeOffset : 0;
    FillViewport(*this);
    // The darkness is reset before the layers and applied after them, with the map's lights added
    // in between. The map effects and the overlays follow, so they are not darkened along with the
    // world.
    if (ExtBlts != nullptr) ExtBlts->ResetDarkness(255, 255);
    WorldLayers layers(*this, shake);
    // A graphic still loading is drawn by a later pass.
    if (layers.Draw()) viewportRedraw = 1;
    if (ExtBlts != nullptr) {
        ExtBlts->AddMapLights();
        ExtBlts->ApplyDarkness(OffscreenSurface);
        ExtBlts->DrawMapEffects(OffscreenSurface);
    }
    ViewportOverlays(*this, shake, layers.OwnPlayer()).Draw();
}
// For 3725 seconds the text is "01h 02m 05s". Below one hour the hours are left out, so 59 gives
// "00m 59s"; from 100 hours on they simply take three digits.
AnsiString TMainForm::PlayTimeText(int64_t seconds) {
    const auto two = [](int64_t n) { return (n < 10 ? AnsiString("0") : AnsiString()) + AnsiString(static_cast<long long>(n)); };
    const int64_t hours = seconds / 3600, minutes = seconds / 60 % 60;
    AnsiString text = hours > 0 ? two(hours) + "h " : AnsiString();
    return text + two(minutes) + "m " + two(seconds % 60) + "s";
}

// Cuts one character at a time from the end until the rest fits together with the dots. At 6
// pixels a character and a width of 60, a text of 12 characters keeps 7 and ends in "...". The
// width is measured with the font's present size and face, so the caller has to set these first.
AnsiString TMainForm::FitStatusText(::Fonts& fonts, AnsiString text, int width) {
    if (fonts.TextWidth(text) <= width) return text;
    // Ends at the empty text, where even "..." alone is too wide.
    while (!text.IsEmpty() && fonts.TextWidth(text + "...") > width) text = text.SubString(1, text.Length() - 1);
    return text + "...";
}

namespace {

using morvane::gfx::Rect;

constexpr int kStatusWidgetX = 543;
constexpr int kStatusWidgetY = 452;
constexpr int kStatusWidgetWidth = 86;
constexpr int kStatusWidgetTextY = 455;
constexpr int kChatEditId = 11;
constexpr int kGameScreenEdits = 3;
constexpr int kPanelX = 102;
constexpr int kPanelY = 330;
constexpr int kStatusLineX = 99;
constexpr int kStatusLineY = 452;
constexpr int kStatusTextX = 100;
constexpr int kStatusTextY = 455;
constexpr Rect kStatusLinePiece{morvane::values::kStatusLinePiece[0], morvane::values::kStatusLinePiece[1],
                                morvane::values::kStatusLinePiece[2], morvane::values::kStatusLinePiece[3]};
constexpr int kChatPanel = 11;
constexpr int kRaiseButtonX = 208;
constexpr int kRaiseButtonY = 337;
constexpr int kRaiseButtonStep = 18;
constexpr int kStatCount = 6;

// Both pointers are followed without a test, so this serves the drawing of the game screen, where
// they exist.
InterfaceController& Panels(TMainForm& form) { return *form.AnimationController->panelOwner; }

// The status widget's text by the STATUSWIDGET setting.
AnsiString StatusWidgetText(TMainForm& form) {
    // Setting 0 shows the time of day, 1 the play time, 2 the weight carried, and any other value
    // the player's position. Without settings it is the time of day.
    const int widget = form.Config != nullptr ? form.Config->GetStatusWidget() : 0;
    if (widget == 0) return Sysutils::TimeToStr(Sysutils::Now());
    // The lower limit of 0 keeps the play time from going negative when the system clock is set
    // back.
    if (widget == 1) return TMainForm::PlayTimeText(std::max<int64_t>(std::time(nullptr) - form.startTime, 0));
    if (widget == 2) {
        const StatusController& status = *Panels(form).status;
        return AnsiString(status.weight) + " / " + AnsiString(status.maxWeight) + " w";
    }
    if (form.Players == nullptr || form.Client == nullptr) return AnsiString();
    const int own = form.Client->GetPlayerId();
    return AnsiString(form.Players->GetPositionExtra(own)) + " // " + AnsiString(form.Players->GetX(own)) + "," +
           AnsiString(form.Players->GetY(own));
}

// Drawn only when its text changed, so an unchanged widget costs no present.
void DrawStatusWidget(TMainForm& form) {
    // The text drawn last is kept on the form and compared with the new one. RenderMainLoop_Game
    // empties it after a full redraw, which forces the widget to be drawn again.
    const AnsiString text = StatusWidgetText(form);
    if (text == form.statusWidgetText) return;
    form.statusWidgetText = text;
    if (InterfaceGraphics* hud = form.GfxController->interfaceGraphics; hud != nullptr)
        form.OffscreenSurface->BltFast(kStatusWidgetX, kStatusWidgetY, hud->clockBackground,
                                       &InterfaceGraphics::kWholeClockBackground, kBltFastWait);
    if (form.Fonts != nullptr && form.Fonts->BeginOffscreen()) {
        form.Fonts->size = 7;
        form.Fonts->face = 0;
        form.Fonts->colour = form.FileThemes != nullptr ? form.FileThemes->BOTTOMBAR : 0xFFFFFF;
        // A text 40 wide is centred in the 86 of the widget: 543 + (86 - 40) / 2 = 566.
        const int width = form.Fonts->TextWidth(text);
        form.Fonts->DrawString(static_cast<short>(kStatusWidgetX + (kStatusWidgetWidth - width) / 2),
                               kStatusWidgetTextY, text);
        form.Fonts->End();
    }
    form.presentRequest = 1;
}

// The game screen's text-entry boxes, when one changed or their caret's
// tick is due; when the chat line changed, its mode icon follows and its
// strip is wiped first.
void DrawPanelEditBoxes(TMainForm& form) {
    ::Edits* edits = form.Edits;
    if (edits == nullptr || edits->GetCount() == 0) return;
    // The caret's tick is asked for only if no box is dirty, so a change in a box leaves a due
    // tick standing.
    if (!edits->HasDirtyEdit() && !edits->ConsumeTickRedraw()) return;
    if (edits->ConsumeDirty(kChatEditId)) {
        // Comes before the boxes are drawn, because it may empty the chat line, and the boxes must
        // then show the emptied text.
        DrawChatModeIcon(form);
        if (InterfaceGraphics* hud = form.GfxController->interfaceGraphics; hud != nullptr)
            form.OffscreenSurface->BltFast(98, 309, hud->chatInputBackground,
                                           &InterfaceGraphics::kWholeChatInputBackground, kBltFastWait);
        form.presentRequest = 1;
    }
    if (form.EditCanvas != nullptr) form.EditCanvas->DrawEditBoxes(kGameScreenEdits);
}

// The open panel's back, which wipes the panel before it is drawn again.
void DrawPanelBackground(TMainForm& form) {
    if (InterfaceGraphics* hud = form.GfxController->interfaceGraphics; hud != nullptr)
        form.OffscreenSurface->BltFast(kPanelX, kPanelY, hud->panelBackground,
                                       &InterfaceGraphics::kWholePanelBackground, kBltFastWait);
    form.presentRequest = 1;
}

// The chat panel's back, pictures and lines, and the timestamp over them.
void DrawChatPanel(TMainForm& form) {
    // The back wipes the old lines first; pictures are drawn before the text is begun, and the
    // timestamp waits until the text has ended.
    DrawPanelBackground(form);
    const ChatController& chat = *Panels(form).chat;
    if (InterfaceGraphics* hud = form.GfxController->interfaceGraphics; hud != nullptr) {
        hud->DrawChatPanel(chat);
        if (form.Fonts != nullptr && form.Fonts->BeginOffscreen()) {
            hud->DrawChatText(chat);
            form.Fonts->End();
        }
    }
    Panels(form).chat->DrawTimestampTooltip();
}

// The chat line's mode icon, from its first character. A global line is
// emptied where global chat is refused: on the restricted map, with its
// own text, or past the global limit, which says so itself.
void DrawChatModeIcon(TMainForm& form) {
    InterfaceGraphics* hud = form.GfxController != nullptr ? form.GfxController->interfaceGraphics : nullptr;
    ::Edits* edits = form.Edits;
    // This form draws the icon only while the chat line is among the edit boxes, which spares the
    // reads below a missing box.
    if (hud == nullptr || edits == nullptr || static_cast<const ::Edits*>(edits)->Find(kChatEditId) == nullptr) return;
    System::AnsiString line = edits->GetText(kChatEditId);
    if (!line.IsEmpty() && line[1] == '~' && form.AnimationController != nullptr) {
        AnimationController& flow = *form.AnimationController;
        const bool restricted = flow.game != nullptr && form.MapController != nullptr &&
                                form.MapController->GetMapId() == flow.game->restrictedMapId;
        if (restricted) {
            Panels(form).ShowStatusMessage(3, form.StringContainer != nullptr ? form.StringContainer->GetText(278)
                                                                              : System::AnsiString());
        }
        // On the restricted map the limit is not asked, so the player gets one message and not
        // two.
        if (restricted || !flow.IsGlobalMessageAllowed()) {
            edits->SetText(kChatEditId, "");
            // The local copy is emptied too, so the icon drawn below matches the box as it is now.
            line = System::AnsiString();
        }
    }
    hud->DrawChatModeIcon(line, edits->chatLockActive != 0);
    form.presentRequest = 1;
}

void DrawChatScrollButtons(TMainForm& form) {
    if (InterfaceGraphics* hud = form.GfxController->interfaceGraphics; hud != nullptr)
        hud->DrawChatScrollButtons(*Panels(form).chat);
    form.presentRequest = 1;
}

// The six stat-raise buttons, bright in the second half of the blink.
void DrawRaiseButtons(TMainForm& form) {
    // Drawn for as long as there are points to spend, which lets the blink go on. The buttons
    // stand 18 rows apart, from 337 down to 427.
    const StatusController& status = *Panels(form).status;
    InterfaceGraphics* hud = form.GfxController->interfaceGraphics;
    if (hud != nullptr) {
        const Rect button = InterfaceGraphics::GetRaiseButtonRect(status.GetBlinkPhase() > 5 ? 1 : 0);
        for (int i = 0; i < kStatCount; ++i)
            form.OffscreenSurface->BltFast(kRaiseButtonX, kRaiseButtonY + kRaiseButtonStep * i, hud->controlSheet,
                                           &button, kBltFastWait);
    }
    form.presentRequest = 1;
}

// Over the spell panel, after its pictures: the hovered spell's tooltip.
void DrawSpellTooltip(TMainForm& form) {
    // The frame is a picture of its own and is drawn before the text is begun. A tooltip that is
    // not shown costs nothing.
    Tooltip& tip = Panels(form).spells->tooltip;
    if (!Panels(form).spells->IsTooltipShown()) return;
    tip.DrawFrame();
    if (form.Fonts == nullptr || !form.Fonts->BeginOffscreenIf(1)) return;
    tip.DrawString();
    form.Fonts->End();
}

using IG = InterfaceGraphics;
using PanelDrawing = void (InterfaceGraphics::*)();

// Draws a single part of a panel, such as its scroll arrows, without wiping the back.
void DrawPanelPart(TMainForm& form, PanelDrawing part) {
    if (InterfaceGraphics* hud = form.GfxController->interfaceGraphics; hud != nullptr) (hud->*part)();
    form.presentRequest = 1;
}

// A panel of pictures and text on its back; the back wipes the arrows too,
// so they are drawn again with it.
void DrawTextPanel(TMainForm& form, PanelDrawing pictures, PanelDrawing text, PanelDrawing arrows) {
    // Draws in the order back, pictures, arrows, text. The arrows may be null, as for the settings
    // panel, which has none to scroll.
    DrawPanelBackground(form);
    InterfaceGraphics* hud = form.GfxController->interfaceGraphics;
    if (hud == nullptr) return;
    (hud->*pictures)();
    if (arrows != nullptr) (hud->*arrows)();
    if (form.Fonts == nullptr || !form.Fonts->BeginOffscreenIf(1)) return;
    (hud->*text)();
    form.Fonts->End();
}

// The party's rows as a text panel; the health bars take the surface's
// context, so they wait until the text has let it go.
void DrawGroupPanel(TMainForm& form) {
    DrawTextPanel(form, &IG::DrawGroupList, &IG::DrawGroupText, &IG::DrawGroupScrollButtons);
    if (InterfaceGraphics* hud = form.GfxController->interfaceGraphics; hud != nullptr) hud->DrawGroupHealthBars();
}

// The inventory's back, hover tiles and stacks, then its text; the buttons
// are drawn afresh over the new back.
void DrawInventory(TMainForm& form) {
    DrawPanelBackground(form);
    // The new back has wiped the buttons. This flag is read by the next row of the repaint table,
    // so the buttons return in the same step.
    Panels(form).inventory->MarkHoverDirty();
    InterfaceGraphics* hud = form.GfxController->interfaceGraphics;
    if (hud == nullptr) return;
    hud->DrawInventoryGrid();
    if (form.Fonts != nullptr && form.Fonts->BeginOffscreenIf(1)) {
        hud->DrawInventoryText();
        form.Fonts->End();
    }
}

void DrawInventoryButtons(TMainForm& form) {
    if (InterfaceGraphics* hud = form.GfxController->interfaceGraphics) hud->DrawInventoryButtons();
    form.presentRequest = 1;
}

// One of a panel's drawing operations, on its model, when the HUD graphics exist.
template <class Model>
void DrawPanelPicture(TMainForm& form, void (InterfaceGraphics::*draw)(const Model&), const Model& model) {
    if (InterfaceGraphics* hud = form.GfxController->interfaceGraphics; hud != nullptr) (hud->*draw)(model);
    form.presentRequest = 1;
}

// One repaint of the open panel: the sub-state it belongs to, the flags that
// call for it (each read clears its flag; `invalidated` is step 2's flag,
// which also serves the chat text), and the drawing.
struct PanelRepaint {
    int subState;
    bool (*due)(InterfaceController&, bool invalidated);
    void (*draw)(TMainForm&);
};
using P = InterfaceController;
// clang-format off
constexpr PanelRepaint kPanelRepaints[] = {
    {10, [](P& p, bool) { return p.status->TestAndClearDirty(); }, [](TMainForm& f) { DrawPanelBackground(f); DrawPanelPicture(f, &InterfaceGraphics::DrawStatusValues, *Panels(f).status); }},
    {10, [](P& p, bool) { return p.status->statPoints > 0; }, DrawRaiseButtons},
    {11, [](P& p, bool invalidated) { return p.chat->TakeTextDirty() || invalidated; },
     DrawChatPanel},
    {11, [](P& p, bool) { return p.chat->TakeScrollbarDirty(); }, DrawChatScrollButtons},
    {12, [](P& p, bool) { return p.playerlist->TestAndClearListDirty(); },
     [](TMainForm& f) { DrawTextPanel(f, &IG::DrawPlayerList, &IG::DrawPlayerListText, &IG::DrawPlayerListScrollButtons); }},
    {12, [](P& p, bool) { return p.playerlist->TestAndClearScrollDirty(); },
     [](TMainForm& f) { DrawPanelPart(f, &IG::DrawPlayerListScrollButtons); }},
    {8, [](P& p, bool) { return p.spells->TestAndClearDirty(); }, [](TMainForm& f) { DrawPanelBackground(f); DrawPanelPicture(f, &InterfaceGraphics::DrawSpellPanel, *Panels(f).spells); DrawPanelPicture(f, &InterfaceGraphics::DrawSpellInfoText, *Panels(f).spells); DrawSpellTooltip(f); }},
    {8, [](P& p, bool) { return p.spells->TestAndClearButtonsDirty(); }, [](TMainForm& f) { DrawPanelPicture(f, &InterfaceGraphics::DrawSpellScrollButtons, *Panels(f).spells); }},
    {9, [](P& p, bool) { return p.skills->TestAndClearDirty(); }, [](TMainForm& f) { DrawPanelBackground(f); DrawPanelPicture(f, &InterfaceGraphics::DrawSkillPanel, *Panels(f).skills); DrawPanelPicture(f, &InterfaceGraphics::DrawSkillInfoText, *Panels(f).skills); }},
    {9, [](P& p, bool) { return p.skills->TestAndClearButtonsDirty(); }, [](TMainForm& f) { DrawPanelPicture(f, &InterfaceGraphics::DrawSkillScrollButtons, *Panels(f).skills); }},
    {6, [](P& p, bool) { return p.inventory->TestAndClearItemsDirty(); }, DrawInventory},
    {6, [](P& p, bool) { return p.inventory->TestAndClearHoverDirty(); }, DrawInventoryButtons},
    {13, [](P& p, bool) { return p.group->TestAndClearListDirty(); }, DrawGroupPanel},
    {13, [](P& p, bool) { return p.group->TestAndClearScrollDirty(); },
     [](TMainForm& f) { DrawPanelPart(f, &IG::DrawGroupScrollButtons); }},
    {15, [](P& p, bool) { return p.settings->TestAndClearDirty(); },
     [](TMainForm& f) { DrawTextPanel(f, &IG::DrawSettingMarkers, &IG::DrawSettingsText, nullptr); }},
    {18, [](P& p, bool) { return p.newslist->TestAndClearTextDirty(); },
     [](TMainForm& f) { DrawTextPanel(f, &IG::DrawNewsList, &IG::DrawNewsText, &IG::DrawNewsScrollButtons); }},
    {18, [](P& p, bool) { return p.newslist->TestAndClearScrollDirty(); },
     [](TMainForm& f) { DrawPanelPart(f, &IG::DrawNewsScrollButtons); }},
    {16, [](P& p, bool) { return p.help->TestAndClearTextDirty(); },
     [](TMainForm& f) { DrawTextPanel(f, &IG::DrawHelpList, &IG::DrawHelpText, &IG::DrawHelpScrollButtons); }},
    {16, [](P& p, bool) { return p.help->TestAndClearScrollDirty(); },
     [](TMainForm& f) { DrawPanelPart(f, &IG::DrawHelpScrollButtons); }},
};
// clang-format on

void RepaintOpenPanel(TMainForm& form, bool invalidated) {
    // The sub-state is compared before a flag is read. The flags of closed panels therefore stay
    // raised until their panel is opened, which then draws itself. The rows run from top to
    // bottom, so a row that wipes the back has to stand above the rows that draw on it.
    const int sub = form.AnimationController->GetSubState();
    for (const PanelRepaint& row : kPanelRepaints)
        if (row.subState == sub && row.due(Panels(form), invalidated)) row.draw(form);
}

void RepaintHover(TMainForm& form) {
    // Each Take call reads a flag and clears it, so the tabs and the corner button are redrawn
    // once for each change.
    InterfaceController& panels = Panels(form);
    InterfaceGraphics* hud = form.GfxController->interfaceGraphics;
    if (panels.TakeButtonHoverDirty()) {
        if (hud != nullptr) hud->DrawTabButtons();
        form.presentRequest = 1;
    }
    if (panels.TakeCornerHoverDirty()) {
        if (hud != nullptr) hud->DrawCornerButton();
        form.presentRequest = 1;
    }
}

// An expired line is wiped; a new one is wiped and written.
void RepaintStatusLine(TMainForm& form) {
    // Taking the change clears it, so a line is written once and then left on the surface until it
    // changes or expires.
    InterfaceController& panels = Panels(form);
    const int change = panels.TakeStatusChange();
    if (change == InterfaceController::kStatusUnchanged) return;
    if (InterfaceGraphics* hud = form.GfxController->interfaceGraphics; hud != nullptr)
        form.OffscreenSurface->BltFast(kStatusLineX, kStatusLineY, hud->hudSheet, &kStatusLinePiece, kBltFastWait);
    form.presentRequest = 1;
    if (change != InterfaceController::kStatusNew || form.Fonts == nullptr || !form.Fonts->BeginOffscreen()) return;
    // Size and face are set before FitStatusText, which measures the text with them.
    form.Fonts->size = 8;
    form.Fonts->face = 1;
    form.Fonts->colour = form.FileThemes != nullptr ? form.FileThemes->BOTTOMBAR : 0xFFFFFF;
    const AnsiString text = TMainForm::FitStatusText(*form.Fonts, panels.GetStatusMessage(), kStatusLinePiece.right - 2);
    form.Fonts->DrawString(kStatusTextX, kStatusTextY, text);
    form.Fonts->End();
}

}  // namespace

// Runs once per game step. It updates the chat timestamp, wipes the panel if it was invalidated,
// repaints what is marked dirty in the open panel and then sees to the widget and the edit boxes,
// which have their own tests for a change.
void TMainForm::RenderGame_BottomPanel() {
    InterfaceController& panels = Panels(*this);
    const bool chatFollowsPointer =
        AnimationController->GetSubState() == kChatPanel && (Mouser == nullptr || !Mouser->IsGameWindowOpen());
    // The tooltip follows the pointer while the chat panel is open and no game window lies over
    // it. Otherwise it is given (-1, -1), a point outside the panel.
    if (chatFollowsPointer && Mouser != nullptr)
        panels.chat->UpdateTimestampTooltip(Mouser->pointerX, Mouser->pointerY);
    else
        panels.chat->UpdateTimestampTooltip(-1, -1);
    // Taken once and kept in a local, because both the wipe below and the chat row of the repaint
    // table need the answer.
    const bool invalidated = panels.TakeInvalidated();
    if (invalidated) DrawPanelBackground(*this);
    // When a full redraw has been asked for in the meantime, the panel's own flags are left unread
    // for the step that follows it.
    if (!panels.IsFullRedrawPending()) {
        RepaintOpenPanel(*this, invalidated);
        RepaintHover(*this);
        RepaintStatusLine(*this);
    }
    DrawStatusWidget(*this);
    DrawPanelEditBoxes(*this);
}
