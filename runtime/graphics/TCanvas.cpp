/*
 * Draws text, lines and filled shapes straight into the pixel buffer targeted by the device
 * context that Handle names. Each operation looks that buffer up again through Target and paints
 * nothing when there is none. Colours are turned into the buffer's own raw values, the work is
 * limited to its pixels, and text, line and shape calls then mark the display dirty. Font, brush
 * and pen are read at the moment of drawing, while PenPos carries the position from one text or
 * line call to the next.
 */
#include "runtime/graphics/TCanvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/gdi/DeviceContexts.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/gfx/RoundRectShape.h"
#include "runtime/graphics/TGraphic.h"
#include "runtime/legacy/Display.h"
#include "runtime/text/FontLibrary.h"

namespace Graphics {

namespace {

using morvane::gfx::FromColorRef;
using morvane::gfx::PixelBuffer;
using morvane::gfx::ToColorRef;

// Saturates where a plain cast would wrap: an edge at 3,000,000,000 becomes 2,147,483,647, which
// is still not left of the right edge of a buffer whose width is an int.
int Clamp(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Fill with 64-bit corners, so that sums near the int limits cannot wrap.
void FillArea(PixelBuffer& t, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
              std::uint32_t value) {
    t.Fill(Clamp(left), Clamp(top), Clamp(right), Clamp(bottom), value);
}

std::uint32_t Raw(const PixelBuffer& t, TColor color) { return FromColorRef(ColorToRGB(color), t.format); }

// Weights two channel values by coverage g; all three must be 0 to 255. Adding 127 rounds to
// nearest: dst 0, text 100 and g 130 give 13127 / 255 = 51, where plain division would give 50. At
// g = 0 the result is dst, at 255 it is text.
inline std::uint8_t Mix(std::uint32_t dst, std::uint32_t text, std::uint32_t g) {
    return static_cast<std::uint8_t>((dst * (255 - g) + text * g + 127) / 255);
}

void MarkDirty() { morvane::legacy::Display::Instance().SetDirty(); }

}  // namespace

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), brush_(std::make_unique<TBrush>()), pen_(std::make_unique<TPen>()) {
    // These only point at the objects; the unique pointers own them and free them with the canvas.
    Font = font_.get();
    Brush = brush_.get();
    Pen = pen_.get();
}

TCanvas::~TCanvas() = default;

// The result does not keep the buffer alive, so use it within one operation and do not store it.
// Looking it up each time lets a retargeted context take effect at the next call.
PixelBuffer* TCanvas::Target() const {
    morvane::legacy::DeviceContext* context = morvane::legacy::FindDeviceContext(Handle);
    return context != nullptr ? context->target.get() : nullptr;
}

// Only name, size and boldness choose the face; TextOut draws the underline itself. The result may
// be null, which callers must check.
const morvane::text::FontFace* TCanvas::Face() const {
    return morvane::text::FontLibrary::Instance().Find(std::string_view(Font->Name), Font->Size,
                                                       (Font->Style & fsBold) != 0);
}

// Paints the background first, then the glyphs blended over it, then the underline. PenPos moves
// to the right end of the text at the same y, but stays put when there is no target or no face.
void TCanvas::TextOut(int x, int y, const System::AnsiString& text) {
    PixelBuffer* t = Target();
    if (t == nullptr) return;
    const morvane::text::FontFace* face = Face();
    if (face == nullptr) return;
    const int width = face->Width(std::string_view(text));
    // Any other brush style leaves the old pixels, and the partly covered glyph edges blend with
    // those instead.
    if (Brush->Style == bsSolid && face->height > 0 && width > 0) {
        FillArea(*t, x, y, std::int64_t{x} + width, std::int64_t{y} + face->height, Raw(*t, Brush->Color));
    }
    const std::uint32_t colour = ColorToRGB(Font->Color);
    DrawGlyphs(*t, *face, x, y, text, colour);
    if ((Font->Style & fsUnderline) != 0 && face->underlineThickness > 0 && width > 0) {
        const std::int64_t top = std::int64_t{y} + face->underlineOffset;
        FillArea(*t, x, top, std::int64_t{x} + width, top + face->underlineThickness, FromColorRef(colour, t->format));
    }
    PenPos = {Clamp(std::int64_t{x} + width), y};
    MarkDirty();
}

void TCanvas::DrawGlyphs(PixelBuffer& t, const morvane::text::FontFace& face, int x, int y,
                         const System::AnsiString& text, std::uint32_t colour) {
    const std::uint32_t textRaw = FromColorRef(colour, t.format);
    // The colour has red in its lowest byte: 0x0000FF gives tr 255 and tg and tb 0.
    const std::uint32_t tr = colour & 0xFF, tg = (colour >> 8) & 0xFF, tb = (colour >> 16) & 0xFF;
    // The game surface is 32-bit; its pixels are blended byte by byte.
    const bool xrgb = t.format == morvane::gfx::kFormatXrgb32;
    std::int64_t pen = x;
    for (char c : std::string_view(text)) {
        // Through unsigned char, because characters from 0x80 up would be negative indexes where
        // char is signed.
        const morvane::text::Glyph& g = face.glyphs[static_cast<unsigned char>(c)];
        const std::int64_t gx = pen + g.left;
        // Moved on before any of the skips below, so that blank glyphs and ones outside the buffer
        // still take up their space.
        pen += g.advance;
        if (g.width <= 0 || g.height <= 0) continue;
        // Advances from a damaged face can put the pen billions of pixels
        // away; the column bounds below would wrap as ints without this cut.
        if (gx >= t.width || gx + g.width <= 0) continue;
        // The row bounds too: a pen row far above the buffer puts -y past
        // an int, so they are compared before they are narrowed.
        const std::int64_t top = std::max<std::int64_t>(g.inkTop, -std::int64_t{y});
        const std::int64_t bottom = std::min<std::int64_t>(std::min(g.height, g.inkBottom), std::int64_t{t.height} - y);
        if (top >= bottom) continue;
        // Likewise for columns: gx = -3 starts at column 3, and an 8-pixel-wide glyph at gx = 96
        // in a 100-pixel-wide buffer stops before column 4.
        const int i0 = static_cast<int>(std::max<std::int64_t>(0, -gx));
        const int i1 = static_cast<int>(std::min<std::int64_t>(g.width, t.width - gx));
        const int r0 = static_cast<int>(top);
        const int r1 = static_cast<int>(bottom);
        if (i0 >= i1) continue;
        for (int r = r0; r < r1; ++r) {
            // Coverage rows are g.width bytes apart, with no padding between them.
            const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(r) * g.width;
            const int py = y + r;
            if (xrgb) {
                std::uint8_t* row = t.Row(py);
                for (int i = i0; i < i1; ++i) {
                    const std::uint32_t a = cov[i];
                    if (a == 0) continue;
                    std::uint8_t* p = row + (gx + i) * 4;
                    if (a == 255) {
                        p[0] = static_cast<std::uint8_t>(tb);
                        p[1] = static_cast<std::uint8_t>(tg);
                        p[2] = static_cast<std::uint8_t>(tr);
                    } else {
                        p[0] = Mix(p[0], tb, a);
                        p[1] = Mix(p[1], tg, a);
                        p[2] = Mix(p[2], tr, a);
                    }
                    // Zero on both paths, so that equal colours drawn as text have equal raw
                    // values too.
                    p[3] = 0;
                }
                continue;
            }
            for (int i = i0; i < i1; ++i) {
                const std::uint32_t a = cov[i];
                if (a == 0) continue;
                const int px = static_cast<int>(gx + i);
                if (a == 255) {
                    t.Set(px, py, textRaw);
                    continue;
                }
                // Other formats are blended as colour values with red lowest and then packed
                // again, so the channel widths do not matter here.
                const std::uint32_t d = ToColorRef(t.Get(px, py), t.format);
                const std::uint32_t mixed = Mix(d & 0xFF, tr, a) | (Mix((d >> 8) & 0xFF, tg, a) << 8) |
                                            (static_cast<std::uint32_t>(Mix((d >> 16) & 0xFF, tb, a)) << 16);
                t.Set(px, py, FromColorRef(mixed, t.format));
            }
        }
    }
}

int TCanvas::TextWidth(const System::AnsiString& text) const {
    const morvane::text::FontFace* face = Face();
    return face == nullptr ? 0 : face->Width(std::string_view(text));
}

// The text is not looked at: an empty string is as high as any other.
int TCanvas::TextHeight(const System::AnsiString& text) const {
    const morvane::text::FontFace* face = Face();
    return face == nullptr ? 0 : face->height;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    // The graphic draws itself and does its own clipping, as TBitmap::DrawOn does with the buffer
    // from Target.
    if (graphic != nullptr) graphic->DrawOn(this, x, y);
}

void TCanvas::MoveTo(int x, int y) { PenPos = {x, y}; }

// Steps from the first point towards the second and leaves the second unset: (0,0) to (3,0) sets x
// = 0, 1 and 2, and equal points set nothing. In a polyline each inner joint is therefore set by
// the segment that starts there.
void TCanvas::DrawLine(PixelBuffer& t, int x0, int y0, int x1, int y1) {
    if (Pen->Style == psClear) return;
    const std::uint32_t value = Raw(t, Pen->Color);
    std::int64_t x = x0, y = y0;
    const std::int64_t dx = std::llabs(std::int64_t{x0} - x1), dy = std::llabs(std::int64_t{y0} - y1);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    std::int64_t err = dx - dy;
    while (x != x1 || y != y1) {
        // Clipped pixel by pixel, so the part of a line outside the buffer is still walked and
        // costs time.
        if (x >= 0 && y >= 0 && x < t.width && y < t.height) t.Set(static_cast<int>(x), static_cast<int>(y), value);
        const std::int64_t e2 = 2 * err;
        // Both tests use the same error value, so one step may be diagonal. From (0,0) to (4,2),
        // dx is 4, dy is 2 and err starts at 2; the pixels set are (0,0), (1,1), (2,1) and (3,2).
        const bool stepX = e2 >= -dy, stepY = e2 <= dx;
        if (stepX) x += sx;
        if (stepY) y += sy;
        err += (stepY ? dx : 0) - (stepX ? dy : 0);
    }
}

void TCanvas::LineTo(int x, int y) {
    PixelBuffer* t = Target();
    if (t != nullptr) DrawLine(*t, PenPos.x, PenPos.y, x, y);
    // The position moves even without a target, so later calls start from the right place.
    PenPos = {x, y};
    if (t != nullptr) MarkDirty();
}

// last is the index of the final point, not the count: 4 points need last = 3 and give 3 segments.
// With last = 0 nothing is drawn and only the position moves.
void TCanvas::Polyline(const Windows::TPoint* points, int last) {
    PixelBuffer* t = Target();
    if (t == nullptr || points == nullptr || last < 0) return;
    for (int i = 0; i < last; ++i) DrawLine(*t, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    PenPos = points[last];
    MarkDirty();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    PixelBuffer* t = Target();
    if (t == nullptr) return;
    // The right and bottom edges are exclusive. The fill covers the whole area and the one-pixel
    // border then goes over it: for (0, 0, 10, 5) the border lies in columns 0 and 9 and rows 0
    // and 4.
    if (Brush->Style == bsSolid && x1 < x2 && y1 < y2) FillArea(*t, x1, y1, x2, y2, Raw(*t, Brush->Color));
    if (Pen->Style != psClear) {
        const std::uint32_t pen = Raw(*t, Pen->Color);
        if (x1 < x2) {
            FillArea(*t, x1, y1, x2, std::int64_t{y1} + 1, pen);
            FillArea(*t, x1, std::int64_t{y2} - 1, x2, y2, pen);
        }
        FillArea(*t, x1, y1, std::int64_t{x1} + 1, y2, pen);
        FillArea(*t, std::int64_t{x2} - 1, y1, x2, y2, pen);
    }
    MarkDirty();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight) {
    PixelBuffer* t = Target();
    if (t == nullptr) return;
    const std::int64_t w = std::int64_t{x2} - x1, h = std::int64_t{y2} - y1;
    const bool pen = Pen->Style != psClear, brush = Brush->Style == bsSolid;
    // Two int corners can lie further apart than an int holds, and the shape function takes int
    // sizes, so such spans are not drawn.
    if (w > 0 && h > 0 && w <= INT32_MAX && h <= INT32_MAX && (pen || brush)) {
        const std::vector<std::uint8_t> mask =
            morvane::gfx::RoundRectShape(static_cast<int>(w), static_cast<int>(h), ellipseWidth, ellipseHeight);
        const std::uint32_t penRaw = Raw(*t, Pen->Color), brushRaw = Raw(*t, Brush->Color);
        // Only the part of the mask over the buffer is visited: x1 = -4 starts at mask column 4,
        // which lands on buffer column 0.
        const std::int64_t j0 = std::max<std::int64_t>(0, -std::int64_t{y1}),
                           j1 = std::min<std::int64_t>(h, std::int64_t{t->height} - y1);
        const std::int64_t i0 = std::max<std::int64_t>(0, -std::int64_t{x1}),
                           i1 = std::min<std::int64_t>(w, std::int64_t{t->width} - x1);
        for (std::int64_t j = j0; j < j1; ++j) {
            for (std::int64_t i = i0; i < i1; ++i) {
                // The mask holds w entries a row: 0 lies outside the shape, 2 is the outline, and
                // other values are the inside.
                const std::uint8_t m = mask[static_cast<std::size_t>(j * w + i)];
                if (m == 0) continue;
                const int px = static_cast<int>(x1 + i), py = static_cast<int>(y1 + j);
                // Without a pen the outline cells take the brush colour too, so the shape keeps
                // its full size.
                if (!pen) {
                    t->Set(px, py, brushRaw);
                } else if (m == 2) {
                    t->Set(px, py, penRaw);
                } else if (brush) {
                    t->Set(px, py, brushRaw);
                }
            }
        }
    }
    MarkDirty();
}

void TCanvas::FillRect(const Windows::TRect& rect) {
    PixelBuffer* t = Target();
    if (t == nullptr) return;
    // Each style except bsClear fills here with the flat colour, while Rectangle, RoundRect and
    // TextOut fill for bsSolid alone.
    if (Brush->Style != bsClear) t->Fill(rect.left, rect.top, rect.right, rect.bottom, Raw(*t, Brush->Color));
    MarkDirty();
}

TColor TCanvas::GetPixel(int x, int y) const {
    const PixelBuffer* t = Target();
    // The answer is -1 both outside the buffer and when there is no target.
    if (t == nullptr || x < 0 || y < 0 || x >= t->width || y >= t->height) return -1;
    return static_cast<TColor>(ToColorRef(t->Get(x, y), t->format));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    PixelBuffer* t = Target();
    if (t == nullptr || x < 0 || y < 0 || x >= t->width || y >= t->height) return;
    t->Set(x, y, Raw(*t, color));
}

}  // namespace Graphics
