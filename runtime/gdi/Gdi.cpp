/*
 * Implements Win32 bitmap calls over pixel buffers in memory. Handles are looked up in the
 * process-wide table; SelectObject gives a context its buffer, and until then WithTarget makes the
 * blits fail. BitBlt and a same-size TransparentBlt pass their rectangles to Transfer, which clips
 * them; a scaled TransparentBlt first stretches into a temporary. A blit that succeeds marks the
 * display dirty even when clipping left nothing to draw.
 */
#include "runtime/gdi/Gdi.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "runtime/gdi/DeviceContexts.h"
#include "runtime/gdi/GdiBitmap.h"
#include "runtime/gfx/ColorConverter.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/gfx/Copy.h"
#include "runtime/gfx/Stretch.h"
#include "runtime/graphics/TCanvas.h"
#include "runtime/legacy/Display.h"

namespace {

using morvane::gfx::PixelBuffer;
using morvane::gfx::Rect;
using morvane::legacy::DeviceContext;
using morvane::legacy::FindDeviceContext;

// Saturates a 64-bit sum, so an edge past the int range stays at the limit instead of wrapping to
// the other sign.
int Clamp(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Copies the (x, y, width, height) area of dst from src at (sx, sy), clipped
// to both buffers; raw values when the formats agree, else through the
// colour. With a key, source values equal to it are not written.
void Transfer(PixelBuffer& dst, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
              const PixelBuffer& src, std::int64_t sx, std::int64_t sy, std::optional<std::uint32_t> key) {
    if (width < 0 || height < 0) return;
    // Destination columns whose source lies inside the source buffer.
    const std::int64_t left = std::max({x, std::int64_t{0}, x - sx});
    const std::int64_t top = std::max({y, std::int64_t{0}, y - sy});
    // With x = -5, width = 20, sx = 0, a source 10 wide and a destination 100 wide, left is 0 and
    // right is min(15, 100, 5) = 5: source columns 5 to 9 land on columns 0 to 4.
    const std::int64_t right = std::min({x + width, std::int64_t{dst.width}, x - sx + src.width});
    const std::int64_t bottom = std::min({y + height, std::int64_t{dst.height}, y - sy + src.height});
    if (right <= left || bottom <= top) return;
    // Both edges now lie within the destination and the matching columns within the source, so
    // narrowing them and the offsets to int loses nothing.
    const int dx0 = static_cast<int>(left), dx1 = static_cast<int>(right);
    const int offX = static_cast<int>(sx - x), offY = static_cast<int>(sy - y);
    const bool same = dst.format == src.format;
    const std::size_t bpp = static_cast<std::size_t>(dst.format.BytesPerPixel());
    // Raw rows carry bits outside the channel masks too. A keyed copy needs a test per pixel, so
    // it goes to the converter even between equal formats.
    if (same && !key && bpp > 0) {
        const int dy = static_cast<int>(top);
        return morvane::gfx::MoveByteRows(dst.At(dx0, dy), dst.stride, src.At(dx0 + offX, dy + offY), src.stride,
                                          static_cast<int>(bottom - top), (dx1 - dx0) * bpp);
    }
    const morvane::gfx::ColorConverter converter(src.format, dst.format);
    for (int dy = static_cast<int>(top); dy < static_cast<int>(bottom); ++dy)
        converter.Row(dst.At(dx0, dy), src.At(dx0 + offX, dy + offY), dx1 - dx0, key);
}

// Null both for an unknown handle and for a context without a buffer, so callers need one test
// before they dereference target.
DeviceContext* WithTarget(HDC handle) {
    DeviceContext* c = FindDeviceContext(handle);
    return c != nullptr && c->target ? c : nullptr;
}

}  // namespace

HDC CreateCompatibleDC(HDC reference) { return morvane::legacy::AddDeviceContext(std::make_unique<DeviceContext>()); }

BOOL DeleteDC(HDC context) { return morvane::legacy::RemoveDeviceContext(context) ? TRUE : FALSE; }

// object must be null or the address of a GdiBitmap. The context shares ownership of the buffer,
// so the pixels stay alive while selected; null lets go of them. A null result means an unknown
// handle or that nothing was selected before.
HGDIOBJ SelectObject(HDC context, HGDIOBJ object) {
    DeviceContext* c = FindDeviceContext(context);
    if (c == nullptr) return nullptr;
    HGDIOBJ previous = c->selected;
    c->selected = object;
    c->target = object != nullptr ? static_cast<morvane::legacy::GdiBitmap*>(object)->buffer : nullptr;
    return previous;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rasterOperation) {
    if (morvane::legacy::HandleIndex(source) == 0 ||
        morvane::legacy::HandleIndex(source) > morvane::legacy::Contexts().slots.size()) {
        return FALSE;
    }
    if (rasterOperation != SRCCOPY) return FALSE;
    DeviceContext* dst = WithTarget(destination);
    DeviceContext* src = WithTarget(source);
    if (dst == nullptr || src == nullptr) return FALSE;
    Transfer(*dst->target, x, y, width, height, *src->target, sourceX, sourceY, std::nullopt);
    morvane::legacy::Display::Instance().SetDirty();
    return TRUE;
}

BOOL TransparentBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT transparent) {
    DeviceContext* dst = WithTarget(destination);
    DeviceContext* src = WithTarget(source);
    if (dst == nullptr || src == nullptr) return FALSE;
    const PixelBuffer& from = *src->target;
    // Transfer compares raw source values, so the key is put in the source's format: in 5-6-5 with
    // red on top, 0x00FF00FF becomes 0xF81F.
    const std::uint32_t key = morvane::gfx::FromColorRef(transparent, from.format);
    if (width == sourceWidth && height == sourceHeight) {
        Transfer(*dst->target, x, y, width, height, from, sourceX, sourceY, key);
    } else {
        const Rect sourceRect{sourceX, sourceY, Clamp(std::int64_t{sourceX} + sourceWidth),
                              Clamp(std::int64_t{sourceY} + sourceHeight)};
        // Scaling needs the source rectangle wholly inside its buffer, where the same-size path
        // clips instead.
        if (width < 1 || height < 1 || !morvane::gfx::Contains(from, sourceRect)) return FALSE;
        // The temporary holds only the part of the scaled picture that lands
        // on the destination: the whole of it can be far larger than memory.
        const Rect area{x, y, Clamp(std::int64_t{x} + width), Clamp(std::int64_t{y} + height)};
        const Rect shown = morvane::gfx::Intersect(area, morvane::gfx::Bounds(*dst->target));
        if (shown.Width() > 0) {
            PixelBuffer scaled(shown.Width(), shown.Height(), from.format);
            // The whole picture in the temporary's coordinates: x = 40 and width = 100 on a
            // destination 60 wide give a temporary 20 wide and a whole running from 0 to 100.
            const Rect whole{area.left - shown.left, area.top - shown.top, area.right - shown.left,
                             area.bottom - shown.top};
            morvane::gfx::Stretch(scaled, whole, from, sourceRect, {}, morvane::gfx::Bounds(scaled));
            Transfer(*dst->target, shown.left, shown.top, shown.Width(), shown.Height(), scaled, 0, 0, key);
        }
    }
    morvane::legacy::Display::Instance().SetDirty();
    return TRUE;
}

COLORREF SetPixel(HDC context, int x, int y, COLORREF colour) {
    Graphics::TCanvas canvas;
    canvas.Handle = context;
    canvas.SetPixel(x, y, static_cast<Graphics::TColor>(colour & 0xFFFFFF));
    const Graphics::TColor stored = canvas.GetPixel(x, y);
    canvas.Handle = nullptr;  // the context is not the canvas's to end
    return static_cast<COLORREF>(stored);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rasterOperation) {
    // Only equal sizes are accepted, so this is a plain BitBlt and keeps its rules on handles and
    // raster operation.
    if (destination == nullptr || source == nullptr || width != sourceWidth || height != sourceHeight) return FALSE;
    return BitBlt(destination, x, y, width, height, source, sourceX, sourceY, rasterOperation);
}
