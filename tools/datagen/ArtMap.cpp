/*
 * Paints the map's bitmaps: ground tiles, walls, standing objects, overlays, pieces above the
 * cell, shadows and animated things. Each public method turns the bitmap id into a variant by a
 * remainder, so ids past the end of a set repeat it, and then paints from back to front on the
 * caller's canvas. Walls, crates and huts share one block routine, which asks for a colour pixel
 * by pixel in the face's own coordinates; doors and windows repeat its slope to lie flat on the
 * wall. Where a picture gets an outline, this is drawn before the id label, so that the label
 * stays plain. Nothing is remembered between calls.
 */
#include "ArtMap.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using art::kOutline;

// What a face of a block shows.
enum class Face : std::uint8_t { Plain, Brick, Stone, Planks, Leaves, Plaster };

// Faces in face coordinates: u across from the face's left edge, v up from
// its foot.
struct Facing {
    // The mortar tone also serves as the gap between planks and the beam across plaster. A plain
    // or leafy face never reads it.
    Face pattern;
    ArtTone tone;
    ArtTone mortar;
};

// Colours one pixel of a face from whole pixel steps of u and v. The right face takes each tone a
// shade darker than the left, so the light seems to come from the left. A pattern without a joint
// at this place falls back to the face's base shade.
std::uint32_t FacePixel(const Facing& f, double u, double v, bool right) {
    const ArtTone& t = f.tone;
    const std::uint32_t base = right ? t.dark : t.mid;
    const int iv = static_cast<int>(v), iu = static_cast<int>(u);
    switch (f.pattern) {
        case Face::Brick:
            if (iv % 6 == 0) return right ? f.mortar.dark : f.mortar.mid;
            // Bricks are 10 wide in courses of 6, and every second course is shifted by half a
            // brick. At height 3 the upright joints are at u 0 and 10, at height 9 they are at 5
            // and 15.
            if ((iu + (iv / 6 % 2) * 5) % 10 == 0) return right ? f.mortar.dark : f.mortar.mid;
            // The last row of a course, just under the next joint, is a shade lighter and reads as
            // the brick's upper edge.
            return (iv % 6 == 5) ? (right ? t.mid : t.light) : base;
        case Face::Stone:
            if (iv % 8 == 0 || (iu + (iv / 8 % 2) * 7) % 14 == 0) return right ? f.mortar.dark : f.mortar.mid;
            return base;
        case Face::Planks:
            if (iu % 5 == 0) return right ? f.mortar.dark : f.mortar.mid;
            return base;
        case Face::Leaves:
            // The two remainders scatter light and dark leaves without a random source. The light
            // test comes first, so it wins where both match.
            return ((iu * 7 + iv * 13) % 11 == 0) ? t.light : ((iu * 3 + iv * 5) % 7 == 0 ? t.dark : base);
        case Face::Plaster:
            // One beam, three pixels high, runs along the wall at heights 5 to 7.
            if (iv > 4 && iv < 8) return right ? f.mortar.dark : f.mortar.mid;
            return base;
        case Face::Plain:
            break;
    }
    return base;
}

// A block whose faces carry a pattern.
void PatternBlock(ArtCanvas& c, double cx, int bottom, double hw, double hh, int height, const Facing& f) {
    // The centre line of the block's foot, a diamond whose lowest corner touches the bottom row.
    // Half sizes must be above zero, since the columns divide by them.
    const double fcy = bottom + 1 - hh;
    for (int x = static_cast<int>(cx - hw); x <= static_cast<int>(cx + hw); ++x) {
        const double xc = x + 0.5, d = std::abs(xc - cx);
        if (d > hw) continue;
        // The front edge of the foot in this column, deepest in the middle. With bottom 79, hw 32
        // and hh 16 the edge is at 64.25 in column 0 and at 79.75 in column 31.
        const double yb = fcy + hh * (1 - d / hw);
        const bool right = xc >= cx;
        // Takes the pixels whose centres lie within the given height above the edge. Measuring v
        // from the edge of each column makes courses and beams run along the slope instead of
        // level.
        for (int y = static_cast<int>(std::ceil(yb - height - 0.5)); y + 0.5 < yb; ++y) {
            // On the left face u starts at the outer corner, on the right one at the middle edge,
            // so each pattern begins anew at its face's left side.
            const double u = right ? xc - cx : xc - (cx - hw), v = yb - (y + 0.5);
            c.Set(x, y, FacePixel(f, u, v, right));
        }
    }
    // The lid is painted after the faces and covers their upper edge, so the block closes without
    // gaps.
    ArtMap::Diamond(c, cx, fcy - height, hw, hh, f.tone.light);
}

void Stamp(ArtCanvas& c, int x, int y, int file, int id, std::uint32_t ink) { c.Stamp(x, y, file, id, ink); }

// The id of a standing thing on a little tag at its foot, over the ground.
void Tag(ArtCanvas& c, int cx, int file, int id) {
    // Measures the text first so that the paper fits short and long ids alike, with one pixel to
    // spare on each side. The tag takes the bottom seven rows, which things that stand 14 rows up
    // leave free.
    const int w = ArtCanvas::TextWidth(std::to_string(file) + ":" + std::to_string(id));
    c.Fill(cx - w / 2 - 1, c.Height() - 7, w + 2, 7, art::kIdPaper);
    c.Stamp(cx - w / 2, c.Height() - 6, file, id, art::kIdInk);
}

// A tile's texture: sprinkles of its light and dark shades and a few
// stones, tufts or ripples by kind.
enum class GroundKind : std::uint8_t { Grass, Cobble, Road, Sand, Forest, Path, Warp, Water, Meadow, Flagstone };
// The position in this list is the tile number less one, so a change of order changes which id
// shows which ground.
constexpr GroundKind kGrounds[] = {GroundKind::Grass,  GroundKind::Cobble,   GroundKind::Road, GroundKind::Sand,
                                   GroundKind::Forest, GroundKind::Path,     GroundKind::Warp, GroundKind::Water,
                                   GroundKind::Meadow, GroundKind::Flagstone};

// The warp tile borrows the flagstones' tone and gets its own look from the ring that Ground
// paints on top.
ArtTone GroundTone(GroundKind g) {
    switch (g) {
        case GroundKind::Grass:
            return art::kGrass;
        case GroundKind::Cobble:
            return art::kCobble;
        case GroundKind::Road:
            return art::kRoad;
        case GroundKind::Sand:
            return art::kSand;
        case GroundKind::Forest:
            return art::kForest;
        case GroundKind::Path:
            return art::kPath;
        case GroundKind::Warp:
            return art::kFlagstone;
        case GroundKind::Water:
            return art::kWater;
        case GroundKind::Meadow:
            return art::kMeadow;
        case GroundKind::Flagstone:
            return art::kFlagstone;
    }
    return art::kGrass;
}

}  // namespace

// Tests pixel centres, and the strict comparison keeps the shape symmetrical. For half sizes 32
// and 16 around (32, 16) the first row is 2 pixels wide, each next one 4 wider, up to 62 in the
// two middle rows. Both half sizes must be above zero.
void ArtMap::Diamond(ArtCanvas& c, double cx, double cy, double hw, double hh, std::uint32_t colour) {
    for (int y = static_cast<int>(cy - hh); y <= static_cast<int>(cy + hh); ++y)
        for (int x = static_cast<int>(cx - hw); x <= static_cast<int>(cx + hw); ++x)
            if (std::abs(x + 0.5 - cx) / hw + std::abs(y + 0.5 - cy) / hh < 1) c.Set(x, y, colour);
}

void ArtMap::Block(ArtCanvas& c, double cx, int bottom, double hw, double hh, int height, const ArtTone& tone) {
    // A plain face never looks at its mortar, so the tone is simply passed twice.
    PatternBlock(c, cx, bottom, hw, hh, height, {Face::Plain, tone, tone});
}

void ArtMap::Ground(ArtCanvas& c, int file, int id) {
    const int g = id - 100;
    // Ids start at 101, and after ten grounds the list begins again: 111 is grass like 101.
    const GroundKind kind = kGrounds[(g - 1) % 10];
    const ArtTone t = GroundTone(kind);
    // The id seeds the sprinkles, so two tiles of one kind can differ while a tile comes out the
    // same on each run.
    const std::uint32_t seed = static_cast<std::uint32_t>(id);
    Diamond(c, 32, 16, 32, 16, t.mid);
    switch (kind) {
        case GroundKind::Cobble:
        case GroundKind::Flagstone:
        case GroundKind::Warp:
            // Stones in rows that follow the grid, their joints darker.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 64; ++x) {
                    // Leaves the corners outside the diamond unpainted.
                    if (c.At(x, y) == ArtCanvas::kNone) continue;
                    // Both sums stay constant along lines that fall or rise one pixel in two, the
                    // directions of the grid. The 64 keeps b above zero in the lower left; a
                    // negative remainder would miss the test for 1. With stones of 16 the pixel
                    // (40, 4) gives 48 and 96 and is a joint, while (41, 4) gives 49 and 97 and is
                    // a lit edge.
                    const int a = x + 2 * y, b = x - 2 * y + 64;
                    const int size = kind == GroundKind::Cobble ? 12 : 16;
                    if (a % size == 0 || b % size == 0)
                        c.Set(x, y, t.dark);
                    else if (a % size == 1 || b % size == 1)
                        c.Set(x, y, t.light);
                }
            break;
        case GroundKind::Water:
            c.Speckle(0, 0, 64, 32, t.mid, t.dark, 9, seed);
            for (int i = 0; i < 6; ++i) {
                const int x = 14 + (i * 11) % 36, y = 8 + (i * 7) % 16;
                c.Fill(x, y, 5, 1, t.light);
            }
            break;
        default:
            c.Speckle(0, 0, 64, 32, t.mid, t.light, 7, seed);
            // The dark sprinkle gets a seed of its own so that it does not repeat the light one's
            // sequence.
            c.Speckle(0, 0, 64, 32, t.mid, t.dark, 6, seed + 77);
            break;
    }
    if (kind == GroundKind::Grass || kind == GroundKind::Meadow || kind == GroundKind::Forest)
        for (int i = 0; i < 5; ++i) {
            // The tile number enters the places, so the tufts of two grassy grounds do not line
            // up. For grass, g is 1 and the first tuft stands at (19, 10).
            const int x = 12 + (i * 19 + g * 7) % 40, y = 9 + (i * 5 + g) % 14;
            // A tuft that would start outside the diamond is dropped rather than moved, so a tile
            // may have fewer than five.
            if (c.At(x, y) == ArtCanvas::kNone) continue;
            c.Set(x, y, t.dark);
            c.Set(x + 1, y - 1, t.dark);
            c.Set(x + 2, y, t.dark);
        }
    if (kind == GroundKind::Meadow)
        for (int i = 0; i < 4; ++i) c.Set(16 + i * 9, 12 + (i % 2) * 6, i % 2 != 0 ? 0xF0E060 : 0xF08CB0);
    if (kind == GroundKind::Warp) {
        // A ring of runes that glows.
        c.Ellipse(32, 16, 17, 8, art::kRune.dark);
        // The discs go from large to small, each leaving a rim of the one before.
        c.Ellipse(32, 16, 15, 7, art::kRune.mid);
        c.Ellipse(32, 16, 11, 5, art::kRune.light);
        c.Ellipse(32, 16, 6, 3, 0xF8F0FF);
    }
    Stamp(c, 24, 21, file, id, t.dark == art::kRune.dark ? art::kIdInk : t.dark);
}

namespace {

// A house of one cell: plaster walls lower than a wall block, a door and a
// window on the left face, a window on the right, under a hipped roof whose
// apex reaches the bitmap's top, so that a row of them reads as houses and
// not as one more wall.
void House(ArtCanvas& c, int bottom) {
    constexpr int kWalls = 28;
    PatternBlock(c, 32, bottom, 32, 16, kWalls, {Face::Plaster, art::kPlaster, art::kDarkWood});
    const double fcy = bottom + 1 - 16;
    // These two give the wall's foot in a column by the same slope as the block routine. If the
    // block's size or place changes, they have to change with it, or door and windows float off
    // the wall.
    auto leftFaceY = [&](int x) { return static_cast<int>(fcy + 16 * (x + 0.5) / 32); };
    auto rightFaceY = [&](int x) { return static_cast<int>(fcy + 16 * (1 - (x + 0.5 - 32) / 32)); };
    for (int x = 5; x < 14; ++x) {
        const int yb = leftFaceY(x);
        // Each column starts at its own foot, so the door leans with the wall. Every third column
        // is a dark gap between boards.
        for (int y = yb - 20; y < yb; ++y) c.Set(x, y, (x - 5) % 3 == 0 ? art::kDarkWood.dark : art::kWood.mid);
    }
    c.Set(11, leftFaceY(11) - 10, art::kGold.light);
    // A window is 9 wide and 10 high and begins 12 above the foot, with a bar through each middle.
    // The glass colour is passed in because the right wall lies in shade.
    auto window = [&](int x0, auto faceY, std::uint32_t glass) {
        for (int x = x0; x < x0 + 9; ++x) {
            const int yb = faceY(x);
            for (int y = yb - 22; y < yb - 12; ++y)
                c.Set(x, y, (x == x0 + 4 || y == yb - 17) ? art::kDarkWood.dark : glass);
        }
    };
    window(19, leftFaceY, 0x9CC4E4);
    window(43, rightFaceY, 0x7CA4C4);
    // The roof: its two front slopes from the eaves' corners to the apex,
    // the light one towards the left, its tiles in rows.
    const int eaves = static_cast<int>(fcy) - kWalls, apex = 1;
    for (int y = apex; y <= eaves + 16; ++y)
        for (int x = 0; x < 64; ++x) {
            const double xc = x + 0.5, d = std::abs(xc - 32);
            // The upper edge falls from the apex to the corners, and the lower one follows the top
            // of the walls. With eaves 56 a column 16 from the middle is roofed from 28.5 to 64;
            // at the corners both edges meet at 56, so the slopes end in a point.
            const double top = apex + (eaves - apex) * d / 32, foot = eaves + 16 * (1 - d / 32);
            if (y + 0.5 < top || y + 0.5 > foot) continue;
            const bool left = xc < 32;
            // Tile rows are counted from the roof's upper edge in each column, so they run down
            // with the slope instead of level.
            const bool joint = (y - static_cast<int>(top)) % 5 == 4;
            c.Set(x, y, joint ? art::kRoof.dark : left ? art::kRoof.light : art::kRoof.mid);
        }
    // A dark line from apex to lowest corner parts the two slopes.
    c.Line(32, apex, 32, eaves + 16, art::kRoof.dark);
}

}  // namespace

void ArtMap::Wall(ArtCanvas& c, int file, int id) {
    // Eight variants repeat: 1 is plain brick, 2 stone, 3 a closed and 4 an open door, 5 a hedge,
    // 6 planks, 7 the house and 8 windows. Id 109 is plain brick again.
    const int g = (id - 101) % 8 + 1;
    const int h = c.Height(), bottom = h - 1;
    // The house brings its own walls and roof, so it is finished here and skips the common block
    // below.
    if (g == 7) {
        House(c, bottom);
        c.Outline(0, 0, c.Width(), h, kOutline);
        // On the roof's right slope, clear of the door and the windows.
        Stamp(c, 36, 25, file, id, art::kPlaster.mid);
        return;
    }
    constexpr int kTall = 38;
    // Brick is the default, so doors and windows sit in brick walls without a case of their own.
    Facing f{Face::Brick, art::kBrick, art::kMortar};
    switch (g) {
        case 2:
            f = {Face::Stone, art::kStone, art::kMortar};
            break;
        case 5:
            f = {Face::Leaves, art::kHedge, art::kHedge};
            break;
        case 6:
            f = {Face::Planks, art::kWood, art::kDarkWood};
            break;
        default:
            break;
    }
    PatternBlock(c, 32, bottom, 32, 16, kTall, f);
    // Doors on the face towards the town's side (the right one); an open
    // door shows its dark way through and the leaf swung back.
    const double fcy = bottom + 1 - 16;
    // The foot of the right face, as the block routine computes it for hw 32 and hh 16.
    auto faceY = [&](int x) { return static_cast<int>(fcy + 16 * (1 - (x + 0.5 - 32) / 32)); };
    if (g == 3 || g == 4) {
        // The doorway is 14 wide and 26 high, which leaves 12 rows of wall above it. Open and
        // closed doors share the same opening.
        for (int x = 40; x < 54; ++x) {
            const int yb = faceY(x);
            for (int y = yb - 26; y < yb; ++y)
                c.Set(x, y, g == 3 ? ((x - 40) % 4 == 0 ? art::kDarkWood.dark : art::kWood.mid) : 0x2E2A3A);
        }
        if (g == 3)
            c.Fill(50, faceY(50) - 14, 2, 2, art::kGold.light);
        else
            for (int x = 36; x < 40; ++x) {
                // The leaf reaches two rows below the wall's foot while its top stays level with
                // the doorway, so it seems to stand out in front of the wall.
                const int yb = faceY(x) + 2;
                for (int y = yb - 28; y < yb; ++y) c.Set(x, y, art::kWood.light);
            }
    }
    if (g == 8) {
        // A window on each face.
        for (int x = 12; x < 22; ++x) {
            // The mirror of faceY for the left face: the foot drops towards the middle column.
            const int yb = static_cast<int>(fcy + 16 * (1 - (32 - (x + 0.5)) / 32));
            // The panes lie 16 to 28 above the foot on both faces, so the two windows are at one
            // height around the corner.
            for (int y = yb - 28; y < yb - 16; ++y)
                c.Set(x, y, (x == 16 || y == yb - 22) ? art::kDarkWood.dark : 0x9CC4E4);
        }
        for (int x = 42; x < 52; ++x) {
            const int yb = faceY(x);
            for (int y = yb - 28; y < yb - 16; ++y)
                c.Set(x, y, (x == 46 || y == yb - 22) ? art::kDarkWood.dark : 0x7CA4C4);
        }
    }
    c.Outline(0, 0, c.Width(), h, kOutline);
    // Light ink is needed for the label to show on brick; the other walls use the common label
    // ink.
    Stamp(c, 6, bottom - 22, file, id, f.pattern == Face::Brick ? art::kMortar.light : art::kIdInk);
}

namespace {

// Small standing things, on a footprint about the cell's middle, which lies
// 16 above the bitmap's lower middle.
void Barrel(ArtCanvas& c, int cx, int by) {
    // Body first, then the ovals for foot and lid, which round off its straight ends; the hoops go
    // over the wood last.
    c.Fill(cx - 9, by - 24, 19, 22, art::kWood.mid);
    c.Fill(cx + 3, by - 24, 7, 22, art::kWood.dark);
    c.Ellipse(cx, by - 2, 9, 4, art::kWood.dark);
    c.Ellipse(cx, by - 24, 9, 4, art::kWood.light);
    c.Ellipse(cx, by - 24, 6, 2, art::kDarkWood.mid);
    for (int y : {by - 19, by - 8}) c.Fill(cx - 9, y, 19, 2, art::kIron.dark);
}

void Tree(ArtCanvas& c, int cx, int by) {
    c.Fill(cx - 3, by - 26, 7, 24, art::kBark.mid);
    c.Fill(cx + 1, by - 26, 3, 24, art::kBark.dark);
    c.Ellipse(cx, by - 3, 7, 3, art::kBark.dark);
    // The three crowns shrink and move up and to the left, so the tree is lit from the same side
    // as the walls. The sprinkle over them has a fixed seed, so the tree is the same in every
    // bitmap.
    c.Ellipse(cx, by - 44, 20, 18, art::kLeaf.dark);
    c.Ellipse(cx - 3, by - 47, 17, 15, art::kLeaf.mid);
    c.Ellipse(cx - 7, by - 52, 9, 8, art::kLeaf.light);
    c.Speckle(cx - 20, by - 62, 40, 36, art::kLeaf.mid, art::kLeaf.dark, 9, 5);
}

void Chest(ArtCanvas& c, int cx, int by, bool open) {
    ArtMap::Block(c, cx, by, 14, 7, 12, art::kWood);
    c.Fill(cx - 14, by - 15, 29, 2, art::kGold.mid);
    c.Fill(cx - 1, by - 14, 3, 4, art::kGold.light);
    if (open) {
        // The dark opening is a little smaller than the chest's top and leaves a wooden rim. It
        // goes over the finished closed chest, so both states share one body.
        ArtMap::Diamond(c, cx, by - 19, 12, 6, 0x3A2A20);
        c.Fill(cx - 4, by - 23, 8, 3, art::kGold.light);
    }
}

void Signpost(ArtCanvas& c, int cx, int by) {
    c.Fill(cx - 1, by - 34, 3, 32, art::kDarkWood.mid);
    c.Fill(cx - 14, by - 36, 28, 12, art::kWood.light);
    c.Frame(cx - 14, by - 36, 28, 12, art::kDarkWood.dark);
    // Each line of writing starts 2 further in and is 4 shorter, so the lines of 18, 14 and 10
    // stay centred.
    for (int i = 0; i < 3; ++i) c.Fill(cx - 10 + i * 2, by - 32 + i * 3, 18 - i * 4, 1, art::kDarkWood.dark);
}

void Board(ArtCanvas& c, int cx, int by) {
    c.Fill(cx - 14, by - 36, 3, 34, art::kDarkWood.mid);
    c.Fill(cx + 12, by - 36, 3, 34, art::kDarkWood.mid);
    c.Fill(cx - 16, by - 40, 32, 22, art::kWood.mid);
    c.Frame(cx - 16, by - 40, 32, 22, art::kDarkWood.dark);
    c.Fill(cx - 12, by - 37, 10, 8, art::kParchment.light);
    c.Fill(cx + 1, by - 35, 10, 12, art::kParchment.mid);
    c.Fill(cx - 10, by - 27, 9, 7, art::kPlaster.light);
}

void Stool(ArtCanvas& c, int cx, int by) {
    for (int dx : {-8, 7}) c.Fill(cx + dx, by - 14, 2, 12, art::kDarkWood.mid);
    c.Fill(cx - 1, by - 12, 2, 12, art::kDarkWood.dark);
    // The seat covers the tops of the legs, and the back is painted after it because it rises from
    // the seat.
    ArtMap::Diamond(c, cx, by - 16, 11, 5.5, art::kWood.light);
    c.Fill(cx + 6, by - 32, 2, 16, art::kDarkWood.mid);
    c.Fill(cx - 4, by - 32, 2, 16, art::kDarkWood.mid);
    c.Fill(cx - 4, by - 32, 12, 4, art::kWood.mid);
}

void Well(ArtCanvas& c, int cx, int by) {
    c.Ellipse(cx, by - 6, 17, 8, art::kStone.dark);
    // The wall runs from the middle of the lower oval to the middle of the upper one. Rim and then
    // water have to follow, or the wall would cut through them.
    c.Fill(cx - 17, by - 18, 35, 12, art::kStone.mid);
    c.Ellipse(cx, by - 18, 17, 8, art::kStone.light);
    c.Ellipse(cx, by - 18, 13, 6, art::kWater.dark);
    for (int dx : {-16, 15}) c.Fill(cx + dx, by - 42, 2, 26, art::kDarkWood.mid);
    c.Line(cx - 19, by - 42, cx, by - 50, art::kRoof.mid, 2);
    c.Line(cx, by - 50, cx + 19, by - 42, art::kRoof.dark, 2);
}

void Portal(ArtCanvas& c, int cx, int by) {
    // The offsets are the pillars' left edges, not their middles.
    for (int dx : {-16, 14}) {
        c.Fill(cx + dx, by - 40, 4, 36, art::kStone.mid);
        c.Fill(cx + dx + 2, by - 40, 2, 36, art::kStone.dark);
    }
    c.Fill(cx - 18, by - 44, 38, 5, art::kStone.light);
    c.Ellipse(cx, by - 22, 10, 15, art::kRune.mid);
    c.Ellipse(cx, by - 22, 6, 10, art::kRune.light);
    c.Ellipse(cx, by - 22, 2, 4, 0xF8F0FF);
}

void Jukebox(ArtCanvas& c, int cx, int by) {
    ArtMap::Block(c, cx, by, 12, 6, 26, art::kDarkWood);
    c.Ellipse(cx - 5, by - 22, 4, 5, art::kGold.mid);
    c.Ellipse(cx - 5, by - 22, 2, 3, art::kCloth.dark);
    // A note over the box, or it reads as one more cupboard.
    c.Ellipse(cx + 2, by - 44, 3, 2, art::kGold.light);
    // The stem rises from the note's head and carries the flag at its top.
    c.Fill(cx + 4, by - 55, 2, 11, art::kGold.light);
    c.Line(cx + 5, by - 55, cx + 9, by - 51, art::kGold.light, 2);
}

void Locker(ArtCanvas& c, int cx, int by) {
    ArtMap::Block(c, cx, by, 12, 6, 32, art::kIron);
    c.Fill(cx - 10, by - 28, 2, 18, art::kIron.dark);
    c.Fill(cx - 5, by - 24, 3, 5, art::kGold.mid);
}

void Bush(ArtCanvas& c, int cx, int by) {
    c.Ellipse(cx, by - 10, 16, 10, art::kHedge.dark);
    c.Ellipse(cx - 3, by - 13, 12, 8, art::kHedge.mid);
    c.Ellipse(cx - 6, by - 16, 5, 4, art::kHedge.light);
    c.Set(cx + 4, by - 12, 0xE05050);
    c.Set(cx - 8, by - 9, 0xE05050);
}

void Lamp(ArtCanvas& c, int cx, int by) {
    c.Fill(cx - 1, by - 46, 3, 44, art::kIron.dark);
    c.Fill(cx - 4, by - 4, 9, 3, art::kIron.mid);
    // The lantern is painted over the top of the pole, and its frame over the glow.
    c.Fill(cx - 4, by - 54, 9, 9, 0xFFE8A0);
    c.Frame(cx - 4, by - 54, 9, 9, art::kIron.dark);
}

void Post(ArtCanvas& c, int cx, int by) {
    c.Fill(cx - 2, by - 40, 5, 38, art::kWood.mid);
    c.Fill(cx - 12, by - 32, 25, 4, art::kWood.light);
    c.Ellipse(cx, by - 42, 5, 5, art::kSand.mid);
}

void Flowers(ArtCanvas& c, int cx, int by) {
    ArtMap::Diamond(c, cx, by - 8, 16, 8, art::kPath.dark);
    constexpr std::uint32_t kPetals[] = {0xF06080, 0xF0E050, 0xC080F0, 0xF8F0F0};
    for (int i = 0; i < 9; ++i) {
        // Since 21 is three times 7, the flowers stand in three columns 7 apart, while the second
        // remainder gives each of the nine its own row. The petals end one row above the leaf
        // pixel, so the green stays visible.
        const int x = cx - 10 + (i * 7) % 21, y = by - 12 + (i * 5) % 9;
        c.Set(x, y + 1, art::kLeaf.mid);
        c.Fill(x - 1, y - 1, 3, 2, kPetals[i % 4]);
    }
}

void Hut(ArtCanvas& c, int cx, int by) {
    PatternBlock(c, cx, by, 24, 12, 24, {Face::Plaster, art::kPlaster, art::kDarkWood});
    c.Fill(cx + 6, by - 26, 8, 16, art::kWood.dark);
    // Each slope is built from 14 lines that move inwards at the eaves and down at the apex. The
    // right side mirrors the left in a darker shade.
    for (int i = 0; i < 14; ++i) {
        c.Line(cx - 26 + i, by - 36 + i / 2 - 12 + 12, cx - 2 + i / 2, by - 62 + i, art::kRoof.mid);
        c.Line(cx + 26 - i, by - 36 + i / 2, cx + 2 - i / 2, by - 62 + i, art::kRoof.dark);
    }
}

void Crate(ArtCanvas& c, int cx, int by) {
    PatternBlock(c, cx, by, 14, 7, 20, {Face::Planks, art::kWood, art::kDarkWood});
    // The brace crosses the left face only, from its upper outer corner towards the middle edge.
    c.Line(cx - 13, by - 26, cx - 1, by - 3, art::kDarkWood.mid);
}

// Object and Overlay both choose by these numbers, so renumbering a thing here changes two sets of
// bitmaps. Any other number gives flowers.
void DrawThing(ArtCanvas& c, int kind, int cx, int by) {
    switch (kind) {
        case 1:
            Barrel(c, cx, by);
            break;
        case 2:
            Crate(c, cx, by);
            break;
        case 3:
            Stool(c, cx, by);
            break;
        case 4:
            Chest(c, cx, by, false);
            break;
        case 5:
            Tree(c, cx, by);
            break;
        case 6:
            Signpost(c, cx, by);
            break;
        case 7:
            Well(c, cx, by);
            break;
        case 8:
            Hut(c, cx, by);
            break;
        case 9:
            Portal(c, cx, by);
            break;
        case 10:
            Board(c, cx, by);
            break;
        case 11:
            Jukebox(c, cx, by);
            break;
        case 12:
            Locker(c, cx, by);
            break;
        case 13:
            Bush(c, cx, by);
            break;
        case 14:
            Lamp(c, cx, by);
            break;
        case 15:
            Post(c, cx, by);
            break;
        default:
            Flowers(c, cx, by);
            break;
    }
}

}  // namespace

void ArtMap::Object(ArtCanvas& c, int file, int id) {
    const int kind = (id - 101) % 16 + 1;
    // Things stand 14 rows above the bottom edge to leave room for the tag.
    const int by = c.Height() - 14, cx = c.Width() / 2;
    // Id 117 would wrap round to kind 1, the barrel, and is caught first to show the open chest.
    // From 118 on the set repeats with the crate.
    if (id == 117)
        Chest(c, cx, by, true);
    else
        DrawThing(c, kind, cx, by);
    c.Outline(0, 0, c.Width(), c.Height(), kOutline);
    Tag(c, cx, file, id);
}

void ArtMap::Overlay(ArtCanvas& c, int file, int id) {
    // A sign, flowers, a bush, a lamp, then the others of the object set.
    constexpr int kKinds[] = {6, 16, 13, 14, 1, 15, 2, 9};
    const int by = c.Height() - 14, cx = c.Width() / 2;
    // The list is indexed from id 101, so 101 is the signpost, and 109 begins it again.
    DrawThing(c, kKinds[(id - 101) % 8], cx, by);
    c.Outline(0, 0, c.Width(), c.Height(), kOutline);
    Tag(c, cx, file, id);
}

void ArtMap::Top(ArtCanvas& c, int file, int id) {
    // Over the cell, 64 pixels up: an awning, a tree's crown, a roof's eave
    // or a garland of flags.
    const int kind = (id - 101) % 4;
    const int w = c.Width(), h = c.Height();
    if (kind == 0) {
        for (int x = 4; x < w - 4; ++x) {
            // Both edges drop one pixel for every four away from the middle, so the cloth stays 14
            // high and slopes to the sides. On a canvas 64 wide, column 4 lies 7 lower than the
            // middle.
            const int top = h - 34 + std::abs(x - w / 2) / 4, bottom = h - 20 + std::abs(x - w / 2) / 4;
            for (int y = top; y < bottom; ++y) c.Set(x, y, (x / 6) % 2 != 0 ? art::kCloth.mid : art::kPlaster.light);
        }
        // The fringe hangs from the same sloping lower edge, so the two formulas have to stay
        // alike.
        for (int x = 4; x < w - 4; x += 6) c.Fill(x, h - 20 + std::abs(x - w / 2) / 4, 4, 3, art::kCloth.dark);
    } else if (kind == 1) {
        c.Ellipse(w / 2, h / 2 + 6, 28, 20, art::kLeaf.dark);
        c.Ellipse(w / 2 - 4, h / 2 + 2, 22, 15, art::kLeaf.mid);
        c.Ellipse(w / 2 - 10, h / 2 - 4, 9, 7, art::kLeaf.light);
    } else if (kind == 2) {
        for (int i = 0; i < 20; ++i) {
            c.Line(2, h - 26 + i / 2, w / 2, h - 42 + i / 2, art::kRoof.mid, 1);
            c.Line(w / 2, h - 42 + i / 2, w - 3, h - 26 + i / 2, art::kRoof.dark, 1);
        }
    } else {
        c.Line(2, h - 40, w - 3, h - 36, art::kDarkWood.mid, 1);
        for (int i = 0; i < 8; ++i) {
            // The flags sink half a pixel a step to follow the rope, which falls 4 pixels over the
            // whole width. Their spacing is fixed, and the last one ends at column 59.
            const int x = 5 + i * 7, y = h - 40 + i / 2;
            for (int r = 0; r < 7; ++r)
                c.Fill(x + r / 2, y + r, 6 - r, 1, i % 2 != 0 ? art::kCloth.mid : art::kGold.mid);
        }
    }
    c.Outline(0, 0, w, h, kOutline);
    Stamp(c, w / 2 - 8, h - 30, file, id, art::kIdInk);
}

void ArtMap::Shadow(ArtCanvas& c, int file, int id) {
    const int w = c.Width(), h = c.Height();
    // The remainder is taken before the product, so four sizes repeat: 10, 13, 16 and 19.
    const int r = 10 + (id - 101) % 4 * 3;
    c.Ellipse(w / 2, h / 2, r + 8, r / 2 + 4, 0x282830);
    // The darker core goes over the wider pale oval, which is left as a soft rim. Shadows get no
    // outline.
    c.Ellipse(w / 2, h / 2, r, r / 2, 0x1E1E24);
    Stamp(c, w / 2 - 8, h / 2 - 2, file, id, 0x5A5A66);
}

void ArtMap::Animated(ArtCanvas& c, int file, int id) {
    // Twelve ids in a row are the frames of one thing: 101 to 112 are the fire, and from 113 on it
    // is the fountain.
    const int k = (id - 101) % 12, object = (id - 101) / 12;
    const int w = c.Width(), by = c.Height() - 14, cx = w / 2;
    if (object == 0) {
        // A campfire: logs and a flame that flickers from frame to frame.
        c.Line(cx - 12, by - 2, cx + 12, by - 8, art::kBark.mid, 3);
        c.Line(cx - 12, by - 8, cx + 12, by - 2, art::kBark.dark, 3);
        // The height jumps between 16 and 22 from frame to frame, 16, 21, 19, 17 and so on, which
        // makes the flicker. It is never zero, so the rows below can divide by it.
        const int lean = (k % 4) - 2, tall = 16 + (k * 5) % 7;
        for (int y = 0; y < tall; ++y) {
            // Rows are counted upwards from the logs: 17 pixels wide at the bottom, 1 at the tip.
            // The colours change by thirds, so a flame 16 high is red for 5 rows, orange for 5 and
            // yellow above.
            const int half = (tall - y) * 8 / tall;
            const std::uint32_t colour = y < tall / 3 ? 0xE85020 : y < 2 * tall / 3 ? 0xF0A030 : 0xF8E070;
            c.Fill(cx - half + lean * y / tall, by - 6 - y, 2 * half + 1, 1, colour);
        }
    } else {
        // A fountain whose jets rise and fall.
        c.Ellipse(cx, by - 6, 22, 10, art::kStone.mid);
        c.Ellipse(cx, by - 8, 18, 8, art::kWater.mid);
        c.Fill(cx - 2, by - 26, 5, 20, art::kStone.light);
        // The jet's height moves between 6 and 15 in steps of 3 that wrap round: 6, 9, 12, 15, 8.
        const int jet = 6 + (k * 3) % 10;
        c.Fill(cx - 1, by - 26 - jet, 3, jet, art::kWater.light);
        // The side jets start at the top of the middle one, so they rise and fall with it while
        // their ends stay in the basin.
        for (int s : {-1, 1}) c.Line(cx, by - 26 - jet, cx + s * 12, by - 12, art::kWater.light);
    }
    c.Outline(0, 0, w, c.Height(), kOutline);
    Tag(c, cx, file, id);
}
