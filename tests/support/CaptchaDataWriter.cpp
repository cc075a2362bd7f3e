/*
 * Builds the captcha picture file that tests feed to the client. Two grey sheets, a strip and a
 * row of letters, are merged into one text behind a marker byte, and balance bytes bring its byte
 * sum to a fixed value. That text is then scrambled by position behind a plain tag and written to
 * the data file's path. Order matters: the sum covers the text before scrambling.
 */
#include "tests/support/CaptchaDataWriter.h"

#include <algorithm>

#include "data/FileController.h"
#include "runtime/ProjectValues.h"
#include "tests/support/FileBytes.h"

namespace morvane::test {

namespace {

namespace values = morvane::values;

// Scaled by 4, a letter is 20 x 28 pixels. From left 6 and top 4 it fills columns 6 to 25 of its
// 34-pixel cell and rows 4 to 31 of the 37.
constexpr int kGlyphColumns = 5, kGlyphRows = 7, kScale = 4;
constexpr int kGlyphLeft = 6, kGlyphTop = 4;
constexpr std::uint8_t kInk = 230;

// Five by seven block letters, row by row, '#' inked.
constexpr const char* kGlyphs[26] = {
    ".###.#...##...#######...##...##...#",  // A
    "####.#...##...#####.#...##...#####.",  // B
    ".###.#...##....#....#....#...#.###.",  // C
    "####.#...##...##...##...##...#####.",  // D
    "######....#....####.#....#....#####",  // E
    "######....#....####.#....#....#....",  // F
    ".###.#...##....#.####...##...#.####",  // G
    "#...##...##...#######...##...##...#",  // H
    ".###...#....#....#....#....#...###.",  // I
    "..###...#....#....#....#.#..#..##..",  // J
    "#...##..#.#.#..##...#.#..#..#.#...#",  // K
    "#....#....#....#....#....#....#####",  // L
    "#...###.###.#.##.#.##...##...##...#",  // M
    "#...##...###..##.#.##..###...##...#",  // N
    ".###.#...##...##...##...##...#.###.",  // O
    "####.#...##...#####.#....#....#....",  // P
    ".###.#...##...##...##.#.##..#..##.#",  // Q
    "####.#...##...#####.#.#..#..#.#...#",  // R
    ".#####....#.....###.....#....#####.",  // S
    "#####..#....#....#....#....#....#..",  // T
    "#...##...##...##...##...##...#.###.",  // U
    "#...##...##...##...##...#.#.#...#..",  // V
    "#...##...##...##.#.##.#.##.#.#.#.#.",  // W
    "#...##...#.#.#...#...#.#.#...##...#",  // X
    "#...##...#.#.#...#....#....#....#..",  // Y
    "#####....#...#...#...#...#....#####",  // Z
};

// The sum wraps at 256, so each grey still takes one byte.
char Stored(std::uint8_t grey) {
    return static_cast<char>(static_cast<std::uint8_t>(grey + values::kCaptchaGreyOffset));
}

}  // namespace

std::string CaptchaDataWriter::PictureText(const std::vector<std::uint8_t>& strip,
                                           const std::vector<std::uint8_t>& letters) {
    const std::size_t stripPixels = static_cast<std::size_t>(kStripWidth) * kStripHeight;
    const std::size_t letterPixels = static_cast<std::size_t>(kLetterWidth) * kLetterHeight;
    std::string text(1, static_cast<char>(values::kCaptchaMarker));
    // A sheet that is too short is filled up with black; extra pixels are ignored.
    const auto at = [](const std::vector<std::uint8_t>& sheet, std::size_t k) -> std::uint8_t {
        return k < sheet.size() ? sheet[k] : 0;
    };
    for (std::size_t k = 0; k < stripPixels; ++k) {
        text += Stored(at(strip, k));
        // The letter sheet goes in backwards, last pixel first. It has 883 x 37 = 32671 pixels
        // against the strip's 220 x 201 = 44220, so the last 11549 strip pixels follow one another
        // without letters between.
        if (k < letterPixels) text += Stored(at(letters, letterPixels - 1 - k));
    }
    for (std::size_t k = stripPixels; k < letterPixels; ++k) text += Stored(at(letters, letterPixels - 1 - k));
    unsigned sum = 0;
    for (const char c : text) sum += static_cast<std::uint8_t>(c);
    // The gap is taken modulo 65536, so only the low 16 bits of the total are made to match. It is
    // then paid off in bytes of at most 255: a gap of 600 becomes 255, 255, 90 and then zeros. The
    // largest gap, 65535, takes 257 bytes.
    unsigned missing = (values::kCaptchaSum - sum) & 0xFFFFu;
    for (int i = 0; i < values::kCaptchaBalanceBytes; ++i) {
        const unsigned part = std::min(missing, 255u);
        text += static_cast<char>(part);
        missing -= part;
    }
    return text;
}

std::string CaptchaDataWriter::Scrambled(const std::string& pictureText) {
    std::string bytes(values::kCaptchaTag, values::kCaptchaTagLength);
    for (std::size_t i = 0; i < pictureText.size(); ++i) {
        // Positions count from the start of the file, tag included, so a reader must use the same
        // count to subtract the same amount. The addition wraps at 256.
        const std::size_t position = i + values::kCaptchaTagLength;
        const unsigned amount =
            (position * values::kCaptchaScrambleStep) % values::kCaptchaScrambleCycle + values::kCaptchaScrambleOffset;
        bytes += static_cast<char>(static_cast<std::uint8_t>(pictureText[i]) + amount);
    }
    return bytes;
}

std::vector<std::uint8_t> CaptchaDataWriter::StandardLetters() {
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(kLetterWidth) * kLetterHeight, 0);
    for (int k = 0; k < 26; ++k)
        for (int r = 0; r < kGlyphRows * kScale; ++r)
            for (int c = 0; c < kGlyphColumns * kScale; ++c) {
                // Dividing by the scale repeats each block 4 times both ways: r = 5, c = 9 reads
                // row 1, column 2, which is index 7 of the string.
                if (kGlyphs[k][(r / kScale) * kGlyphColumns + c / kScale] != '#') continue;
                // For 'B', k is 1, so its top left pixel lands at x = 40, y = 4, index 4 x 883 +
                // 40 = 3572. The last inked column, in 'Z', is 875, inside the 883.
                const int x = 34 * k + kGlyphLeft + c, y = kGlyphTop + r;
                sheet[static_cast<std::size_t>(y) * kLetterWidth + x] = kInk;
            }
    return sheet;
}

std::vector<std::uint8_t> CaptchaDataWriter::StandardStrip() {
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(kStripWidth) * kStripHeight, 0);
    // A fixed start value gives the same strip on every run. Adding or moving a call to next
    // changes all the noise after it.
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFFu;
    };
    for (std::uint8_t& pixel : sheet)
        if (next() % 7 == 0) pixel = static_cast<std::uint8_t>(70 + next() % 90);
    // Slanted lines across the strip, so the noise is not only dots.
    for (int line = 0; line < 12; ++line) {
        const int startY = static_cast<int>(next() % kStripHeight);
        for (int x = 0; x < kStripWidth; ++x) {
            // The line drops one row every three columns and wraps at the bottom: from row 190,
            // column 60 gives 210 % 201 = 9.
            const int y = (startY + x / 3) % kStripHeight;
            sheet[static_cast<std::size_t>(y) * kStripWidth + x] = 120;
        }
    }
    return sheet;
}

bool CaptchaDataWriter::Write(const std::string& folder, const std::string& bytes) {
    // The class has a function called FileBytes too, but a name before :: is looked up only among
    // types and namespaces, so this finds the helper from the header.
    return FileBytes::Write(folder + "/" + FileBytes::HostPath(FileController::GetDataFilePath(13).view()), bytes);
}

}  // namespace morvane::test
