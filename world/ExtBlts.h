#pragma once
// Pixel work done in software on locked surfaces: the keyed translucent and
// half-and-half copies of window backgrounds, icons and sprites, the tint
// of a corner of the map view, colour packing and the reading of a pixel.
// The pixel layout is taken once from the surface given at construction and
// assumed for every surface after; one whose pixel size does not match it is
// refused rather than walked with the wrong step.
//
// The darkness and light stage is kept as a set of calls that do nothing:
// the darkness level is never anything but "none", so no light is drawn.

#include <cstdint>

#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/gfx/Rect.h"
#include "runtime/gfx/SurfaceView.h"

class TDx_DrawSurface;

class ExtBlts {
public:
    // Format codes; the 16-bit layouts are named by their channel widths.
    static constexpr int kFormatNone = 0;
    static constexpr int kFormat16 = 16;  // a 16-bit layout other than 565 and 555
    static constexpr int kFormat24 = 24;
    static constexpr int kFormat32 = 32;
    static constexpr int kFormat555 = 555;
    static constexpr int kFormat565 = 565;

    explicit ExtBlts(TDx_DrawSurface* surface);
    ExtBlts(const ExtBlts&) = delete;
    ExtBlts& operator=(const ExtBlts&) = delete;

    // The index of the mask's lowest set bit (31 for an empty mask) and the
    // run of set bits from there (1 to 32).
    static void GetMaskShiftAndWidth(int mask, uint16_t& shift, uint16_t& width);

    int MakeColor(int r, int g, int b) const;
    // The three low bytes of the pixel (x, y), 0 when it cannot be locked.
    int ReadPixel(int x, int y, TDx_DrawSurface* surface);
    // Blends srcRect of src onto dst at (x, y) at alpha (clamped to 0..255),
    // black source pixels skipped. The rectangle must lie wholly inside both
    // surfaces and they must differ; otherwise nothing changes. Always 0.
    int AlphaBlt(int x, int y, TDx_DrawSurface* dst, TDx_DrawSurface* src, const morvane::gfx::Rect& srcRect,
                 int alpha);
    // The same at exactly one half, every channel floor(d / 2) + floor(s / 2).
    int HalfBlendBlt(int x, int y, TDx_DrawSurface* dst, TDx_DrawSurface* src, const morvane::gfx::Rect& srcRect);
    // Tints the 120 x 120 corner (1 top left .. 4 bottom right) of the map
    // view toward colour (0xRRGGBB), strongest at the screen corner; only on
    // 32-bit surfaces. -1 when amount is below 1, else 0.
    int TintScreen(TDx_DrawSurface* surface, uint8_t corner, int amount, int colour);

    void ResetDarkness(int level, int flicker);
    void AddLight(int x, int y, int radius, int strength);
    void AddMapLights();
    void ApplyDarkness(TDx_DrawSurface* surface);
    void DrawMapEffects(TDx_DrawSurface* surface);

    // The rows of the blends on views, for drawing that has its views
    // already: srcRect of src onto dst at (x, y), clipped to both, in this
    // object's format. Pairs of 16-bit pixels are counted from the left edge
    // of what is drawn.
    void AlphaBlend(const morvane::gfx::SurfaceView& dst, int x, int y, const morvane::gfx::ConstSurfaceView& src,
                    const morvane::gfx::Rect& srcRect, int alpha) const;
    void HalfBlend(const morvane::gfx::SurfaceView& dst, int x, int y, const morvane::gfx::ConstSurfaceView& src,
                   const morvane::gfx::Rect& srcRect) const;

    uint8_t darknessLevel = 255;
    uint16_t redWidth = 1, greenWidth = 1, blueWidth = 1;
    uint16_t redShift = 31, greenShift = 31, blueShift = 31;
    int32_t format = kFormatNone;
    morvane::gfx::Rect lockRect;

private:
    // The bytes one pixel of the detected format takes; 0 for none.
    int FormatBytes() const;
    // Locks both sides for a blend of srcRect to (x, y); false, with nothing
    // left locked, when either refuses or does not have the format's size.
    bool LockPair(int x, int y, TDx_DrawSurface* dst, TDx_DrawSurface* src, const morvane::gfx::Rect& srcRect,
                  morvane::gfx::SurfaceView& to, morvane::gfx::ConstSurfaceView& from);
    void UnlockPair(TDx_DrawSurface* dst, TDx_DrawSurface* src);

    uint32_t redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
    // Lock records, kept so that a blend costs no allocation.
    TDDSurfaceDesc dstDesc_{nullptr};
    TDDSurfaceDesc srcDesc_{nullptr};
};
