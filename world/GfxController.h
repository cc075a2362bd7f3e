#pragma once
// Owner of every graphics object: the intro and menu pictures, the shared
// NPC drawer and the ten caches. So far the screen loaders load nothing, and
// the caches read no graphics file.

#include "world/BlendGraphics.h"
#include "world/EffectGraphics.h"
#include "world/IconGraphics.h"
#include "world/ItemGraphics.h"
#include "world/MaskGraphics.h"
#include "world/NpcGlobalGraphics.h"
#include "world/NpcGraphics.h"
#include "world/ObjectGraphics.h"
#include "world/TileGraphics.h"
#include "world/TopGraphics.h"
#include "world/WallGraphics.h"

class IntroGraphics;
class MenuGraphics;
class InterfaceGraphics;

class GfxController {
public:
    GfxController(char preloadTiles, char preloadMap);
    ~GfxController();
    GfxController(const GfxController&) = delete;
    GfxController& operator=(const GfxController&) = delete;

    void CreateMenuGraphics();
    void FreeMenuGraphics();
    void LoadMenuGraphics(char skipSoftpad);
    void LoadMainMenuScreen(bool randomArtwork);
    void LoadSpriteGraphics();
    void FreeGameGraphics();
    void FreeHoverLabel();
    void FreeIntroGraphics();

    unsigned char preloadTiles;
    unsigned char preloadMap;
    IntroGraphics* introGraphics;
    MenuGraphics* menuGraphics = nullptr;
    unsigned char menuGraphicsCreated = 0;
    // Made with the game screen's graphics; none before.
    InterfaceGraphics* interfaceGraphics = nullptr;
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
};
