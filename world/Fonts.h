#pragma once
// The text drawer of the game code: the current style, which callers set
// directly before drawing, and one canvas attached to a surface's device
// context between a begin call and End. Underline and bold hold for the
// next DrawString only.

#include <cstdint>
#include <memory>

#include "runtime/graphics/TColor.h"
#include "runtime/system/AnsiString.h"
#include "runtime/win32/Win32Types.h"

namespace Graphics {
class TCanvas;
}

class TDx_DrawSurface;

class Fonts {
public:
    // enabled: whether the begin calls attach at all (the main form passes 1).
    explicit Fonts(char enabled);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // On the main form's off-screen surface.
    bool BeginOffscreen();
    bool BeginOffscreenIf(unsigned char unused);
    bool BeginOn(TDx_DrawSurface* surface);
    // Draws on the surface even when the object is not enabled, if forced is set.
    bool Begin(char unused, char forced, TDx_DrawSurface* surface);
    bool DrawString(short x, short y, System::AnsiString text);
    int TextWidth(System::AnsiString text);
    int TextHeight(System::AnsiString text);
    bool End();
    Graphics::TCanvas* GetCanvas() { return canvas_.get(); }
    void DarkenColor();

    int16_t size = 0;
    uint8_t face = 0;             // 0 Arial, 1 MS Sans Serif, 2 Forte; others keep the canvas's face
    Graphics::TColor colour = 0;  // 0x00BBGGRR
    uint8_t bold = 0;
    uint8_t underline = 0;
    uint8_t enabled;
    uint8_t forced = 0;

private:
    bool Draws() const { return enabled != 0 || forced != 0; }
    bool Attach(TDx_DrawSurface* surface);
    void ApplyFace();

    TDx_DrawSurface* surface_ = nullptr;
    std::unique_ptr<Graphics::TCanvas> canvas_;
    HDC context_ = nullptr;
};
