// Rectangles and positions reach the drawing calls from packets and data
// files, scaled and offset on the way. Whatever they are, a copy, stretch,
// fill, blit or line must touch only the pixels of its own buffers. The input is
// a few small buffers of the game's pixel formats, then a list of drawing
// calls between them, through views cut and clipped anyhow.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_Draw.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gdi/DeviceContexts.h"
#include "runtime/gdi/Gdi.h"
#include "runtime/gdi/GdiBitmap.h"
#include "runtime/gfx/Copy.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/Stretch.h"
#include "runtime/gfx/SurfaceView.h"
#include "runtime/graphics/TCanvas.h"
#include "tests/support/OffscreenSurface.h"

namespace {

using namespace morvane;

// Small values most of the time, any value now and then.
int Wide(FuzzInput& in) {
    // One first byte in eight, those with the low three bits clear, leads to a full 32-bit value:
    // 0x08 does, 0x09 does not. The others give -128 to 127, which is near enough to buffers of at
    // most 24 pixels a side to cross their edges often.
    return (in.U8() & 7) == 0 ? static_cast<int>(in.U32()) : static_cast<std::int8_t>(in.U8());
}

// The edges are drawn one by one and never put in order, so a rectangle may be empty, inside out
// or so large that its width overflows an int.
gfx::Rect AnyRect(FuzzInput& in) {
    gfx::Rect r;
    r.left = Wide(in);
    r.top = Wide(in);
    r.right = Wide(in);
    r.bottom = Wide(in);
    return r;
}

gfx::PixelFormat AnyFormat(FuzzInput& in) {
    switch (in.U8() % 3) {
        case 0: return gfx::kFormatRgb565;
        case 1: return gfx::kFormatBgr24;
        default: return gfx::kFormatXrgb32;
    }
}

// Half the draws give no key at all. The two values of a key are independent, so the first may be
// above the second.
std::optional<gfx::ColorKey> AnyKey(FuzzInput& in) {
    if ((in.U8() & 1) == 0) return std::nullopt;
    return gfx::ColorKey{in.U32(), in.U32()};
}

// A view of the buffer, sometimes a part of it, sometimes clipped further.
gfx::SurfaceView AnyView(FuzzInput& in, gfx::PixelBuffer& b) {
    gfx::SurfaceView v = gfx::View(b);
    const std::uint8_t how = in.U8();
    // The two bits are independent: neither gives the whole buffer, both give a part that is then
    // clipped. The cut comes first, so the clip works on the part and not on the buffer.
    if ((how & 1) != 0) v = v.Sub(AnyRect(in));
    if ((how & 2) != 0) v = v.Clipped(AnyRect(in));
    return v;
}


}  // namespace

// Sets up all the targets first, then runs the calls on them, and releases the contexts last. No
// result is compared here: an access outside a buffer shows only as a crash or a sanitizer's
// report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    std::vector<gfx::PixelBuffer> buffers;
    for (int i = 0; i < 3; ++i) {
        // Sides run from 1 to 24, so no buffer is empty and a small offset already reaches past an
        // edge.
        const int w = 1 + in.U8() % 24;
        const int h = 1 + in.U8() % 24;
        buffers.emplace_back(w, h, AnyFormat(in));
    }
    TDx_Draw draw(nullptr);
    draw.Create();
    std::vector<std::unique_ptr<TDx_DrawSurface>> surfaces;
    for (int i = 0; i < 2; ++i) surfaces.push_back(test::OffscreenSurface(draw, 1 + in.U8() % 24, 1 + in.U8() % 24));
    std::vector<std::unique_ptr<morvane::legacy::GdiBitmap>> bitmaps;
    std::vector<HDC> contexts;
    for (int i = 0; i < 2; ++i) {
        auto bitmap = std::make_unique<morvane::legacy::GdiBitmap>();
        bitmap->buffer = std::make_shared<gfx::PixelBuffer>(1 + in.U8() % 24, 1 + in.U8() % 24, AnyFormat(in));
        HDC dc = CreateCompatibleDC(nullptr);
        // The context gets a plain pointer while `bitmaps` keeps the ownership. Moving the
        // unique_ptr into the vector leaves the bitmap itself where it is, so the pointer stays
        // good.
        SelectObject(dc, bitmap.get());
        contexts.push_back(dc);
        bitmaps.push_back(std::move(bitmap));
    }

    // At most 24 calls, which bounds the time of a run. The pixels are not reset between calls, so
    // each works on what the earlier ones left.
    for (int step = 0; step < 24 && !in.Empty(); ++step) {
        const std::uint8_t op = in.U8();
        // One byte picks the call and its buffers: 0x92 is 146, so 146 % 9 = 2 is a stretch, 9 % 3
        // = 0 the target and 2 the source. Both may come out as the same buffer. The vector no
        // longer grows here, so the references hold.
        gfx::PixelBuffer& to = buffers[(op >> 4) % 3];
        gfx::PixelBuffer& from = buffers[(op >> 6) % 3];
        switch (op % 9) {
            case 0: {
                const gfx::SurfaceView dst = AnyView(in, to);
                const gfx::SurfaceView src = AnyView(in, from);
                const int x = Wide(in), y = Wide(in);
                gfx::Copy(dst, x, y, src, AnyRect(in), AnyKey(in));
                break;
            }
            case 1: {
                const int x = Wide(in), y = Wide(in);
                const gfx::Rect r = AnyRect(in);
                // The same copy through the form that takes whole buffers, with no views cut
                // beforehand.
                gfx::Copy(to, x, y, from, r, AnyKey(in));
                break;
            }
            case 2: {
                const gfx::SurfaceView dst = AnyView(in, to);
                const gfx::SurfaceView src = AnyView(in, from);
                const gfx::Rect d = AnyRect(in), s = AnyRect(in);
                gfx::StretchOptions options;
                const std::uint8_t flags = in.U8();
                // Mirroring is set for each axis on its own, together with any key and any pair of
                // rectangles, so flipped, scaled and clipped reads meet in one call.
                options.mirrorX = (flags & 1) != 0;
                options.mirrorY = (flags & 2) != 0;
                options.key = AnyKey(in);
                gfx::Stretch(dst, d, src, s, options);
                break;
            }
            case 3: {
                const gfx::Rect d = AnyRect(in), s = AnyRect(in), clip = AnyRect(in);
                gfx::StretchOptions options;
                options.mirrorX = (in.U8() & 1) != 0;
                // The buffer form reads only inside srcRect, which its
                // callers keep inside the source: give it one that is.
                const gfx::Rect inside = gfx::Intersect(s, gfx::Rect{0, 0, from.width, from.height});
                // Only the source rectangle is narrowed; the target rectangle and the clip stay as
                // drawn and may lie anywhere.
                gfx::Stretch(to, d, from, inside, options, clip);
                break;
            }
            case 4: {
                const gfx::SurfaceView dst = AnyView(in, to);
                const gfx::Rect r = AnyRect(in);
                gfx::Fill(dst, r, in.U32());
                break;
            }
            case 5: {
                // Bits 4 and 5 pick the target and the source, so a surface may be drawn onto
                // itself.
                TDx_DrawSurface& dst = *surfaces[(op >> 4) & 1];
                TDx_DrawSurface& src = *surfaces[(op >> 5) & 1];
                const gfx::Rect s = AnyRect(in);
                const std::uint8_t flags = in.U8();
                TDDColorKey key(nullptr);
                key.low = in.U32();
                key.high = in.U32();
                // The key is set on the source each time, but the calls below ask for it only when
                // bit 2 of the flags is on.
                src.SetColorKey(kColorKeySourceBlt, &key);
                if ((flags & 1) != 0) {
                    const int x = Wide(in), y = Wide(in);
                    // A null source rectangle stands for the whole surface, so both that form and
                    // an arbitrary rectangle are tried.
                    dst.BltFast(x, y, &src, (flags & 2) != 0 ? &s : nullptr, (flags & 4) != 0 ? kBltFastSourceKey : 0);
                    break;
                }
                const gfx::Rect d = AnyRect(in);
                TDDBltFX fx(nullptr);
                fx.effects = in.U32();
                fx.fillColor = in.U32();
                // Flags and pointers are chosen apart, so a call may name a fill or effects and
                // pass no structure for them. Flags of 20, for example, ask for the source key and
                // the fill, with both rectangles and the effects null.
                uint32_t bltFlags = 0;
                if ((flags & 4) != 0) bltFlags |= kBltSourceKey;
                if ((flags & 8) != 0) bltFlags |= kBltEffects;
                if ((flags & 16) != 0) bltFlags |= kBltColorFill;
                dst.Blt((flags & 32) != 0 ? &d : nullptr, &src, (flags & 2) != 0 ? &s : nullptr, bltFlags,
                        (flags & 64) != 0 ? &fx : nullptr);
                break;
            }
            case 6: {
                HDC dst = contexts[(op >> 4) & 1];
                HDC src = contexts[(op >> 5) & 1];
                const int x = Wide(in), y = Wide(in), w = Wide(in), h = Wide(in);
                const int sx = Wide(in), sy = Wide(in);
                // Bit 6 picks the call. TransparentBlt takes a source size of its own, so it may
                // also scale, while BitBlt uses one size for both sides. Widths and heights may be
                // negative in either.
                if ((op & 0x40) != 0) {
                    TransparentBlt(dst, x, y, w, h, src, sx, sy, Wide(in), Wide(in), in.U32());
                } else {
                    BitBlt(dst, x, y, w, h, src, sx, sy, SRCCOPY);
                }
                break;
            }
            case 7: {
                // Lines, outlines and fills on a device context. The game
                // draws lines and rounded boxes only at its own layout's
                // places, so they get positions around the buffer rather
                // than any: each walks its whole length, on the buffer or not.
                const auto Near = [&in] { return static_cast<int>(static_cast<std::int8_t>(in.U8())); };
                Graphics::TCanvas canvas;
                canvas.Handle = contexts[(op >> 4) & 1];
                // The mask keeps a plain colour: in a TColor the top byte marks system and palette
                // colours.
                canvas.Pen->Color = static_cast<Graphics::TColor>(in.U32() & 0xFFFFFF);
                canvas.Brush->Style = (in.U8() & 1) != 0 ? Graphics::bsClear : Graphics::bsSolid;
                const std::uint8_t shape = in.U8() % 6;
                // Shapes 0, 1 and 3 are the line, the polyline and the rounded box, whose cost
                // grows with their length. A 32-bit coordinate there could take billions of steps,
                // so their points stay within -128 to 127.
                const bool walks = shape <= 1 || shape == 3;
                const int a = walks ? Near() : Wide(in), b = walks ? Near() : Wide(in);
                const int c = walks ? Near() : Wide(in), d = walks ? Near() : Wide(in);
                switch (shape) {
                    case 0:
                        canvas.MoveTo(a, b);
                        canvas.LineTo(c, d);
                        break;
                    case 1: {
                        const Windows::TPoint points[3] = {{a, b}, {c, d}, {Near(), Near()}};
                        // The second argument is the index of the last point, not the number of
                        // points, as is usual for VCL open arrays: 2 for three points.
                        canvas.Polyline(points, 2);
                        break;
                    }
                    case 2: canvas.Rectangle(a, b, c, d); break;
                    case 3: canvas.RoundRect(a, b, c, d, Near(), Near()); break;
                    case 4: canvas.FillRect(Windows::TRect{a, b, c, d}); break;
                    default: canvas.SetPixel(a, b, static_cast<Graphics::TColor>(in.U32() & 0xFFFFFF)); break;
                }
                // Detaches the context before the canvas goes out of scope, since later steps draw
                // on it again and it is deleted only at the end.
                canvas.Handle = nullptr;
                break;
            }
            default: {
                // A copy within one buffer, which may overlap itself.
                const gfx::SurfaceView view = AnyView(in, to);
                const int x = Wide(in), y = Wide(in);
                // One view is both source and target, so the order in which rows and pixels are
                // copied matters: with a small shift, a wrong order would read pixels already
                // overwritten.
                gfx::Copy(view, x, y, view, AnyRect(in), AnyKey(in));
                break;
            }
        }
    }
    // The contexts go while the bitmaps selected into them still exist; the bitmaps are freed by
    // their owners on return.
    for (HDC dc : contexts) DeleteDC(dc);
    return 0;
}
