#pragma once

#include <memory>

#include "runtime/classes/TPersistent.h"
#include "runtime/forms/TPoint.h"
#include "runtime/forms/TRect.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/Rect.h"
#include "runtime/graphics/TBrush.h"
#include "runtime/graphics/TColor.h"
#include "runtime/graphics/TFont.h"
#include "runtime/graphics/TPen.h"
#include "runtime/system/AnsiString.h"
#include "runtime/win32/Win32Types.h"

namespace morvane::text {
struct FontFace;
}

namespace Graphics {

class TGraphic;

// Draws text, lines and rectangles on the pixels of the device context in
// Handle. The canvas does not own that context: whoever sets Handle keeps
// it alive and clears Handle when done. Every write is clipped to the
// target; without a context or target nothing is drawn.
class TCanvas : public Classes::TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void TextOut(int x, int y, const System::AnsiString& text);
    int TextWidth(const System::AnsiString& text) const;
    int TextHeight(const System::AnsiString& text) const;
    void Draw(int x, int y, TGraphic* graphic);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Segments from points[0] to points[last], each without its end point.
    void Polyline(const Windows::TPoint* points, int last);
    void Rectangle(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight);
    void FillRect(const Windows::TRect& rect);
    // The pixel as 0x00BBGGRR, or -1 outside the target or without one.
    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // The target buffer of the context in Handle, or null.
    morvane::gfx::PixelBuffer* Target() const;

    // Canvas->Pixels[x][y], read and assigned.
    class PixelRef {
    public:
        PixelRef(TCanvas* canvas, int x, int y) : canvas_(canvas), x_(x), y_(y) {}
        operator TColor() const { return canvas_->GetPixel(x_, y_); }
        PixelRef& operator=(TColor color) {
            canvas_->SetPixel(x_, y_, color);
            return *this;
        }

    private:
        TCanvas* canvas_;
        int x_, y_;
    };
    class PixelColumn {
    public:
        PixelColumn(TCanvas* canvas, int x) : canvas_(canvas), x_(x) {}
        PixelRef operator[](int y) const { return PixelRef(canvas_, x_, y); }

    private:
        TCanvas* canvas_;
        int x_;
    };
    class PixelsProperty {
    public:
        explicit PixelsProperty(TCanvas* canvas) : canvas_(canvas) {}
        PixelsProperty(const PixelsProperty&) = delete;
        PixelColumn operator[](int x) const { return PixelColumn(canvas_, x); }

    private:
        TCanvas* canvas_;
    };

    HDC Handle = nullptr;
    TFont* Font;
    TBrush* Brush;
    TPen* Pen;
    Windows::TPoint PenPos;
    PixelsProperty Pixels{this};

private:
    const morvane::text::FontFace* Face() const;
    void DrawLine(morvane::gfx::PixelBuffer& target, int x0, int y0, int x1, int y1);
    void DrawGlyphs(morvane::gfx::PixelBuffer& target, const morvane::text::FontFace& face, int x, int y,
                    const System::AnsiString& text, std::uint32_t colour);

    std::unique_ptr<TFont> font_;
    std::unique_ptr<TBrush> brush_;
    std::unique_ptr<TPen> pen_;
};

}  // namespace Graphics
