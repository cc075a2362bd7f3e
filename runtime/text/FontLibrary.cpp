#include "runtime/text/FontLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "runtime/asset/Asset.h"

namespace morvane::text {

namespace {

constexpr char kMagic[4] = {'M', 'V', 'F', 'N'};
constexpr std::uint32_t kVersion = 1;
constexpr int kMaxGlyphSide = 256;
constexpr const char* kExtension = ".mvfont";

// Reads the font file's fields in order; every read fails once the data
// runs out, and stays failed.
class FieldReader {
public:
    FieldReader(const std::uint8_t* p, std::size_t size) : p_(p), size_(size) {}

    bool Bytes(void* out, std::size_t n) {
        if (size_ - at_ < n) return false;
        if (n == 0) return true;
        std::memcpy(out, p_ + at_, n);
        at_ += n;
        return true;
    }
    bool U8(std::uint8_t& v) { return Bytes(&v, 1); }
    bool U32(std::uint32_t& v) {
        std::uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
    bool I32(int& v) {
        std::uint32_t u = 0;
        if (!U32(u)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }

private:
    const std::uint8_t* p_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void FindInk(Glyph& g) {
    g.inkTop = g.height;
    g.inkBottom = 0;
    for (int r = 0; r < g.height; ++r) {
        const auto row = g.coverage.begin() + static_cast<std::ptrdiff_t>(r) * g.width;
        if (std::any_of(row, row + g.width, [](std::uint8_t v) { return v != 0; })) {
            g.inkTop = std::min(g.inkTop, r);
            g.inkBottom = r + 1;
        }
    }
    if (g.inkBottom == 0) g.inkTop = 0;
}

std::string LowerAscii(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

bool FontLibrary::LoadFace(const void* bytes, std::size_t length) {
    if (bytes == nullptr) return false;
    FieldReader in(static_cast<const std::uint8_t*>(bytes), length);

    char magic[4];
    std::uint32_t version = 0;
    std::uint8_t nameLength = 0;
    if (!in.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return false;
    if (!in.U32(version) || version != kVersion) return false;
    if (!in.U8(nameLength)) return false;
    std::string name(nameLength, '\0');
    if (!in.Bytes(name.data(), nameLength)) return false;

    int size = 0;
    std::uint8_t bold = 0;
    auto face = std::make_unique<FontFace>();
    if (!in.I32(size) || !in.U8(bold)) return false;
    if (!in.I32(face->height) || !in.I32(face->ascent) || !in.I32(face->underlineOffset) ||
        !in.I32(face->underlineThickness) || !in.I32(face->overhang)) {
        return false;
    }
    for (Glyph& g : face->glyphs) {
        if (!in.I32(g.advance) || !in.I32(g.left) || !in.I32(g.width) || !in.I32(g.height)) return false;
        if (g.width < 0 || g.width > kMaxGlyphSide) return false;
        if (static_cast<std::uint32_t>(g.height) > kMaxGlyphSide) return false;
        g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
        if (!in.Bytes(g.coverage.data(), g.coverage.size())) return false;
        FindInk(g);
    }
    Add(name, size, bold != 0, std::move(face));
    return true;
}

bool FontLibrary::LoadFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!asset::ReadFile(path, bytes)) return false;
    return LoadFace(bytes.data(), bytes.size());
}

int FontLibrary::LoadFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::directory_iterator it(path, error);
    if (error) return 0;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : it) {
        if (entry.path().extension() == kExtension && entry.is_regular_file(error)) files.push_back(entry.path());
    }
    // A fixed order, so that of two files with the same face the later name
    // wins on every machine.
    std::sort(files.begin(), files.end());
    int accepted = 0;
    for (const auto& file : files) {
        if (LoadFile(file.string())) ++accepted;
    }
    return accepted;
}

void FontLibrary::Add(std::string_view name, int size, bool bold, std::unique_ptr<FontFace> face) {
    faces_[Key{LowerAscii(name), size, bold}] = std::move(face);
}

const FontFace* FontLibrary::Find(std::string_view name, int size, bool bold) const {
    const auto it = faces_.find(Key{LowerAscii(name), size, bold});
    return it == faces_.end() ? nullptr : it->second.get();
}

}  // namespace morvane::text
