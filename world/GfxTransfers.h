#pragma once
// Moves one bitmap resource at a time from an open graphics file onto a
// surface: load it into the one scratch bitmap, optionally key it, then
// draw it between BeginDraw and EndDraw. Drawing goes through the canvas,
// or, once the block-transfer setting is on, through memory device contexts.

#include <cstdint>
#include <memory>

#include "runtime/win32/Win32Types.h"

namespace Graphics {
class TBitmap;
class TCanvas;
}  // namespace Graphics

class TDx_DrawSurface;
class TDDSurfaceDesc;

class GfxTransfers {
public:
    GfxTransfers();
    ~GfxTransfers();
    GfxTransfers(const GfxTransfers&) = delete;
    GfxTransfers& operator=(const GfxTransfers&) = delete;

    // The module is named by its handle number, as the game code passes it.
    bool LoadResourceBitmap(int module, int resourceId);
    bool LoadResourceBitmap(HMODULE module, int resourceId);
    // The loaded bitmap's pixel as 0x00BBGGRR, 0 outside it; what the sheet
    // loaders scan for visible bounds.
    uint32_t LoadedPixel(int x, int y) const;
    // Whether the loaded bitmap has a size and a pixel that is not black: an
    // all-black frame is a placeholder, not a picture.
    bool LoadedBitmapHasInk() const;
    void SetTransparentPixel(int x, int y);
    void SetTransparentColor(int colour);  // 0x00BBGGRR
    bool BeginDraw(TDx_DrawSurface* surface);
    // Both draw on the surface given to BeginDraw; the argument is not used.
    bool DrawAt(TDx_DrawSurface* surface, int x, int y);
    bool Draw(TDx_DrawSurface* surface);
    void PutPixel(int x, int y, unsigned char red, char green, unsigned char blue);
    void EndDraw(TDx_DrawSurface* surface);
    // (Re)creates the surface as an off-screen system-memory surface of that
    // size on the main form's DirectDraw object.
    static bool CreateSurface(TDx_DrawSurface* surface, TDDSurfaceDesc* desc, int width, int height);

    int32_t loadedWidth = -1;
    int32_t loadedHeight = -1;
    uint8_t transparentRed = 0;
    uint8_t transparentGreen = 0;
    uint8_t transparentBlue = 0;
    uint8_t loaded = 0;
    uint8_t drawing = 0;

private:
    static bool BlockTransfer();
    bool DrawThroughCanvas(int x, int y);
    bool DrawThroughContexts(int x, int y);

    std::unique_ptr<Graphics::TBitmap> bitmap_;
    std::unique_ptr<Graphics::TCanvas> canvas_;
    HDC targetContext_ = nullptr;
    HDC memoryContext_ = nullptr;
};
