// Text drawing, graphics-file parsing and bitmap decoding, each beside a
// memcpy of the same bytes in the same run, so the ratio reads the same on
// any machine.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fontgen/FontDir.h"
#include "runtime/gdi/Gdi.h"
#include "runtime/gdi/GdiBitmap.h"
#include "runtime/graphics/TCanvas.h"
#include "runtime/res/DibReader.h"
#include "runtime/res/PeResources.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/DibWriter.h"
#include "tests/support/PeWriter.h"

namespace {

using morvane::gfx::PixelBuffer;

constexpr int kTextLength = 2000;

// The sentence has 57 characters, so the loop stops after 36 rounds at 2,052 and the resize cuts
// the text to exactly 2,000.
std::string Text() {
    const std::string words = "The quick brown fox jumps over the lazy dog, 0123456789! ";
    std::string text;
    while (text.size() < kTextLength) text += words;
    text.resize(kTextLength);
    return text;
}

// A canvas on a memory bitmap that fits the text exactly. ok stays false when the face is missing,
// and then the bitmap has no buffer from this constructor, so users must test ok first.
struct TextScene {
    morvane::legacy::GdiBitmap bitmap;
    HDC dc = nullptr;
    Graphics::TCanvas canvas;
    std::string text = Text();
    int width = 0, height = 0;
    bool ok = false;

    TextScene() {
        auto& fonts = morvane::text::FontLibrary::Instance();
        fonts.LoadFolder(MORVANE_GENERATED_FONT_DIR);
        const morvane::text::FontFace* face = fonts.Find("Arial", 8, false);
        if (face == nullptr) return;
        // The buffer is one line high and as wide as the whole string, so its size is also the
        // number of bytes the baseline copies.
        width = face->Width(text);
        height = face->height;
        bitmap.buffer = std::make_shared<PixelBuffer>(width, height, morvane::gfx::kFormatXrgb32);
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, &bitmap);
        canvas.Handle = dc;
        // Name and size have to match the face looked up above, because the bitmap was measured
        // with that face.
        canvas.Font->Name = "Arial";
        canvas.Font->Size = 8;
        // With a clear brush the text background isn't filled, so the benchmark measures the
        // glyphs without a rectangle fill.
        canvas.Brush->Style = Graphics::bsClear;
        ok = true;
    }
};

// Built on the first call and then shared, so the fonts are loaded once for both text benchmarks
// and outside their timed loops.
TextScene& Scene() {
    static TextScene scene;
    return scene;
}

void BM_TextOutArial8(benchmark::State& state) {
    TextScene& s = Scene();
    if (!s.ok) {
        state.SkipWithError("no Arial 8 face; build the morvane_fonts target");
        return;
    }
    for (auto _ : state) {
        s.canvas.TextOut(0, 0, s.text);
        benchmark::ClobberMemory();
    }
    // Counts the whole line box and not just the pixels the glyphs touch, which lets the rate
    // stand beside that of the memcpy.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.bitmap.buffer->pixels.size()));
}
BENCHMARK(BM_TextOutArial8);

// The same bytes as the text's line box, copied.
void BM_TextOutBaselineMemcpy(benchmark::State& state) {
    TextScene& s = Scene();
    if (!s.ok) {
        state.SkipWithError("no Arial 8 face");
        return;
    }
    std::vector<std::uint8_t> copy(s.bitmap.buffer->pixels.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), s.bitmap.buffer->pixels.data(), copy.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(copy.size()));
}
BENCHMARK(BM_TextOutBaselineMemcpy);

// A graphics file of 2,000 bitmaps, about 10 MB.
const std::vector<std::uint8_t>& GraphicsFile() {
    static const std::vector<std::uint8_t> file = [] {
        morvane::test::PeWriter w;
        // Each bitmap holds 40 x 32 x 4 = 5,120 bytes of pixels. One pixel depends on the id, so
        // no two are alike: id 45 sets pixel (5, 13) to 45. The resource ids run from 101 to 2100.
        for (int id = 1; id <= 2000; ++id) {
            morvane::test::DibWriter dib(40, 32, 32);
            dib.Pixel(id % 40, id % 32, static_cast<std::uint32_t>(id));
            w.AddBitmap(static_cast<std::uint16_t>(id + 100), dib.Packed());
        }
        return w.Write(morvane::test::PeWriter::kPe32);
    }();
    return file;
}

void BM_ParseGraphicsFile(benchmark::State& state) {
    const std::vector<std::uint8_t>& file = GraphicsFile();
    for (auto _ : state) {
        // The parser takes over the vector it is given, so each round needs a fresh copy, made
        // while the clock is stopped.
        state.PauseTiming();
        std::vector<std::uint8_t> bytes = file;
        state.ResumeTiming();
        morvane::res::PeResources pe(std::move(bytes));
        // Type 2 is the Windows resource type for bitmaps, and 1500 lies within the ids written.
        // Using the result keeps the lookup from being optimised away.
        benchmark::DoNotOptimize(pe.Find(2, 1500).data);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
    // Has to be kept equal to the loop bound in GraphicsFile().
    state.counters["bitmaps"] = 2000;
}
BENCHMARK(BM_ParseGraphicsFile)->Unit(benchmark::kMillisecond);

void BM_ParseGraphicsFileBaselineMemcpy(benchmark::State& state) {
    const std::vector<std::uint8_t>& file = GraphicsFile();
    std::vector<std::uint8_t> copy(file.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), file.data(), file.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ParseGraphicsFileBaselineMemcpy)->Unit(benchmark::kMillisecond);

// Bitmaps of 256 by 256: the 4-bit one expands through its palette.
std::vector<std::uint8_t> Dib(int bits) {
    morvane::test::DibWriter dib(256, 256, static_cast<std::uint16_t>(bits));
    if (bits == 4) {
        std::vector<std::uint32_t> palette(16);
        // Spreads 16 greys evenly from black to white: entry 12 is 0xCCCCCC.
        for (int i = 0; i < 16; ++i) palette[i] = static_cast<std::uint32_t>(i * 0x111111);
        dib.Palette(palette);
    }
    // The remainder keeps each value a valid index for the 16-entry palette. Pixel (200, 100) gets
    // 300 % 16 = 12, which is a palette index at 4 bits and the pixel value itself at 32 bits.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) dib.Pixel(x, y, static_cast<std::uint32_t>((x + y) % 16));
    return dib.Packed();
}

void BM_DecodeBitmap(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = Dib(static_cast<int>(state.range(0)));
    morvane::res::DibImage image;
    for (auto _ : state) {
        morvane::res::ParsePackedDib(bytes.data(), bytes.size(), image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    // The rate counts packed input, not decoded pixels. At 4 bits that is 32,768 bytes of pixel
    // data and at 32 bits 262,144, so the two rates don't compare pixel for pixel.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeBitmap)->Arg(4)->Arg(32);

// Copies the packed bytes of the same depth, so each argument is to be read against the decode run
// with the same argument.
void BM_DecodeBitmapBaselineMemcpy(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = Dib(static_cast<int>(state.range(0)));
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeBitmapBaselineMemcpy)->Arg(4)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
