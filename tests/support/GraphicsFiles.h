#pragma once
// The graphics files of a headless form, written by the test: the form gets
// a vault and a scratch transfer of its own for the fixture's lifetime, and
// each written file replaces the one the catalogue names.
//
//   HeadlessForm form;
//   form.WithSurfaces();
//   GraphicsFiles files(form);
//   files.Write(6, {{101, GraphicsFiles::Bitmap{32, 96}}});

#include <cstdint>
#include <functional>
#include <map>

#include "world/GfxTransfers.h"
#include "world/GfxVault.h"

namespace morvane::test {

class HeadlessForm;

class GraphicsFiles {
public:
    // One colour, optionally with one pixel of another.
    struct Bitmap {
        int width = 8;
        int height = 8;
        std::uint32_t fill = 0x808080;
        int dotX = -1;
        int dotY = -1;
        std::uint32_t dot = 0xFF0000;
        std::uint16_t bits = 24;  // 8 gives a two-colour palette, fill index 1
        int droppedRows = 0;      // stored rows left out: a damaged file
        // When given, each pixel's raw value (24 or 32 bits) instead of the
        // fill and the dot: a picture whose every part can be told apart.
        std::function<std::uint32_t(int x, int y)> paint = nullptr;
    };

    explicit GraphicsFiles(HeadlessForm& form);
    ~GraphicsFiles();
    GraphicsFiles(const GraphicsFiles&) = delete;
    GraphicsFiles& operator=(const GraphicsFiles&) = delete;

    // Writes graphics file n with these bitmaps (by resource id), closing the
    // open files and forgetting loaded images first, so the next request
    // reads the new file.
    void Write(int n, const std::map<int, Bitmap>& bitmaps);

    GfxVault vault{static_cast<const Config*>(nullptr)};
    GfxTransfers transfers;

private:
    HeadlessForm& form_;
};

}  // namespace morvane::test
