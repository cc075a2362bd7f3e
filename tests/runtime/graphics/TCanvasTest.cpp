/*
 * Checks what a canvas draws by running it over a small in-memory buffer and comparing pixels,
 * often as a picture made of letters. The fixture selects the buffer into a device context and
 * attaches the canvas to it, so each call goes through the context to pixels the test can read.
 * The text tests load tiny faces built in memory, which makes every ink pixel known beforehand.
 * Several tests also look at the pen position and at the display's dirty flag, which the fixture
 * clears before drawing starts.
 */
#include "runtime/graphics/TCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/gdi/DeviceContexts.h"
#include "runtime/gdi/Gdi.h"
#include "runtime/gdi/GdiBitmap.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/gfx/RoundRectShape.h"
#include "runtime/legacy/Display.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/FontWriter.h"

namespace Graphics {
namespace {

using morvane::gfx::kFormatRgb565;
using morvane::gfx::kFormatXrgb32;
using morvane::gfx::PixelBuffer;
using morvane::gfx::PixelFormat;

// Both are written as the canvas takes colours, with red in the low byte, so they must be
// converted before they are compared with raw pixels.
constexpr std::uint32_t kPen = 0x0000FF;    // red
constexpr std::uint32_t kBrush = 0x00FF00;  // green

// A canvas over a fresh buffer; the buffer starts with the raw value 1 so
// that untouched pixels show.
class Canvas : public ::testing::Test {
protected:
    // A test may call this again for another size or format. Only the two colours are set anew;
    // pen and brush styles are not touched here, so a test that changed one sets it back itself.
    void Open(int width, int height, PixelFormat format = kFormatXrgb32) {
        bitmap_.buffer = std::make_shared<PixelBuffer>(width, height, format);
        bitmap_.buffer->Fill(0, 0, width, height, 1);
        dc_ = CreateCompatibleDC(nullptr);
        SelectObject(dc_, &bitmap_);
        canvas_.Handle = dc_;
        canvas_.Pen->Color = static_cast<TColor>(kPen);
        canvas_.Brush->Color = static_cast<TColor>(kBrush);
        // Comes last, so that nothing done while opening counts as drawing.
        morvane::legacy::Display::Instance().TakeDirty();
    }
    void SetUp() override { Open(8, 6); }
    void TearDown() override {
        // The canvas is detached before its context goes. The buffer's bitmap is declared ahead of
        // the canvas and so is destroyed after it.
        canvas_.Handle = nullptr;
        DeleteDC(dc_);
    }
    std::uint32_t At(int x, int y) const { return static_cast<std::uint32_t>(canvas_.GetPixel(x, y)); }
    // The pixels as a picture: '.' untouched, 'p' pen, 'b' brush, '?' other.
    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        const PixelBuffer& b = *bitmap_.buffer;
        for (int y = 0; y < b.height; ++y) {
            std::string row;
            for (int x = 0; x < b.width; ++x) {
                const std::uint32_t v = b.Get(x, y);
                // Converts through the buffer's own format, so the same picture works at any
                // depth: the pen is 0xFF0000 in 32 bits and 0xF800 in 5-6-5. Neither colour
                // converts to the raw 1 that marks an untouched pixel.
                row += v == 1                                              ? '.'
                       : v == morvane::gfx::FromColorRef(kPen, b.format)   ? 'p'
                       : v == morvane::gfx::FromColorRef(kBrush, b.format) ? 'b'
                                                                           : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    morvane::legacy::GdiBitmap bitmap_;
    HDC dc_ = nullptr;
    TCanvas canvas_;
};

// With the top bit set, the low bits pick a system colour: 0x8000000F is entry 15. Without it the
// value is a plain colour cut to its low 24 bits, so 0x12345678 gives 0x345678.
TEST(TColor, SystemColoursResolve) {
    const std::pair<TColor, std::uint32_t> rows[] = {
        {static_cast<TColor>(0x8000000Fu), 0xC8D0D4},
        {static_cast<TColor>(0x80000005u), 0xFFFFFF},
        {static_cast<TColor>(0x80000012u), 0},
        {static_cast<TColor>(0x80000008u), 0},
        {0x12345678, 0x345678},
        {0xFFFFFF, 0xFFFFFF},
    };
    for (const auto& [color, rgb] : rows) EXPECT_EQ(ColorToRGB(color), rgb) << std::hex << color;
}

TEST(TCanvasDefaults, FontBrushAndPen) {
    TCanvas canvas;
    EXPECT_EQ(canvas.Font->Color, clWindowText);
    EXPECT_EQ(canvas.Font->Size, 8);
    EXPECT_EQ(canvas.Font->Name, "MS Sans Serif");
    EXPECT_EQ(canvas.Font->Style, 0);
    EXPECT_EQ(canvas.Brush->Color, 0xFFFFFF);
    EXPECT_EQ(canvas.Brush->Style, bsSolid);
    EXPECT_EQ(canvas.Pen->Color, 0);
    EXPECT_EQ(canvas.Pen->Mode, 4);
    EXPECT_EQ(canvas.Pen->Width, 1);
    EXPECT_EQ(canvas.Handle, nullptr);
    EXPECT_EQ(canvas.PenPos, (Windows::TPoint{0, 0}));
    // Without a context nothing is drawn or read.
    canvas.Rectangle(0, 0, 5, 5);
    canvas.SetPixel(0, 0, 0);
    // A real colour has at most 24 bits, so -1 cannot be mistaken for one.
    EXPECT_EQ(canvas.GetPixel(0, 0), -1);
}

TEST_F(Canvas, PixelsReadAndWriteThroughTheColour) {
    // The top byte is dropped, leaving red 0x78, green 0x56 and blue 0x34. The buffer holds red
    // highest, hence 0x785634 below. The first index is the column.
    canvas_.Pixels[2][3] = 0x12345678;
    EXPECT_EQ(static_cast<TColor>(canvas_.Pixels[2][3]), 0x345678);
    EXPECT_EQ(bitmap_.buffer->Get(2, 3), 0x785634u);
    // The buffer is 8 wide, so columns 8 and -1 lie just outside on either side: writes there are
    // ignored and reads give -1.
    canvas_.Pixels[8][0] = 0;
    canvas_.Pixels[-1][0] = 0;
    EXPECT_EQ(canvas_.GetPixel(8, 0), -1);
    EXPECT_EQ(canvas_.GetPixel(0, -1), -1);
    canvas_.SetPixel(1, 1, clBtnFace);
    EXPECT_EQ(canvas_.GetPixel(1, 1), 0xC8D0D4);
    // Setting single pixels does not mark the display dirty, whereas lines and text do.
    EXPECT_FALSE(morvane::legacy::Display::Instance().Dirty());
}

TEST_F(Canvas, LinesLeaveOutTheirEndPoint) {
    canvas_.LineTo(3, 0);
    EXPECT_EQ(canvas_.PenPos, (Windows::TPoint{3, 0}));
    // The pen already stands at (3, 0), so this line has no length and draws nothing, not even its
    // own point.
    canvas_.LineTo(3, 0);
    canvas_.MoveTo(0, 2);
    // Columns 1 and 3 fall half way between two rows, at 2.5 and 3.5, and take the lower one on
    // screen, 3 and 4. The end point (4, 4) stays empty.
    canvas_.LineTo(4, 4);
    canvas_.MoveTo(7, 5);
    canvas_.LineTo(7, 3);
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "ppp.....",
                             "........",
                             "p.......",
                             ".pp.....",
                             "...p...p",
                             ".......p",
                         }));
    EXPECT_TRUE(morvane::legacy::Display::Instance().Dirty());
    // A clear pen draws nothing but still moves the position.
    canvas_.Pen->Style = psClear;
    canvas_.LineTo(0, 0);
    EXPECT_EQ(canvas_.PenPos, (Windows::TPoint{0, 0}));
    EXPECT_EQ(Picture()[1], "........");
    // Off the buffer: clipped, no harm.
    canvas_.Pen->Style = psSolid;
    canvas_.MoveTo(-100, 1);
    canvas_.LineTo(100, 1);
    EXPECT_EQ(Picture()[1], "pppppppp");
}

TEST_F(Canvas, PolylineDrawsEverySegmentButTheLastPoint) {
    const Windows::TPoint points[] = {{0, 0}, {3, 0}, {3, 3}};
    // The second argument is the index of the last point, not the number of points: 2 means three
    // points and two segments. The corner (3, 0) is drawn because the second segment starts there;
    // (3, 3) ends the line and is left out.
    canvas_.Polyline(points, 2);
    EXPECT_EQ(canvas_.PenPos, (Windows::TPoint{3, 3}));
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "pppp....",
                             "...p....",
                             "...p....",
                             "........",
                             "........",
                             "........",
                         }));
    canvas_.MoveTo(5, 5);
    // With -1 there are no points at all, so the pen must not even jump to the first one.
    canvas_.Polyline(points, -1);
    EXPECT_EQ(canvas_.PenPos, (Windows::TPoint{5, 5}));
}

TEST_F(Canvas, RectangleFillsThenOutlines) {
    // The right and bottom edges are exclusive: this covers columns 0 to 3 and rows 0 to 2, with
    // the outline inside those bounds.
    canvas_.Rectangle(0, 0, 4, 3);
    canvas_.Brush->Style = 2;
    canvas_.Rectangle(4, 2, 8, 6);
    // Covers just the inside, columns 5 and 6 of rows 3 and 4, and adds no outline. Under brush
    // style 2 the inside must still end up in the plain brush colour.
    canvas_.FillRect({5, 3, 7, 5});
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "pppp....",
                             "pbbp....",
                             "pppppppp",
                             "....pbbp",
                             "....pbbp",
                             "....pppp",
                         }));
    canvas_.Brush->Style = bsClear;
    // With a clear brush this fill over the whole buffer must change nothing.
    canvas_.FillRect({0, 0, 8, 6});
    EXPECT_EQ(Picture()[1], "pbbp....");
}

TEST_F(Canvas, RoundRectFollowsTheMask) {
    Open(10, 6);
    canvas_.RoundRect(0, 0, 10, 6, 4, 4);
    const std::vector<std::uint8_t> mask = morvane::gfx::RoundRectShape(10, 6, 4, 4);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            // The mask holds one byte per pixel, row by row: 0 outside the shape, 1 inside and 2
            // on the outline, which index straight into the three letters.
            const char expected = ".bp"[mask[y * 10 + x]];
            EXPECT_EQ(Picture()[y][x], expected) << x << "," << y;
        }
    Open(10, 6);
    canvas_.Pen->Style = psClear;
    canvas_.RoundRect(0, 0, 10, 6, 4, 4);
    // Without a pen the top edge takes the brush instead of staying empty; only the corner pixels
    // lie outside the shape.
    EXPECT_EQ(Picture()[0], ".bbbbbbbb.");
    Open(10, 6);
    canvas_.Pen->Style = psSolid;
    canvas_.Brush->Style = bsClear;
    canvas_.RoundRect(0, 0, 10, 6, 4, 4);
    EXPECT_EQ(Picture()[1], "p........p");
    // Left and right are equal, so the shape has no width. The call only has to return.
    canvas_.RoundRect(5, 5, 5, 9, 2, 2);
}

// A face made here: 'H' three columns of full and half coverage, 'i' one
// column with a gap; line height 4, underline on row 3.
void LoadGoldenFace() {
    morvane::test::FontWriter font("Golden Tiny", 9, false);
    // A glyph lists its advance, left offset, width and height, then one coverage byte per pixel,
    // row by row. The last metric is the overhang, added once to the width of a text.
    font.Metrics(4, 3, 3, 1, 1)
        .Glyph('H', 4, 0, 3, 3, {255, 0, 255, 255, 128, 255, 255, 0, 255})
        .Glyph('i', 2, 0, 1, 3, {255, 0, 255})
        .Glyph('.', 2, 1, 1, 4, {0, 0, 255, 0});
    const std::vector<std::uint8_t> bytes = font.Bytes();
    ASSERT_TRUE(morvane::text::FontLibrary::Instance().LoadFace(bytes.data(), bytes.size()));
}

TEST_F(Canvas, TextDrawsGoldenPixels) {
    LoadGoldenFace();
    Open(9, 6);
    // The face is found whatever the case of its name.
    canvas_.Font->Name = "golden TINY";
    canvas_.Font->Size = 9;
    canvas_.Font->Color = 0;
    canvas_.Brush->Color = clWhite;
    // The advances 4 and 2 plus the overhang 1.
    EXPECT_EQ(canvas_.TextWidth("Hi"), 7);
    EXPECT_EQ(canvas_.TextHeight("Hi"), 4);
    // The background box is the measured 7 by 4 pixels from (1, 1), so it spans columns 1 to 7 and
    // the pen ends at column 8. The 'i' starts at column 5, one advance after the 'H'.
    canvas_.TextOut(1, 1, "Hi");
    EXPECT_EQ(canvas_.PenPos, (Windows::TPoint{8, 1}));
    EXPECT_TRUE(morvane::legacy::Display::Instance().Dirty());
    // W white background, K black ink, h the half-covered pixel.
    const std::vector<std::string> expected = {
        ".........", ".KWKWKWW.", ".KhKWWWW.", ".KWKWKWW.", ".WWWWWWW.", ".........",
    };
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) {
            const char e = expected[y][x];
            // Coverage 128 of 255 in black leaves 127 of the white, which is 0x7F in each channel.
            const std::uint32_t want = e == '.' ? 1 : e == 'W' ? 0xFFFFFF : e == 'K' ? 0 : 0x7F7F7F;
            EXPECT_EQ(bitmap_.buffer->Get(x, y), want) << x << "," << y;
        }
    }
}

TEST_F(Canvas, TextUnderlinesClipsAndBlendsInOtherFormats) {
    LoadGoldenFace();
    Open(4, 5, kFormatRgb565);
    canvas_.Font->Name = "Golden Tiny";
    canvas_.Font->Size = 9;
    canvas_.Font->Color = 0;
    canvas_.Font->Style = fsUnderline;
    canvas_.Brush->Style = bsClear;
    // The clear brush paints no background, so the white that the ink blends with has to be there
    // beforehand.
    bitmap_.buffer->Fill(0, 0, 4, 5, 0xFFFF);
    // Starting at -1 cuts off the glyph's first column. Its middle one, with the half-covered
    // pixel, lands in column 0 and its last in column 1.
    canvas_.TextOut(-1, 0, "H");
    // Half coverage of black on white, narrowed to 5-6-5.
    EXPECT_EQ(bitmap_.buffer->Get(0, 1), 0x7BEFu);
    EXPECT_EQ(bitmap_.buffer->Get(0, 0), 0xFFFFu);
    EXPECT_EQ(bitmap_.buffer->Get(1, 0), 0u);
    EXPECT_EQ(bitmap_.buffer->Get(2, 0), 0xFFFFu);
    // Underline: row 3, over the width (advance 4 + overhang 1) from x = -1.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(bitmap_.buffer->Get(x, 3), 0u) << x;
    EXPECT_EQ(canvas_.PenPos, (Windows::TPoint{4, 0}));
    // The first text leaves the buffer on the right and the second lies wholly outside; both only
    // have to return.
    canvas_.TextOut(3, 4, "HHHH");
    canvas_.TextOut(-1000, -1000, "H");
}

TEST_F(Canvas, EmptyRowsOfAGlyphLeaveThePixelsAlone) {
    LoadGoldenFace();
    canvas_.Font->Name = "Golden Tiny";
    canvas_.Font->Size = 9;
    canvas_.Font->Color = static_cast<TColor>(kPen);
    canvas_.Brush->Style = bsClear;
    // The glyph's ink is in its third row, so from y = 1 it lands on row 3. Its left offset is 1
    // and its advance 2, which gives columns 1 and 3.
    canvas_.TextOut(0, 1, "..");
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "........",
                             "........",
                             "........",
                             ".p.p....",
                             "........",
                             "........",
                         }));
}

// A damaged font file can carry advances near the int limits: the pen then
// runs billions of pixels off the buffer, and the glyph after it must be cut
// away rather than written through a wrapped column or row.
TEST_F(Canvas, FarPensDrawNothingOffTheBuffer) {
    morvane::test::FontWriter font("Far Pen", 9, false);
    font.Metrics(2, 1, 1, 1, 0)
        .Glyph('a', INT32_MIN, 0, 0, 0, {})
        .Glyph('z', INT32_MAX, 0, 0, 0, {})
        .Glyph('b', 1, 0, 2, 1, {255, 255});
    const std::vector<std::uint8_t> bytes = font.Bytes();
    ASSERT_TRUE(morvane::text::FontLibrary::Instance().LoadFace(bytes.data(), bytes.size()));
    canvas_.Font->Name = "Far Pen";
    canvas_.Font->Size = 9;
    canvas_.Font->Color = static_cast<TColor>(kPen);
    canvas_.Font->Style = fsUnderline;
    canvas_.Brush->Style = bsClear;
    // Two advances of INT32_MIN add up to -2^32, which 32 bits would wrap to 0, putting the 'b' in
    // plain view at column 0. Two of INT32_MAX would wrap to -2. The check looks at row 0, where
    // the glyph would be; the underline belongs to row 1.
    for (const char* text : {"aab", "zzb", "aaaab", "zzzzb"}) {
        canvas_.TextOut(0, 0, text);
        EXPECT_EQ(Picture()[0], "........") << text;
    }
    // A pen row near the int limits is cut the same way: its distance from
    // the buffer's top does not fit an int.
    const std::vector<std::string> before = Picture();
    // At INT32_MAX the underline's row, one further down, does not fit an int either.
    for (const int y : {INT32_MIN, INT32_MIN + 1, INT32_MAX}) {
        canvas_.TextOut(0, y, "b");
        EXPECT_EQ(Picture(), before) << y;
    }
}

TEST_F(Canvas, TextWithoutItsFaceDrawsNothing) {
    canvas_.Font->Name = "No Such Face";
    canvas_.MoveTo(2, 2);
    canvas_.TextOut(0, 0, "Hello");
    // TextOut moves the pen only when it has a face to draw with; otherwise the position set
    // before stays.
    EXPECT_EQ(canvas_.PenPos, (Windows::TPoint{2, 2}));
    EXPECT_EQ(canvas_.TextWidth("Hello"), 0);
    EXPECT_EQ(canvas_.TextHeight("Hello"), 0);
    EXPECT_EQ(Picture()[0], "........");
    EXPECT_FALSE(morvane::legacy::Display::Instance().Dirty());
}

}  // namespace
}  // namespace Graphics
