#include "MediaFiles.h"

#include <cmath>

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

std::vector<std::uint8_t> MediaFiles::PluckedNote() {
    constexpr int kRate = 22050, kSamples = kRate * 3 / 10;
    constexpr double kHz = 220.0, kPeak = 8000.0, kFadePerSecond = 12.0;
    const double step = 2.0 * std::acos(-1.0) * kHz / kRate;
    std::vector<std::int16_t> samples(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(kPeak * std::exp(-kFadePerSecond * t) * std::sin(step * i));
    }
    return morvane::test::WaveWriter::Pcm16(kRate, 1, samples);
}
