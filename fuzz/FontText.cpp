// Font files come from disk (the runtime asset folder); any face that loads
// must draw and measure text without writing outside its buffer. The input
// describes a face compactly (metrics, then each glyph's advance, offset,
// size and coverage) and ends with the text to draw, so that fuzzed values
// reach the drawing arithmetic without a seed corpus. The face is always
// stored under one key, so the library does not grow with the run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "runtime/gdi/DeviceContexts.h"
#include "runtime/gdi/Gdi.h"
#include "runtime/gdi/GdiBitmap.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/graphics/TCanvas.h"
#include "runtime/text/FontLibrary.h"

namespace {

// Small values most of the time, any value now and then.
std::int32_t Wide(FuzzInput& in) {
    return (in.U8() & 7) == 0 ? static_cast<std::int32_t>(in.U32()) : static_cast<std::int8_t>(in.U8());
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::vector<std::uint8_t> FaceFile(FuzzInput& in) {
    std::vector<std::uint8_t> out = {'M', 'V', 'F', 'N'};
    PutU32(out, 1);
    const char name[] = "fuzz";
    out.push_back(4);
    out.insert(out.end(), name, name + 4);
    PutU32(out, 8);    // size
    out.push_back(0);  // not bold
    for (int i = 0; i < 5; ++i) PutU32(out, static_cast<std::uint32_t>(Wide(in)));
    for (int g = 0; g < 256; ++g) {
        const std::uint8_t shape = in.U8();
        const int width = shape & 7;
        const int height = (shape >> 3) & 7;
        PutU32(out, static_cast<std::uint32_t>(Wide(in)));  // advance
        PutU32(out, static_cast<std::uint32_t>(Wide(in)));  // left
        PutU32(out, static_cast<std::uint32_t>(width));
        PutU32(out, static_cast<std::uint32_t>(height));
        for (int c = 0; c < width * height; ++c) out.push_back(in.U8());
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Whole files as they are, then a well-formed face around the input.
    morvane::text::FontLibrary::Instance().LoadFace(data, size);

    FuzzInput in(data, size);
    const std::vector<std::uint8_t> file = FaceFile(in);
    if (!morvane::text::FontLibrary::Instance().LoadFace(file.data(), file.size())) return 0;
    const int x = Wide(in);
    const int y = Wide(in);
    const System::AnsiString text(in.Rest());

    morvane::legacy::GdiBitmap bitmap;
    bitmap.buffer = std::make_shared<morvane::gfx::PixelBuffer>(24, 16, morvane::gfx::kFormatXrgb32);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, &bitmap);
    {
        Graphics::TCanvas canvas;
        canvas.Handle = dc;
        canvas.Font->Name = "fuzz";
        canvas.Font->Size = 8;
        canvas.TextWidth(text);
        canvas.TextOut(x, y, text);
        canvas.Handle = nullptr;
    }
    DeleteDC(dc);
    return 0;
}
