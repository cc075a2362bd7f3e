#pragma once

#include <string>

namespace fontgen {

// The metrics of one pre-rendered face. Every face of the program is a
// full-line cell of `height` rows with its baseline `ascent` rows down.
struct FaceMetrics {
    int height = 0;
    int ascent = 0;
    int underlineOffset = 0;
    int underlineThickness = 0;
    int overhang = 0;
};

enum class Family { Arial, MsSansSerif };

struct FaceKind {
    Family family;
    int size;  // points at 96 dpi, the size a font asks for
    bool bold;

    std::string Name() const;
    // The resource id: Arial 7 regular is 1, Arial 7 bold 2, ... then MS Sans Serif.
    int Id() const;
    FaceMetrics Metrics() const;
};

constexpr int kFirstSize = 7;
constexpr int kLastSize = 20;

}  // namespace fontgen
