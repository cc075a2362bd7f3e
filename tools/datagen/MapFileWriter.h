#pragma once
// Writes a map file byte for byte as the client reads it: the 46-byte
// header, the fifteen sections in their order, every number in the base-253
// code. Entries may be given in any order; rows are grouped by y on output.
// The client never makes map files itself, so this writer is the only place
// that knows how one is put together.

#include <map>
#include <string>
#include <string_view>
#include <vector>

class MapFileWriter {
public:
    // File layers in file order: what a graphic entry's layer number means.
    enum Layer : int { kGround, kObject, kOverlay, kWall1, kWall2, kTop, kGround2, kShadow, kOverlay2, kLayerCount };

    struct Header {
        std::string name;  // at most 23 characters are kept
        int type = 0;
        int attribute = 0;
        int music = 0;
        int musicMode = 0;
        int ambientSound1 = 0;
        int width = 0;   // largest x
        int height = 0;  // largest y
        int fillTile = 0;
        bool minimapAllowed = true;
        bool itemType4Allowed = true;
        int ambientSound2 = 0;
    };

    explicit MapFileWriter(Header header) : header_(std::move(header)) {}

    MapFileWriter& NpcSpawn(int npcId);
    MapFileWriter& DoorKey(int x, int y, int key);
    MapFileWriter& ChestKey(int x, int y, int key);
    MapFileWriter& TileSpec(int x, int y, int spec);
    MapFileWriter& Warp(int x, int y, int targetMap, int targetX, int targetY, int level = 0, int door = 0);
    MapFileWriter& Graphic(Layer layer, int x, int y, int graphic);
    MapFileWriter& Sign(int x, int y, std::string_view text);

    // The whole file, its two checksum numbers computed over everything
    // after them. Throws std::invalid_argument when a value does not fit
    // its field or a cell lies outside the map.
    std::string Bytes() const;

    // The stored form of a text, which the client's text de-scrambler turns
    // back into `text`.
    static std::string Obscure(std::string_view text);
    // A number of exactly `width` bytes, digits + 1, least significant first.
    static std::string Number(int value, int width);

private:
    struct Cell {
        int x;
        std::string fields;  // the entry's bytes after x
    };
    using Rows = std::map<int, std::vector<Cell>>;

    void CheckCell(int x, int y) const;
    static std::string Count(std::size_t n);
    static std::string RowSection(const Rows& rows);

    Header header_;
    std::vector<int> spawns_;
    std::vector<std::string> doorKeys_;
    std::vector<std::string> chestKeys_;
    Rows specs_;
    Rows warps_;
    Rows layers_[kLayerCount];
    std::vector<std::string> signs_;
};
