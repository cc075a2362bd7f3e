#pragma once
// What the client had loaded when its connection was lost, sent in the resume
// line so that the server can tell whether the resumed session still fits.

#include <array>

namespace morvane::net::resume {

struct Loaded {
    // The three header numbers of one game data file.
    struct Pub {
        int version1 = 0;
        int version2 = 0;
        int count = 0;
    };

    Pub item;
    Pub npc;
    Pub spell;
    Pub classes;
    // The map number, its two checksum numbers and the map file's length.
    std::array<int, 4> map{};
};

}  // namespace morvane::net::resume
