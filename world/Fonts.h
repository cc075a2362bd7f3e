#pragma once
// Text drawing with the current size, face and colour, which callers set
// directly before drawing. So far only the fields and calls of the drawing
// pass; the canvas is not attached to the off-screen surface yet, so
// BeginOffscreen answers false and nothing is drawn.

#include <cstdint>

#include "runtime/system/AnsiString.h"

class Fonts {
public:
    explicit Fonts(char drawsOffscreen);

    bool BeginOffscreen();
    void End();
    void DrawString(short x, short y, System::AnsiString text);

    int16_t size = 0;
    uint8_t face = 0;      // 0 Arial, 1 MS Sans Serif, 2 Forte
    uint32_t colour = 0;   // 0x00BBGGRR
    uint8_t bold = 0;
    uint8_t underline = 0;  // used and cleared by the next DrawString
    uint8_t drawsOffscreen;
};
