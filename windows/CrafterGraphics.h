#pragma once
// The pictures of the crafting window while it is open, both keyed, and the
// fixed rectangles the window cuts out of them.

#include <utility>

#include "runtime/gfx/Rect.h"
#include "windows/HolderPicture.h"
#include "world/ResourceSurface.h"

class CrafterGraphics {
public:
    // Each fills its picture from bitmap `id` of the open graphics file
    // `file`: the bitmap's width and height, or (-1, -1).
    std::pair<int, int> LoadBackground(int file, int id) {
        return LoadHolderPicture(background, file, id, HolderKey::OnceDrawn);
    }
    std::pair<int, int> LoadParts(int file, int id) {
        return LoadHolderPicture(parts, file, id, HolderKey::OnceLoaded);
    }

    // In the order the crafting window names them.
    static constexpr morvane::gfx::Rect kPartRects[12] = {
        {0, 0, 290, 190},     {0, 260, 290, 290},   {0, 0, 290, 260},     {290, 0, 367, 70},
        {302, 225, 313, 236}, {291, 225, 302, 236}, {291, 214, 343, 225}, {330, 224, 363, 250},
        {330, 250, 363, 276}, {300, 80, 312, 99},   {292, 237, 329, 277}, {314, 225, 324, 236},
    };
    // Ingredient slot n, 70 pixels apart.
    static constexpr morvane::gfx::Rect GetSlotRect(int n) { return {294, 70 * n + 74, 365, 70 * n + 138}; }

    ResourceSurface background;
    ResourceSurface parts;
};
