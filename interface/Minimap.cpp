/*
 * Turns the map, the players and the NPCs into two overlays, a radar around the own player and a
 * full map. FromForm gathers the inputs, Radar or FullMap walks the cells and hands pieces to a
 * sink, and DrawPieces supplies the sink that blits them from one sheet. Pieces overlap, so the
 * order in which they are sent decides what lies on top; icons therefore go in a second pass over
 * the cells. Both walks go by y and then x, the order in which the player and NPC lists must be
 * sorted, because ListWalk only moves forward.
 */
#include "interface/Minimap.h"

#include <algorithm>
#include <array>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/pub/NpcValues.h"
#include "interface/BossBars.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "windows/GameGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/MapController.h"

namespace {

using Rect = Minimap::Rect;
using Piece = Minimap::Piece;

// The radar draws a cell of this spec like one off the map; the full map leaves out its grid piece
// and its wall block.
constexpr int kWallSpec = 18;
constexpr int kHalfAlpha = 128;

// Radar.
constexpr Rect kLowerLeftSide{216, 56, 222, 60};
// The two closing sides use the same artwork as the south and east edges below, but go along the
// last row and the last column of the window whatever the map holds there.
constexpr Rect kLowerRightSide{223, 56, 229, 60};
constexpr Rect kDarkCell{216, 70, 222, 74};
constexpr int kDarkAlpha = 60;
constexpr Rect kRadarPlayer{251, 49, 257, 53};
constexpr Rect kRadarSouth{216, 56, 222, 60};
constexpr Rect kRadarNorth{216, 49, 222, 53};
constexpr Rect kRadarWest{223, 49, 229, 53};
constexpr Rect kRadarEast{223, 56, 229, 60};
constexpr Rect kRadarWallMark{272, 49, 278, 53};  // wall specs 20..28
constexpr Rect kRadarBlock{237, 49, 243, 53};
constexpr Rect kRadarSpec30{286, 56, 292, 60};
constexpr Rect kRadarSpec34{279, 56, 285, 60};
constexpr int kRadarNpcAlpha = 160;
constexpr int kIconAlpha = 150;
constexpr int kSpecIconAlpha = 220;
constexpr Rect kRadarOtherIcon{244, 62, 250, 67};
constexpr Rect kRadarBadgeIcon{286, 62, 292, 67};
constexpr Rect kRadarExit3Icon{237, 62, 243, 67};
constexpr Rect kRadarCentre{223, 69, 229, 74};
constexpr int kCentreAlpha = 210;
constexpr int kDirectionMarkX = -1, kDirectionMarkY = 42;

// Full map.
constexpr int kFullCentreX = 296, kFullCentreY = 140;
// Icons are 10 wide and the ground pieces 26, so 8 to the right centres them: 8 + 10 + 8 = 26.
constexpr int kFullIconX = 8, kFullIconY = -6;
constexpr Rect kGridNorth{27, 0, 53, 14};
constexpr Rect kGridWest{0, 0, 26, 14};
constexpr Rect kGridPlain{54, 0, 80, 14};
constexpr Rect kFullSouth{0, 16, 26, 30};
constexpr Rect kFullNorth{0, 0, 26, 14};
constexpr Rect kFullWest{27, 0, 53, 14};
constexpr Rect kFullEast{27, 16, 53, 30};
constexpr Rect kFullWallMark{218, 2, 241, 13};
constexpr Rect kFullBlock{81, 0, 107, 14};
constexpr Rect kFullSpec30{272, 18, 295, 29};
constexpr Rect kFullSpec34{245, 18, 268, 29};
constexpr Rect kFullBadgeIcon{278, 32, 288, 46};
constexpr Rect kFullOtherIcon{116, 32, 126, 46};
constexpr Rect kFullExit3Icon{89, 32, 99, 46};
// The full map's pieces lie within this far of their cell's point; cells
// further off the view draw nothing and are passed over.
constexpr Rect kFullCellReach{-40, -20, 660, 320};

// Icons of the second pass by spec, for cells with a tile object.
struct SpecIconRow {
    // Both ends are included. The ranges do not overlap, so the order of the rows does not matter.
    int low, high;
    Rect radar, full;
};
// clang-format off
constexpr SpecIconRow kSpecIcons[] = {
    {0, 0,   {251, 55, 257, 60}, {143, 16, 153, 30}},
    {1, 2,   {258, 55, 264, 60}, {170, 16, 180, 30}},
    {5, 5,   {258, 55, 264, 60}, {170, 16, 180, 30}},
    {7, 7,   {258, 55, 264, 60}, {170, 16, 180, 30}},
    {3, 3,   {265, 55, 271, 60}, {197, 16, 207, 30}},
    {6, 6,   {265, 55, 271, 60}, {197, 16, 207, 30}},
    {9, 9,   {244, 55, 250, 60}, {116, 16, 126, 30}},
    {16, 16, {272, 55, 278, 60}, {224, 16, 234, 30}},
    {28, 28, {216, 62, 222, 67}, {8, 32, 18, 46}},
    {20, 27, {230, 62, 236, 67}, {62, 32, 72, 46}},
};
// clang-format on
constexpr int kFreeIconSpec = 32;  // the one icon of a cell without a tile object
constexpr Rect kRadarFreeIcon{223, 62, 229, 67};
constexpr Rect kFullFreeIcon{35, 32, 45, 46};

// Null means the spec has no icon: 4, 8 and 10 fall between the rows, for example, and the cell
// then gets none from this table.
const SpecIconRow* SpecIcon(int spec) {
    for (const SpecIconRow& row : kSpecIcons)
        if (spec >= row.low && spec <= row.high) return &row;
    return nullptr;
}

// The map's cells as the overlays read them.
struct Cells {
    const MapController& map;
    int width, height;
    explicit Cells(const MapController& m)
        : map(m),
          // A header larger than the grid must not walk off the arrays.
          width(std::clamp(m.GetWidth(), 0, MapController::kGridSize - 1)),
          height(std::clamp(m.GetHeight(), 0, MapController::kGridSize - 1)) {}
    // Width and height are the last valid coordinates, not counts: a width of 20 means columns
    // 0..20. That is why the clamp above stops at kGridSize - 1 and the loops of FullMap run with
    // <=.
    bool OnMap(int x, int y) const { return x >= 0 && y >= 0 && x <= width && y <= height; }
    bool OnBorder(int x, int y) const { return x == 0 || y == 0 || x == width || y == height; }
    // Does no bounds check. Radar asks OnMap before it reads a cell, and FullMap's loops stay
    // within width and height.
    int At(const MapController::Grid<std::uint8_t>& grid, int x, int y) const {
        return grid[static_cast<size_t>(MapController::CellIndex(x, y))];
    }
    int Spec(int x, int y) const { return At(map.tileSpec, x, y); }
    bool Wall(int x, int y) const { return At(map.wall, x, y) != 0; }
    bool TileObject(int x, int y) const { return At(map.blocking, x, y) != 0; }
    int Exit(int x, int y) const { return At(map.cellMark, x, y); }
    bool North(int x, int y) const { return At(map.edgeYMinus, x, y) != 0; }
    bool South(int x, int y) const { return At(map.edgeYPlus, x, y) != 0; }
    bool West(int x, int y) const { return At(map.edgeXMinus, x, y) != 0; }
    bool East(int x, int y) const { return At(map.edgeXPlus, x, y) != 0; }
};

// One cursor over a list kept sorted by y, then x, for one pass over cells
// visited in the same order. Entries that sort before the visited cell are
// passed over first: without that, one entry outside the visited cells (a
// player north of the radar's window, say) would stop the walk for good and
// hide every entry after it.
template <class Entry>
class ListWalk {
public:
    // Keeps only the pointer, so the list must outlive the walk and stay unchanged during it. A
    // null list visits nothing.
    explicit ListWalk(const std::vector<Entry>* list) : list_(list) {}
    template <class Visit>
    void On(int x, int y, Visit&& visit) {
        if (list_ == nullptr) return;
        // The cursor also moves past the entries it visits, so asking twice for one cell finds
        // nothing the second time. A second pass over the cells needs a new walk.
        const size_t n = list_->size();
        while (at_ < n && Before((*list_)[at_], x, y)) ++at_;
        while (at_ < n && (*list_)[at_].x == x && (*list_)[at_].y == y) visit((*list_)[at_++]);
    }

private:
    // An entry at (9, 4) sorts before the cells (10, 4) and (2, 5), but not before (9, 4) itself,
    // where it is visited.
    static bool Before(const Entry& e, int x, int y) { return e.y < y || (e.y == y && e.x < x); }
    const std::vector<Entry>* list_;
    size_t at_ = 0;
};

// DrawPieces uses a blit of its own for this blend and does not read the alpha given here.
Piece Half(int x, int y, const Rect& r) { return {x, y, r, Minimap::kHalf, kHalfAlpha}; }
Piece Alpha(int x, int y, const Rect& r, int alpha) { return {x, y, r, Minimap::kAlpha, alpha}; }
// The pictures for the directions lie side by side, 27 px apart: {2, 66, 25, 77} with direction 2
// becomes {56, 66, 79, 77}. The direction is not clamped here.
Rect ByDirection(const Rect& r, int d) { return {r.left + 27 * d, r.top, r.right + 27 * d, r.bottom}; }

}  // namespace

// Takes the lists by address and copies no entries, so the result is for use at once, while the
// form's objects live. Whatever the form lacks keeps its default or a null, which the walks check
// for.
Minimap::Sources Minimap::FromForm(const TMainForm& form) {
    Sources in;
    in.map = form.MapController;
    in.players = form.Players != nullptr ? &form.Players->list : nullptr;
    in.npcs = form.Npcs != nullptr ? &form.Npcs->list : nullptr;
    in.npcData = form.NpcValues;
    in.ownId = form.Client != nullptr ? form.Client->GetPlayerId() : 0;
    if (form.Config != nullptr) {
        in.radarPosition = form.Config->GetRadarPosition();
        in.icons = form.Config->GetMinimapIcons();
        in.grid = form.Config->GetMinimapGrid();
    }
    if (form.AnimationController != nullptr && form.AnimationController->bossBars != nullptr)
        in.bossBarShown = form.AnimationController->bossBars->IsAnyVisible();
    return in;
}

// Shown boss bars override any setting, not just the corner they cover. Otherwise a setting
// outside 0..3 falls to the nearest one: 7 gives {508, 10}.
std::pair<int, int> Minimap::RadarBase(int position, bool bossBarShown) {
    constexpr std::array<std::pair<int, int>, 4> kBases = {{{104, 192}, {508, 192}, {104, 10}, {508, 10}}};
    // The boss bars take the top right corner.
    if (bossBarShown) return {104, 10};
    return kBases[static_cast<size_t>(std::clamp(position, 0, 3))];
}

// Writes x, y and direction only when it returns true. False means the own id is not in the list;
// Radar then draws nothing and DrawMinimap prints no coordinates.
bool Minimap::FindOwn(const Sources& in, int& x, int& y, int& direction) {
    if (in.players == nullptr) return false;
    for (const Players::Player& p : *in.players)
        if (p.id == in.ownId) {
            x = p.x;
            y = p.y;
            direction = p.direction;
            return true;
        }
    return false;
}

// The arguments are the NPC record's behaviour, boss and minimapValue, and the direction. The
// order of the tests is the ranking: for behaviours 1..5 a nonzero minimapValue beats boss, and
// boss beats the plain marks. Each result holds the radar mark, the radar icon, the full map mark
// and the full map icon.
Minimap::NpcMarks Minimap::MarksOf(int b, int r, int m, int d) {
    const bool fighter = b >= 1 && b <= 5;
    const Rect walker = ByDirection({2, 66, 25, 77}, d);
    if (fighter && m != 0) return {{258, 49, 264, 53}, {265, 62, 271, 67}, walker, {197, 32, 207, 46}};
    if (fighter && r >= 2)
        return {{286, 49, 292, 53}, {279, 62, 285, 67}, ByDirection({110, 66, 133, 77}, d), {251, 32, 261, 46}};
    if (fighter && r == 1) return {{258, 49, 264, 53}, {272, 62, 278, 67}, walker, {224, 32, 234, 46}};
    // Must stand before the general fighter line, since 3 also lies in 1..5. Its two marks are the
    // same pieces as kRadarWallMark and kFullWallMark, so it looks like a wall mark and has no
    // turned pictures.
    if (b == 3) return {{272, 49, 278, 53}, {272, 69, 278, 74}, {218, 2, 241, 13}, {224, 48, 234, 62}};
    if (fighter) return {{258, 49, 264, 53}, {251, 62, 257, 67}, walker, {143, 32, 153, 46}};
    constexpr Rect kTalkerIcon{170, 32, 180, 46};
    if (b == 15) return {{244, 49, 250, 53}, {258, 62, 264, 67}, {110, 2, 133, 13}, kTalkerIcon};
    if (b == 9) return {{251, 49, 257, 53}, {258, 62, 264, 67}, {137, 2, 160, 13}, kTalkerIcon};
    if (b == 6) return {{279, 49, 285, 53}, {258, 62, 264, 67}, {245, 2, 268, 13}, kTalkerIcon};
    return {{265, 49, 271, 53}, {258, 62, 264, 67}, {191, 2, 214, 13}, kTalkerIcon};
}

Minimap::NpcMarks Minimap::MarksOf(const Sources& in, const Npcs::Npc& npc) {
    // NPC ids count from 1 and the records from 0, hence the - 1.
    const NpcValue* record = in.npcData != nullptr ? in.npcData->GetNpc(npc.npcId - 1) : nullptr;
    // Without a record the zeros fall through to the last line of the other MarksOf, so the NPC
    // still gets a mark and an icon.
    if (record == nullptr) return MarksOf(0, 0, 0, npc.direction);
    return MarksOf(record->behaviour, record->boss, record->minimapValue, npc.direction);
}

void Minimap::Radar(const Sources& in, const Sink& sink) {
    if (in.map == nullptr) return;
    int px = 0, py = 0, own = 0;
    if (!FindOwn(in, px, py, own)) return;
    const Cells cells(*in.map);
    const auto [bx, by] = RadarBase(in.radarPosition, in.bossBarShown);
    // Isometric projection: a step along j goes 4 right and 2 down, a step along i goes 4 left and
    // 2 down. From base {104, 192}, i = 2 and j = 5 give {116, 206}. The bindings are copied in by
    // name because C++17 lambdas cannot capture them directly.
    auto at = [&, bx = bx, by = by](int i, int j) { return std::pair<int, int>{bx + 4 * (j - i), by + 2 * (i + j)}; };

    ListWalk<Players::Player> players(in.players);
    ListWalk<Npcs::Npc> npcs(in.npcs);
    for (int i = 0; i < kRadarCells; ++i)
        for (int j = 0; j < kRadarCells; ++j) {
            // Centres the window on the own player: i = j = kRadarHalf is the player's own cell.
            // Near the map's rim x and y can be negative or too large, which the OnMap test below
            // catches.
            const int x = px - kRadarHalf + j, y = py - kRadarHalf + i;
            const auto cell_X = at(i, j);
            const int X = cell_X.first, Y = cell_X.second;
            // Sent before the cell is tested, so the lower sides of the window stay complete where
            // it hangs over the map's rim.
            if (i == kRadarCells - 1) sink(Half(X, Y, kLowerLeftSide));
            if (j == kRadarCells - 1) sink(Half(X, Y, kLowerRightSide));
            // OnMap has to come first, as Spec would read outside the grid. The continue also
            // skips the players and NPCs of the cell; the walks pass over those entries at the
            // next cell they are asked for.
            if (!cells.OnMap(x, y) || cells.Spec(x, y) == kWallSpec) {
                sink(Alpha(X, Y, kDarkCell, kDarkAlpha));
                continue;
            }
            players.On(x, y, [&](const Players::Player& p) {
                // The own player gets no mark in this pass; the centre piece of the icon pass
                // stands for it.
                if (p.id != in.ownId && !p.invisible) sink(Half(X, Y, kRadarPlayer));
            });
            if (cells.South(x, y)) sink(Half(X, Y, kRadarSouth));
            if (cells.North(x, y)) sink(Half(X, Y, kRadarNorth));
            if (cells.West(x, y)) sink(Half(X, Y, kRadarWest));
            if (cells.East(x, y)) sink(Half(X, Y, kRadarEast));
            const int spec = cells.Spec(x, y);
            // A wall outranks the spec: specs 30, 19, 34 and 35 draw their pieces only where the
            // cell is no wall.
            if (cells.Wall(x, y)) {
                if (spec >= 20 && spec <= 28)
                    sink(Half(X + 1, Y + 1, kRadarWallMark));
                else
                    sink(Half(X, Y, kRadarBlock));
            } else if (spec == 30) {
                sink(Half(X + 1, Y + 1, kRadarSpec30));
            } else if (spec == 19) {
                sink(Half(X, Y, kRadarBlock));
            } else if (spec == 34 || spec == 35) {
                sink(Half(X + 1, Y + 1, kRadarSpec34));
            }
            // Independent of the chain above, so a cell with both a wall block and a tile object
            // gets the block twice and looks denser under the half blend.
            if (cells.TileObject(x, y)) sink(Half(X, Y, kRadarBlock));
            const int exit = cells.Exit(x, y);
            // Marks 1 and 2 show only on the outermost cells, unlike mark 3, whose icon can appear
            // anywhere. The source follows from the mark: 1 starts at 223 + 7 = 230 and 2 at 237.
            if ((exit == 1 || exit == 2) && cells.OnBorder(x, y))
                sink(Half(X + 1, Y + 1, {223 + 7 * exit, 56, 229 + 7 * exit, 60}));
            npcs.On(x, y, [&](const Npcs::Npc& n) {
                if (n.graphic != kNotShownState) sink(Alpha(X + 1, Y + 1, MarksOf(in, n).radar, kRadarNpcAlpha));
            });
        }

    // One picture per direction, 10 wide and 11 apart: direction 2 reads from 274 to 284. It is
    // sent once, after the cells, and does not depend on the icon setting.
    sink(Half(bx + kDirectionMarkX, by + kDirectionMarkY, {11 * own + 252, 69, 11 * own + 262, 77}));

    if (!in.icons) return;
    // New walks, because those of the first pass already stand near the end of their lists.
    ListWalk<Players::Player> iconPlayers(in.players);
    ListWalk<Npcs::Npc> iconNpcs(in.npcs);
    for (int i = 0; i < kRadarCells; ++i)
        for (int j = 0; j < kRadarCells; ++j) {
            const int x = px - kRadarHalf + j, y = py - kRadarHalf + i;
            // Only cells off the map are skipped here, so a cell of kWallSpec, dark in the first
            // pass, can still carry icons.
            if (!cells.OnMap(x, y)) continue;
            const auto cell_X = at(i, j);
            const int X = cell_X.first, Y0 = cell_X.second;
            const int Y = Y0 - 2;
            iconPlayers.On(x, y, [&](const Players::Player& p) {
                if (p.id != in.ownId && !p.invisible)
                    sink(Alpha(X, Y, p.badgeLevel < 1 ? kRadarOtherIcon : kRadarBadgeIcon, kIconAlpha));
            });
            const int spec = cells.Spec(x, y);
            // The two cases exclude each other: a tile object takes its icon from the table, which
            // has no row for kFreeIconSpec, and only a cell without one can show the free icon.
            if (cells.TileObject(x, y)) {
                if (const SpecIconRow* row = SpecIcon(spec)) sink(Alpha(X, Y, row->radar, kSpecIconAlpha));
            } else if (spec == kFreeIconSpec) {
                sink(Alpha(X, Y, kRadarFreeIcon, kSpecIconAlpha));
            }
            if (cells.Exit(x, y) == 3) sink(Alpha(X, Y, kRadarExit3Icon, kSpecIconAlpha));
            iconNpcs.On(x, y, [&](const Npcs::Npc& n) {
                if (n.graphic != kNotShownState) sink(Alpha(X, Y, MarksOf(in, n).radarIcon, kIconAlpha));
            });
            // Sent last for the middle cell, so it covers the icons of anyone who stands on the
            // own player's cell.
            if (i == kRadarHalf && j == kRadarHalf) sink(Alpha(X, Y, kRadarCentre, kCentreAlpha));
        }
}

void Minimap::FullMap(const Sources& in, const Sink& sink) {
    if (in.map == nullptr) return;
    const Cells cells(*in.map);
    // The view follows the map's own centre, so unlike Radar this needs no own player in the list.
    const int cx = in.map->GetCenterX(), cy = in.map->GetCenterY();
    const int sx = in.map->GetScrollShiftX(), sy = in.map->GetScrollShiftY();
    // The same projection with steps of 14 and 7. The centre cell lands on {296, 140} plus twice
    // the scroll shift, since the centre terms cancel; its neighbour at x + 1 lands 14 right and 7
    // down of it.
    auto at = [&](int x, int y) {
        return std::pair<int, int>{14 * (cy - cx) + kFullCentreX + 14 * (x - y) + 2 * sx,
                                   kFullCentreY - 7 * (cx + cy) + 7 * (x + y) + 2 * sy};
    };
    auto reached = [](int X, int Y) {
        return X >= kFullCellReach.left && X <= kFullCellReach.right && Y >= kFullCellReach.top &&
               Y <= kFullCellReach.bottom;
    };

    ListWalk<Players::Player> players(in.players);
    ListWalk<Npcs::Npc> npcs(in.npcs);
    for (int y = 0; y <= cells.height; ++y)
        for (int x = 0; x <= cells.width; ++x) {
            const auto cell_X = at(x, y);
            const int X = cell_X.first, Y = cell_X.second;
            // Passing over a cell before its lists are asked is harmless: the walks drop its
            // entries when a later cell is visited.
            if (!reached(X, Y)) continue;
            // Players are sent before the ground of their cell, so the grid piece or the edges
            // blend over them. The own player is drawn even when invisible, and is nudged by 2 and
            // 1 to sit within the grid piece.
            players.On(x, y, [&](const Players::Player& p) {
                const int d = p.direction;
                if (p.id == in.ownId)
                    sink(Half(in.grid ? X + 2 : X, in.grid ? Y + 1 : Y, ByDirection({2, 50, 25, 61}, d)));
                else if (!p.invisible)
                    sink(Half(X, Y, ByDirection({110, 50, 133, 61}, d)));
            });
            const int spec = cells.Spec(x, y);
            // With the grid, one piece per cell carries at most one edge, and north wins over
            // west; south and east edges are not drawn. Without it, each edge of the cell sends
            // its own piece.
            if (in.grid) {
                if (spec != kWallSpec)
                    sink(Half(X, Y, cells.North(x, y) ? kGridNorth : cells.West(x, y) ? kGridWest : kGridPlain));
            } else {
                if (cells.South(x, y)) sink(Half(X, Y, kFullSouth));
                if (cells.North(x, y)) sink(Half(X, Y, kFullNorth));
                if (cells.West(x, y)) sink(Half(X, Y, kFullWest));
                if (cells.East(x, y)) sink(Half(X, Y, kFullEast));
            }
            if (cells.Wall(x, y)) {
                if (spec >= 20 && spec <= 28)
                    sink(Half(X + 1, Y + 1, kFullWallMark));
                else if (spec != kWallSpec)
                    sink(Half(X, Y, kFullBlock));
            } else if (spec == 30) {
                sink(Half(X + 1, Y + 1, kFullSpec30));
            } else if (spec == 19) {
                sink(Half(X, Y, kFullBlock));
            } else if (spec == 34 || spec == 35) {
                sink(Half(X + 1, Y + 1, kFullSpec34));
            }
            if (cells.TileObject(x, y)) sink(Half(X, Y, kFullBlock));
            const int exit = cells.Exit(x, y);
            // The same rule as on the radar, with wider pieces: mark 1 reads from 27 + 29 = 56 to
            // 79, mark 2 from 83 to 106.
            if ((exit == 1 || exit == 2) && cells.OnBorder(x, y))
                sink(Half(X + 1, Y + 1, {27 * exit + 29, 18, 27 * exit + 52, 29}));
            npcs.On(x, y, [&](const Npcs::Npc& n) {
                if (n.graphic != kNotShownState) sink(Half(X + 1, Y + 1, MarksOf(in, n).full));
            });
        }

    if (!in.icons) return;
    // As on the radar, the second pass starts its lists afresh and puts the icons over the
    // finished ground.
    ListWalk<Players::Player> iconPlayers(in.players);
    ListWalk<Npcs::Npc> iconNpcs(in.npcs);
    for (int y = 0; y <= cells.height; ++y)
        for (int x = 0; x <= cells.width; ++x) {
            const auto cell_X0 = at(x, y);
            const int X0 = cell_X0.first, Y0 = cell_X0.second;
            // Tested on the cell's own point, before the icon offset, so both passes draw the same
            // set of cells.
            if (!reached(X0, Y0)) continue;
            const int X = X0 + kFullIconX, Y = Y0 + kFullIconY;
            iconPlayers.On(x, y, [&](const Players::Player& p) {
                if (p.id != in.ownId && !p.invisible)
                    sink(Alpha(X, Y, p.badgeLevel > 0 ? kFullBadgeIcon : kFullOtherIcon, kIconAlpha));
            });
            const int spec = cells.Spec(x, y);
            if (cells.TileObject(x, y)) {
                if (const SpecIconRow* row = SpecIcon(spec)) sink(Alpha(X, Y, row->full, kSpecIconAlpha));
            } else if (spec == kFreeIconSpec) {
                sink(Alpha(X, Y, kFullFreeIcon, kSpecIconAlpha));
            }
            if (cells.Exit(x, y) == 3) sink(Alpha(X, Y, kFullExit3Icon, kSpecIconAlpha));
            iconNpcs.On(x, y, [&](const Npcs::Npc& n) {
                if (n.graphic != kNotShownState) sink(Alpha(X, Y, MarksOf(in, n).fullIcon, kIconAlpha));
            });
        }
}

// The overlays' drawing belongs to the HUD's drawing object; it lives here
// beside the walks it draws.
namespace {

// The shared way from a walk to the screen. It stops quietly when the form, the map, the view or
// the sheet is absent, or when the map turns its minimap off. The inputs are gathered anew on each
// call, so a moved player or a changed setting shows at the next drawing.
void DrawPieces(void (*walk)(const Minimap::Sources&, const Minimap::Sink&), TDx_DrawSurface* sheet) {
    if (MainForm == nullptr || MainForm->MapController == nullptr || MainForm->GfxController == nullptr) return;
    if (MainForm->MapController->IsMinimapDisabled()) return;
    GameGraphics* view = MainForm->GfxController->gameGraphics;
    if (view == nullptr || sheet == nullptr) return;
    walk(Minimap::FromForm(*MainForm), [&](const Piece& p) {
        if (p.blend == Minimap::kHalf)
            view->BlitClippedHalfBlend(p.x, p.y, sheet, p.rect);
        else
            view->BlitClippedAlpha(p.x, p.y, sheet, p.rect, p.alpha);
    });
}

constexpr int kCoordsX = 42, kCoordsY = 86;
constexpr int kCoordsSize = 6;
// The three channels are equal, so the grey reads the same in either byte order.
constexpr Graphics::TColor kCoordsColour = 0xC8C8C8;

}  // namespace

void InterfaceGraphics::DrawMinimap() {
    if (overlayMode == 0) return;
    DrawPieces(&Minimap::Radar, minimapTiles);
    // DrawPieces does not report whether it drew, so the conditions for the coordinates are tested
    // again here.
    if (MainForm == nullptr || MainForm->Config == nullptr || !MainForm->Config->GetRadarCoords()) return;
    if (MainForm->MapController == nullptr || MainForm->MapController->IsMinimapDisabled()) return;
    const Minimap::Sources in = Minimap::FromForm(*MainForm);
    int x = 0, y = 0, direction = 0;
    ::Fonts* fonts = MainForm->Fonts;
    // BeginOffscreen comes last in the chain: once it has succeeded, End must follow, so nothing
    // after it may return early.
    if (fonts == nullptr || !Minimap::FindOwn(in, x, y, direction) || !fonts->BeginOffscreen()) return;
    // The same base as the radar's, so the text moves with it: base {104, 192} puts the text at
    // {146, 278}.
    const auto [bx, by] = Minimap::RadarBase(in.radarPosition, in.bossBarShown);
    fonts->face = 0;
    fonts->size = kCoordsSize;
    fonts->colour = kCoordsColour;
    // On the screen, not the view: the view's offset is not added.
    fonts->DrawString(static_cast<short>(bx + kCoordsX), static_cast<short>(by + kCoordsY),
                      System::AnsiString(x) + System::AnsiString(",") + System::AnsiString(y));
    fonts->End();
}

// Shares the sheet and the guards with the radar, but prints no coordinates.
void InterfaceGraphics::DrawFullMinimap() {
    if (overlayMode == 0) return;
    DrawPieces(&Minimap::FullMap, minimapTiles);
}
