#pragma once
// Builds a map file byte for byte from a small description: the 46-byte
// header, the fifteen sections in file order, cells grouped into rows by y in
// the order the description first names each y. Numbers are written in the
// game's number code at their field widths; texts are stored scrambled as
// the map reader unscrambles them.
//
//   MapFileWriter map;
//   map.width = 24;
//   map.specs = {{3, 4, 8}};
//   folder.Write("maps/00007.mmf", map.Bytes());

#include <array>
#include <string>
#include <vector>

namespace morvane::test {

class MapFileWriter {
public:
    struct Cell {
        int x, y, value;  // a key, a tile spec or a graphic
    };
    struct Warp {
        int x, y, map, targetX, targetY, level, door;
    };
    struct Sign {
        int x, y;
        std::string text;
    };

    std::string magic = "MMF";
    int checksum1 = 1;
    int checksum2 = 2;
    // Computes the two checksums from everything after them instead, as a
    // server's copy has them: any change of the content changes them.
    bool contentChecksums = false;
    std::string name;  // up to 24 bytes; the rest of the field is 0xFF
    int mapType = 0;
    int mapAttribute = 0;
    int musicId = 0;
    int musicMode = 0;
    int ambientSound1 = 0;
    int width = 9;
    int height = 9;
    int fillTile = 0;
    int minimapAllowed = 1;
    int type4Allowed = 1;
    int ambientSound2 = 0;

    std::vector<int> npcIds;
    std::vector<Cell> doorKeys;
    std::vector<Cell> chestKeys;
    std::vector<Cell> specs;
    std::vector<Warp> warps;
    std::array<std::vector<Cell>, 9> layers;  // in file order: 0 ground, 1 object, ... 8 overlay 2
    std::vector<Sign> signs;
    bool signSection = true;  // write the section even when it has no sign
    std::string trailer;      // bytes appended as they are

    std::string Bytes() const;
    // The stored form of a text that the map reader unscrambles to `plain`.
    static std::string Scrambled(const std::string& plain);
};

}  // namespace morvane::test
