/*
 * Runs the radar and the full map over a small world and collects the pieces they would draw, so
 * no surface is needed. A piece is a screen position, a source rectangle, a blend and an alpha,
 * and the tests look for an exact match in the collected list. Everything the minimap reads goes
 * through one Sources struct that points into the fixture, with players and NPCs kept sorted by
 * row and then by column. The choice of an NPC's marks is checked separately, straight from its
 * numbers.
 */
#include "interface/Minimap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/pub/NpcValues.h"
#include "tests/support/PubFileWriter.h"
#include "world/MapController.h"

namespace {

using morvane::test::PubFileWriter;
using Piece = Minimap::Piece;
using Rect = Minimap::Rect;
using N = NpcValue;

// Tells the own player from the others in the list; the tests use 8 and 9 for other players.
constexpr int kOwnId = 7;

// A 31 x 31 map (largest coordinates 30), the own player and the NPC data:
// 1 a shopkeeper, 2 a boss, 3 an aggressive NPC with a mark value.
class MinimapTest : public testing::Test {
public:
    void SetUp() override {
        map->width = map->height = 30;
        const PubFileWriter w = PubFileWriter::Npcs();
        const std::vector<System::AnsiString> parts = {System::AnsiString(
            w.Part(1, 1, 3,
                   {w.Record({"Trader"}, {{N::kBehaviour, 6}}), w.Record({"Lord"}, {{N::kBehaviour, 2}, {N::kBoss, 2}}),
                    w.Record({"Wolf"}, {{N::kBehaviour, 2}, {N::kMinimapValue, 4}})}))};
        npcData = std::make_unique<NpcValues>(System::AnsiString("./"), 0);
        npcData->Load(&parts);
        // Sources keeps plain pointers. The two lists may be cleared and refilled, but a test that
        // replaces the map has to set this pointer again.
        in.map = map.get();
        in.players = &players;
        in.npcs = &npcs;
        in.npcData = npcData.get();
        in.ownId = kOwnId;
    }
    // Sorts after each addition, so a test can add players in any order and the minimap still gets
    // them by row and column.
    void Player(int id, int x, int y, int direction = 0, bool hidden = false, int badge = 0) {
        Players::Player p(id, "p", x, y, 0, 0, 0, 0);
        p.direction = direction;
        p.invisible = hidden;
        p.badgeLevel = static_cast<short>(badge);
        players.push_back(p);
        Sort(players);
    }
    // The state is stored in the graphic field; an NPC with state 85 is expected to be left out of
    // the radar.
    void Npc(int npcId, int x, int y, int state = 1, int direction = 0) {
        Npcs::Npc n;
        n.npcId = npcId;
        n.graphic = state;
        n.x = x;
        n.y = y;
        n.direction = direction;
        npcs.push_back(n);
        Sort(npcs);
    }
    // Stable, so entries on the same cell keep the order they were added in. The case with a boss
    // behind a state 85 NPC on one cell depends on that.
    template <class T>
    static void Sort(std::vector<T>& list) {
        std::stable_sort(list.begin(), list.end(),
                         [](const T& a, const T& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    }
    // Writes one cell of any of the map's byte grids; the value is cut to eight bits.
    void Set(MapController::Grid<std::uint8_t>& grid, int x, int y, int value) {
        grid[static_cast<size_t>(MapController::CellIndex(x, y))] = static_cast<std::uint8_t>(value);
    }
    // The callback receives the pieces one by one, and they are kept in that order.
    std::vector<Piece> Radar() {
        std::vector<Piece> out;
        Minimap::Radar(in, [&](const Piece& p) { out.push_back(p); });
        return out;
    }
    std::vector<Piece> Full() {
        std::vector<Piece> out;
        Minimap::FullMap(in, [&](const Piece& p) { out.push_back(p); });
        return out;
    }
    // Where the radar draws a cell, with the own player at (ox, oy) and the
    // radar in the bottom left corner.
    static std::pair<int, int> RadarAt(int x, int y, int ox, int oy) {
        // The own player's cell is at index 11 in both directions, which gives (104, 236). One
        // cell east adds 1 to j and gives (108, 238): 4 px right and 2 px down.
        const int i = y - oy + 11, j = x - ox + 11;
        return {104 + 4 * (j - i), 192 + 2 * (i + j)};
    }
    // All fields have to match, so a piece with the right place and picture but another alpha
    // counts as absent. Neither the order nor the number of pieces is looked at.
    static bool Has(const std::vector<Piece>& pieces, const Piece& p) {
        return std::find(pieces.begin(), pieces.end(), p) != pieces.end();
    }
    // The half blend is expected with alpha 128 throughout, while Alpha takes its own value.
    static Piece Half(int x, int y, Rect r) { return {x, y, r, Minimap::kHalf, 128}; }
    static Piece Alpha(int x, int y, Rect r, int a) { return {x, y, r, Minimap::kAlpha, a}; }

    std::unique_ptr<MapController> map = std::make_unique<MapController>();
    std::unique_ptr<NpcValues> npcData;
    std::vector<Players::Player> players;
    std::vector<Npcs::Npc> npcs;
    // Passed to each radar and full map call; tests also switch its icons and grid fields.
    Minimap::Sources in;
};

TEST_F(MinimapTest, RadarEntries) {
    struct Case {
        const char* name;
        // Runs after the own player has been placed at (3, 3), so it can add to the world or clear
        // the players and start again.
        std::function<void(MinimapTest&)> setup;
        int cellX, cellY;  // the cell whose piece is looked for
        // Zero for terrain, outlines, tile objects and players; NPCs, exits and wall marks sit one
        // pixel right and down.
        int dx, dy;        // the piece's offset from the cell's point
        Rect rect;
        Minimap::Blend blend;
        int alpha;
        // False means that exactly this piece must not be drawn; other pieces on the cell are
        // still allowed.
        bool present;
    };
    // The same picture serves for walls and for cells outside the map.
    const Rect kDark{216, 70, 222, 74};
    // The first case, traced: the cell (-1, 2) seen from (3, 3) has i = 10 and j = 7, so its dark
    // piece is expected at (92, 226).
    const std::vector<Case> cases = {
        {"cell_off_the_map_is_dark", [](MinimapTest&) {}, -1, 2, 0, 0, kDark, Minimap::kAlpha, 60, true},
        {"wall_is_dark", [](MinimapTest& t) { t.Set(t.map->tileSpec, 5, 5, 18); }, 5, 5, 0, 0, kDark, Minimap::kAlpha,
         60, true},
        {"wall_hides_its_npc",
         [](MinimapTest& t) { t.Set(t.map->tileSpec, 5, 5, 18), t.Npc(1, 5, 5); },
         5,
         5,
         1,
         1,
         {279, 49, 285, 53},
         Minimap::kAlpha,
         160,
         false},
        {"border_exit_marked",
         [](MinimapTest& t) { t.Set(t.map->cellMark, 0, 4, 1); },
         0,
         4,
         1,
         1,
         {230, 56, 236, 60},
         Minimap::kHalf,
         128,
         true},
        {"level_exit_on_the_border",
         [](MinimapTest& t) { t.Set(t.map->cellMark, 4, 0, 2); },
         4,
         0,
         1,
         1,
         {237, 56, 243, 60},
         Minimap::kHalf,
         128,
         true},
        {"inner_exit_not_marked",
         [](MinimapTest& t) { t.Set(t.map->cellMark, 4, 4, 1); },
         4,
         4,
         1,
         1,
         {230, 56, 236, 60},
         Minimap::kHalf,
         128,
         false},
        {"north_outline",
         [](MinimapTest& t) { t.Set(t.map->edgeYMinus, 4, 3, 1); },
         4,
         3,
         0,
         0,
         {216, 49, 222, 53},
         Minimap::kHalf,
         128,
         true},
        {"east_outline",
         [](MinimapTest& t) { t.Set(t.map->edgeXPlus, 4, 3, 1); },
         4,
         3,
         0,
         0,
         {223, 56, 229, 60},
         Minimap::kHalf,
         128,
         true},
        {"wall_flag_spec_20s",
         [](MinimapTest& t) { t.Set(t.map->wall, 6, 6, 1), t.Set(t.map->tileSpec, 6, 6, 22); },
         6,
         6,
         1,
         1,
         {272, 49, 278, 53},
         Minimap::kHalf,
         128,
         true},
        {"tile_object",
         [](MinimapTest& t) { t.Set(t.map->blocking, 6, 2, 1); },
         6,
         2,
         0,
         0,
         {237, 49, 243, 53},
         Minimap::kHalf,
         128,
         true},
        {"other_player",
         [](MinimapTest& t) { t.Player(8, 2, 3); },
         2,
         3,
         0,
         0,
         {251, 49, 257, 53},
         Minimap::kHalf,
         128,
         true},
        {"hidden_player",
         [](MinimapTest& t) { t.Player(8, 2, 3, 0, true); },
         2,
         3,
         0,
         0,
         {251, 49, 257, 53},
         Minimap::kHalf,
         128,
         false},
        {"own_player_unmarked", [](MinimapTest&) {}, 3, 3, 0, 0, {251, 49, 257, 53}, Minimap::kHalf, 128, false},
        {"shopkeeper",
         [](MinimapTest& t) { t.Npc(1, 4, 4); },
         4,
         4,
         1,
         1,
         {279, 49, 285, 53},
         Minimap::kAlpha,
         160,
         true},
        {"boss", [](MinimapTest& t) { t.Npc(2, 4, 4); }, 4, 4, 1, 1, {286, 49, 292, 53}, Minimap::kAlpha, 160, true},
        {"npc_without_a_record",
         [](MinimapTest& t) { t.Npc(9, 4, 4); },
         4,
         4,
         1,
         1,
         {265, 49, 271, 53},
         Minimap::kAlpha,
         160,
         true},
        {"state_85_not_drawn",
         [](MinimapTest& t) { t.Npc(1, 4, 4, 85); },
         4,
         4,
         1,
         1,
         {279, 49, 285, 53},
         Minimap::kAlpha,
         160,
         false},
        {"npc_after_a_state_85_on_its_cell",
         [](MinimapTest& t) { t.Npc(1, 4, 4, 85), t.Npc(2, 4, 4); },
         4,
         4,
         1,
         1,
         {286, 49, 292, 53},
         Minimap::kAlpha,
         160,
         true},
        // Entries outside the window that sort before cells in it must not
        // stop the walk.
        {"player_after_one_north_of_the_window",
         [](MinimapTest& t) { t.players.clear(), t.Player(8, 20, 2), t.Player(kOwnId, 20, 20), t.Player(9, 21, 20); },
         21,
         20,
         0,
         0,
         {251, 49, 257, 53},
         Minimap::kHalf,
         128,
         true},
        {"player_after_one_east_of_the_window",
         [](MinimapTest& t) { t.players.clear(), t.Player(kOwnId, 12, 12), t.Player(8, 30, 12), t.Player(9, 3, 13); },
         3,
         13,
         0,
         0,
         {251, 49, 257, 53},
         Minimap::kHalf,
         128,
         true},
        {"npc_after_one_north_of_the_window",
         [](MinimapTest& t) { t.players.clear(), t.Player(kOwnId, 20, 20), t.Npc(1, 3, 1), t.Npc(2, 21, 21); },
         21,
         21,
         1,
         1,
         {286, 49, 292, 53},
         Minimap::kAlpha,
         160,
         true},
    };
    for (const Case& c : cases) {
        // A new map drops the cells set by the case before. The assignment destroys the old map,
        // so in.map has to be pointed at the new one before anything reads it.
        map = std::make_unique<MapController>();
        in.map = map.get();
        map->width = map->height = 30;
        players.clear();
        npcs.clear();
        Player(kOwnId, 3, 3, 2);
        c.setup(*this);
        int ox = 0, oy = 0, d = 0;
        // Some cases move the own player, and the radar is centred on it, so the expected position
        // is worked out from what is found here and not from (3, 3).
        ASSERT_TRUE(Minimap::FindOwn(in, ox, oy, d)) << c.name;
        const auto [X, Y] = RadarAt(c.cellX, c.cellY, ox, oy);
        const Piece want{X + c.dx, Y + c.dy, c.rect, c.blend, c.alpha};
        EXPECT_EQ(Has(Radar(), want), c.present) << c.name;
    }
}

TEST_F(MinimapTest, RadarPlaceDirectionAndIcons) {
    // An odd position puts the radar on the right and one of 2 or more puts it at the top. With
    // the boss flag, both positions tried give the top left corner.
    const struct {
        int position;
        bool boss;
        std::pair<int, int> base;
    } bases[] = {{0, false, {104, 192}}, {1, false, {508, 192}}, {2, false, {104, 10}},
                 {3, false, {508, 10}},  {3, true, {104, 10}},   {1, true, {104, 10}}};
    for (const auto& b : bases) EXPECT_EQ(Minimap::RadarBase(b.position, b.boss), b.base) << b.position << b.boss;

    Player(kOwnId, 3, 3, 2);
    // One cell east of the own player and with a badge level of 1, which gives it an icon of its
    // own in the icon pass.
    Player(8, 4, 3, 0, false, 1);
    in.icons = false;
    std::vector<Piece> plain = Radar();
    EXPECT_TRUE(Has(plain, Half(103, 234, {274, 69, 284, 77}))) << "direction marker";
    // The icons looked for below have alphas of 210 and 150, so the bound catches both. An NPC's
    // mark has 160 and would trip it, which is why this test places none.
    EXPECT_TRUE(std::none_of(plain.begin(), plain.end(), [](const Piece& p) { return p.alpha >= 150; }))
        << "no icon pass with the icons off";
    in.icons = true;
    const std::vector<Piece> icons = Radar();
    // Gives (104, 236); the icon is drawn two pixels higher, at 234.
    const auto [cx, cy] = RadarAt(3, 3, 3, 3);
    EXPECT_TRUE(Has(icons, Alpha(cx, cy - 2, {223, 69, 229, 74}, 210))) << "centre";
    const auto [px, py] = RadarAt(4, 3, 3, 3);
    EXPECT_TRUE(Has(icons, Alpha(px, py - 2, {286, 62, 292, 67}, 150))) << "a badged player";
    // Besides the two icons found above, turning the icons on must not change the number of
    // pieces.
    EXPECT_EQ(icons.size(), plain.size() + 2);
}

TEST_F(MinimapTest, FullMapEntries) {
    map->centerX = map->centerY = 10;
    // The centre cell sits at (296, 140); one step east is (+14, +7).
    const struct {
        const char* name;
        // With the grid on, tiles are drawn as well and the own marker moves by (2, 1), from (296,
        // 140) to (298, 141).
        bool grid;
        std::function<void(MinimapTest&)> setup;
        // Holds final screen positions: the cell (11, 10) is at (310, 147), and the exit ten cells
        // west of the centre is at (296 - 140, 140 - 70) plus one pixel each way. A player's
        // picture moves 27 px along the sheet for each direction, from x = 2 for the own player
        // and from 110 for others, so direction 3 gives 83 and another player's direction 2 gives
        // 164.
        Piece want;
    } cases[] = {
        {"own_turned_down", false, [](MinimapTest& t) { t.Player(kOwnId, 10, 10, 0); },
         Half(296, 140, {2, 50, 25, 61})},
        {"own_turned_right", false, [](MinimapTest& t) { t.Player(kOwnId, 10, 10, 3); },
         Half(296, 140, {83, 50, 106, 61})},
        {"own_on_the_grid", true, [](MinimapTest& t) { t.Player(kOwnId, 10, 10, 1); },
         Half(298, 141, {29, 50, 52, 61})},
        {"other_player", false, [](MinimapTest& t) { t.Player(8, 11, 10, 2); }, Half(310, 147, {164, 50, 187, 61})},
        {"grid_tile_of_a_north_edge", true, [](MinimapTest& t) { t.Set(t.map->edgeYMinus, 11, 10, 1); },
         Half(310, 147, {27, 0, 53, 14})},
        {"grid_plain_tile", true, [](MinimapTest&) {}, Half(310, 147, {54, 0, 80, 14})},
        {"south_outline", false, [](MinimapTest& t) { t.Set(t.map->edgeYPlus, 11, 10, 1); },
         Half(310, 147, {0, 16, 26, 30})},
        {"wall_mark", false, [](MinimapTest& t) { t.Set(t.map->wall, 11, 10, 1), t.Set(t.map->tileSpec, 11, 10, 25); },
         Half(311, 148, {218, 2, 241, 13})},
        {"border_exit", false, [](MinimapTest& t) { t.Set(t.map->cellMark, 0, 10, 2); },
         Half(296 - 140 + 1, 140 - 70 + 1, {83, 18, 106, 29})},
        {"walking_npc_by_direction", false, [](MinimapTest& t) { t.Npc(2, 11, 10, 1, 1); },
         Half(311, 148, {137, 66, 160, 77})},
        {"player_after_one_beyond_the_map", false, [](MinimapTest& t) { t.Player(8, 40, 5), t.Player(9, 11, 10, 0); },
         Half(310, 147, {110, 50, 133, 61})},
    };
    for (const auto& c : cases) {
        map = std::make_unique<MapController>();
        in.map = map.get();
        map->width = map->height = 30;
        // The full map is laid out around this cell, so each new map needs it before drawing.
        map->centerX = map->centerY = 10;
        players.clear();
        npcs.clear();
        in.grid = c.grid;
        c.setup(*this);
        // Unlike the radar, the full map works without the own player, and most of these cases
        // place none.
        EXPECT_TRUE(Has(Full(), c.want)) << c.name;
    }
}

TEST_F(MinimapTest, FullMapFollowsTheScrollAndSkipsWhatIsFarOffTheView) {
    map->centerX = map->centerY = 10;
    // The pieces move by twice the shift: 3 and -2 turn (296, 140) into (302, 136).
    map->scrollShiftX = 3;
    map->scrollShiftY = -2;
    Player(kOwnId, 10, 10, 0);
    EXPECT_TRUE(Has(Full(), Half(302, 136, {2, 50, 25, 61})));
    // Makes a map of 250 x 250 cells, far larger than the view. The cell (249, 10) is 239 steps
    // east of the centre and would be drawn at x = 302 + 239 * 14 = 3648, well past the limit
    // below.
    map->width = map->height = 249;
    const std::vector<Piece> pieces = Full();
    // The limits reach beyond the view's edges, so a piece that is partly visible may still be
    // drawn.
    EXPECT_TRUE(std::all_of(pieces.begin(), pieces.end(),
                            [](const Piece& p) { return p.x >= -40 && p.x <= 668 && p.y >= -26 && p.y <= 321; }));
}

// Needs no fixture, as the marks follow from the four numbers alone.
TEST(MinimapMarks, NpcMarkTable) {
    const struct {
        const char* name;
        // Only some rows depend on all four. Behaviour 9 has boss and mark set, yet its icons are
        // the same as those of the quest row, where both are 0.
        int behaviour, boss, mark, direction;
        // The marks and icons for the radar, then those for the full map. A fighter's full mark
        // starts at x = 2 + 27 * direction and that of a boss with value 2 at 110 + 27 *
        // direction: direction 1 gives 29 for the first row and direction 2 gives 164 for the
        // boss. A boss value of 1 keeps the fighter's marks and changes the icons.
        Rect radar, radarIcon, full, fullIcon;
    } cases[] = {
        {"fighter_with_mark", 2, 0, 1, 1, {258, 49, 264, 53}, {265, 62, 271, 67}, {29, 66, 52, 77}, {197, 32, 207, 46}},
        {"boss", 4, 2, 0, 2, {286, 49, 292, 53}, {279, 62, 285, 67}, {164, 66, 187, 77}, {251, 32, 261, 46}},
        {"minor_boss", 5, 1, 0, 0, {258, 49, 264, 53}, {272, 62, 278, 67}, {2, 66, 25, 77}, {224, 32, 234, 46}},
        {"behaviour_3", 3, 0, 0, 3, {272, 49, 278, 53}, {272, 69, 278, 74}, {218, 2, 241, 13}, {224, 48, 234, 62}},
        {"plain_fighter", 1, 0, 0, 3, {258, 49, 264, 53}, {251, 62, 257, 67}, {83, 66, 106, 77}, {143, 32, 153, 46}},
        {"quest", 15, 0, 0, 0, {244, 49, 250, 53}, {258, 62, 264, 67}, {110, 2, 133, 13}, {170, 32, 180, 46}},
        {"behaviour_9", 9, 3, 5, 0, {251, 49, 257, 53}, {258, 62, 264, 67}, {137, 2, 160, 13}, {170, 32, 180, 46}},
        {"shopkeeper", 6, 0, 0, 0, {279, 49, 285, 53}, {258, 62, 264, 67}, {245, 2, 268, 13}, {170, 32, 180, 46}},
        {"friendly", 0, 0, 0, 0, {265, 49, 271, 53}, {258, 62, 264, 67}, {191, 2, 214, 13}, {170, 32, 180, 46}},
    };
    for (const auto& c : cases) {
        const Minimap::NpcMarks m = Minimap::MarksOf(c.behaviour, c.boss, c.mark, c.direction);
        EXPECT_EQ(m.radar, c.radar) << c.name;
        EXPECT_EQ(m.radarIcon, c.radarIcon) << c.name;
        EXPECT_EQ(m.full, c.full) << c.name;
        EXPECT_EQ(m.fullIcon, c.fullIcon) << c.name;
    }
}

}  // namespace
