/*
 * Tests the font library from single files in memory up to the whole set of faces made by the
 * build. Small faces come from a font writer, are loaded into a fresh library and are looked up by
 * name, size and weight. The folder tests do the same through real files in a temporary directory.
 * The last test needs the generated fonts to exist already and compares their metrics with fixed
 * rows.
 */
#include "runtime/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fontgen/FontDir.h"
#include "tests/support/FontWriter.h"

namespace morvane::text {
namespace {

using test::FontWriter;

// A face with two glyphs. The glyph arguments are character, advance, left, width, height and
// coverage, so the coverage must hold width times height bytes: 2 x 3 = 6 for 'H' and 1 x 3 = 3
// for 'i'. It returns a copy, so a test can change its own font freely.
FontWriter Tiny(const std::string& name = "Arial", int size = 10, bool bold = false) {
    FontWriter font(name, size, bold);
    font.Metrics(3, 2, 2, 1, 1)
        .Glyph('H', 9, 0, 2, 3, {255, 0, 255, 255, 255, 0})
        .Glyph('i', 4, 1, 1, 3, {255, 0, 255});
    return font;
}

bool Load(FontLibrary& library, const std::vector<std::uint8_t>& bytes) {
    return library.LoadFace(bytes.data(), bytes.size());
}

TEST(FontLibrary, ReadsEveryFieldOfAFontFile) {
    FontLibrary library;
    ASSERT_TRUE(Load(library, Tiny().Bytes()));
    const FontFace* face = library.Find("Arial", 10, false);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->height, 3);
    EXPECT_EQ(face->ascent, 2);
    EXPECT_EQ(face->underlineOffset, 2);
    EXPECT_EQ(face->underlineThickness, 1);
    EXPECT_EQ(face->overhang, 1);
    const Glyph& i = face->glyphs['i'];
    EXPECT_EQ(i.advance, 4);
    EXPECT_EQ(i.left, 1);
    EXPECT_EQ(i.width, 1);
    EXPECT_EQ(i.height, 3);
    EXPECT_EQ(i.coverage, (std::vector<std::uint8_t>{255, 0, 255}));
    // The advances 9 and 4 plus the face's overhang of 1 make 14. The empty text below gets no
    // overhang.
    EXPECT_EQ(face->Width("Hi"), 14);
    EXPECT_EQ(face->Width(""), 0);
}

TEST(FontLibrary, AcceptsOnlyWholeFiles) {
    const std::vector<std::uint8_t> whole = Tiny().Bytes();
    // Tries each proper prefix, from no bytes to one byte short. A refused file must leave the
    // library empty, not with a half-read face.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        FontLibrary library;
        EXPECT_FALSE(library.LoadFace(whole.data(), n)) << "cut at " << n;
        EXPECT_EQ(library.Count(), 0u);
    }
    FontLibrary library;
    std::vector<std::uint8_t> longer = whole;
    // Bytes after the last glyph are ignored, so a longer file still loads.
    longer.push_back(42);
    EXPECT_TRUE(Load(library, longer));
}

struct BadFont {
    const char* name;
    FontWriter font;
};

TEST(FontLibrary, RejectsBadFiles) {
    // Each row breaks one rule in a face that otherwise loads. The oversized glyphs bring all 257
    // coverage bytes, so it is the 256 limit that refuses them and not a lack of data.
    const BadFont rows[] = {
        {"Version2", Tiny().Version(2)},
        {"WidthAbove256", Tiny().Glyph('x', 1, 0, 257, 1, std::vector<std::uint8_t>(257, 1))},
        {"NegativeWidth", Tiny().Glyph('x', 1, 0, -1, 1, {})},
        {"HeightAbove256", Tiny().Glyph('x', 1, 0, 1, 257, std::vector<std::uint8_t>(257, 1))},
        {"NegativeHeight", Tiny().Glyph('x', 1, 0, 0, -1, {})},
    };
    for (const BadFont& row : rows) {
        FontLibrary library;
        EXPECT_FALSE(Load(library, row.font.Bytes())) << row.name;
        EXPECT_EQ(library.Find("Arial", 10, false), nullptr) << row.name;
    }
    FontLibrary library;
    std::vector<std::uint8_t> magic = Tiny().Bytes();
    // Index 3 is the last byte of the four-byte mark at the start of the file. The calls after it
    // cover a buffer of only 8 bytes and a null pointer with a non-zero size.
    magic[3] = 'X';
    EXPECT_FALSE(Load(library, magic));
    EXPECT_FALSE(library.LoadFace(magic.data(), 8));
    EXPECT_FALSE(library.LoadFace(nullptr, 100));
}

TEST(FontLibrary, GlyphsOfFullSizeAndOfNoWidthAreAccepted) {
    FontLibrary library;
    FontWriter font = Tiny();
    // 256 is the largest side allowed, giving 256 x 256 = 65536 coverage bytes. A glyph of width 0
    // may still state a height and an advance, and needs no coverage.
    font.Glyph('w', 2, 0, 256, 256, std::vector<std::uint8_t>(256 * 256, 9)).Glyph('z', 3, 0, 0, 200, {});
    ASSERT_TRUE(Load(library, font.Bytes()));
    const FontFace* face = library.Find("arial", 10, false);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->glyphs['z'].coverage.empty());
    EXPECT_EQ(face->glyphs['w'].coverage.size(), 65536u);
    // A character that the file does not describe keeps an advance of 0.
    EXPECT_EQ(face->glyphs['{'].advance, 0);
}

TEST(FontLibrary, FindsByExactKeyIgnoringAsciiCase) {
    FontLibrary library;
    ASSERT_TRUE(Load(library, Tiny("Arial", 10, false).Bytes()));
    // The bold byte of 7 overrides the false passed to Tiny, so this face is found only as bold.
    ASSERT_TRUE(Load(library, Tiny("\xC4rial", 12, false).BoldByte(7).Bytes()));
    EXPECT_NE(library.Find("ARIAL", 10, false), nullptr);
    EXPECT_EQ(library.Find("Arial", 10, true), nullptr);
    EXPECT_EQ(library.Find("Arial", 11, false), nullptr);
    // The name is compared whole: a trailing space makes it another face.
    EXPECT_EQ(library.Find("Arial ", 10, false), nullptr);
    // Any non-zero bold byte is bold; only A to Z change case.
    EXPECT_NE(library.Find("\xC4RIAL", 12, true), nullptr);
    // In Windows-1252 0xE4 is the lower-case form of 0xC4, yet the two do not match, because
    // folding stops at ASCII.
    EXPECT_EQ(library.Find("\xE4rial", 12, true), nullptr);
}

TEST(FontLibrary, ALaterFileOfTheSameFaceWins) {
    FontLibrary library;
    ASSERT_TRUE(Load(library, Tiny().Bytes()));
    // "ARIAL" folds to the same key as "Arial", so the second load replaces the first: the count
    // stays 1 and the height goes from 3 to 7.
    ASSERT_TRUE(Load(library, Tiny("ARIAL").Metrics(7, 5, 6, 1, 0).Bytes()));
    EXPECT_EQ(library.Count(), 1u);
    EXPECT_EQ(library.Find("Arial", 10, false)->height, 7);
}

// Gives each test its own directory, named after the seed and the test, and clears leftovers of an
// earlier run first. The subdirectory carries the font ending on purpose, so that a match on the
// name alone would pick up a directory.
class FontFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("morvane-fonts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "sub.mvfont");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, so the file is closed when the statement ends and can be read
        // at once. Binary mode keeps bytes of value 10 from being changed on Windows.
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir_;
};

TEST_F(FontFolder, LoadsOnlyFilesEndingInLowerCaseMvfont) {
    Write("a.mvfont", Tiny("A").Bytes());
    Write("b.MVFONT", Tiny("B").Bytes());
    Write("c.mvfont.bak", Tiny("C").Bytes());
    Write("d.mvfont", {1, 2, 3});
    Write("sub.mvfont/e.mvfont", Tiny("E").Bytes());
    FontLibrary library;
    // Only a.mvfont counts. d.mvfont has the right ending but is no font, and e.mvfont lies one
    // level down, where the load does not go.
    EXPECT_EQ(library.LoadFolder(dir_.string()), 1);
    EXPECT_NE(library.Find("a", 10, false), nullptr);
    EXPECT_EQ(library.Find("b", 10, false), nullptr);
    EXPECT_EQ(library.Find("e", 10, false), nullptr);
    EXPECT_EQ(library.LoadFolder((dir_ / "missing").string()), 0);
    EXPECT_FALSE(library.LoadFile((dir_ / "missing.mvfont").string()));
}

// The faces the build renders for the program: every one loads, and the
// metrics match the rows the game was laid out with.
TEST(GeneratedFaces, AllLoadWithTheirMetrics) {
    FontLibrary library;
    // Two names, 14 sizes from 7 to 20 and two weights make 2 x 14 x 2 = 56. The assertion ends
    // the test early when the fonts have not been built.
    ASSERT_EQ(library.LoadFolder(MORVANE_GENERATED_FONT_DIR), 56)
        << "the faces are made by the build target morvane_fonts in " << MORVANE_GENERATED_FONT_DIR;
    struct Row {
        const char* name;
        int size;
        bool bold;
        int height, ascent, underlineOffset, underlineThickness, overhang;
    };
    // Overhang depends on the face as well as the weight: the bold MS Sans Serif rows have 1, the
    // bold Arial row has 0.
    const Row rows[] = {
        {"Arial", 7, false, 12, 9, 10, 1, 0},           {"Arial", 10, false, 16, 13, 14, 1, 0},
        {"Arial", 10, true, 16, 13, 14, 1, 0},          {"Arial", 20, false, 32, 26, 29, 2, 0},
        {"MS Sans Serif", 8, false, 13, 11, 12, 1, 0},  {"MS Sans Serif", 8, true, 13, 11, 12, 1, 1},
        {"MS Sans Serif", 12, false, 20, 16, 17, 1, 0}, {"MS Sans Serif", 20, true, 32, 26, 28, 2, 1},
    };
    for (const Row& r : rows) {
        const FontFace* face = library.Find(r.name, r.size, r.bold);
        ASSERT_NE(face, nullptr) << r.name << " " << r.size;
        EXPECT_EQ(face->height, r.height) << r.name << " " << r.size;
        EXPECT_EQ(face->ascent, r.ascent) << r.name << " " << r.size;
        EXPECT_EQ(face->underlineOffset, r.underlineOffset) << r.name << " " << r.size;
        EXPECT_EQ(face->underlineThickness, r.underlineThickness) << r.name << " " << r.size;
        EXPECT_EQ(face->overhang, r.overhang) << r.name << " " << r.size;
    }
    for (const char* name : {"Arial", "MS Sans Serif"}) {
        for (int size = 7; size <= 20; ++size) {
            for (bool bold : {false, true}) {
                const FontFace* face = library.Find(name, size, bold);
                ASSERT_NE(face, nullptr) << name << " " << size << " " << bold;
                // Full line cells, and every letter has ink.
                for (const Glyph& g : face->glyphs) EXPECT_EQ(g.height, face->height);
                for (char c = 'A'; c <= 'Z'; ++c) EXPECT_GT(face->glyphs[static_cast<unsigned char>(c)].width, 0);
                EXPECT_GT(face->Width("Morvane"), 0);
                // The 8-bit text is Windows-1252: the euro sign and the accented
                // letters have ink; controls and unassigned bytes neither draw
                // nor advance.
                for (unsigned char c : {0x80, 0x8A, 0xE9, 0xFF}) EXPECT_GT(face->glyphs[c].width, 0) << int(c);
                for (unsigned char c : {0x00, 0x09, 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
                    EXPECT_EQ(face->glyphs[c].width, 0) << int(c);
                    EXPECT_EQ(face->glyphs[c].advance, 0) << int(c);
                }
                // A space has to move the pen, so unlike the control bytes above it needs an
                // advance.
                EXPECT_GT(face->glyphs[' '].advance, 0);
            }
        }
    }
}

}  // namespace
}  // namespace morvane::text
