#include "MediaFiles.h"

#include "tests/support/DibWriter.h"
#include "tests/support/PeWriter.h"
#include "tests/support/WaveWriter.h"

std::vector<std::uint8_t> MediaFiles::GraphicsFile(std::uint32_t colour) {
    morvane::test::DibWriter dib(8, 8, 24);
    std::uint32_t raw = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) dib.Pixel(x, y, raw);
    morvane::test::PeWriter pe;
    pe.AddBitmap(100, dib.Packed());
    return pe.Write();
}

std::vector<std::uint8_t> MediaFiles::MidiSong(int note) {
    const std::uint8_t key = static_cast<std::uint8_t>(note & 0x7F);
    return {
        'M',  'T',  'h',  'd',  0,   0, 0, 6, 0,  0,    0,    1,   0,
        96,   'M',  'T',  'r',  'k', 0, 0, 0, 12, 0x00, 0x90, key, 0x40,  // note on
        0x60, 0x80, key,  0x00,                                           // note off a quarter later
        0x00, 0xFF, 0x2F, 0x00,                                           // end of track
    };
}

std::vector<std::uint8_t> MediaFiles::SilentSound() {
    return morvane::test::WaveWriter::Pcm16(22050, 1, std::vector<std::int16_t>(1102, 0));
}
