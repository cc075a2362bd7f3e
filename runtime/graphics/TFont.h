#pragma once

#include <cstdint>

#include "runtime/classes/TPersistent.h"
#include "runtime/graphics/TColor.h"
#include "runtime/system/AnsiString.h"

namespace Graphics {

constexpr int fsBold = 1;
constexpr int fsItalic = 2;
constexpr int fsUnderline = 4;

// Names the pre-rendered face text is drawn with: name, size and the bold
// bit pick the face; the underline bit adds the face's underline.
class TFont : public Classes::TPersistent {
public:
    TColor Color = clWindowText;
    int Size = 8;
    System::AnsiString Name = "MS Sans Serif";
    int Style = 0;  // fsBold | fsItalic | fsUnderline
    std::uint8_t Charset = 1;
    std::int32_t Pitch = 0;
};

}  // namespace Graphics
