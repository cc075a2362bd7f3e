#pragma once

#include <memory>

#include "runtime/forms/Property.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/graphics/ReadProperty.h"
#include "runtime/graphics/TCanvas.h"
#include "runtime/graphics/TColor.h"
#include "runtime/graphics/TGraphic.h"
#include "runtime/win32/Win32Types.h"

namespace morvane::legacy {
struct GdiBitmap;
}

namespace Graphics {

constexpr int tmAuto = 0;   // the transparent colour is the bottom-left pixel's
constexpr int tmFixed = 1;  // the stored colour

// A picture in a shared pixel buffer, loaded from a module's bitmap
// resources, drawn on canvases and drawn on through its own canvas.
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int GetWidth() const override;
    int GetHeight() const override;
    void SetWidth(int width);
    void SetHeight(int height);
    // Throws Classes::EResNotFound when the module, the resource or its
    // pixels are missing; the bitmap is then unchanged.
    // The module is named by its handle number, as the game code passes it.
    void LoadFromResourceID(unsigned int module, int resourceId);
    void LoadFromResourceID(HMODULE module, int resourceId);
    void DrawOn(TCanvas* canvas, int x, int y) override;
    TColor GetTransparentColor() const;
    void SetTransparentColor(TColor color);
    HBITMAP GetHandle();
    TCanvas* GetCanvas();

    // The pixels, shared with every context the bitmap was selected into.
    const std::shared_ptr<morvane::gfx::PixelBuffer>& Buffer() const { return buffer_; }

    compat::Property<TBitmap, int, &TBitmap::GetWidth, &TBitmap::SetWidth> Width{this};
    compat::Property<TBitmap, int, &TBitmap::GetHeight, &TBitmap::SetHeight> Height{this};
    bool Transparent = false;
    int TransparentMode = tmAuto;
    compat::Property<TBitmap, TColor, &TBitmap::GetTransparentColor, &TBitmap::SetTransparentColor> TransparentColor{
        this};
    ReadProperty<TBitmap, HBITMAP, &TBitmap::GetHandle> Handle{this};
    ReadProperty<TBitmap, TCanvas*, &TBitmap::GetCanvas> Canvas{this};

private:
    void Replace(std::shared_ptr<morvane::gfx::PixelBuffer> buffer);
    void Resize(int width, int height);

    std::shared_ptr<morvane::gfx::PixelBuffer> buffer_;
    TColor storedTransparent_ = 0;
    std::unique_ptr<morvane::legacy::GdiBitmap> gdiBitmap_;
    std::unique_ptr<TCanvas> canvas_;
    HDC context_ = nullptr;
};

}  // namespace Graphics
