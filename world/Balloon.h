#pragma once
// A speech balloon over a character: the words wrapped into at most six
// lines, a white rounded body blended over the view and the outline, tail,
// name and lines keyed over it, both rendered once when the balloon is
// made. The list entry owns it; a snapshot of the record only points at it.

#include <array>
#include <cstdint>

#include "runtime/system/AnsiString.h"
#include "world/ResourceSurface.h"

class Balloon {
public:
    static constexpr int kLines = 6;
    // A line ends at a space once it is this wide, and is cut with a hyphen
    // once it is the second width.
    static constexpr int kBreakWidth = 101;
    static constexpr int kCutWidth = 151;
    static constexpr int kBodyAlpha = 160;

    Balloon(System::AnsiString name, System::AnsiString text, int colourIndex);
    Balloon(const Balloon&) = delete;
    Balloon& operator=(const Balloon&) = delete;

    // At view position (x, y).
    void Draw(int x, int y) const;

    ResourceSurface body;
    ResourceSurface lettering;
    morvane::gfx::Rect rect;
    int nameColour;
    System::AnsiString speaker;
    System::AnsiString text;  // the words as spoken, trimmed
    std::array<System::AnsiString, kLines + 1> lines;
    int16_t width = 0;
    int16_t height = 0;

private:
    bool ShowsName() const;
    void WrapText(System::AnsiString words);
    void CreateSurfaces();
    void Render();
    void RenderBody();
    void RenderLettering();
};
