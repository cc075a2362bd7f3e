// mvfontgen: renders the program's 56 pre-rendered faces ("Arial" and
// "MS Sans Serif", sizes 7 to 20, regular and bold) into ".mvfont" files.
//
//   mvfontgen --out DIR --sans REGULAR.ttf --sans-bold BOLD.ttf [--strikes RASTER.fon]
//
// "Arial" comes antialiased from the sans outlines (a face with Arial's
// advance widths). "MS Sans Serif" comes from the raster strikes where a
// strike's cell matches the size's metrics, else from the sans outlines
// without antialiasing; its bold is the raster face's synthetic bold.
// Control bytes, DEL and the unassigned bytes of the code page get an empty
// glyph that does not advance.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FaceKind.h"
#include "Rasteriser.h"

namespace {

using fontgen::FaceKind;
using fontgen::FaceMetrics;
using fontgen::GlyphSet;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::vector<std::uint8_t> Encode(const FaceKind& kind, const FaceMetrics& m, const GlyphSet& glyphs) {
    std::vector<std::uint8_t> out = {'M', 'V', 'F', 'N'};
    Put32(out, 1);
    const std::string name = kind.Name();
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    Put32(out, static_cast<std::uint32_t>(kind.size));
    out.push_back(kind.bold ? 1 : 0);
    for (int v : {m.height, m.ascent, m.underlineOffset, m.underlineThickness, m.overhang}) {
        Put32(out, static_cast<std::uint32_t>(v));
    }
    for (const auto& g : glyphs) {
        Put32(out, static_cast<std::uint32_t>(g.advance));
        Put32(out, static_cast<std::uint32_t>(g.left));
        Put32(out, static_cast<std::uint32_t>(g.width));
        Put32(out, static_cast<std::uint32_t>(m.height));
        out.insert(out.end(), g.coverage.begin(), g.coverage.end());
    }
    return out;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, sans, sansBold, strikes;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--out")
            out = argv[i + 1];
        else if (key == "--sans")
            sans = argv[i + 1];
        else if (key == "--sans-bold")
            sansBold = argv[i + 1];
        else if (key == "--strikes")
            strikes = argv[i + 1];
        else {
            std::fprintf(stderr, "mvfontgen: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (out.empty() || sans.empty() || sansBold.empty()) {
        std::fprintf(stderr, "usage: mvfontgen --out DIR --sans REGULAR --sans-bold BOLD [--strikes RASTER]\n");
        return 2;
    }

    fontgen::Rasteriser rasteriser;
    for (auto family : {fontgen::Family::Arial, fontgen::Family::MsSansSerif}) {
        for (int size = fontgen::kFirstSize; size <= fontgen::kLastSize; ++size) {
            for (bool bold : {false, true}) {
                const FaceKind kind{family, size, bold};
                const FaceMetrics m = kind.Metrics();
                GlyphSet glyphs;
                std::string error;
                bool ok = false;
                if (family == fontgen::Family::Arial) {
                    ok = rasteriser.RenderScalable(bold ? sansBold : sans, size, false, m, glyphs, error);
                } else {
                    ok = !strikes.empty() && rasteriser.RenderStrike(strikes, m, glyphs, error);
                    if (!ok && error.empty()) ok = rasteriser.RenderScalable(sans, size, true, m, glyphs, error);
                    if (ok && bold) fontgen::Embolden(glyphs, m.height);
                }
                if (!ok) {
                    std::fprintf(stderr, "mvfontgen: %s %d%s: %s\n", kind.Name().c_str(), size, bold ? " bold" : "",
                                 error.c_str());
                    return 1;
                }
                const std::string path = out + "/font-" + std::to_string(kind.Id()) + ".mvfont";
                if (!WriteFile(path, Encode(kind, m, glyphs))) {
                    std::fprintf(stderr, "mvfontgen: cannot write %s\n", path.c_str());
                    return 1;
                }
            }
        }
    }
    return 0;
}
