#pragma once

#include "runtime/classes/TPersistent.h"
#include "runtime/graphics/TColor.h"

namespace Graphics {

constexpr int psSolid = 0;
constexpr int psClear = 5;

// Every line is one pixel wide and overwrites: Mode and Width are kept
// for the game code that sets them, and change nothing.
class TPen : public Classes::TPersistent {
public:
    TColor Color = clBlack;
    int Style = psSolid;
    int Mode = 4;
    int Width = 1;
};

}  // namespace Graphics
