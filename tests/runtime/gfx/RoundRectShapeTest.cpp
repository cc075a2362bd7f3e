/*
 * Renders the mask of a rounded rectangle as text and compares it with drawn pictures, so a wrong
 * byte shows as a wrong character in its place. The cases range from square and stepped corners
 * through ellipses to boxes too small for their corners; sizes that hold nothing must give an
 * empty vector.
 */
#include "runtime/gfx/RoundRectShape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane::gfx {
namespace {

// The mask as one text line a row: '.' outside, 'o' inside, '#' outline.
std::vector<std::string> Picture(int w, int h, int ew, int eh) {
    const std::vector<uint8_t> mask = RoundRectShape(w, h, ew, eh);
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        // The mask may hold only 0, 1 and 2: 3 would pick the string's closing null and more would
        // read past it.
        for (int x = 0; x < w; ++x) row += ".o#"[mask[static_cast<size_t>(y) * w + x]];
        rows.push_back(row);
    }
    return rows;
}

TEST(RoundRectShape, Pictures) {
    struct Row {
        const char* name;
        int w, h, ew, eh;
        std::vector<std::string> want;
    };
    // In the size 7 picture row 1 starts at column 1 and its outline runs on to column 2, next to
    // where row 0 begins at 3, so the outline has no gap.
    static const Row rows[] = {
        {"small square corners from the table",
         10,
         6,
         4,
         4,
         {".########.", "#oooooooo#", "#oooooooo#", "#oooooooo#", "#oooooooo#", ".########."}},
        {"square corners of size 0", 4, 3, 0, 0, {"####", "#oo#", "####"}},
        {"size 7 steps by 3, 1, 1, 0",
         9,
         7,
         7,
         7,
         {"...###...", ".##ooo##.", ".#ooooo#.", "#ooooooo#", ".#ooooo#.", ".##ooo##.", "...###..."}},
        {"an ellipse when the sizes differ", 8, 4, 6, 4, {".######.", "#oooooo#", "#oooooo#", ".######."}},
        {"one row is all outline", 5, 1, 2, 2, {".###."}},
        {"insets wider than the box leave it empty", 2, 3, 20, 20, {"..", "..", ".."}},
    };
    for (const Row& r : rows) EXPECT_EQ(Picture(r.w, r.h, r.ew, r.eh), r.want) << r.name;
}

TEST(RoundRectShape, EmptySizesGiveNoBytes) {
    EXPECT_TRUE(RoundRectShape(0, 5, 4, 4).empty());
    EXPECT_TRUE(RoundRectShape(5, -1, 4, 4).empty());
    // Negative corner sizes take the ellipse path, with no inset at all.
    EXPECT_EQ(Picture(3, 3, -4, -4), (std::vector<std::string>{"###", "#o#", "###"}));
}

}  // namespace
}  // namespace morvane::gfx
