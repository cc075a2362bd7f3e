#pragma once
// The label of the hovered character's, NPC's or item's name: the
// capitalised text in its colour and, when asked for, the element icon after
// it, on a surface keyed on black. The graphics controller keeps exactly one
// and makes it afresh whenever the hovered name changes.

#include <memory>

#include "runtime/gfx/Rect.h"
#include "runtime/system/AnsiString.h"
#include "world/ResourceSurface.h"

class PlayerNameGraphics {
public:
    // width: the text area; it grows by the icon's 7 when an element above 0
    // is given. Colour is an index 0..6; another keeps the font's colour.
    PlayerNameGraphics(int width, int height, int colour, int element, System::AnsiString text);
    PlayerNameGraphics(const PlayerNameGraphics&) = delete;
    PlayerNameGraphics& operator=(const PlayerNameGraphics&) = delete;

    TDx_DrawSurface* Surface() const { return surface.Surface(); }

    ResourceSurface surface;
    morvane::gfx::Rect rect;  // (0, 0, width + 8, height): the part drawn
    int width;
    int height;
    System::AnsiString text;
    int iconColumn = 4;  // where the element icon went
};
