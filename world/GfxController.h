#pragma once
// Owner of every graphics object: the intro, menu, interface and in-game
// pictures, each window's pictures, the hovered-name label, the shared
// character and NPC drawers and the ten caches. Optional objects exist
// exactly while their flag is set; the loaders open the graphics files they
// need and hand each object its bitmaps.

#include <string>
#include <utility>

#include "runtime/system/AnsiString.h"
#include "world/BlendGraphics.h"
#include "world/EffectGraphics.h"
#include "world/IconGraphics.h"
#include "world/ItemGraphics.h"
#include "world/MaskGraphics.h"
#include "world/NpcGlobalGraphics.h"
#include "world/NpcGraphics.h"
#include "world/ObjectGraphics.h"
#include "world/SpriteGlobalGraphics.h"
#include "world/TileGraphics.h"
#include "world/TopGraphics.h"
#include "world/WallGraphics.h"

class IntroGraphics;
class MenuGraphics;
class InterfaceGraphics;
class GameGraphics;
class PlayerNameGraphics;
class TradeGraphics;
class CrafterGraphics;
class ShopGraphics;
class ReportGraphics;
class DialogGraphics;
class BankGraphics;
class JukeboxGraphics;
class MusicianGraphics;
class BarberGraphics;
class ChestGraphics;
class SocialGraphics;
class StatGraphics;
class MsgBoardGraphics;
class VisualDocGraphics;
class CaptchaGraphics;

class GfxController {
public:
    // The text the menu screen shows when the in-game pictures are missing.
    static constexpr const char* kMissingResourcesWarning =
        "Warning! Missing .mgf resources, errors may occure during gameplay. Please patch your client";

    GfxController(char preloadTiles, char preloadMap);
    ~GfxController();
    GfxController(const GfxController&) = delete;
    GfxController& operator=(const GfxController&) = delete;

    void CreateMenuGraphics();
    void FreeMenuGraphics();
    void CreateGameGraphics();
    void FreeGameGraphics();
    void FreeIntroGraphics();
    void CreateHoverLabel(int a, int b, int c, int d, System::AnsiString text);
    void FreeHoverLabel();
    void CreateTradeGraphics();
    void FreeTradeGraphics();
    void CreateCrafterGraphics();
    void FreeCrafterGraphics();
    void CreateShopGraphics();
    void FreeShopGraphics();
    // The report window's own pictures, so that it never reloads the shop's.
    void CreateReportGraphics();
    void FreeReportGraphics();
    void CreateDialogGraphics();
    void FreeDialogGraphics();
    void CreateBankGraphics();
    void FreeBankGraphics();
    void CreateJukeboxGraphics();
    void FreeJukeboxGraphics();
    void CreateMusicianGraphics();
    void FreeMusicianGraphics();
    void CreateBarberGraphics();
    void FreeBarberGraphics();
    void CreateChestGraphics();
    void FreeChestGraphics();
    void CreateSocialGraphics();
    void FreeSocialGraphics();
    void CreateStatGraphics();
    void FreeStatGraphics();
    void CreateMsgBoardGraphics();
    void FreeMsgBoardGraphics();
    void CreateVisualDocGraphics();
    void FreeVisualDocGraphics();
    void CreateCaptchaGraphics();
    void FreeCaptchaGraphics();

    void LoadTradeGraphics();
    void LoadCrafterGraphics();
    void LoadShopGraphics();
    void LoadReportGraphics();
    void LoadChestGraphics();
    void LoadDialogGraphics();
    void LoadStatGraphics();
    void LoadMsgBoardGraphics();
    void LoadSocialGraphics();
    void LoadBankGraphics();
    void LoadJukeboxGraphics();
    void LoadMusicianGraphics();
    void LoadBarberGraphics();
    std::pair<int, int> LoadVisualDocGraphics(int document);
    void LoadCaptchaGraphics();
    void LoadChatPanel();
    void LoadStatusPanel();
    void LoadPlayerlistPanel();
    void LoadGroupPanel();
    void LoadInventoryPanel();
    void LoadSettingsPanel();
    void LoadNewsPanel();
    void LoadSkillPanel();
    void LoadSpellPanel();
    void LoadHelpPanel();
    void LoadCreateCharacterPanel();
    void LoadChangePasswordPanel();
    void LoadSpriteGraphics();
    void LoadMenuGraphics(char skipSoftpad);
    void LoadGameGraphics();

    void LoadMenuBackground();
    void NextMenuBackground();
    void LoadMainMenuScreen(bool randomArtwork);
    void LoadLoginScreen();
    void LoadPasswordScreen();
    void LoadCreateAccountScreen();
    void LoadSignupCodeScreen(int variant, bool newArtwork);
    void LoadPasswordResetScreen(int variant, bool newArtwork);
    void LoadCharacterSelectScreen();

    // The path of graphics file n from the controller's compact template;
    // the vault takes its paths from the file catalogue instead.
    static System::AnsiString GetGfxFileName(int n);
    static std::string DecodePath(std::string compact);

    unsigned char preloadTiles;
    unsigned char preloadMap;
    IntroGraphics* introGraphics;
    MenuGraphics* menuGraphics = nullptr;
    // Made with the game screen's graphics; none before.
    InterfaceGraphics* interfaceGraphics = nullptr;
    GameGraphics* gameGraphics = nullptr;
    PlayerNameGraphics* hoverLabel = nullptr;
    TradeGraphics* tradeGraphics = nullptr;
    CrafterGraphics* crafterGraphics = nullptr;
    ShopGraphics* shopGraphics = nullptr;
    ReportGraphics* reportGraphics = nullptr;
    DialogGraphics* dialogGraphics = nullptr;
    BankGraphics* bankGraphics = nullptr;
    JukeboxGraphics* jukeboxGraphics = nullptr;
    MusicianGraphics* musicianGraphics = nullptr;
    BarberGraphics* barberGraphics = nullptr;
    ChestGraphics* chestGraphics = nullptr;
    SocialGraphics* socialGraphics = nullptr;
    StatGraphics* statGraphics = nullptr;
    MsgBoardGraphics* msgBoardGraphics = nullptr;
    VisualDocGraphics* visualDocGraphics = nullptr;
    CaptchaGraphics* captchaGraphics = nullptr;
    SpriteGlobalGraphics spriteDrawer;
    NpcGlobalGraphics npcDrawer;
    NpcGraphics npcGraphics;
    TileGraphics tileGraphics;
    ObjectGraphics objectGraphics;
    WallGraphics wallGraphics;
    MaskGraphics maskGraphics;
    TopGraphics topGraphics;
    BlendGraphics blendGraphics;
    ItemGraphics itemGraphics;
    EffectGraphics effectGraphics;
    IconGraphics iconGraphics;

    unsigned char menuGraphicsCreated = 0;
    unsigned char gameGraphicsCreated = 0;  // the interface and in-game graphics
    unsigned char hoverLabelCreated = 0;
    unsigned char introGraphicsCreated = 1;
    unsigned char tradeGraphicsCreated = 0;
    unsigned char crafterGraphicsCreated = 0;
    unsigned char shopGraphicsCreated = 0;
    unsigned char reportGraphicsCreated = 0;
    unsigned char dialogGraphicsCreated = 0;
    unsigned char bankGraphicsCreated = 0;
    unsigned char jukeboxGraphicsCreated = 0;
    unsigned char musicianGraphicsCreated = 0;
    unsigned char barberGraphicsCreated = 0;
    unsigned char chestGraphicsCreated = 0;
    unsigned char socialGraphicsCreated = 0;
    unsigned char statGraphicsCreated = 0;
    unsigned char msgBoardGraphicsCreated = 0;
    unsigned char visualDocGraphicsCreated = 0;
    unsigned char captchaGraphicsCreated = 0;
    // The artwork of the account, sign-up code and password-reset screens.
    int accountArtwork = 0;

private:
    // Loads the screen's background, with the artwork at (x, y) when one is given.
    bool LoadScreenBase(int artwork, int x, int y);
    void LoadPanel(int id);
};
