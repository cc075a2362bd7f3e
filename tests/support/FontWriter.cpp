/*
 * Builds a font file in memory: the setters only store values and return the writer for chaining,
 * and Bytes lays them out as a header, the metrics and 256 glyph records.
 */
#include "tests/support/FontWriter.h"

namespace morvane::test {

namespace {
// Lowest byte first on any host: 1 becomes 1, 0, 0, 0.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace

FontWriter::FontWriter(std::string name, int size, bool bold)
    : name_(std::move(name)), size_(size), bold_(bold ? 1 : 0) {}

FontWriter& FontWriter::Metrics(int height, int ascent, int underlineOffset, int underlineThickness, int overhang) {
    const int values[5] = {height, ascent, underlineOffset, underlineThickness, overhang};
    for (int i = 0; i < 5; ++i) metrics_[i] = values[i];
    return *this;
}

FontWriter& FontWriter::Glyph(std::uint8_t byte, int advance, int left, int width, int height,
                              std::vector<std::uint8_t> coverage) {
    glyphs_[byte] = {advance, left, width, height, std::move(coverage)};
    return *this;
}

FontWriter& FontWriter::Version(std::uint32_t version) {
    version_ = version;
    return *this;
}

FontWriter& FontWriter::BoldByte(std::uint8_t value) {
    bold_ = value;
    return *this;
}

std::vector<std::uint8_t> FontWriter::Bytes() const {
    std::vector<std::uint8_t> out = {'M', 'V', 'F', 'N'};
    Put32(out, version_);
    // The length takes one byte, so a name must stay within 255 bytes.
    out.push_back(static_cast<std::uint8_t>(name_.size()));
    out.insert(out.end(), name_.begin(), name_.end());
    Put32(out, static_cast<std::uint32_t>(size_));
    out.push_back(bold_);
    for (int v : metrics_) Put32(out, static_cast<std::uint32_t>(v));
    // A record's position is its byte value, so empty glyphs are written too. The "Tiny" example
    // with its one glyph takes 38 + 256 * 16 + 6 = 4140 bytes.
    for (const GlyphRecord& g : glyphs_) {
        Put32(out, static_cast<std::uint32_t>(g.advance));
        Put32(out, static_cast<std::uint32_t>(g.left));
        Put32(out, static_cast<std::uint32_t>(g.width));
        Put32(out, static_cast<std::uint32_t>(g.height));
        out.insert(out.end(), g.coverage.begin(), g.coverage.end());
    }
    return out;
}

}  // namespace morvane::test
