#pragma once
// Writes the captcha picture file (text data file 13): the two greyscale
// sheets, interleaved, marked, balanced and scrambled as the client reads
// them. The standard sheets carry plain block letters A..Z and a speckled
// strip, so a shot of the window shows letters a person can read.
//
//   CaptchaDataWriter::Write(folder, CaptchaDataWriter::Standard());
//   CaptchaDataWriter::FileBytes(strip, letters);  // sheets of your own

#include <cstdint>
#include <string>
#include <vector>

namespace morvane::test {

class CaptchaDataWriter {
public:
    static constexpr int kStripWidth = 220, kStripHeight = 201;
    static constexpr int kLetterWidth = 883, kLetterHeight = 37;

    // The picture text before scrambling: the marker, the sheets' greys
    // interleaved, the balance bytes. Sheets are greys row by row.
    static std::string PictureText(const std::vector<std::uint8_t>& strip, const std::vector<std::uint8_t>& letters);
    // The file's bytes: the tag and the scrambled picture text.
    static std::string Scrambled(const std::string& pictureText);
    static std::string FileBytes(const std::vector<std::uint8_t>& strip, const std::vector<std::uint8_t>& letters) {
        return Scrambled(PictureText(strip, letters));
    }

    // A light block letter in each 34-pixel cell, on black.
    static std::vector<std::uint8_t> StandardLetters();
    // Sparse grey speckles and a few lines, on black.
    static std::vector<std::uint8_t> StandardStrip();
    static std::string Standard() { return FileBytes(StandardStrip(), StandardLetters()); }

    // Writes the bytes at text data file 13's catalogue path below folder.
    static bool Write(const std::string& folder, const std::string& bytes);
};

}  // namespace morvane::test
