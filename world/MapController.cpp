/*
 * Reads a map file into per-cell arrays and lists of objects, doors, warps and signs, which the
 * cell and screen-point queries search. LoadMap leads in: ApplyMapFile fills that state, and the
 * music and edge flags are worked out from it. Animate is the clock: it counts down markers, doors
 * and warp timers and ends with ScrollStep, which glides the view to the centre cell. A warp
 * request can wait in pendingData until a scroll ends or a timer runs out; AcceptPendingWarp then
 * either sends the acceptance or flags a map download.
 */
#include "world/MapController.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/DrawRate.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/DataFile.h"
#include "data/NumberCodec.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "runtime/forms/TMouse.h"
#include "world/GfxController.h"
#include "world/Players.h"
#include "world/Saturated.h"
#include "world/ViewProjection.h"

using morvane::pub::NumberCodec;

namespace {

constexpr int kNameBytes = 24;
constexpr int kNameLength = 23;
constexpr std::string_view kMagic = "MMF";

// What a tile spec of the map file makes of its cell.
enum class Flag : char { Keep, Set, Clear };
struct TileSpecRow {
    int first, last;
    Flag wall, blocking;
    bool object;  // a tile object of kind spec - 1
};
constexpr TileSpecRow kTileSpecs[] = {
    {0, 0, Flag::Set, Flag::Clear, false},    // wall
    {1, 13, Flag::Keep, Flag::Set, true},     // chairs, door, chest, and blocking or passable objects
    {14, 14, Flag::Keep, Flag::Keep, true},   // source of the second ambient sound
    {15, 16, Flag::Keep, Flag::Set, true},    // board 8, locker
    {17, 17, Flag::Keep, Flag::Keep, false},  //
    {18, 18, Flag::Set, Flag::Clear, false},  // void
    {19, 19, Flag::Keep, Flag::Keep, false},  //
    {20, 28, Flag::Keep, Flag::Set, true},    // boards 0 to 7, jukebox
    {29, 36, Flag::Keep, Flag::Keep, true},   // jump, effect, spot, ambient, trap and stand-on cells
};
constexpr int kDoorSpec = 8;
constexpr int kVoidSpec = 18;

// Graphic layers in the order the file lists them.
constexpr MapController::Layer kFileLayers[] = {
    MapController::kGroundLayer,  MapController::kObjectLayer, MapController::kOverlayLayer,
    MapController::kWall1Layer,   MapController::kWall2Layer,  MapController::kTopLayer,
    MapController::kGround2Layer, MapController::kShadowLayer, MapController::kOverlay2Layer,
};

// One-cell scroll per direction: the centre's move and the signs of the
// glide (8 and 4 pixels a remaining step, the shift a quarter of that).
struct ScrollRow {
    int dx, dy, signX, signY;
};
// Indexed by direction. The signs oppose the jump that the centre's move gives the offsets:
// direction 0 adds 1 to y, which shifts them by +32 and -16, so the glide starts negative in x and
// positive in y.
constexpr ScrollRow kScrolls[] = {
    {0, 1, -1, 1},
    {-1, 0, -1, -1},
    {0, -1, 1, -1},
    {1, 0, 1, 1},
};

// Tile-object kinds the queries name.
constexpr int kClosedDoor = 7;
// This kind also arises in play: OpenDoor turns 7 into 9 and CloseDoor turns it back, which is
// what lets IsBlocked pass an open door.
constexpr int kOpenDoor = 9;
constexpr int kPassable = 11;
constexpr int kChest = 8;
constexpr int kSecondAmbientSource = 13;
constexpr int kBoardEight = 14;
constexpr int kLocker = 15;
constexpr int kFirstBoard = 19;
constexpr int kLastBoard = 26;
constexpr int kJukebox = 27;
constexpr int kFirstAmbientSource = 32;
constexpr int kTrap = 33;
constexpr int kLastChair = 6;

// What a click hits around an object, from its cell's screen anchor
// (bounds inclusive).
constexpr MapController::HitBox kDoorBox{288, 345, 46, 169};
constexpr MapController::HitBox kChestBox{298, 335, 118, 169};
constexpr MapController::HitBox kLockerBox{295, 338, 86, 169};
constexpr MapController::HitBox kBoardBox{292, 343, 92, 168};  // boards and the jukebox
constexpr MapController::HitBox kSignBox{298, 333, 102, 164};

constexpr int kDoorOpenSteps = 24;
constexpr int kDoorCloseSound = 23;
constexpr int kAmbientReach = 24;
constexpr int kPathMarkerSteps = 7;

constexpr int kWarpAcceptFamily = 19;
constexpr int kWarpAcceptAction = 2;

// A map file holds no byte 0; one that does is read as ending there, but
// keeps its length.
std::string ZeroTail(std::string bytes) {
    const std::size_t zero = bytes.find('\0');
    if (zero != std::string::npos) std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(zero), bytes.end(), '\0');
    return bytes;
}

// The map file's bytes as the reader sees them: every byte from the first 0
// on reads as 0, and bytes past the end read as nothing.
class MapBytes {
public:
    explicit MapBytes(const std::string& bytes) : bytes_(ZeroTail(bytes)) {}

    // Tests before subtracting: pos_ may stand past the end, and the unsigned difference would
    // wrap to a huge count that keeps the section loops running.
    std::size_t Remaining() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }
    void Skip(std::size_t n) { pos_ += n; }
    int Number(int width) {
        const std::string_view field = Raw(static_cast<std::size_t>(width));
        return NumberCodec::DecodeNumber(field);
    }
    std::string_view Raw(std::size_t n) {
        // The position moves by the full n even when fewer bytes are left, so a cut field does not
        // pull later ones forward. With 10 bytes and pos_ at 8, Raw(4) answers 2 bytes and leaves
        // pos_ at 12, after which reads are empty. The view points into bytes_ and lasts as long
        // as this reader.
        const std::size_t start = std::min(pos_, bytes_.size());
        const std::size_t take = std::min(n, bytes_.size() - start);
        pos_ += n;
        return std::string_view(bytes_).substr(start, take);
    }
    static int NumberAt(std::string_view bytes, std::size_t offset, int width) {
        if (offset >= bytes.size()) return 0;
        return NumberCodec::DecodeNumber(bytes.substr(offset, static_cast<std::size_t>(width)));
    }

private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

std::optional<std::string> ReadMapBytes(int id) {
    const std::string file = MapController::MapFileName(id);
    if (file.empty()) return std::nullopt;
    return DataFile::Read(System::AnsiString(file));
}

std::string Unscramble(std::string_view stored) {
    return Client::DeobfuscateString(System::AnsiString(std::string(stored))).str();
}

const TileSpecRow* TileSpecOf(int spec) {
    for (const TileSpecRow& row : kTileSpecs) {
        if (spec >= row.first && spec <= row.last) return &row;
    }
    return nullptr;
}

void ApplyFlag(std::uint8_t& cell, Flag flag) {
    if (flag == Flag::Set) cell = 1;
    if (flag == Flag::Clear) cell = 0;
}

int Clamped(int value) { return std::clamp(value, 0, MapController::kGridSize - 1); }

bool IsBoard(int kind) { return kind == kBoardEight || (kind >= kFirstBoard && kind <= kLastBoard); }

// The own character's cell, or nothing before the game knows it.
std::optional<std::pair<int, int>> OwnCell() {
    if (MainForm == nullptr || MainForm->Players == nullptr || MainForm->Client == nullptr) return std::nullopt;
    const int id = MainForm->Client->GetPlayerId();
    return std::make_pair(MainForm->Players->GetX(id), MainForm->Players->GetY(id));
}

SfxController* Sounds() { return MainForm != nullptr ? MainForm->SfxController : nullptr; }

}  // namespace

MapController::MapController() { ClearMap(); }

std::string MapController::MapFileName(int id) {
    if (id < 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "./maps/%05d.mmf", id);
    return text;
}

// --- loading and saving -----------------------------------------------------

void MapController::LoadMap(int id) {
    mapId = id;
    const std::string file = MapFileName(id);
    if (file.empty()) {
        std::fprintf(stderr, "Morvane: map %d has no map file\n", id);
        return;
    }
    const std::optional<std::string> bytes = ReadMapBytes(id);
    if (!bytes) {
        std::fprintf(stderr, "Morvane: could not read the map file %s\n", file.c_str());
        return;
    }
    if (bytes->empty()) {
        std::fprintf(stderr, "Morvane: the map file %s is empty\n", file.c_str());
        return;
    }
    // A refusal comes before any field is written, so the former map's cells and header stay. The
    // two calls below need the new data: the music its id and mode, the edges the size and tile
    // specs.
    if (!ApplyMapFile(*bytes, file)) return;
    StartMapMusic();
    MarkEdgeTiles();
}

bool MapController::ApplyMapFile(const std::string& raw, const std::string& source) {
    MapBytes in(raw);
    if (raw.compare(0, kMagic.size(), kMagic) != 0) {
        std::fprintf(stderr, "Morvane: %s is no map file; the map is not loaded\n", source.c_str());
        return false;
    }
    // A file cut short reads its missing bytes as nothing: header fields of
    // 0, and empty sections from where it ends.
    in.Skip(3 + 2 + 2);
    // All 24 bytes are consumed whatever the name's length, so that mapType starts in place. The
    // name ends before the first 0xFF; with none, find gives npos and substr keeps the up to 23
    // characters.
    std::string unscrambled = Unscramble(in.Raw(kNameBytes));
    unscrambled.resize(std::min<std::size_t>(unscrambled.size(), kNameLength));
    name = unscrambled.substr(0, unscrambled.find('\xFF'));
    mapType = in.Number(1);
    mapAttribute = in.Number(1);
    musicId = in.Number(1);
    musicMode = in.Number(1);
    ambientSound1 = in.Number(2);
    const int headerWidth = in.Number(1);
    const int headerHeight = in.Number(1);
    // A size byte can decode past the grid; clamped, no query or edge pass
    // reaches beyond the 250 by 250 arrays.
    width = Clamped(headerWidth);
    height = Clamped(headerHeight);
    const int fillTile = in.Number(2);
    const int minimapAllowed = in.Number(1);
    const int type4Allowed = in.Number(1);
    in.Skip(2);
    ambientSound2 = in.Number(1);

    // Stands between header and sections: it empties the arrays and lists the sections fill, but
    // leaves the header fields just read. The fill tile has to follow it, and ground entries later
    // replace that tile cell by cell.
    ClearMap();
    layers[kGroundLayer].fill(static_cast<std::uint16_t>(fillTile));
    minimapDisabled = minimapAllowed == 0;
    itemType4Refused = type4Allowed == 0;

    int outside = 0;  // entries naming cells off the grid, skipped
    // No entry starts past the end of the file; one the end cuts reads its
    // missing fields as 0.
    const auto more = [&] { return in.Remaining() > 0; };
    // Counts as well as answers, so it is asked once for each entry. It tests the 250 by 250
    // arrays, not the map's own size.
    const auto onGrid = [&](int x, int y) {
        if (InGrid(x, y)) return true;
        ++outside;
        return false;
    };

    // NPC spawns: only whether one is a boss; the server reports the NPCs.
    for (int i = 0, n = in.Number(1); i < n && more(); ++i) {
        in.Skip(2);
        const int npc = in.Number(2);
        in.Skip(4);
        const NpcValue* record = nullptr;
        if (npc > 0 && MainForm != nullptr && MainForm->NpcValues != nullptr)
            record = MainForm->NpcValues->GetNpc(npc - 1);
        if (record != nullptr && record->IsBoss()) hasBoss = 1;
    }
    for (int i = 0, n = in.Number(1); i < n && more(); ++i) {
        const int x = in.Number(1), y = in.Number(1), key = in.Number(2);
        if (onGrid(x, y)) AddDoor(x, y, key);
    }
    for (int i = 0, n = in.Number(1); i < n && more(); ++i) {
        const int x = in.Number(1), y = in.Number(1), key = in.Number(2);
        in.Skip(8);
        if (onGrid(x, y)) SetChestKey(x, y, key);
    }
    // Rows of cells: y, an entry count, then the entries, each starting with x.
    const auto rows = [&](auto&& entry) {
        // The callback must read its own fields even when told the cell is off the grid. Returning
        // first would leave them unread, and the next entry would take them for its x.
        for (int r = 0, n = in.Number(1); r < n && more(); ++r) {
            const int y = in.Number(1);
            for (int e = 0, m = in.Number(1); e < m && more(); ++e) {
                const int x = in.Number(1);
                entry(x, y, onGrid(x, y));
            }
        }
    };
    rows([&](int x, int y, bool ok) {
        const int spec = in.Number(1);
        if (!ok) return;
        const int cell = CellIndex(x, y);
        tileSpec[cell] = static_cast<std::uint8_t>(spec);
        const TileSpecRow* row = TileSpecOf(spec);
        if (row == nullptr) return;
        ApplyFlag(wall[cell], row->wall);
        ApplyFlag(blocking[cell], row->blocking);
        if (row->object) SetTileSpec(x, y, spec - 1);
        // OpenDoor searches doors, not tileObjects, so a door cell the door section did not list
        // gets an entry with key 0. A listed one keeps its key.
        if (spec == kDoorSpec && GetDoorKey(x, y) < 0) doors.emplace_back(x, y, 0);
    });
    rows([&](int x, int y, bool ok) {
        const int map = in.Number(2), toX = in.Number(1), toY = in.Number(1), level = in.Number(1);
        const int door = in.Number(2);
        if (!ok) return;
        const int cell = CellIndex(x, y);
        // Warps come after the tile specs and overrule them: the cell is opened even where its
        // spec made it a wall, and is blocked again only when the warp has a door.
        wall[cell] = 0;
        blocking[cell] = 0;
        cellMark[cell] = level != 0 ? 2 : 1;
        AddWarp(x, y, map, level, toX, toY);
        // 0 is no door and 1 a door with key 0; higher numbers are the key itself. AddDoor does
        // not let that 0 wipe a key the door section gave.
        if (door > 0) {
            blocking[cell] = 1;
            AddDoor(x, y, door == 1 ? 0 : door);
            SetTileSpec(x, y, kClosedDoor);
        }
    });
    for (const Layer layer : kFileLayers) {
        rows([&](int x, int y, bool ok) {
            const int graphic = in.Number(2);
            if (ok) layers[layer][CellIndex(x, y)] = static_cast<std::uint16_t>(graphic);
        });
    }
    if (more()) {
        for (int i = 0, n = in.Number(1); i < n && more(); ++i) {
            const int x = in.Number(1), y = in.Number(1);
            const int length = std::max(0, in.Number(2));
            std::string text = Unscramble(in.Raw(static_cast<std::size_t>(length)));
            // Tested after the text is read, since leaving earlier would put the next sign's x
            // inside this one's text.
            if (!onGrid(x, y)) continue;
            cellMark[CellIndex(x, y)] = 3;
            AddSign(x, y, text);
        }
    }

    if (headerWidth != width || headerHeight != height)
        std::fprintf(stderr, "Morvane: %s gives the size %d by %d; it is cut to the grid\n", source.c_str(),
                     headerWidth, headerHeight);
    if (outside > 0)
        std::fprintf(stderr, "Morvane: %s names %d cells off the grid; they are skipped\n", source.c_str(), outside);
    return true;
}

// Computes no checksum: it reads the two numbers stored after the magic, which ApplyMapFile skips,
// and takes the size from the file itself. A failed read is marked by size -1 alone; the checksums
// then keep their former values.
void MapController::ReadMapChecksum(int id) {
    const std::optional<std::string> bytes = ReadMapBytes(id);
    if (!bytes) {
        fileSize = -1;
        return;
    }
    fileSize = static_cast<std::int32_t>(bytes->size());
    if (bytes->empty()) return;
    const std::string view = ZeroTail(*bytes);
    if (view.compare(0, kMagic.size(), kMagic) == 0) {
        fileChecksum1 = static_cast<std::uint16_t>(MapBytes::NumberAt(view, 3, 2));
        fileChecksum2 = static_cast<std::uint16_t>(MapBytes::NumberAt(view, 5, 2));
    } else {
        fileChecksum1 = 0;
        fileChecksum2 = 0;
    }
}

bool MapController::SaveMapFile(int id) {
    const std::string file = MapFileName(id);
    if (file.empty()) {
        std::fprintf(stderr, "Morvane: a received map file for map %d is not saved\n", id);
        return false;
    }
    // Every byte is kept: a file cut at its first 0 byte would never match
    // the size the server gives, and the map would be fetched again at every
    // entry. The rename keeps the old file whole when the write fails.
    return DataFile::Replace(System::AnsiString(file), pendingData);
}

void MapController::ClearMap() {
    for (auto& layer : layers) layer.fill(0);
    wall.fill(0);
    blocking.fill(0);
    tileSpec.fill(0);
    cellMark.fill(0);
    hasBoss = 0;
    tileObjects.clear();
    chestKeys.clear();
    doors.clear();
    warps.clear();
    signs.clear();
}

// Width and height are the last valid indices, not counts, so both loops include them: width 9
// means columns 0 to 9. A void cell gets no edge; another gets one on each side that meets a void
// cell or the map's border. The border test comes first in each line and keeps the neighbour
// lookup inside the map.
void MapController::MarkEdgeTiles() {
    if (width < 0 || height < 0) return;
    const int w = std::min(width, kGridSize - 1);
    const int h = std::min(height, kGridSize - 1);
    const auto isVoid = [&](int x, int y) { return tileSpec[CellIndex(x, y)] == kVoidSpec; };
    for (int y = 0; y <= h; ++y) {
        for (int x = 0; x <= w; ++x) {
            const int cell = CellIndex(x, y);
            edgeXMinus[cell] = edgeYMinus[cell] = edgeXPlus[cell] = edgeYPlus[cell] = 0;
            if (isVoid(x, y)) continue;
            edgeXMinus[cell] = x == 0 || isVoid(x - 1, y);
            edgeYMinus[cell] = y == 0 || isVoid(x, y - 1);
            edgeXPlus[cell] = x == w || isVoid(x + 1, y);
            edgeYPlus[cell] = y == h || isVoid(x, y + 1);
        }
    }
}

// --- building the lists -----------------------------------------------------

void MapController::AddDoor(int x, int y, int key) {
    // Keeps one entry per cell. A new key replaces the old one only when it is above 0: after key
    // 5, a call with 0 leaves 5 and a call with 7 gives 7.
    for (MapDoor& door : doors) {
        if (door.x == x && door.y == y) {
            if (key > 0) door.key = static_cast<std::uint16_t>(key);
            return;
        }
    }
    doors.emplace_back(x, y, key);
}

void MapController::SetChestKey(int x, int y, int key) {
    for (MapObject& entry : chestKeys) {
        if (entry.x == x && entry.y == y) {
            entry.value = static_cast<std::uint16_t>(key);
            return;
        }
    }
    chestKeys.emplace_back(x, y, key);
}

// Appends without looking for an earlier object, so a cell can hold several. FindTileObjectKind
// then answers the first added, GetChairSpec the last chair.
void MapController::SetTileSpec(int x, int y, int kind) { tileObjects.emplace_back(x, y, kind); }

void MapController::AddWarp(int x, int y, int map, int level, int targetX, int targetY) {
    warps.emplace_back(x, y, map, level, targetX, targetY);
}

void MapController::AddSign(int x, int y, const std::string& text) { signs.emplace_back(x, y, text); }

void MapController::ClearTileObjects() {
    tileObjects.clear();
    chestKeys.clear();
    doors.clear();
}

void MapController::ClearSigns() { signs.clear(); }

void MapController::ClearWarps() { warps.clear(); }

// --- cell queries -------------------------------------------------------------

int MapController::FindTileObjectKind(int x, int y) const {
    for (const MapObject& object : tileObjects) {
        if (object.x == x && object.y == y) return object.value;
    }
    return -1;
}

// The blocking flag is asked before the wall. A blocking cell is judged by its object, so a door
// lets through once its kind goes from 7 to 9, with the flag still set. Outside the map the answer
// is false, so callers that care have to check the bounds themselves.
bool MapController::IsBlocked(int x, int y) const {
    if (x < 0 || y < 0 || x > width || y > height || !InGrid(x, y)) return false;
    const int cell = CellIndex(x, y);
    if (blocking[cell] == 0) return wall[cell] != 0;
    const int kind = FindTileObjectKind(x, y);
    return kind != kOpenDoor && kind != kPassable;
}

bool MapController::IsWallOrSpecTile(int x, int y) const {
    if (x < 0 || y < 0 || x > width || y > height || !InGrid(x, y)) return false;
    const int cell = CellIndex(x, y);
    return wall[cell] != 0 || blocking[cell] != 0;
}

int MapController::GetTileSpec(int x, int y) const { return FindTileObjectKind(x, y); }

int MapController::GetChairSpec(int x, int y) const {
    if (!InGrid(x, y) || blocking[CellIndex(x, y)] == 0) return -1;
    int chair = -1;
    for (const MapObject& object : tileObjects) {
        if (object.x == x && object.y == y && object.value <= kLastChair) chair = object.value;
    }
    return chair;
}

// Answers -1 wherever the blocking flag is clear, whatever object lies there. Kinds above 6 pass
// from any distance; chairs also need the own character on a neighbouring cell.
int MapController::GetUsableTileSpec(int x, int y) const {
    if (!InGrid(x, y) || blocking[CellIndex(x, y)] == 0) return -1;
    const int kind = FindTileObjectKind(x, y);
    if (kind < 0) return -1;
    if (kind > kLastChair) return kind;
    const auto own = OwnCell();
    if (!own) return -1;
    const auto [px, py] = *own;
    const bool below = px == x && py == y + 1;
    const bool left = px == x - 1 && py == y;
    const bool right = px == x + 1 && py == y;
    const bool above = px == x && py == y - 1;
    // The side each chair kind is sat on from.
    const bool usable[] = {below, left, right, above, below || right, left || above, below || left || right || above};
    // The earlier returns leave kind in 0 to 6, which the seven entries match. Kind 4 at (10, 10)
    // takes a character at (10, 11) or (11, 10).
    return usable[kind] ? kind : -1;
}

int MapController::GetChestKey(int x, int y) const {
    for (const MapObject& entry : chestKeys) {
        if (entry.x == x && entry.y == y) return entry.value;
    }
    return -1;
}

int MapController::GetDoorKey(int x, int y) const {
    for (const MapDoor& door : doors) {
        if (door.x == x && door.y == y) return door.key;
    }
    return -1;
}

int MapController::GetWarpLevel(int x, int y) const {
    for (const MapWarp& warp : warps) {
        if (warp.x == x && warp.y == y) return warp.level;
    }
    return -1;
}

void MapController::ClearMusic() {
    musicId = 0;
    musicMode = 0;
}

// --- screen-point queries -----------------------------------------------------

ViewProjection MapController::Projection() const {
    ViewProjection view;
    view.sx = GetScrollOffsetX();
    view.sy = GetScrollOffsetY();
    return view;
}

// Takes the point relative to each object's cell anchor and tests it against the box. With the
// anchor at (100, 20), the door box covers x 388 to 445 and y 66 to 189. Where boxes overlap, the
// object earlier in the list wins. No hit gives (-1, -1).
std::pair<int, int> MapController::FindObjectAt(int px, int py, bool (*wanted)(int kind), const HitBox& box) const {
    const ViewProjection view = Projection();
    for (const MapObject& object : tileObjects) {
        if (!wanted(object.value)) continue;
        if (box.Holds(px - view.X(object.x, object.y), py - view.Y(object.x, object.y))) return {object.x, object.y};
    }
    return {-1, -1};
}

std::pair<int, int> MapController::FindDoorAt(int px, int py) const {
    return FindObjectAt(
        px, py, [](int kind) { return kind == kClosedDoor; }, kDoorBox);
}

std::pair<int, int> MapController::FindChestAt(int px, int py) const {
    return FindObjectAt(
        px, py, [](int kind) { return kind == kChest; }, kChestBox);
}

std::pair<int, int> MapController::FindLockerAt(int px, int py) const {
    return FindObjectAt(
        px, py, [](int kind) { return kind == kLocker; }, kLockerBox);
}

std::pair<int, int> MapController::FindBoardAt(int px, int py) const {
    return FindObjectAt(px, py, IsBoard, kBoardBox);
}

std::pair<int, int> MapController::FindJukeboxAt(int px, int py) const {
    return FindObjectAt(
        px, py, [](int kind) { return kind == kJukebox; }, kBoardBox);
}

std::string MapController::FindSignTextAt(int px, int py) const {
    const ViewProjection view = Projection();
    for (const MapSign& sign : signs) {
        if (kSignBox.Holds(px - view.X(sign.x, sign.y), py - view.Y(sign.x, sign.y))) return sign.text;
    }
    return {};
}

// --- view centre, scrolling, cursor cell --------------------------------------

void MapController::StartScroll(int direction) {
    // Moves nothing yet: the next ScrollStep shifts the centre and begins the glide. The pending
    // cursor update waits until the glide is over.
    scrollStartRequested = 1;
    scrollDirection = direction;
    cursorUpdatePending = 1;
}

int MapController::GetScrollOffsetX() const { return MorvaneDrawnScroll(scrollOffsetX, 0); }

int MapController::GetScrollOffsetY() const { return MorvaneDrawnScroll(scrollOffsetY, 1); }

void MapController::UpdateCursorTile(int x, int y) {
    cursorMoves.Hear(x, y);
    // In 64 bits: the centre is the own character's cell as the server put it.
    const std::int64_t half = (std::int64_t{x} + 620) / 2;
    // Undoes the isometric projection: x counts half, and one cell is 32 units. The point (320,
    // 160) gives half 470, then 1270 / 32 = 39 and 334 / 32 = 10, which is the centre cell itself.
    // At x 352 the results are 40 and 9, one cell on in x and one back in y.
    cursorX = Saturated::To<int>(std::int64_t{centerX} - 39 + (std::int64_t{y} + 640 + half) / 32);
    cursorY = Saturated::To<int>(std::int64_t{centerY} - 10 + (std::int64_t{y} + 644 - half) / 32);
    if (cursorX != lastCursorX || cursorY != lastCursorY) cursorMoved = 1;
    lastCursorX = cursorX;
    lastCursorY = cursorY;
}

bool MapController::ConsumeCursorMoved() {
    const bool moved = cursorMoved != 0;
    cursorMoved = 0;
    return moved;
}

void MapController::SetPathMarker(int x, int y) {
    pathMarkerX = x;
    pathMarkerY = y;
    pathMarkerTimer = kPathMarkerSteps;
    pathMarkerShown = 1;
}

// The fresh flag carries the block over one Animate: the first pass clears the flag, the second
// the block. Without it a block set just before a pass would be gone at once.
void MapController::BlockActionsBriefly() {
    briefBlock = 1;
    briefBlockFresh = 1;
}

// Glides over four steps with 3, 2, 1 and 0 steps left. Moving from (10, 10) in direction 0 makes
// the centre (10, 11), whose offsets are 32 and -336; the glide first adds -24 and 12, giving 8
// and -324, then 16 and -328, until nothing is added. An invalid direction has zero signs and no
// glide.
void MapController::ApplyScrollOffsets() {
    const bool valid = scrollDirection >= 0 && scrollDirection < 4;
    const ScrollRow row = valid ? kScrolls[scrollDirection] : ScrollRow{0, 0, 0, 0};
    const int r = 4 - scrollStep;
    SetOffsetsFromCentre(8 * row.signX * r, 4 * row.signY * r);
    scrollShiftX = 2 * row.signX * r;
    scrollShiftY = row.signY * r;
}

// Worked out in 64 bits, since a far centre times 32 would overflow an int, and clamped after
// that. Centre (10, 12) without a glide gives 64 and -352.
void MapController::SetOffsetsFromCentre(int glideX, int glideY) {
    const std::int64_t cx = centerX, cy = centerY;
    scrollOffsetX = ViewProjection::Clamp(32 * (cy - cx) + glideX);
    scrollOffsetY = ViewProjection::Clamp(-16 * (cx + cy) + glideY);
}

// Starts a glide, continues one or rests. The centre jumps to its new cell on the first step and
// the offsets then catch up, so UpdateCursorTile works from the new centre while the view still
// moves. The first step goes straight on to the offsets; the fourth ends the glide and takes up a
// waiting warp.
void MapController::ScrollStep() {
    if (scrollStartRequested != 0) {
        scrollStartRequested = 0;
        scrolling = 1;
        scrollStep = 1;
        if (scrollDirection >= 0 && scrollDirection < 4) {
            centerX = Saturated::To<int>(std::int64_t{centerX} + kScrolls[scrollDirection].dx);
            centerY = Saturated::To<int>(std::int64_t{centerY} + kScrolls[scrollDirection].dy);
        }
    } else if (scrolling == 0) {
        if (cursorUpdatePending != 0) {
            // The map moved under the mouse: the cell under it is new.
            cursorUpdatePending = 0;
            // The cursor is kept on the emulated screen, below the caption;
            // read as a game point it would name the cell beneath.
            Windows::TPoint mouse = Controls::TMouse::GetCursorPos();
            if (MainForm != nullptr) mouse = MainForm->ScreenToClient(mouse);
            // UpdateCursorTile passes the position to cursorMoves, but here the map moved and not
            // the mouse. Putting the copy back keeps this reading out of the trace.
            const MoveTrace heard = cursorMoves;
            UpdateCursorTile(mouse.x, mouse.y);
            cursorMoves = heard;
            cursorMoved = 1;
        }
        SetOffsetsFromCentre(0, 0);
        scrollShiftX = 0;
        scrollShiftY = 0;
        MorvaneScrollPassed(scrollOffsetX, scrollOffsetY);
        return;
    }
    ApplyScrollOffsets();
    if (scrollStep > 3) {
        scrollStep = 0;
        scrolling = 0;
        AcceptPendingWarp();
    } else {
        ++scrollStep;
        cursorMoved = 1;
    }
    MorvaneScrollPassed(scrollOffsetX, scrollOffsetY);
}

// --- animation, doors and warps -----------------------------------------------

void MapController::RequestViewportRedraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void MapController::Animate() {
    if (pathMarkerShown != 0) {
        RequestViewportRedraw();
        if (--pathMarkerTimer <= 0) pathMarkerShown = 0;
    }
    if (briefBlockFresh != 0) {
        briefBlockFresh = 0;
    } else {
        briefBlock = 0;
    }
    AnimateAmbientSound(0, ambientSound1, kFirstAmbientSource);
    AnimateAmbientSound(1, ambientSound2, kSecondAmbientSource);
    AnimateDoors();
    // The map view returns: it is drawn anew, not left under the loading screen.
    if (arrivalCountdown != 0 && --arrivalCountdown == 0) {
        warpInProgress = 0;
        RequestViewportRedraw();
    }
    if (warpDelay > 0 && --warpDelay == 0) {
        warpDelay = -1;
        AcceptPendingWarp();
    }
    // The timeout starts counting once warpDelay is spent, so the two waits do not overlap. Action
    // 1 takes up the request in pendingData; action 2 sends the acceptance for the map and request
    // id already held. AcceptPendingWarp leaves the action at 1, so both cannot happen in one
    // pass.
    if (warpTimeout > 0 && warpDelay <= 0 && --warpTimeout == 0) {
        warpTimeout = -1;
        if (warpTimeoutAction == 1) AcceptPendingWarp();
        if (warpTimeoutAction == 2) SendWarpAccept();
    }
    ScrollStep();
}

// Finds the nearest source of the kind, by distance across plus distance down, and passes that
// distance on with the sound. The start value of 25 stands for none in reach, so 24 still plays
// and 25 fades. An unknown own cell counts as (0, 0).
void MapController::AnimateAmbientSound(int slot, int sound, int kind) {
    SfxController* sfx = Sounds();
    if (sfx == nullptr) return;
    if (sound < 1 || tileObjects.empty()) {
        sfx->FadeOutAmbientSound(slot);
        return;
    }
    const auto own = OwnCell();
    const auto [px, py] = own.value_or(std::make_pair(0, 0));
    std::int64_t nearest = kAmbientReach + 1;
    for (const MapObject& object : tileObjects) {
        if (object.value == kind)
            nearest = std::min<std::int64_t>(
                nearest, std::llabs(object.x - std::int64_t{px}) + std::llabs(object.y - std::int64_t{py}));
    }
    if (nearest > kAmbientReach) {
        sfx->FadeOutAmbientSound(slot);
    } else {
        sfx->PlayAmbientSound(sound, static_cast<std::int16_t>(nearest), slot);
    }
}

void MapController::AnimateDoors() {
    for (MapDoor& door : doors) {
        if (door.open == 0) continue;
        // A timer set to 24 runs out on its 24th countdown. The return below leaves the timers of
        // doors later in the list untouched for this pass.
        if (--door.closeTimer > 0) continue;
        // One door closes a step; the rest wait for the next one.
        CloseDoor(door);
        return;
    }
}

void MapController::CloseDoor(MapDoor& door) {
    const int cell = InGrid(door.x, door.y) ? CellIndex(door.x, door.y) : 0;
    if (door.savedGraphic > 0 && InGrid(door.x, door.y)) {
        const auto graphic = static_cast<std::uint16_t>(door.savedGraphic);
        // Tries the wall layers in the order OpenDoor does, so the graphic goes back to the layer
        // it was taken from. A saved graphic of 0 means there was none to change.
        if (layers[kWall1Layer][cell] != 0) {
            layers[kWall1Layer][cell] = graphic;
        } else if (layers[kWall2Layer][cell] != 0) {
            layers[kWall2Layer][cell] = graphic;
        }
    }
    for (MapObject& object : tileObjects) {
        if (object.x == door.x && object.y == door.y && object.value == kOpenDoor) object.value = kClosedDoor;
    }
    SfxController* sfx = Sounds();
    if (sfx != nullptr && Client::IsInSoundRange(door.x, door.y, centerX, centerY))
        sfx->PlaySfxAt(kDoorCloseSound, static_cast<std::int16_t>(sfx->GetDistanceVolume(door.x, door.y)));
    door.savedGraphic = 0;
    door.open = 0;
    RequestViewportRedraw();
}

void MapController::AdvanceTileFrame() {
    ++tileFrame;
    ++objectFrame;
    if (tileFrame >= 4) tileFrame = 0;
    if (trapFlashTimer > 0 && --trapFlashTimer == 0) RequestViewportRedraw();
    if (animatedDrawn != 0) {
        animatedDrawn = 0;
        RequestViewportRedraw();
    }
}

void MapController::OpenDoor(int x, int y) {
    MapDoor* door = nullptr;
    for (MapDoor& candidate : doors) {
        if (candidate.x == x && candidate.y == y && candidate.open == 0) {
            door = &candidate;
            break;
        }
    }
    if (door == nullptr || !InGrid(x, y)) return;
    const int cell = CellIndex(x, y);
    int graphic = 0;
    for (const Layer layer : {kWall1Layer, kWall2Layer}) {
        // After the loop this holds the closed door's graphic, or 0 when neither layer has one;
        // savedGraphic then keeps it for CloseDoor. Only the first layer with a graphic changes.
        graphic = layers[layer][cell];
        if (graphic == 0) continue;
        // The open door is the next graphic of the wall file.
        layers[layer][cell] = static_cast<std::uint16_t>(graphic + 1);
        if (MainForm != nullptr && MainForm->GfxController != nullptr)
            MainForm->GfxController->wallGraphics.LoadGraphicNow(graphic + 1);
        RequestViewportRedraw();
        break;
    }
    door->closeTimer = kDoorOpenSteps;
    door->open = 1;
    if (door->savedGraphic <= 0) door->savedGraphic = graphic;
    for (MapObject& object : tileObjects) {
        if (object.x == x && object.y == y && object.value == kClosedDoor) {
            object.value = kOpenDoor;
            break;
        }
    }
}

// Answers a level rather than yes or no: -1000 on a trap, 160 less for each cell of distance, and
// at least -3000. At distance 12 it is -2920; at 13 the sum of -3080 falls below the floor, so
// -3000 stands for far traps and for no trap alike.
int MapController::IsNearTrap() const {
    std::int64_t loudest = -3000;
    for (const MapObject& object : tileObjects) {
        if (object.value != kTrap) continue;
        const std::int64_t distance =
            std::llabs(object.x - std::int64_t{centerX}) + std::llabs(object.y - std::int64_t{centerY});
        loudest = std::max<std::int64_t>(loudest, -1000 - 160 * distance);
    }
    return static_cast<int>(loudest);
}

void MapController::SendWarpAccept() {
    if (MainForm == nullptr || MainForm->Client == nullptr) return;
    const System::AnsiString payload = Client::EncodeNumber(static_cast<unsigned>(targetMapId), 2) +
                                       Client::EncodeNumber(static_cast<unsigned>(warpRequestId), 2);
    MainForm->Client->SendPacket(kWarpAcceptAction, kWarpAcceptFamily, payload);
}

// The first byte is the kind. Kind 1 holds the map and request id in 5 bytes; kind 2 puts two
// checksums and a file size between them, 1 + 2 + 2 + 2 + 3 + 2 = 12 bytes. Other kinds are left
// in pendingData, which SaveMapFile uses for a received map file.
void MapController::AcceptPendingWarp() {
    if (pendingData.size() < 2) return;
    const std::string_view request(pendingData);
    const int kind = MapBytes::NumberAt(request, 0, 1);
    if (kind != 1 && kind != 2) return;
    // A request cut short would warp by zeros; it is dropped instead.
    const std::size_t needed = kind == 1 ? 5 : 12;
    if (request.size() < needed) {
        std::fprintf(stderr, "Morvane: a warp request of %zu bytes is too short; it is dropped\n", request.size());
        pendingData.clear();
        return;
    }
    warpTimeoutAction = 1;
    targetMapId = MapBytes::NumberAt(request, 1, 2);
    int checksum1 = 0, checksum2 = 0, size = 0;
    if (kind == 1) {
        warpRequestId = MapBytes::NumberAt(request, 3, 2);
    } else {
        checksum1 = MapBytes::NumberAt(request, 3, 2);
        checksum2 = MapBytes::NumberAt(request, 5, 2);
        size = MapBytes::NumberAt(request, 7, 3);
        warpRequestId = MapBytes::NumberAt(request, 10, 2);
        expectedFileSize = size;
    }
    // Cleared once the numbers are taken, since request looks into this string. It also keeps the
    // scroll's end and the two timers from taking up the same request again.
    pendingData.clear();
    if (kind == 2) {
        // Compares the file on disk with what the request states. On a difference, or when the
        // file cannot be read, the timeout is stopped, the download flags are set, and the
        // function leaves before the acceptance is sent.
        ReadMapChecksum(targetMapId);
        if (checksum1 != fileChecksum1 || checksum2 != fileChecksum2 || size != fileSize) {
            warpTimeout = 0;
            if (MainForm != nullptr && MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
            warpInProgress = 1;
            mapDownloading = 1;
            mapRequestPending = 1;
            frozen = 1;
            return;
        }
    }
    warpInProgress = 1;
    frozen = 1;
    if (targetMapId > 0) SendWarpAccept();
}

// Modes 1 and 4 queue the map's music even if it is already on; 0 and 3 do so when the id differs
// from the last one queued or nothing plays; 2 and 5 only when nothing plays. A mode outside 0 to
// 5 stops the music, while an id of 0 or less leaves the current music alone; both reset the mode
// to 0.
void MapController::StartMapMusic() {
    SfxController* sfx = Sounds();
    const int m = musicId;
    const int mode = musicMode;
    const auto queue = [&] {
        if (sfx != nullptr) sfx->QueueMusic(m);
        queuedMusicId = m;
    };
    const bool playing = sfx != nullptr && sfx->IsMusicPlaying();
    if (mode > 5 || mode < 0) {
        if (sfx != nullptr) sfx->StopMusic();
        musicMode = 0;
    } else if (m <= 0) {
        musicMode = 0;
    } else if (mode == 0 || mode == 3) {
        if (m != queuedMusicId || !playing) queue();
    } else if (mode == 1 || mode == 4) {
        queue();
    } else if (!playing) {
        queue();
    }
}
