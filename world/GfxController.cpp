/*
 * Owns the picture holders of the menu, the game view and the windows, and fills them from
 * numbered graphics files. A holder is made by its Create method, filled by its Load method and
 * deleted by its Free method; the window loaders test the holder for null, so loading before
 * creating puts no picture anywhere. The menu screens go through LoadScreenBase, which reloads the
 * background, and then draw their pieces onto it, so the order of the calls decides what lies on
 * top. The artwork numbers kept between calls let one screen show the same picture as the screen
 * before it.
 */
#include "world/GfxController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/ProjectValues.h"
#include "runtime/compat/RandomState.h"
#include "windows/BankGraphics.h"
#include "windows/BarberGraphics.h"
#include "windows/CaptchaGraphics.h"
#include "windows/ChestGraphics.h"
#include "windows/CrafterGraphics.h"
#include "windows/DialogGraphics.h"
#include "windows/GameGraphics.h"
#include "windows/JukeboxGraphics.h"
#include "windows/MsgBoardGraphics.h"
#include "windows/MusicianGraphics.h"
#include "windows/ReportGraphics.h"
#include "windows/ShopGraphics.h"
#include "windows/SocialGraphics.h"
#include "windows/StatGraphics.h"
#include "windows/TradeGraphics.h"
#include "windows/VisualDocGraphics.h"
#include "world/GfxVault.h"
#include "world/IntroGraphics.h"
#include "world/MenuGraphics.h"
#include "world/PlayerNameGraphics.h"

namespace {

// The graphics files the loaders read.
constexpr int kMenuFile = 1;
constexpr int kInterfaceFile = 2;
constexpr int kTileFile = 3;
constexpr int kBodyFile = 8;
constexpr int kDocumentFile = 26;

// Where the screens' pieces go on the menu background.
constexpr int kMenuArtworkX = 229, kMenuArtworkY = 70;
constexpr int kAccountArtworkX = 42, kAccountArtworkY = 140;
// A number is picked as the first one plus Random(count): 141 to 144 for the menu artwork and 161
// to 168 for the account artwork. The pictures must therefore be numbered without gaps.
constexpr int kFirstMenuArtwork = 141, kMenuArtworks = 4;
constexpr int kFirstAccountArtwork = 161, kAccountArtworks = 8;
constexpr int kSlotFrameX = 334;
// The tops of the three slot frames, 124 pixels apart.
constexpr int kSlotFrameY[] = {36, 160, 284};

// The flag, not the pointer, decides whether there is anything to do, so a second call keeps the
// existing object and the pictures in it. Pointer and flag must change together, here and in Free.
template <class T>
void Create(T*& object, unsigned char& flag) {
    if (flag) return;
    object = new T;
    flag = 1;
}

// Does nothing while the flag is clear, so it may be called twice or for an object that was not
// created. The pointer is reset to null because the loaders test the pointer and not the flag.
template <class T>
void Free(T*& object, unsigned char& flag) {
    if (!flag) return;
    delete object;
    object = nullptr;
    flag = 0;
}

int Random(int n) { return compat::borland::ThreadState()->Random(n); }

}  // namespace

// The intro holder is made at once, not by a Create call as the window holders are, so
// LoadMenuGraphics can fill it even when no menu graphics exist.
GfxController::GfxController(char preloadTiles, char preloadMap)
    : preloadTiles(static_cast<unsigned char>(preloadTiles)),
      preloadMap(static_cast<unsigned char>(preloadMap)),
      introGraphics(new IntroGraphics) {}

// No test is needed for what was created: each of these calls returns at once when its own flag is
// clear. A new holder needs its own line here, or it outlives the controller.
GfxController::~GfxController() {
    FreeMenuGraphics();
    FreeHoverLabel();
    FreeGameGraphics();
    FreeTradeGraphics();
    FreeCrafterGraphics();
    FreeShopGraphics();
    FreeReportGraphics();
    FreeBankGraphics();
    FreeJukeboxGraphics();
    FreeMusicianGraphics();
    FreeBarberGraphics();
    FreeChestGraphics();
    FreeSocialGraphics();
    FreeVisualDocGraphics();
    FreeCaptchaGraphics();
    FreeDialogGraphics();
    FreeMsgBoardGraphics();
    FreeStatGraphics();
    FreeIntroGraphics();
}

void GfxController::CreateMenuGraphics() { Create(menuGraphics, menuGraphicsCreated); }
void GfxController::FreeMenuGraphics() { Free(menuGraphics, menuGraphicsCreated); }

// Two objects live under one flag, so the Create template does not fit. They are made and freed as
// a pair, and FreeGameGraphics must drop both before it clears the flag.
void GfxController::CreateGameGraphics() {
    if (gameGraphicsCreated) return;
    interfaceGraphics = new InterfaceGraphics;
    gameGraphics = new GameGraphics;
    gameGraphicsCreated = 1;
}

void GfxController::FreeGameGraphics() {
    if (!gameGraphicsCreated) return;
    delete interfaceGraphics;
    interfaceGraphics = nullptr;
    delete gameGraphics;
    gameGraphics = nullptr;
    gameGraphicsCreated = 0;
}

void GfxController::FreeIntroGraphics() { Free(introGraphics, introGraphicsCreated); }

// Unlike the other Create methods, this one replaces what is there, since the position and text
// arrive through the constructor. The old label is freed first; going through Create would keep it
// and ignore the new text.
void GfxController::CreateHoverLabel(int a, int b, int c, int d, System::AnsiString text) {
    FreeHoverLabel();
    hoverLabel = new PlayerNameGraphics(a, b, c, d, std::move(text));
    hoverLabelCreated = 1;
}

void GfxController::FreeHoverLabel() { Free(hoverLabel, hoverLabelCreated); }

void GfxController::CreateTradeGraphics() { Create(tradeGraphics, tradeGraphicsCreated); }
void GfxController::FreeTradeGraphics() { Free(tradeGraphics, tradeGraphicsCreated); }
void GfxController::CreateCrafterGraphics() { Create(crafterGraphics, crafterGraphicsCreated); }
void GfxController::FreeCrafterGraphics() { Free(crafterGraphics, crafterGraphicsCreated); }
void GfxController::CreateShopGraphics() { Create(shopGraphics, shopGraphicsCreated); }
void GfxController::FreeShopGraphics() { Free(shopGraphics, shopGraphicsCreated); }
void GfxController::CreateReportGraphics() { Create(reportGraphics, reportGraphicsCreated); }
void GfxController::FreeReportGraphics() { Free(reportGraphics, reportGraphicsCreated); }
void GfxController::CreateDialogGraphics() { Create(dialogGraphics, dialogGraphicsCreated); }
void GfxController::FreeDialogGraphics() { Free(dialogGraphics, dialogGraphicsCreated); }
void GfxController::CreateBankGraphics() { Create(bankGraphics, bankGraphicsCreated); }
void GfxController::FreeBankGraphics() { Free(bankGraphics, bankGraphicsCreated); }
void GfxController::CreateJukeboxGraphics() { Create(jukeboxGraphics, jukeboxGraphicsCreated); }
void GfxController::FreeJukeboxGraphics() { Free(jukeboxGraphics, jukeboxGraphicsCreated); }
void GfxController::CreateMusicianGraphics() { Create(musicianGraphics, musicianGraphicsCreated); }
void GfxController::FreeMusicianGraphics() { Free(musicianGraphics, musicianGraphicsCreated); }
void GfxController::CreateBarberGraphics() { Create(barberGraphics, barberGraphicsCreated); }
void GfxController::FreeBarberGraphics() { Free(barberGraphics, barberGraphicsCreated); }
void GfxController::CreateChestGraphics() { Create(chestGraphics, chestGraphicsCreated); }
void GfxController::FreeChestGraphics() { Free(chestGraphics, chestGraphicsCreated); }
void GfxController::CreateSocialGraphics() { Create(socialGraphics, socialGraphicsCreated); }
void GfxController::FreeSocialGraphics() { Free(socialGraphics, socialGraphicsCreated); }
void GfxController::CreateStatGraphics() { Create(statGraphics, statGraphicsCreated); }
void GfxController::FreeStatGraphics() { Free(statGraphics, statGraphicsCreated); }
void GfxController::CreateMsgBoardGraphics() { Create(msgBoardGraphics, msgBoardGraphicsCreated); }
void GfxController::FreeMsgBoardGraphics() { Free(msgBoardGraphics, msgBoardGraphicsCreated); }
void GfxController::CreateVisualDocGraphics() { Create(visualDocGraphics, visualDocGraphicsCreated); }
void GfxController::FreeVisualDocGraphics() { Free(visualDocGraphics, visualDocGraphicsCreated); }
void GfxController::CreateCaptchaGraphics() { Create(captchaGraphics, captchaGraphicsCreated); }
void GfxController::FreeCaptchaGraphics() { Free(captchaGraphics, captchaGraphicsCreated); }

// ---------------------------------------------------------------------------
// Window loaders: each opens its files and fills the window's pictures when
// the window's graphics exist; otherwise it only opens the files.

void GfxController::LoadTradeGraphics() {
    // A result of 0 means the file could not be had. The two files are handled apart, so when one
    // is missing the picture from the other is still loaded.
    const int interface = OpenGraphicsFile(kInterfaceFile);
    if (interface != 0 && tradeGraphics != nullptr) tradeGraphics->LoadBackground(interface, 150);
    const int tiles = OpenGraphicsFile(kTileFile);
    if (tiles != 0 && tradeGraphics != nullptr) tradeGraphics->LoadItemSlot(tiles, 100);
}

// Follows the trade loader, but picture 100 of the tile file, which the trade, shop, report and
// chest windows take through LoadItemSlot, goes to LoadParts here.
void GfxController::LoadCrafterGraphics() {
    const int interface = OpenGraphicsFile(kInterfaceFile);
    if (interface != 0 && crafterGraphics != nullptr) crafterGraphics->LoadBackground(interface, 174);
    const int tiles = OpenGraphicsFile(kTileFile);
    if (tiles != 0 && crafterGraphics != nullptr) crafterGraphics->LoadParts(tiles, 100);
}

void GfxController::LoadShopGraphics() {
    const int interface = OpenGraphicsFile(kInterfaceFile);
    if (interface != 0 && shopGraphics != nullptr) shopGraphics->LoadBackground(interface, 152);
    const int tiles = OpenGraphicsFile(kTileFile);
    if (tiles != 0 && shopGraphics != nullptr) shopGraphics->LoadItemSlot(tiles, 100);
}

// The report window is the shop window with its own background, in a holder
// of its own: loaded into the shop's, it would give a shop, locker or text
// window open beside it the report's background.
void GfxController::LoadReportGraphics() {
    const int interface = OpenGraphicsFile(kInterfaceFile);
    if (interface != 0 && reportGraphics != nullptr) reportGraphics->LoadBackground(interface, 164);
    const int tiles = OpenGraphicsFile(kTileFile);
    if (tiles != 0 && reportGraphics != nullptr) reportGraphics->LoadItemSlot(tiles, 100);
}

void GfxController::LoadChestGraphics() {
    const int interface = OpenGraphicsFile(kInterfaceFile);
    if (interface != 0 && chestGraphics != nullptr) chestGraphics->LoadBackground(interface, 151);
    const int tiles = OpenGraphicsFile(kTileFile);
    if (tiles != 0 && chestGraphics != nullptr) chestGraphics->LoadItemSlot(tiles, 100);
}

namespace {

// Serves the windows that take a single picture from the interface file. T needs only a
// LoadSurface(file, id) method; the file is opened before the null test, so it is opened even when
// the window does not exist.
template <class T>
void LoadWindowSurface(T* graphics, int id) {
    const int file = OpenGraphicsFile(kInterfaceFile);
    if (file != 0 && graphics != nullptr) graphics->LoadSurface(file, id);
}

}  // namespace

void GfxController::LoadDialogGraphics() { LoadWindowSurface(dialogGraphics, 167); }
void GfxController::LoadStatGraphics() { LoadWindowSurface(statGraphics, 161); }
void GfxController::LoadMsgBoardGraphics() { LoadWindowSurface(msgBoardGraphics, 159); }
// Picture 152 is also the background LoadShopGraphics uses, so a change to that picture shows in
// both windows.
void GfxController::LoadSocialGraphics() { LoadWindowSurface(socialGraphics, 152); }
void GfxController::LoadBankGraphics() { LoadWindowSurface(bankGraphics, 153); }
void GfxController::LoadJukeboxGraphics() { LoadWindowSurface(jukeboxGraphics, 160); }
void GfxController::LoadBarberGraphics() { LoadWindowSurface(barberGraphics, 156); }

// Both pictures come from the same file, so one early return covers them, where the loaders with
// two files need a test for each.
void GfxController::LoadMusicianGraphics() {
    const int file = OpenGraphicsFile(kInterfaceFile);
    if (file == 0 || musicianGraphics == nullptr) return;
    musicianGraphics->LoadBackground(file, 165);
    musicianGraphics->LoadCellSheet(file, 166);
}

std::pair<int, int> GfxController::LoadVisualDocGraphics(int document) {
    // This is what the caller gets when the file cannot be opened or the window's graphics do not
    // exist; otherwise the pair comes from LoadSurface unchanged.
    std::pair<int, int> answer{-1, 0};
    const int file = OpenGraphicsFile(kDocumentFile);
    if (file != 0 && visualDocGraphics != nullptr) answer = visualDocGraphics->LoadSurface(file, document);
    // Documents are read once each; the file is not kept open.
    if (MainForm != nullptr && MainForm->GfxVault != nullptr) MainForm->GfxVault->CloseLibrary(kDocumentFile);
    return answer;
}

// Opens no graphics file here, unlike the other window loaders, and passes a fixed 0.
void GfxController::LoadCaptchaGraphics() {
    if (captchaGraphics != nullptr) captchaGraphics->Load(0);
}

// ---------------------------------------------------------------------------
// Panel loaders: the bottom panels share one background surface, which each
// panel fills with its own picture when it opens.

void GfxController::LoadPanel(int id) {
    // Needs CreateGameGraphics first, because interfaceGraphics is made there. Since the surface
    // is shared, the panel loaded last is the one that shows; LoadGameGraphics starts it off with
    // picture 134, the one LoadStatusPanel uses.
    const int file = OpenGraphicsFile(kInterfaceFile);
    if (file != 0 && interfaceGraphics != nullptr) interfaceGraphics->LoadPanelBackground(file, id);
}

void GfxController::LoadChatPanel() { LoadPanel(128); }
void GfxController::LoadStatusPanel() { LoadPanel(134); }
void GfxController::LoadPlayerlistPanel() { LoadPanel(136); }
void GfxController::LoadGroupPanel() { LoadPanel(142); }
void GfxController::LoadInventoryPanel() { LoadPanel(144); }
void GfxController::LoadSettingsPanel() { LoadPanel(147); }
void GfxController::LoadNewsPanel() { LoadPanel(148); }
void GfxController::LoadSkillPanel() { LoadPanel(162); }
// Skills and spells use the same background, so going from one panel to the other loads picture
// 162 again and changes nothing behind the contents.
void GfxController::LoadSpellPanel() { LoadPanel(162); }
void GfxController::LoadHelpPanel() { LoadPanel(163); }

void GfxController::LoadCreateCharacterPanel() {
    const int file = OpenGraphicsFile(kMenuFile);
    if (file != 0 && menuGraphics != nullptr) menuGraphics->LoadCreateCharacterBackground(file, 120);
}

// Goes through the same loader as the character creation panel, with picture 121 in place of 120,
// so whichever of the two opens must run its own load again.
void GfxController::LoadChangePasswordPanel() {
    const int file = OpenGraphicsFile(kMenuFile);
    if (file != 0 && menuGraphics != nullptr) menuGraphics->LoadCreateCharacterBackground(file, 121);
}

void GfxController::LoadSpriteGraphics() {
    // The sheets go into spriteDrawer, which is a member and not a created holder, so only the
    // file is tested. When it is missing, the nine sheets stay as they were.
    const int file = OpenGraphicsFile(kBodyFile);
    if (file == 0) return;
    SpriteGlobalGraphics& s = spriteDrawer;
    s.LoadStandSheet(file, 101);
    s.LoadWalkSheet(file, 102);
    s.LoadAttackSheet(file, 103);
    s.LoadSpellCastSheet(file, 104);
    s.LoadChairSitSheet(file, 105);
    s.LoadFloorSitSheet(file, 106);
    s.LoadRangedAttackSheet(file, 107);
    s.LoadFaceSheet(file, 108);
    s.LoadKindSheet(file, 109);
}

void GfxController::LoadMenuGraphics(char skipSoftpad) {
    MenuGraphics* m = menuGraphics;
    const int menu = OpenGraphicsFile(kMenuFile);
    if (menu != 0) {
        // Stands outside the test of m, so the intro picture is loaded even before
        // CreateMenuGraphics has been called.
        if (introGraphics != nullptr) introGraphics->LoadSurface(menu, 101);
        if (m != nullptr) {
            // Two alternative sets of pictures. When the argument is set, the lower panel is
            // picture 102 and the form sheet is loaded; when it is 0, the lower panel is picture
            // 200 and the upper panel and key sheet are loaded with it. What belongs to the other
            // set is not touched by this call.
            if (skipSoftpad) {
                m->LoadLowerPanel(menu, 102);
                m->LoadFormSheet(menu, 104);
            } else {
                m->LoadLowerPanel(menu, 200);
                m->LoadUpperPanel(menu, 201);
                m->LoadKeySheet(menu, 202);
            }
            m->LoadSlotFrame(menu, 111);
            m->LoadLabelSheet(menu, 112);
            m->LoadMainMenuButtons(menu, 113);
            m->LoadWideButtons(menu, 114);
            m->LoadSmallButtons(menu, 115);
            m->LoadMessageBoxBackground(menu, 118);
            m->LoadListBoxBackground(menu, 140);
            m->LoadProgressBar(menu, 119);
            m->LoadSlotIcons(menu, 122);
            m->LoadCornerButton(menu, 124);
        }
    }
    // Reached even when the menu file is missing, so the animation sheet and scroll icons do not
    // depend on it.
    const int interface = OpenGraphicsFile(kInterfaceFile);
    if (interface != 0 && m != nullptr) {
        m->LoadAnimationSheet(interface, 133);
        m->LoadScrollIcons(interface, 129);
    }
}

void GfxController::LoadGameGraphics() {
    const int menu = OpenGraphicsFile(kMenuFile);
    // Without the menu file nothing is loaded, not even the pieces of the interface file, and the
    // warning at the end is not set. The interface file is still opened, but its result is
    // dropped.
    if (menu == 0) {
        OpenGraphicsFile(kInterfaceFile);
        return;
    }
    GameGraphics* g = gameGraphics;
    if (g != nullptr) {
        g->LoadButtonSheet(menu, 115);
        g->LoadMessageBoxBackground(menu, 123);
        g->LoadTextBoxBackground(menu, 125);
    }
    // A missing file 2 is passed on as none: every piece then fails to load.
    const int f = OpenGraphicsFile(kInterfaceFile);
    if (InterfaceGraphics* i = interfaceGraphics) {
        i->LoadHudBackground(f, 101);
        i->LoadClockBackground(f, 120);
        i->LoadTooltipBackground(f, 126);
        i->ClearChatPanel();
        i->LoadChatInputBackground(f, 130);
        i->LoadSmallIcons(f, 132);
        i->LoadChatTabs(f, 135);
        i->LoadCornerButton(f, 139);
        i->LoadSmallButtons(f, 122);
        i->LoadInventoryButtons(f, 123);
        i->LoadChatModeIcons(f, 131);
        i->LoadTabButtons(f, 125);
        i->LoadListIcons(f, 168);
        i->LoadTileCursor(f, 124);
        i->LoadControlSheet(f, 127);
        i->LoadScrollIcons(f, 129);
        i->LoadMapLoadingBox(f, 137);
        i->LoadEmoteSheet(f, 138);
        i->LoadWeaponEffects(f, 140);
        i->LoadGroupIcons(f, 143);
        i->LoadMinimapTiles(f, 145);
        i->LoadStatusIcons(f, 146);
        i->LoadHudIcons(f, 155);
        i->LoadHudSheet(f, 158);
        i->LoadElementIcons(f, 170);
        i->LoadPopupIcons(f, 171);
        // Gives the shared panel surface its first picture, the same one LoadStatusPanel loads;
        // the other panels replace it when they open.
        i->LoadPanelBackground(f, 134);
    }
    // Stays false when gameGraphics is null too, so the warning line is also set when this runs
    // before CreateGameGraphics.
    bool lastLoaded = false;
    if (g != nullptr) {
        g->LoadPopupMenu(f, 141);
        g->LoadPaperdollBackground(f, 149);
        g->LoadInputBoxBackground(f, 154);
        g->LoadListBoxBackground(f, 157);
        g->LoadCaptchaBackground(f, 177);
        g->LoadVisualDocBackground(f, 176);
        g->LoadSpareSurface2(f, 169);
        // The result of this load decides about the warning, so it has to stay the check even when
        // loads are added around it.
        lastLoaded = g->LoadSpareSurface(f, 172);
    }
    // Only the last piece is checked: a file that lacks it is taken for an
    // old one that lacks others too.
    if (!lastLoaded && MainForm != nullptr && MainForm->AnimationController != nullptr &&
        MainForm->AnimationController->menu != nullptr)
        MainForm->AnimationController->menu->warningLine = kMissingResourcesWarning;
}

// ---------------------------------------------------------------------------
// Menu screens: each loads the current background and composes its pieces on
// it; without graphics file 1 the screen stays as it was.

bool GfxController::LoadScreenBase(int artwork, int x, int y) {
    // Returns false, with nothing changed, when the file or the menu graphics are missing; callers
    // use that to skip their own drawing.
    const int file = OpenGraphicsFile(kMenuFile);
    if (file == 0 || menuGraphics == nullptr) return false;
    // Loading the background again wipes what an earlier screen had drawn onto it. It must come
    // before any DrawOnBackground call of the new screen, or that screen's pieces would be lost.
    menuGraphics->LoadBackground(file, menuGraphics->backgroundNumber);
    // An artwork of 0 asks for the bare background, and x and y are then unused. Screens that put
    // something under their artwork pass 0 and draw the artwork themselves afterwards.
    if (artwork > 0) {
        menuGraphics->LoadArtwork(file, artwork);
        menuGraphics->DrawArtworkOnBackground(x, y);
    }
    return true;
}

void GfxController::LoadMenuBackground() { LoadScreenBase(0, 0, 0); }

void GfxController::NextMenuBackground() {
    // The file is tested before the number moves on, so a missing file leaves the background
    // number matching the picture on the screen.
    if (menuGraphics == nullptr || OpenGraphicsFile(kMenuFile) == 0) return;
    int& n = menuGraphics->backgroundNumber;
    // Steps to the next number and wraps from the last to the first. The >= also brings a number
    // beyond the last one back into range.
    n = n >= MenuGraphics::kLastBackground ? MenuGraphics::kFirstBackground : n + 1;
    LoadScreenBase(menuGraphics->mainArtworkNumber, kMenuArtworkX, kMenuArtworkY);
}

void GfxController::LoadMainMenuScreen(bool randomArtwork) {
    if (menuGraphics == nullptr || OpenGraphicsFile(kMenuFile) == 0) return;
    // With Random(4) giving 0 to 3, the number becomes 141 to 144. It is kept in menuGraphics, so
    // the login and password screens and NextMenuBackground show the same artwork until this runs
    // again with randomArtwork set.
    if (randomArtwork) menuGraphics->mainArtworkNumber = kFirstMenuArtwork + Random(kMenuArtworks);
    LoadScreenBase(menuGraphics->mainArtworkNumber, kMenuArtworkX, kMenuArtworkY);
}

void GfxController::LoadLoginScreen() {
    if (menuGraphics == nullptr) return;
    // The panel is drawn only after the base has succeeded, and so lies over the background and
    // the artwork.
    if (LoadScreenBase(menuGraphics->mainArtworkNumber, kMenuArtworkX, kMenuArtworkY))
        menuGraphics->DrawLowerPanelOnBackground(266, 284);
}

void GfxController::LoadPasswordScreen() {
    if (menuGraphics == nullptr) return;
    if (LoadScreenBase(menuGraphics->mainArtworkNumber, kMenuArtworkX, kMenuArtworkY))
        menuGraphics->DrawUpperPanelOnBackground(266, 184);
}

void GfxController::LoadCreateAccountScreen() {
    if (menuGraphics == nullptr || !LoadScreenBase(0, 0, 0)) return;
    menuGraphics->DrawFormLabels();
    // Picks a new number on each call and keeps it, so that the sign-up code and password reset
    // screens can show the same artwork when newArtwork is false.
    accountArtwork = kFirstAccountArtwork + Random(kAccountArtworks);
    // LoadScreenBase has just opened this file with success, so the handle is asked for again
    // without a test.
    menuGraphics->LoadArtwork(OpenGraphicsFile(kMenuFile), accountArtwork);
    menuGraphics->DrawArtworkOnBackground(kAccountArtworkX, kAccountArtworkY);
}

void GfxController::LoadSignupCodeScreen(int variant, bool newArtwork) {
    if (menuGraphics == nullptr || !LoadScreenBase(0, 0, 0)) return;
    menuGraphics->DrawSignupFormBackground(variant);
    // When false, the number from an earlier call is loaded again. The picture itself has to be
    // reloaded either way, since other screens load their own artwork through the same LoadArtwork
    // call.
    if (newArtwork) accountArtwork = kFirstAccountArtwork + Random(kAccountArtworks);
    menuGraphics->LoadArtwork(OpenGraphicsFile(kMenuFile), accountArtwork);
    menuGraphics->DrawArtworkOnBackground(kAccountArtworkX, kAccountArtworkY);
}

void GfxController::LoadPasswordResetScreen(int variant, bool newArtwork) {
    if (menuGraphics == nullptr || !LoadScreenBase(0, 0, 0)) return;
    menuGraphics->DrawPasswordResetBackground(variant);
    // Shares accountArtwork with the account and sign-up code screens, so a new pick here also
    // changes what they show when they keep the number.
    if (newArtwork) accountArtwork = kFirstAccountArtwork + Random(kAccountArtworks);
    menuGraphics->LoadArtwork(OpenGraphicsFile(kMenuFile), accountArtwork);
    menuGraphics->DrawArtworkOnBackground(kAccountArtworkX, kAccountArtworkY);
}

void GfxController::LoadCharacterSelectScreen() {
    if (menuGraphics == nullptr || !LoadScreenBase(0, 0, 0)) return;
    // The frames go on before the artwork, so the artwork would cover them wherever the two
    // overlapped.
    for (int y : kSlotFrameY) menuGraphics->DrawSlotFrameOnBackground(kSlotFrameX, y);
    // A new artwork each time, not kept.
    menuGraphics->LoadArtwork(OpenGraphicsFile(kMenuFile), kFirstAccountArtwork + Random(kAccountArtworks));
    menuGraphics->DrawArtworkOnBackground(kAccountArtworkX, kAccountArtworkY);
}

// Expands a compact path. Markers 1 and 2 stay in the text and get their piece inserted right
// after them, while marker 3 is replaced by its piece. If marker 1 were 'A' with the piece "bc",
// "xA" would become "xAbc".
std::string GfxController::DecodePath(std::string compact) {
    namespace v = morvane::values;
    // Runs from the end to the start, so an insertion moves only characters that were already
    // handled: the index stays right, and inserted text is not searched for markers. The test
    // comes before the decrement, so an empty string ends the loop at once and the unsigned index
    // is not used after wrapping.
    for (std::size_t i = compact.size(); i-- > 0;) {
        if (compact[i] == v::kCompactGfxMarker1)
            compact.insert(i + 1, v::kCompactGfxPiece1);
        else if (compact[i] == v::kCompactGfxMarker2)
            compact.insert(i + 1, v::kCompactGfxPiece2);
        else if (compact[i] == v::kCompactGfxMarker3)
            compact[i] = v::kCompactGfxPiece3;
    }
    return compact;
}

System::AnsiString GfxController::GetGfxFileName(int n) {
    std::string path = DecodePath(morvane::values::kCompactGfxPath);
    std::string number = std::to_string(n);
    // Pads to at least three digits: 7 becomes "007" and 26 becomes "026", while 1234 stays as it
    // is.
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    // The position counts characters of the expanded path, so decoding has to come first. The min
    // keeps it within the string, because insert throws for a position past the end; with a
    // shorter path the number is appended.
    path.insert(std::min<std::size_t>(morvane::values::kCompactGfxNumberAt, path.size()), number);
    return System::AnsiString(path);
}
