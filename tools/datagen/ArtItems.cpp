/*
 * Paints the item pictures, the spell and skill icons, the quest markers and the spell effects'
 * frames onto a canvas the caller has already sized. An item id is first turned into a graphic
 * number, which picks one small painter; that painter gets the whole canvas as a box and derives
 * its measures from it, so one routine serves both the ground and the inventory size. Painters lay
 * later shapes over earlier ones, so their order of calls is part of the picture. Nothing is kept
 * between calls: the same id and canvas size give the same drawing.
 */
#include "ArtItems.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ArtFigure.h"
#include "ArtPalette.h"

namespace {

using art::kOutline;

// The picture's area in canvas pixels. The halves round down, so in a box 32 wide from 0 the
// centre is column 16, the right one of the two middle columns.
struct Box {
    int x, y, w, h;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

void Coins(ArtCanvas& c, Box b, int count) {
    for (int i = 0; i < count; ++i) {
        // A fixed scatter instead of random places, so a heap looks the same on every run. Coin 0
        // lies 6 left of the centre on the bottom row, coin 1 lies 1 right of it and 3 higher, and
        // coin 4 is back at 6 left but 5 higher. Later coins are painted over earlier ones.
        const int x = b.cx() - 6 + (i * 7) % 13 - (i / 3) * 2, y = b.y + b.h - 7 - (i % 3) * 3 - (i / 4) * 2;
        c.Ellipse(x, y, 4, 2, art::kCoin.dark);
        c.Ellipse(x, y - 1, 4, 2, art::kCoin.mid);
        c.Fill(x - 2, y - 2, 2, 1, art::kCoin.light);
    }
}

void Bread(ArtCanvas& c, Box b) {
    // The minimum radii keep a loaf visible in a very low or narrow picture, where the divisions
    // would shrink it to nothing.
    const int rx = std::max(4, b.w / 2 - 3), ry = std::max(3, b.h / 4);
    c.Ellipse(b.cx(), b.cy() + 1, rx, ry, art::kCrust.dark);
    c.Ellipse(b.cx(), b.cy(), rx, ry - 1, art::kCrust.mid);
    for (int i = -1; i <= 1; ++i)
        c.Line(b.cx() + i * rx / 2 - 1, b.cy() - 2, b.cx() + i * rx / 2 + 1, b.cy() + 1, art::kCrust.light);
}

void Sword(ArtCanvas& c, Box b, bool upright) {
    const int x0 = upright ? b.cx() : b.x + 4, y0 = upright ? b.y + b.h - 3 : b.y + b.h - 5;
    const int x1 = upright ? b.cx() : b.x + b.w - 4, y1 = upright ? b.y + 2 : b.y + 4;
    // The hilt takes a fifth of the length, and the same fraction is applied to x and y so that
    // the grip stays in line with the blade. In a slanted 32 by 32 picture the pommel is at (4,
    // 27), the tip at (28, 4) and the guard at (8, 23).
    const int hilt = upright ? b.h / 5 : b.w / 5;
    const int hx = x0 + (x1 - x0) * hilt / (upright ? b.h : b.w), hy = y0 + (y1 - y0) * hilt / (upright ? b.h : b.w);
    c.Line(hx, hy, x1, y1, art::kBlade.mid, 3);
    c.Line(hx, hy, x1, y1, art::kBlade.light, 1);
    c.Line(x0, y0, hx, hy, art::kDarkWood.mid, 2);
    if (upright)
        c.Fill(b.cx() - 5, hy - 1, 11, 3, art::kGold.mid);
    else
        c.Line(hx - 3, hy - 3, hx + 3, hy + 3, art::kGold.mid, 2);
}

// A leather jerkin: sleeves, a body that narrows to the belt, a collar.
void Armour(ArtCanvas& c, Box b) {
    const int top = b.y + 3, bottom = b.y + b.h - 3, l = b.x + 2, r = b.x + b.w - 3;
    const int sleeve = top + b.h / 4, inset = b.w / 5;
    for (int y = top; y <= bottom; ++y) {
        // Above the sleeve line the rows widen downwards to the cuffs, then the edge steps in to
        // the body. At 32 by 32 the inset goes from 2 at the shoulder to 0 at the cuff, then stays
        // 6, which leaves a body 16 wide.
        const int in = y < sleeve ? (sleeve - y) / 3 : inset;
        c.Fill(l + in, y, r - l - 2 * in + 1, 1, art::kLeather.mid);
        c.Set(l + in, y, art::kLeather.light);
        c.Set(r - in, y, art::kLeather.dark);
    }
    for (int y = top; y < top + b.h / 6; ++y) {
        // The collar is a wedge that narrows downwards, from 7 to 3 pixels in a picture 32 high.
        // The front seam begins where it ends.
        const int half = (top + b.h / 6 - y) / 2 + 1;
        c.Fill(b.cx() - half, y, 2 * half + 1, 1, art::kLeather.dark);
    }
    c.Fill(b.cx(), top + b.h / 6, 1, bottom - top - b.h / 6 - b.h / 4, art::kLeather.dark);
    c.Fill(l + inset, b.y + b.h * 2 / 3, r - l - 2 * inset + 1, 3, art::kDarkWood.dark);
    c.Fill(b.cx() - 1, b.y + b.h * 2 / 3, 3, 3, art::kCoin.mid);
}

void Key(ArtCanvas& c, Box b) {
    c.Ellipse(b.x + b.w / 3, b.cy(), 4, 4, art::kGold.mid);
    // Clears the middle of the bow back to unpainted. It has to follow the gold disc, which would
    // fill the hole again.
    c.Ellipse(b.x + b.w / 3, b.cy(), 2, 2, ArtCanvas::kNone);
    c.Fill(b.x + b.w / 3 + 4, b.cy() - 1, b.w / 2 - 2, 3, art::kGold.mid);
    c.Fill(b.x + b.w - 7, b.cy() + 2, 2, 3, art::kGold.dark);
    c.Fill(b.x + b.w - 4, b.cy() + 2, 2, 2, art::kGold.dark);
}

void Potion(ArtCanvas& c, Box b, std::uint32_t liquid, std::uint32_t light) {
    // The smaller side sets the flask's radius, so it stays round in a picture that is not square.
    // The liquid is one pixel smaller and sits one lower, which leaves more glass showing above it
    // than below.
    const int r = std::min(b.w, b.h) / 3;
    c.Ellipse(b.cx(), b.y + b.h - r - 2, r, r, 0xC8D8E8);
    c.Ellipse(b.cx(), b.y + b.h - r - 1, r - 1, r - 2, liquid);
    c.Fill(b.cx() - 2, b.y + b.h - 2 * r - 6, 5, 6, 0xC8D8E8);
    c.Fill(b.cx() - 2, b.y + b.h - 2 * r - 8, 5, 3, art::kWood.mid);
    c.Fill(b.cx() - r / 2, b.y + b.h - r - 3, 2, 2, light);
}

void Shield(ArtCanvas& c, Box b) {
    const int rx = b.w / 2 - 3, ry = b.h / 2 - 3;
    c.Ellipse(b.cx(), b.cy(), rx, ry, art::kIron.mid);
    c.Ellipse(b.cx(), b.cy(), rx - 2, ry - 2, art::kWood.mid);
    for (int x = b.cx() - rx + 4; x < b.cx() + rx - 2; x += 5)
        c.Fill(x, b.cy() - ry + 3, 1, 2 * ry - 5, art::kWood.dark);
    c.Ellipse(b.cx(), b.cy(), rx / 4 + 1, ry / 4 + 1, art::kIron.light);
}

void Spear(ArtCanvas& c, Box b) {
    c.Fill(b.cx() - 1, b.y + 10, 3, b.h - 12, art::kWood.mid);
    c.Fill(b.cx(), b.y + 10, 1, b.h - 12, art::kWood.light);
    // The point gains a pixel on each side every three rows, so it is 1, 3 and then 5 wide. Its
    // last row overlaps the top of the shaft, so no gap shows.
    for (int r = 0; r < 9; ++r) c.Fill(b.cx() - r / 3, b.y + 2 + r, 2 * (r / 3) + 1, 1, art::kBlade.light);
}

void Lute(ArtCanvas& c, Box b) {
    const int r = std::min(b.w / 2 - 2, b.h / 4);
    c.Ellipse(b.cx(), b.y + b.h - r - 2, r, r + 1, art::kWood.mid);
    c.Ellipse(b.cx(), b.y + b.h - r - 2, 2, 2, art::kDarkWood.dark);
    c.Fill(b.cx() - 1, b.y + 4, 3, b.h - 2 * r - 4, art::kDarkWood.mid);
    c.Fill(b.cx() - 2, b.y + 2, 5, 4, art::kDarkWood.dark);
    // The string comes last because it has to run over the neck and across the sound hole.
    c.Fill(b.cx(), b.y + 4, 1, b.h - r - 4, art::kPlaster.light);
}

// A map folded in three, its road and the square showing on the top fold.
void FoldedMap(ArtCanvas& c, Box b) {
    const int w = b.w - 4, h = b.h * 3 / 4, x = b.x + 2, y = b.y + (b.h - h) / 2;
    // Each fold is a pixel wider than a third to cover what the division drops. With w at 28 the
    // folds start at 2, 11 and 20 and are 10 wide, so they reach column 29 without a gap.
    for (int i = 0; i < 3; ++i)
        c.Fill(x + i * w / 3, y + (i % 2 == 0 ? 0 : 1), w / 3 + 1, h - 1,
               i % 2 == 0 ? art::kParchment.light : art::kParchment.dark);
    c.Fill(x + w / 2, y + 2, 2, h - 5, art::kRoad.dark);
    c.Fill(x + w / 2 - 3, y + h / 2 - 2, 8, 5, art::kCobble.dark);
    c.Fill(x + 2, y + h - 4, w / 3, 1, art::kGrass.dark);
    c.Fill(x + w - 5, y + 2, 3, 3, art::kCloth.mid);
}

void Sack(ArtCanvas& c, Box b) {
    c.Ellipse(b.cx(), b.cy() + 2, b.w / 3, b.h / 3, art::kSand.dark);
    c.Fill(b.cx() - 2, b.cy() - b.h / 3, 5, 4, art::kSand.mid);
    c.Fill(b.cx() - 3, b.cy() - b.h / 3 + 3, 7, 1, art::kDarkWood.mid);
}

// Spell and skill symbols, one a number.
void Symbol(ArtCanvas& c, int cx, int cy, int g) {
    // The symbols repeat after eight, so 9 shows the cross again. Numbers are expected to start at
    // 1.
    switch ((g - 1) % 8) {
        case 0:  // heal: a cross of light
            c.Fill(cx - 3, cy - 9, 7, 19, 0x58D060);
            c.Fill(cx - 9, cy - 3, 19, 7, 0x58D060);
            c.Fill(cx - 1, cy - 7, 3, 15, 0xC8F8C0);
            break;
        case 1:  // fire bolt: a flame
            c.Ellipse(cx, cy + 3, 7, 7, 0xE85020);
            for (int y = 0; y < 12; ++y) c.Fill(cx - (12 - y) / 2, cy - 10 + y, 12 - y, 1, 0xE85020);
            c.Ellipse(cx, cy + 4, 4, 4, 0xF8C040);
            c.Ellipse(cx, cy + 5, 2, 2, 0xFFF0A0);
            break;
        case 2:  // stone skin: a grey shield
            c.Ellipse(cx, cy, 9, 11, art::kStone.dark);
            c.Ellipse(cx, cy - 1, 7, 9, art::kStone.mid);
            c.Ellipse(cx - 2, cy - 4, 3, 3, art::kStone.light);
            break;
        case 3:  // ballad: a note
            c.Ellipse(cx - 4, cy + 6, 4, 3, 0xF0D070);
            c.Fill(cx - 1, cy - 9, 2, 15, 0xF0D070);
            c.Line(cx, cy - 9, cx + 6, cy - 5, 0xF0D070, 2);
            break;
        case 4:  // a bolt
            c.Line(cx + 4, cy - 11, cx - 3, cy, 0xF0E060, 3);
            c.Line(cx - 3, cy, cx + 3, cy, 0xF0E060, 3);
            c.Line(cx + 3, cy, cx - 4, cy + 11, 0xF0E060, 3);
            break;
        case 5:  // a drop
            c.Ellipse(cx, cy + 4, 7, 7, 0x4C90E0);
            // The tip widens from 1 to 13 pixels on its way down and runs into the disc painted
            // before it.
            for (int y = 0; y < 10; ++y) c.Fill(cx - y * 7 / 10, cy - 8 + y, 2 * (y * 7 / 10) + 1, 1, 0x4C90E0);
            break;
        case 6:  // a star
            // Steps 0 and 1 give the right and left arms, steps 2 and 3 the lower and upper ones.
            for (int i = 0; i < 4; ++i)
                c.Line(cx, cy, cx + (i % 2 == 0 ? 10 : -10) * (i < 2 ? 1 : 0), cy + (i < 2 ? 0 : (i == 2 ? 10 : -10)),
                       0xF8E8A0, 3);
            c.Ellipse(cx, cy, 3, 3, 0xFFFFE0);
            break;
        default:  // an eye
            c.Ellipse(cx, cy, 11, 6, 0xE8E8F0);
            c.Ellipse(cx, cy, 4, 4, 0x5080C0);
            c.Ellipse(cx, cy, 2, 2, 0x202838);
            break;
    }
}

}  // namespace

void ArtItems::Item(ArtCanvas& c, int file, int id) {
    // The item graphic a bitmap shows: the drawing asks for 2g + 101 for
    // graphic g + 1, and for the heaps of gold for 134 to 138 themselves.
    const bool heap = id >= 369;
    // The two ids of a pair give the same graphic through the integer division: 103 and 104 are
    // both 2, and 369 and 370 are both 134.
    const int g = heap ? 134 + (id - 369) / 2 : (id - 101) / 2 + 1;
    const Box b{0, 0, c.Width(), c.Height()};
    switch (g) {
        case 1:
            Coins(c, b, 5);
            break;
        case 2:
            Bread(c, b);
            break;
        case 3:
            Sword(c, b, b.h > b.w);
            break;
        case 4:
            Armour(c, b);
            break;
        case 5:
            Key(c, b);
            break;
        case 6:
            Potion(c, b, 0xD83040, 0xF8A0A0);
            break;
        case 7:
            Potion(c, b, 0x3C68E0, 0xA0C0F8);
            break;
        case 8:
            Shield(c, b);
            break;
        case 9:
            Spear(c, b);
            break;
        case 10:
            Lute(c, b);
            break;
        case 11:
            FoldedMap(c, b);
            break;
        default:
            // The heaps grow by three coins a step, from 2 for graphic 134 to 14 for 138. A
            // graphic without a painter of its own becomes a sack, so no id leaves the picture
            // empty.
            if (heap)
                Coins(c, b, 2 + 3 * (g - 134));
            else
                Sack(c, b);
            break;
    }
    // The outline needs the finished shape, so it follows the painter.
    c.Outline(0, 0, c.Width(), c.Height(), kOutline);
    (void)file;
}

void ArtItems::Icons(ArtCanvas& c, int file, int id) {
    // Both cells hold the same symbol and differ only in ground and frame. They are 34 wide and
    // side by side, so the canvas has to be at least 68 wide.
    for (int cell = 0; cell < 2; ++cell) {
        const int x = 34 * cell;
        c.Fill(x, 0, 34, 32, cell == 0 ? 0x34304A : 0x5A4C30);
        c.Frame(x, 0, 34, 32, cell == 0 ? art::kSlate.light : art::kGold.light);
        c.Frame(x + 1, 1, 32, 30, cell == 0 ? art::kSlate.dark : art::kGold.dark);
        Symbol(c, x + 17, 16, id - 100);
        c.Stamp(x + 3, 25, file, id, cell == 0 ? art::kSlate.light : art::kGold.light);
    }
}

void ArtItems::Marker(ArtCanvas& c, int file, int id) {
    const bool offer = id == 103;
    c.Ellipse(8, 8, 7, 7, offer ? art::kGold.mid : art::kMana);
    c.Ellipse(8, 8, 5, 5, offer ? art::kGold.light : 0x7CA8F0);
    c.Text(7, 4, offer ? "!" : "?", art::kOutline);
    (void)file;
}

void ArtItems::Effect(ArtCanvas& c, int file, int id, int cellWidth) {
    // Three ids in a row are the layers of one effect: 101 to 103 belong to effect 0, 104 starts
    // effect 1. The hues repeat after eight effects.
    const int e = (id - 101) / 3, layer = (id - 101) % 3;
    constexpr std::uint32_t kHues[8][2] = {{0xF8E070, 0xE89030}, {0x80E0F0, 0x3C90E0}, {0xF08060, 0xD03828},
                                           {0xB0F090, 0x48B048}, {0xE0A0F8, 0x9050D0}, {0xF8F8E0, 0xC0C0A0},
                                           {0xF0C060, 0xB06020}, {0xA0D8F8, 0x6088C8}};
    const auto& hue = kHues[e % 8];
    // The cell width must not be zero. A canvas narrower than one cell gives no frames, and the
    // loop with its division by the frame count is then never entered.
    const int frames = c.Width() / cellWidth;
    for (int f = 0; f < frames; ++f) {
        const int cx = f * cellWidth + cellWidth / 2, cy = c.Height() / 2;
        // The ring grows to 2 short of half the cell in the last frame, which leaves room for the
        // dots' own radius. With four cells of 64 the radius goes from 10 to 30.
        const int r = 4 + (f + 1) * (cellWidth / 2 - 6) / frames;
        for (int k = 0; k < 8; ++k) {
            // The dots are an eighth of a turn apart and move on by half that in each frame. A
            // layer adds a whole step, which puts each dot on its neighbour's place, so layer 1
            // shows the two hues swapped.
            const double a = (k + f * 0.5 + layer) * 3.14159265 / 4;
            const int x = cx + static_cast<int>(r * std::cos(a)), y = cy + static_cast<int>(r * std::sin(a) * 0.8);
            c.Ellipse(x, y, 2, 2, hue[k % 2]);
            c.Set(x, y, 0xFFF8E8);
        }
        // The core shrinks from 6 by one a frame and is held at 1, so a long effect never asks for
        // a zero or negative radius. The middle layer goes without it.
        if (layer != 1) c.Ellipse(cx, cy, std::max(1, 6 - f), std::max(1, 6 - f), hue[1]);
        c.Text(f * cellWidth + 2, 2, std::to_string(f), hue[0]);
    }
    (void)file;
}
