/*
 * Holds the colour and style that canvas fills read when painting; starts solid white.
 */
#pragma once

#include "runtime/classes/TPersistent.h"
#include "runtime/graphics/TColor.h"

namespace Graphics {

constexpr int bsSolid = 0;
constexpr int bsClear = 1;

class TBrush : public Classes::TPersistent {
public:
    TColor Color = clWhite;
    int Style = bsSolid;
};

}  // namespace Graphics
