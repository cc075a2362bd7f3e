/*
 * Assembles the bytes of a bitmap in memory from separately set parts. The constructor fixes size
 * and depth and lays out zeroed rows, the chained setters change header fields, palette, masks or
 * pixels, and Packed turns that state into bytes. BmpFile puts a 14-byte file header before what
 * Packed returns. Header fields and stored data are set independently, so a bitmap can claim one
 * thing and hold another.
 */
#include "tests/support/DibWriter.h"

#include <cstdlib>

namespace morvane::test {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

DibWriter::DibWriter(std::int32_t width, std::int32_t height, std::uint16_t bits)
    : width_(width), height_(height), bits_(bits) {
    // Widened first, since the absolute value of the lowest 32-bit height does not fit in 32 bits.
    const long long rows = std::llabs(static_cast<long long>(height));
    if (width > 0) rows_.assign(static_cast<std::size_t>(RowSize()) * rows, 0);
}

DibWriter& DibWriter::Palette(std::vector<std::uint32_t> entries) {
    palette_ = std::move(entries);
    colorsUsed_ = static_cast<std::uint32_t>(palette_.size());
    return *this;
}

// Call it after Palette to claim a count other than the entries written, because Palette sets the
// count again.
DibWriter& DibWriter::ColorsUsed(std::uint32_t count) {
    colorsUsed_ = count;
    return *this;
}

DibWriter& DibWriter::BitFields(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    compression_ = 3;
    masksWritten_ = true;
    masks_[0] = red;
    masks_[1] = green;
    masks_[2] = blue;
    return *this;
}

DibWriter& DibWriter::Compression(std::uint32_t value) {
    compression_ = value;
    return *this;
}

DibWriter& DibWriter::HeaderSize(std::uint32_t value) {
    headerSize_ = value;
    return *this;
}

// Rows are padded to whole 32-bit units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 gives 3,
// so a row takes 12 bytes.
int DibWriter::RowSize() const { return ((width_ * bits_ + 31) / 32) * 4; }

DibWriter& DibWriter::Pixel(int x, int y, std::uint32_t value) {
    const int rows = std::abs(height_);
    // In a bottom-up picture of height 2, the top line y = 0 is stored as row 1.
    const int stored = height_ < 0 ? y : rows - 1 - y;
    std::uint8_t* row = rows_.data() + static_cast<std::size_t>(stored) * RowSize();
    if (bits_ == 4) {
        std::uint8_t& pair = row[x / 2];
        // An even x fills the high half of the byte and an odd x the low half; the neighbour's
        // half is kept.
        pair = (x % 2 == 0) ? static_cast<std::uint8_t>((pair & 0x0F) | (value << 4))
                            : static_cast<std::uint8_t>((pair & 0xF0) | (value & 0x0F));
        return *this;
    }
    for (int i = 0; i < bits_ / 8; ++i) row[x * (bits_ / 8) + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return *this;
}

DibWriter& DibWriter::DropRows(int count) {
    droppedRows_ = count;
    return *this;
}

std::vector<std::uint8_t> DibWriter::Packed() const {
    std::vector<std::uint8_t> out;
    Put32(out, headerSize_);
    Put32(out, static_cast<std::uint32_t>(width_));
    Put32(out, static_cast<std::uint32_t>(height_));
    Put16(out, 1);
    Put16(out, bits_);
    Put32(out, compression_);
    Put32(out, static_cast<std::uint32_t>(rows_.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, colorsUsed_);
    Put32(out, 0);
    while (out.size() < headerSize_) out.push_back(0);
    if (masksWritten_) {
        // A 40-byte header is followed by the masks; a longer one holds them.
        if (headerSize_ == 40) out.resize(52);
        for (int i = 0; i < 3; ++i) {
            for (int b = 0; b < 4; ++b) out[40 + i * 4 + b] = static_cast<std::uint8_t>(masks_[i] >> (8 * b));
        }
    }
    for (std::uint32_t c : palette_) Put32(out, c & 0x00FFFFFF);
    // The cut falls at the end of the stored order, so a bottom-up picture loses its top lines,
    // while the image size in the header still counts them.
    const std::size_t keep = rows_.size() - static_cast<std::size_t>(droppedRows_) * RowSize();
    out.insert(out.end(), rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(keep));
    return out;
}

std::vector<std::uint8_t> DibWriter::BmpFile() const {
    const std::vector<std::uint8_t> dib = Packed();
    std::size_t header = headerSize_;
    if (masksWritten_ && headerSize_ == 40) header = 52;
    // With a 40-byte header, no masks and 16 palette entries, the pixels start at 14 + 40 + 64 =
    // 118.
    const std::uint32_t pixelOffset = static_cast<std::uint32_t>(14 + header + palette_.size() * 4);
    std::vector<std::uint8_t> out = {'B', 'M'};
    Put32(out, static_cast<std::uint32_t>(14 + dib.size()));
    Put32(out, 0);
    Put32(out, pixelOffset);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

}  // namespace morvane::test
