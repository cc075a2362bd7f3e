#pragma once

#include <cstdint>
#include <vector>

namespace morvane::test {

// Makes the bytes of a device-independent bitmap: a packed DIB (as a
// bitmap resource holds it) or a BMP file. Pixels are given top-down as the
// picture shows them; the writer stores the rows in the order the height's
// sign asks for (positive: bottom-up, as most files are).
//
//   DibWriter dib(3, 2, 24);
//   dib.Pixel(0, 0, 0x0000FF);          // raw value: blue, green, red bytes
//   auto resource = dib.Packed();
class DibWriter {
public:
    DibWriter(std::int32_t width, std::int32_t height, std::uint16_t bits);

    // Palette entries as 0x00RRGGBB (stored blue, green, red, 0); sets the
    // colours-used count to the entry count.
    DibWriter& Palette(std::vector<std::uint32_t> entries);
    DibWriter& ColorsUsed(std::uint32_t count);
    // Compression 3 with these masks after a 40-byte header.
    DibWriter& BitFields(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
    DibWriter& Compression(std::uint32_t value);
    DibWriter& HeaderSize(std::uint32_t value);
    // Raw pixel value at (x, y), y counted from the top of the picture; for
    // 4 bits the palette index.
    DibWriter& Pixel(int x, int y, std::uint32_t value);
    // Leaves out the last stored rows (a truncated file).
    DibWriter& DropRows(int count);

    int RowSize() const;
    std::vector<std::uint8_t> Packed() const;
    // A BMP file whose pixel-data offset points right after the palette.
    std::vector<std::uint8_t> BmpFile() const;

private:
    std::int32_t width_;
    std::int32_t height_;
    std::uint16_t bits_;
    std::uint32_t compression_ = 0;
    std::uint32_t headerSize_ = 40;
    std::uint32_t colorsUsed_ = 0;
    bool masksWritten_ = false;
    std::uint32_t masks_[3] = {0, 0, 0};
    std::vector<std::uint32_t> palette_;
    std::vector<std::uint8_t> rows_;  // stored order
    int droppedRows_ = 0;
};

}  // namespace morvane::test
