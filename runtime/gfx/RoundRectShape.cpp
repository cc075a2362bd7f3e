/*
 * Builds the mask one row at a time, asking how far the rounded corner pushes each row in from the
 * sides. The first and last rows are wholly outline between their insets; other rows are filled
 * with 1 and then have both ends overwritten with 2. Distances are taken from the nearer edge, so
 * the bottom half mirrors the top.
 */
#include "runtime/gfx/RoundRectShape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace morvane::gfx {

namespace {

// Insets of the small square corners, by corner size and by the row's
// distance from the top or bottom edge; they match the stepped corners the
// game's boxes were drawn with rather than a true ellipse.
constexpr std::array<std::array<int, 9>, 22> kCornerInsets{{
    {0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0
    {0, 0, 0, 0, 0, 0, 0, 0, 0},  // 1
    {1, 0, 0, 0, 0, 0, 0, 0, 0},  // 2
    {1, 0, 0, 0, 0, 0, 0, 0, 0},  // 3
    {1, 0, 0, 0, 0, 0, 0, 0, 0},  // 4
    {2, 1, 0, 0, 0, 0, 0, 0, 0},  // 5
    {2, 1, 0, 0, 0, 0, 0, 0, 0},  // 6
    {3, 1, 1, 0, 0, 0, 0, 0, 0},  // 7
    {3, 1, 1, 0, 0, 0, 0, 0, 0},  // 8
    {4, 2, 1, 1, 0, 0, 0, 0, 0},  // 9
    {4, 2, 1, 1, 0, 0, 0, 0, 0},  // 10
    {5, 2, 1, 1, 1, 0, 0, 0, 0},  // 11
    {4, 3, 2, 1, 1, 0, 0, 0, 0},  // 12
    {4, 3, 2, 1, 0, 0, 0, 0, 0},  // 13
    {5, 3, 2, 1, 1, 0, 0, 0, 0},  // 14
    {5, 4, 2, 2, 1, 0, 0, 0, 0},  // 15
    {6, 4, 3, 2, 1, 1, 0, 0, 0},  // 16
    {6, 4, 3, 2, 1, 1, 0, 0, 0},  // 17
    {7, 5, 3, 2, 2, 1, 1, 0, 0},  // 18
    {7, 5, 4, 3, 2, 1, 1, 0, 0},  // 19
    {8, 5, 4, 3, 2, 1, 1, 1, 0},  // 20
    {8, 6, 4, 3, 2, 2, 1, 1, 0},  // 21
}};

struct Insets {
    int ellipseWidth;
    int ellipseHeight;

    int operator()(int d) const {
        // The unsigned cast sends a negative size past the table too, to the formula, where it
        // gives 0.
        if (ellipseWidth == ellipseHeight && static_cast<unsigned>(ellipseWidth) < kCornerInsets.size()) {
            if (d > 8) return 0;
            return std::max(0, kCornerInsets[static_cast<size_t>(ellipseWidth)][static_cast<size_t>(d)]);
        }
        const double rx = ellipseWidth * 0.5;
        const double ry = ellipseHeight * 0.5;
        // Measured at the row's middle: for a 30 by 30 ellipse and d = 0, q is 14.5 / 15 and the
        // inset rounds to 11.
        const double t = d + 0.5;
        if (ry <= 0 || t >= ry) return 0;
        const double q = (ry - t) / ry;
        const double h = std::sqrt(std::max(0.0, 1 - q * q));
        return static_cast<int>((1 - h) * rx + 0.5);
    }
};

}  // namespace

std::vector<uint8_t> RoundRectShape(int width, int height, int ellipseWidth, int ellipseHeight) {
    if (width < 1 || height < 1) return {};
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
    const Insets inset{ellipseWidth, ellipseHeight};
    auto put = [&](int k, int column, uint8_t value) {
        // Insets wider than the shape give columns outside it; dropping them keeps writes out of
        // neighbouring rows.
        if (column >= 0 && column < width) mask[static_cast<size_t>(k) * width + column] = value;
    };
    for (int k = 0; k < height; ++k) {
        const int in = inset(std::min(k, height - 1 - k));
        const bool edgeRow = k == 0 || k == height - 1;
        for (int m = in; m < width - in; ++m) put(k, m, edgeRow ? 2 : 1);
        if (edgeRow) continue;
        // The next row towards the nearer edge, which exists because edge rows have already been
        // skipped.
        const int outer = k >= height - 1 - k ? k + 1 : k - 1;
        const int e = inset(std::min(outer, height - 1 - outer));
        // The outline runs to just short of that row's inset, leaving no gap at a step: insets 2
        // here and 4 there mark columns 2 and 3. Equal insets still mark one.
        for (int m = in; m <= std::max(in, e - 1); ++m) {
            put(k, m, 2);
            put(k, width - 1 - m, 2);
        }
    }
    return mask;
}

}  // namespace morvane::gfx
