/*
 * Makes the scratch face surface and fills it black before keying; the fill is skipped if creation
 * failed.
 */
#include "world/EmoteBuffer.h"

#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"

EmoteBuffer::EmoteBuffer() {
    surface.Make(kWidth, kHeight);
    surface.rect = rect;
    TDDBltFX black(nullptr);
    black.fillColor = 0;
    if (Surface()->Created) Surface()->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &black);
    surface.KeyBlack();
}
