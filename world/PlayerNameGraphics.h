#pragma once
// The label of the hovered character's or NPC's name, made afresh by the
// graphics controller whenever the hovered name changes; its drawing comes
// with the labels.

#include <utility>

#include "runtime/system/AnsiString.h"

class PlayerNameGraphics {
public:
    PlayerNameGraphics(int a, int b, int c, int d, System::AnsiString text)
        : values{a, b, c, d}, text(std::move(text)) {}

    int values[4];
    System::AnsiString text;
};
