#pragma once
// The pictures of the barber window, made when the window opens and freed
// when it closes: the window sheet, the page of hair styles rendered once
// for the player's looks, and the scratch picture each hair bitmap passes
// through on its way onto the page.

#include <cstdint>
#include <utility>

#include "runtime/win32/Win32Types.h"
#include "world/ResourceSurface.h"

class BarberGraphics {
public:
    static constexpr int kStylesWidth = 252, kStylesHeight = 108;
    static constexpr int kScratchWidth = 28, kScratchHeight = 54;
    static constexpr int kStylesPerPage = 16, kColumns = 8;
    // The hair libraries: one graphics file a gender.
    static constexpr int kHairFileGender1 = 9, kHairFileGender0 = 10;
    // Hair resources are 16-bit ids; a style past them has no picture.
    static constexpr std::uint32_t kLargestResourceId = 0xFFFF;

    // The styles and scratch pictures, black and keyed on it.
    BarberGraphics();
    BarberGraphics(const BarberGraphics&) = delete;
    BarberGraphics& operator=(const BarberGraphics&) = delete;

    // The window sheet from bitmap `id` of the open graphics file `file`:
    // its width and height, (-1, -1) when it cannot be loaded or drawn.
    std::pair<int, int> LoadSurface(int file, int id) { return surface.Load(file, id); }

    // The hair bitmap of a style and colour; layer 0 the back hair, 1 the
    // front. 0 when the id lies past the resource ids, so that a large
    // style number never wraps onto another style's picture.
    static std::uint32_t HairBitmapId(std::uint32_t style, std::uint32_t colour, int layer);

    // One page of styles onto the styles picture, for these looks; nothing
    // when the looks and page are those of the last render. The styles
    // shown end at the barber's last style.
    void RenderHairStyles(int gender, int skin, int colour, int page);
    // How many renders drew since the pictures were made.
    int RenderCount() const { return renders_; }

    ResourceSurface surface;  // the window sheet
    ResourceSurface styles;
    ResourceSurface scratch;

private:
    struct RenderKey {
        bool valid = false;
        int gender = 0, skin = 0, page = 0, colour = 0;
        bool operator==(const RenderKey&) const = default;
    };
    void PaintHair(HMODULE library, std::uint32_t bitmap, int gender, int toX, int toY);

    RenderKey renderKey_;
    int renders_ = 0;
};
