/*
 * Draws bitmap resources onto DirectDraw surfaces through one reusable scratch bitmap. A load
 * fills that bitmap and sets the size and loaded flag that the later calls check; a transparent
 * key, if wanted, is set after the load because loading clears it. BeginDraw borrows the surface's
 * device context, DrawAt and PutPixel work on that context, and EndDraw gives it back. The
 * block-transfer setting chooses between the canvas and a memory context that holds the bitmap.
 */
#include "world/GfxTransfers.h"

#include "app/TMainForm.h"
#include "data/Config.h"
#include "runtime/dx/TDDSCaps.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gdi/Gdi.h"
#include "runtime/graphics/TBitmap.h"
#include "runtime/graphics/TCanvas.h"
#include "runtime/system/Exception.h"
#include "runtime/win32/HandleTable.h"

GfxTransfers::GfxTransfers()
    : bitmap_(std::make_unique<Graphics::TBitmap>()), canvas_(std::make_unique<Graphics::TCanvas>()) {}

GfxTransfers::~GfxTransfers() {
    canvas_->Handle = nullptr;
    if (memoryContext_ != nullptr) DeleteDC(memoryContext_);
}

// Read on every call: the main form may switch it on between two drawings.
bool GfxTransfers::BlockTransfer() {
    // Without a main form or its settings the answer is false, which selects the canvas path.
    return MainForm != nullptr && MainForm->Config != nullptr && MainForm->Config->GetUseBitBltDraw();
}

bool GfxTransfers::LoadResourceBitmap(int module, int resourceId) {
    return LoadResourceBitmap(morvane::legacy::HandleValue(static_cast<unsigned>(module)), resourceId);
}

bool GfxTransfers::LoadResourceBitmap(HMODULE module, int resourceId) {
    // The scratch bitmap is emptied first, so the previous picture's size does not linger into the
    // new load.
    bitmap_->SetWidth(0);
    bitmap_->SetHeight(0);
    try {
        bitmap_->LoadFromResourceID(module, resourceId);
    } catch (const Sysutils::Exception&) {
        // With these values BeginDraw and DrawAt refuse to work and LoadedPixel answers 0, so a
        // failed load draws nothing.
        loadedWidth = -1;
        loadedHeight = -1;
        loaded = 0;
        return false;
    }
    // A key set for the previous picture must not carry over; callers set theirs again after each
    // load.
    bitmap_->Transparent = false;
    loadedWidth = bitmap_->GetWidth();
    loadedHeight = bitmap_->GetHeight();
    loaded = 1;
    return true;
}

uint32_t GfxTransfers::LoadedPixel(int x, int y) const {
    if (loaded == 0 || x < 0 || y < 0 || x >= loadedWidth || y >= loadedHeight) return 0;
    // The mask drops the top byte, leaving 0x00BBGGRR, so black compares equal to 0.
    return static_cast<uint32_t>(bitmap_->GetCanvas()->GetPixel(x, y)) & 0xFFFFFFu;
}

bool GfxTransfers::LoadedBitmapHasInk() const {
    if (loaded == 0 || loadedWidth <= 0 || loadedHeight <= 0) return false;
    // Stops at the first pixel that is not black; only an all-black bitmap costs a full scan.
    for (int y = 0; y < loadedHeight; ++y)
        for (int x = 0; x < loadedWidth; ++x)
            if (LoadedPixel(x, y) != 0) return true;
    return false;
}

void GfxTransfers::SetTransparentPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= bitmap_->GetWidth() || y >= bitmap_->GetHeight()) return;
    // Red sits in the lowest byte: a pixel of 0x00204080 gives red 0x80, green 0x40 and blue 0x20.
    const auto colour = static_cast<uint32_t>(bitmap_->GetCanvas()->GetPixel(x, y)) & 0xFFFFFFu;
    transparentRed = static_cast<uint8_t>(colour);
    transparentGreen = static_cast<uint8_t>(colour >> 8);
    transparentBlue = static_cast<uint8_t>(colour >> 16);
    bitmap_->SetTransparentColor(static_cast<Graphics::TColor>(colour));
    bitmap_->Transparent = true;
}

void GfxTransfers::SetTransparentColor(int colour) {
    bitmap_->SetTransparentColor(static_cast<Graphics::TColor>(colour));
    bitmap_->Transparent = true;
}

bool GfxTransfers::BeginDraw(TDx_DrawSurface* surface) {
    if (loaded == 0) return false;
    HDC context = nullptr;
    if (surface == nullptr || !surface->GetDC(&context)) {
        drawing = 0;
        return false;
    }
    targetContext_ = context;
    if (BlockTransfer()) {
        // A begin without its end must not leave the earlier context behind.
        if (memoryContext_ != nullptr) DeleteDC(memoryContext_);
        // The bitmap stays selected in this context until EndDraw, so several DrawAt calls can
        // share one BeginDraw.
        memoryContext_ = CreateCompatibleDC(nullptr);
        SelectObject(memoryContext_, bitmap_->GetHandle());
    }
    drawing = 1;
    return true;
}

bool GfxTransfers::DrawThroughCanvas(int x, int y) {
    // The canvas holds the borrowed context only for this one draw, so it keeps no handle that
    // EndDraw has already released.
    canvas_->Handle = targetContext_;
    canvas_->Draw(x, y, bitmap_.get());
    canvas_->Handle = nullptr;
    return true;
}

bool GfxTransfers::DrawThroughContexts(int x, int y) {
    const int w = loadedWidth, h = loadedHeight;
    if (!bitmap_->Transparent) return BitBlt(targetContext_, x, y, w, h, memoryContext_, 0, 0, SRCCOPY) != FALSE;
    // No keyed copy between two contexts exists that leaves the target's
    // pixels under the key alone, so the area is keyed in a copy of its own.
    Graphics::TBitmap area;
    area.SetWidth(w);
    area.SetHeight(h);
    HDC areaContext = CreateCompatibleDC(nullptr);
    SelectObject(areaContext, area.GetHandle());
    // Copies the target's pixels into the scratch area, lays the keyed picture over them, then
    // copies the whole area back. The chain stops at the first failure, so the target is written
    // only after both earlier steps succeeded.
    const bool drawn = BitBlt(areaContext, 0, 0, w, h, targetContext_, x, y, SRCCOPY) != FALSE &&
                       TransparentBlt(areaContext, 0, 0, w, h, memoryContext_, 0, 0, w, h,
                                      static_cast<UINT>(bitmap_->GetTransparentColor())) != FALSE &&
                       BitBlt(targetContext_, x, y, w, h, areaContext, 0, 0, SRCCOPY) != FALSE;
    DeleteDC(areaContext);
    return drawn;
}

bool GfxTransfers::DrawAt(TDx_DrawSurface*, int x, int y) {
    if (loaded == 0 || loadedWidth <= 0 || targetContext_ == nullptr) return false;
    try {
        return BlockTransfer() ? DrawThroughContexts(x, y) : DrawThroughCanvas(x, y);
    } catch (const Sysutils::Exception&) {
        // An exception inside the canvas draw skips the detaching there, so it is done here.
        canvas_->Handle = nullptr;
        return false;
    }
}

bool GfxTransfers::Draw(TDx_DrawSurface* surface) { return DrawAt(surface, 0, 0); }

// Packs the channels as 0x00BBGGRR: red 1, green 200 and blue 2 give 1 + 51200 + 131072 = 182273,
// or 0x02C801. Like DrawAt, it needs a loaded bitmap and a context from BeginDraw.
void GfxTransfers::PutPixel(int x, int y, unsigned char red, char green, unsigned char blue) {
    if (loaded == 0 || loadedWidth <= 0 || targetContext_ == nullptr) return;
    // The green byte arrives as a plain char; read as signed, a value above
    // 127 would borrow from the blue byte.
    const COLORREF colour = red + 256u * static_cast<unsigned char>(green) + 65536u * blue;
    if (BlockTransfer()) {
        ::SetPixel(targetContext_, x, y, colour);
        return;
    }
    canvas_->Handle = targetContext_;
    canvas_->SetPixel(x, y, static_cast<Graphics::TColor>(colour));
    canvas_->Handle = nullptr;
}

void GfxTransfers::EndDraw(TDx_DrawSurface* surface) {
    // An EndDraw without a successful BeginDraw, or a second one in a row, does nothing. The
    // surface must be the one given to BeginDraw, since its context is released here.
    if (drawing == 0) return;
    if (surface != nullptr) surface->ReleaseDC(targetContext_);
    targetContext_ = nullptr;
    if (memoryContext_ != nullptr) {
        DeleteDC(memoryContext_);
        memoryContext_ = nullptr;
    }
    drawing = 0;
}

bool GfxTransfers::CreateSurface(TDx_DrawSurface* surface, TDDSurfaceDesc* desc, int width, int height) {
    if (surface == nullptr || desc == nullptr) return false;
    // A description made without capabilities gets these; they outlive it.
    static TDDSCaps fallbackCaps(nullptr);
    if (desc->caps == nullptr) desc->caps = &fallbackCaps;
    desc->flags = kDescWidth | kDescHeight;
    // Capabilities the caller put in the description are overwritten too, so it is not left as it
    // came.
    desc->caps->caps = kCapsOffscreenPlain | kCapsSystemMemory;
    desc->width = static_cast<uint32_t>(width);
    desc->height = static_cast<uint32_t>(height);
    // An existing surface is destroyed first, so this also serves to change its size.
    if (surface->Created) surface->Destroy();
    return surface->Create(desc, MainForm != nullptr ? MainForm->Dx_Draw1 : nullptr);
}
