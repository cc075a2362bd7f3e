#pragma once
// One slot of the crafting window: an ingredient with the amount the recipe
// needs and the amount held at the last layout, or the result.

#include "runtime/system/AnsiString.h"

struct CraftIngredient {
    System::AnsiString name;
    int itemId = 0;
    int needed = 0;  // 1 for the result
    int held = 0;
    unsigned char hovered = 0;
    int x = 0, y = 0;  // from the window's corner
    unsigned char isResult = 0;
};
