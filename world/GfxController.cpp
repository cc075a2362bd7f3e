#include "world/GfxController.h"

#include "world/IntroGraphics.h"
#include "world/MenuGraphics.h"

GfxController::GfxController(char preloadTiles, char preloadMap)
    : preloadTiles(static_cast<unsigned char>(preloadTiles)),
      preloadMap(static_cast<unsigned char>(preloadMap)),
      introGraphics(new IntroGraphics) {}

GfxController::~GfxController() {
    FreeMenuGraphics();
    FreeIntroGraphics();
}

void GfxController::CreateMenuGraphics() {
    if (menuGraphics == nullptr) menuGraphics = new MenuGraphics;
    menuGraphicsCreated = 1;
}

void GfxController::FreeMenuGraphics() {
    if (!menuGraphicsCreated) return;
    delete menuGraphics;
    menuGraphics = nullptr;
    menuGraphicsCreated = 0;
}

void GfxController::LoadMenuGraphics(char) {}

void GfxController::LoadMainMenuScreen(bool) {}

void GfxController::LoadSpriteGraphics() {}

void GfxController::FreeGameGraphics() {}

void GfxController::FreeHoverLabel() {}

void GfxController::FreeIntroGraphics() {
    delete introGraphics;
    introGraphics = nullptr;
}
