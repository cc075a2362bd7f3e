/*
 * Checks the reader that turns packed device-independent bitmaps and BMP files into an image with
 * top-down rows. DibWriter builds valid input, which the tests parse directly or damage at a known
 * offset first. Depths of 16, 24 and 32 bits are copied with their padding and described by colour
 * masks, while 4-bit pixels are expanded through the palette to 32 bits. Tables of bad input pair
 * each fault with its error code, and a failed parse must leave the caller's image alone.
 */
#include "runtime/res/DibReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/runtime/gfx/WithEachLoopWidth.h"
#include "tests/support/DibWriter.h"

namespace morvane::res {
namespace {

using test::DibWriter;

// Writes the value low byte first, as bitmap headers store it. The caller must make sure that four
// bytes exist at the offset.
void Poke32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

DibError Parse(const std::vector<std::uint8_t>& bytes, DibImage& image) {
    return ParsePackedDib(bytes.data(), bytes.size(), image);
}

// Three pixels of 3 bytes take 9 bytes, padded to a multiple of four: 12 per row, 24 in all.
// Stored colours run blue, green, red, so 0x112233 begins with 0x33.
TEST(DibReader, BottomUp24BitRowsComeOutTopDown) {
    DibWriter dib(3, 2, 24);
    dib.Pixel(0, 0, 0x112233).Pixel(2, 1, 0xAABBCC);
    const std::vector<std::uint8_t> bytes = dib.Packed();
    EXPECT_EQ(dib.RowSize(), 12);
    // The last stored row is the top of the picture.
    EXPECT_EQ(bytes[40 + 12], 0x33);
    DibImage image;
    ASSERT_EQ(Parse(bytes, image), DibError::Ok);
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.bitsPerPixel, 24u);
    EXPECT_EQ(image.stride, 12u);
    // At 24 bits the byte order is fixed, and the reader leaves all three masks at zero.
    EXPECT_EQ(image.redMask | image.greenMask | image.blueMask, 0u);
    ASSERT_EQ(image.pixels.size(), 24u);
    EXPECT_EQ(image.pixels[0], 0x33);
    EXPECT_EQ(image.pixels[2], 0x11);
    // Pixel (2, 1) starts at one row of 12 bytes plus 2 * 3 = 6.
    EXPECT_EQ(image.pixels[12 + 6], 0xCC);
    EXPECT_EQ(image.pixels[12 + 8], 0xAA);
}

// A negative height marks rows stored from the top. The image reports the height as positive and
// needs no flip.
TEST(DibReader, TopDownRowsStayInOrder) {
    DibWriter dib(1, -2, 32);
    dib.Pixel(0, 0, 0x01020304).Pixel(0, 1, 0x05060708);
    DibImage image;
    ASSERT_EQ(Parse(dib.Packed(), image), DibError::Ok);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{4, 3, 2, 1, 8, 7, 6, 5}));
    EXPECT_EQ(image.redMask, 0xFF0000u);
    EXPECT_EQ(image.greenMask, 0xFF00u);
    EXPECT_EQ(image.blueMask, 0xFFu);
}

// Rows of sizes on both sides of the row loops' pieces, stored either
// way up and in every depth that is copied whole, come out top-down with
// every pixel in its place, whichever loops the processor picks.
TEST(DibReader, RowsOfEverySizeComeOutInPlace) {
    // A failed ASSERT returns from this lambda only, not from the test, and compiles only while
    // the lambda returns nothing.
    gfx::WithEachLoopWidth([] {
        for (std::uint16_t bits : {16, 24, 32})
            for (std::int32_t width : {1, 11, 21, 43, 45, 70})
                for (std::int32_t height : {3, -3}) {
                    SCOPED_TRACE(testing::Message() << bits << " bits, " << width << " by " << height);
                    // Every pixel gets a value of its own. The widths stay below 100, so y * 100 +
                    // x + 1 is unique, and an odd multiplier keeps the low 16 or 24 bits distinct
                    // too. A misplaced pixel therefore cannot pass for the right one.
                    const auto value = [bits](int x, int y) {
                        const std::uint32_t v = 0x9E3779B9u * static_cast<std::uint32_t>(y * 100 + x + 1);
                        // Shifting a 32-bit one by 32 is undefined, so the full depth skips the
                        // mask.
                        return bits == 32 ? v : v & ((1u << bits) - 1);
                    };
                    DibWriter dib(width, height, bits);
                    for (int y = 0; y < 3; ++y)
                        for (int x = 0; x < width; ++x) dib.Pixel(x, y, value(x, y));
                    DibImage image;
                    ASSERT_EQ(Parse(dib.Packed(), image), DibError::Ok);
                    // The padding stays in the image, so rows must be addressed by stride and not
                    // by width times bytes.
                    ASSERT_EQ(image.stride, static_cast<std::uint32_t>(dib.RowSize()));
                    const int bytes = bits / 8;
                    for (int y = 0; y < 3; ++y)
                        for (int x = 0; x < width; ++x) {
                            std::uint32_t got = 0;
                            for (int k = 0; k < bytes; ++k)
                                got |= std::uint32_t{image.pixels[y * image.stride + x * bytes + k]} << (8 * k);
                            ASSERT_EQ(got, value(x, y)) << x << "," << y;
                        }
                }
    });
}

// The three masks follow the header as 12 extra bytes, which gives 40 + 12 + 4 = 56. The reader
// reports the masks and copies the pixel unchanged, although red and blue are swapped against the
// default.
TEST(DibReader, BitFieldsAfterAFortyByteHeader) {
    DibWriter dib(1, 1, 32);
    dib.BitFields(0xFF, 0xFF00, 0xFF0000).Pixel(0, 0, 0x00ABCDEF);
    const std::vector<std::uint8_t> bytes = dib.Packed();
    ASSERT_EQ(bytes.size(), 56u);
    DibImage image;
    ASSERT_EQ(Parse(bytes, image), DibError::Ok);
    EXPECT_EQ(image.redMask, 0xFFu);
    EXPECT_EQ(image.greenMask, 0xFF00u);
    EXPECT_EQ(image.blueMask, 0xFF0000u);
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{0xEF, 0xCD, 0xAB, 0}));
}

// Without masks in the file, 16-bit pixels have five bits per colour and an unused top bit. White
// is 0x7FFF, stored as FF 7F.
TEST(DibReader, SixteenBitsDefaultTo555) {
    DibWriter dib(2, 1, 16);
    dib.Pixel(1, 0, 0x7FFF);
    DibImage image;
    ASSERT_EQ(Parse(dib.Packed(), image), DibError::Ok);
    EXPECT_EQ(image.redMask, 0x7C00u);
    EXPECT_EQ(image.greenMask, 0x3E0u);
    EXPECT_EQ(image.blueMask, 0x1Fu);
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{0, 0, 0xFF, 0x7F}));
}

TEST(DibReader, FourBitPixelsExpandThroughThePalette) {
    DibWriter dib(3, 1, 4);
    std::vector<std::uint32_t> palette(16, 0);
    palette[1] = 0x102030;
    palette[15] = 0xA0B0C0;
    // A colour count of zero stands for the full 16 entries of a 4-bit bitmap, so index 15 must
    // resolve.
    dib.Palette(palette).ColorsUsed(0).Pixel(0, 0, 15).Pixel(1, 0, 1).Pixel(2, 0, 0);
    DibImage image;
    ASSERT_EQ(Parse(dib.Packed(), image), DibError::Ok);
    EXPECT_EQ(image.bitsPerPixel, 32u);
    EXPECT_EQ(image.stride, 12u);
    // Index 15 looks up 0xA0B0C0 and comes out as C0 B0 A0 with a zero fourth byte. Three such
    // pixels make the stride of 12.
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{0xC0, 0xB0, 0xA0, 0, 0x30, 0x20, 0x10, 0, 0, 0, 0, 0}));
}

// Rows of damaged or unsupported bitmaps and the error each gives.
struct BadDib {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
    DibError expected;
};

// The vector is taken by value, so the damage goes into a copy that is handed back.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    Poke32(b, at, v);
    return b;
}

std::vector<std::uint8_t> Plain24() { return DibWriter(2, 2, 24).Packed(); }

// The patched offsets are header fields: 0 header size, 4 width, 8 height, 32 colours used.
// 0xFFFFFFFF in the width reads as -1, and the height 0x80000000 has no positive 32-bit
// counterpart. The last rows use sizes whose byte counts do not fit in 32 bits, and these must end
// as Truncated instead of wrapping to a small number.
const BadDib kBadDibs[] = {
    {"ThirtyNineBytes",
     [] {
         auto b = Plain24();
         // One byte less than the smallest accepted header.
         b.resize(39);
         return b;
     },
     DibError::TooSmall},
    {"HeaderOf12Bytes", [] { return Patched(Plain24(), 0, 12); }, DibError::UnsupportedHeader},
    {"HeaderLargerThanData", [] { return Patched(Plain24(), 0, 4096); }, DibError::UnsupportedHeader},
    {"ZeroWidth", [] { return Patched(Plain24(), 4, 0); }, DibError::UnsupportedFormat},
    {"NegativeWidth", [] { return Patched(Plain24(), 4, 0xFFFFFFFFu); }, DibError::UnsupportedFormat},
    {"ZeroHeight", [] { return Patched(Plain24(), 8, 0); }, DibError::UnsupportedFormat},
    {"MostNegativeHeight", [] { return Patched(Plain24(), 8, 0x80000000u); }, DibError::UnsupportedFormat},
    {"EightBits", [] { return DibWriter(4, 1, 8).Packed(); }, DibError::UnsupportedFormat},
    {"OneBit", [] { return DibWriter(4, 1, 1).Packed(); }, DibError::UnsupportedFormat},
    {"RunLength", [] { return DibWriter(2, 1, 24).Compression(1).Packed(); }, DibError::UnsupportedFormat},
    {"BitFieldsAt24Bits", [] { return DibWriter(2, 1, 24).BitFields(1, 2, 4).Packed(); }, DibError::UnsupportedFormat},
    {"BitFieldsWithoutMasks",
     [] {
         auto b = DibWriter(1, 1, 32).BitFields(1, 2, 4).Packed();
         // The masks would end at byte 52, so the cut falls inside them.
         b.resize(48);
         return b;
     },
     DibError::Truncated},
    {"SeventeenColoursAt4Bits", [] { return DibWriter(2, 1, 4).Palette(std::vector<std::uint32_t>(17, 0)).Packed(); },
     DibError::Truncated},
    {"PaletteIndexPastEightEntries",
     [] { return DibWriter(2, 1, 4).Palette(std::vector<std::uint32_t>(8, 0)).Pixel(1, 0, 15).Packed(); },
     DibError::Truncated},
    {"PaletteCutShort",
     [] {
         auto b = DibWriter(2, 1, 4).Packed();
         // After the 40-byte header 20 bytes remain, room for five palette entries of four bytes.
         b.resize(60);
         return b;
     },
     DibError::Truncated},
    {"HugeColoursUsed", [] { return Patched(Plain24(), 32, 0xFFFFFFFFu); }, DibError::Truncated},
    {"OneRowShort", [] { return DibWriter(2, 3, 24).DropRows(1).Packed(); }, DibError::Truncated},
    {"WidthOverflowsRowSize", [] { return Patched(Plain24(), 4, 0x7FFFFFFFu); }, DibError::Truncated},
    {"HeightOverflowsData", [] { return Patched(Plain24(), 8, 0x7FFFFFFFu); }, DibError::Truncated},
};

class DibReaderBad : public ::testing::TestWithParam<BadDib> {};

TEST_P(DibReaderBad, GivesItsErrorAndKeepsTheImage) {
    DibImage image;
    // A marker value: an error path that writes to the image before it has checked everything
    // would overwrite it.
    image.width = 77;
    const std::vector<std::uint8_t> bytes = GetParam().make();
    EXPECT_EQ(Parse(bytes, image), GetParam().expected);
    EXPECT_EQ(image.width, 77u);
}

// The row name becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, DibReaderBad, ::testing::ValuesIn(kBadDibs),
                         [](const auto& info) { return std::string(info.param.name); });

struct BmpCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
    DibError expected;
};

// A BMP file puts a 14-byte file header before the packed bitmap. The palette therefore starts at
// 14 + 40 = 54, and the rows below choose their offsets around that number.
std::vector<std::uint8_t> Bmp4() { return DibWriter(2, 1, 4).Palette({0x000000, 0xFFFFFF}).Pixel(0, 0, 1).BmpFile(); }

const BmpCase kBmpCases[] = {
    {"FourBitFile", [] { return Bmp4(); }, DibError::Ok},
    {"FiftyThreeBytes",
     [] {
         auto b = Bmp4();
         b.resize(53);
         return b;
     },
     DibError::TooSmall},
    {"NotBm",
     [] {
         auto b = Bmp4();
         b[0] = 'M';
         return b;
     },
     DibError::UnsupportedHeader},
    {"PixelOffsetInsideHeader",
     [] {
         auto b = Bmp4();
         // Offset 10 of the file header says where the pixels begin, and 53 still lies in the 54
         // header bytes.
         Poke32(b, 10, 53);
         return b;
     },
     DibError::UnsupportedHeader},
    {"PixelOffsetInsidePalette",
     [] {
         auto b = Bmp4();
         // The offset now points past the first of the two palette entries. The pixels may not
         // begin before the palette ends.
         Poke32(b, 10, 54 + 4);
         return b;
     },
     DibError::Truncated},
    {"PixelOffsetPastEnd",
     [] {
         auto b = Bmp4();
         Poke32(b, 10, 0xFFFFFFF0u);
         return b;
     },
     DibError::Truncated},
};

class DibReaderBmp : public ::testing::TestWithParam<BmpCase> {};

TEST_P(DibReaderBmp, ReadsTheFileHeader) {
    const std::vector<std::uint8_t> bytes = GetParam().make();
    DibImage image;
    EXPECT_EQ(ParseBmpFile(bytes.data(), bytes.size(), image), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, DibReaderBmp, ::testing::ValuesIn(kBmpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DibReader, BmpPixelOffsetIsHonoured) {
    // A gap between the header and the pixels: the offset decides.
    DibWriter dib(1, 1, 32);
    dib.Pixel(0, 0, 0x00445566);
    std::vector<std::uint8_t> b = dib.BmpFile();
    // The four filler bytes move the pixel from 54 to 58. A reader that assumed the pixels follow
    // the header would return the nines.
    b.insert(b.begin() + 54, {9, 9, 9, 9});
    Poke32(b, 10, 58);
    DibImage image;
    ASSERT_EQ(ParseBmpFile(b.data(), b.size(), image), DibError::Ok);
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{0x66, 0x55, 0x44, 0}));
}

TEST(DibReader, DescribesEveryError) {
    // The numbers are the enumerators' values, so reordering DibError breaks this table. The row
    // for 5 checks the fallback text.
    const std::pair<int, const char*> rows[] = {
        {0, "ok"},
        {1, "too small for a bitmap header"},
        {2, "unsupported bitmap header"},
        {3, "unsupported bit depth or compression"},
        {4, "pixel data truncated"},
        {5, "unknown error"},
    };
    for (const auto& [value, text] : rows) {
        EXPECT_STREQ(DescribeDibError(static_cast<DibError>(value)), text) << value;
    }
}

}  // namespace
}  // namespace morvane::res
