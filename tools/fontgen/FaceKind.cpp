#include "FaceKind.h"

namespace fontgen {

std::string FaceKind::Name() const { return family == Family::Arial ? "Arial" : "MS Sans Serif"; }

int FaceKind::Id() const {
    const int familyIndex = family == Family::Arial ? 0 : 1;
    return familyIndex * (kLastSize - kFirstSize + 1) * 2 + (size - kFirstSize) * 2 + (bold ? 1 : 0) + 1;
}

// The line heights follow the old 96-dpi cells (a 10-point line is 16 rows,
// 1.6 rows a point, rounded up). Arial's baseline sits at 1.3 rows a point
// rounded, its underline 2/15 of a point-row below it and 200/2048 of the
// pixel em thick, as the face's own metrics give; the raster sans rounds its
// baseline up and puts a tenth of the size between baseline and underline.
// Regular and bold share the metrics; the raster face's synthetic bold
// overhangs one pixel.
FaceMetrics FaceKind::Metrics() const {
    FaceMetrics m;
    m.height = (16 * size + 9) / 10;
    if (family == Family::Arial) {
        m.ascent = (13 * size + 5) / 10;
        m.underlineOffset = m.ascent + (4 * size + 15) / 30;
        m.underlineThickness = (400 * size + 2048) / 4096;
    } else {
        m.ascent = (13 * size + 9) / 10;
        m.underlineOffset = m.ascent + (size + 5) / 10;
        m.underlineThickness = (size + 5) / 10;
        m.overhang = bold ? 1 : 0;
    }
    if (m.underlineThickness < 1) m.underlineThickness = 1;
    return m;
}

}  // namespace fontgen
