#include "world/MenuGraphics.h"

#include "runtime/dx/TDx_DrawSurface.h"

bool MenuGraphics::LoadBackground(int file, int id) {
    const bool loaded = backgroundPicture.Load(file, id).first != -1;
    background = backgroundPicture.Surface()->Created ? backgroundPicture.Surface() : nullptr;
    return loaded;
}

void MenuGraphics::DrawOnBackground(const ResourceSurface& piece, int x, int y) {
    if (background == nullptr || !piece.Surface()->Created) return;
    background->BltFast(x, y, piece.Surface(), &piece.rect, kBltFastSourceKey | kBltFastWait);
}
