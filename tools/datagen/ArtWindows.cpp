#include "ArtWindows.h"

#include <string>

#include "ArtPalette.h"
#include "ArtUi.h"
#include "ArtWriter.h"
#include "SyntheticWorld.h"

namespace {

// The light field the status line and the clock write on: the theme's
// default for that text is black.
constexpr std::uint32_t kStripField = 0xE4D8B4, kStripRim = 0x8A7C5C;
constexpr std::uint32_t kWindowField = 0x4C5468, kSlotField = 0x2E3444;

int TextWidth(const std::string& s) { return ArtCanvas::TextWidth(s); }

// The hotkey window's cells: 51 by 46, two blocks of four, the second
// block 8 pixels further right than a ninth column would be.
int SlotX(int column) { return 18 + 51 * column + (column >= 4 ? 8 : 0); }
int SlotY(int row) { return 25 + 46 * row; }

std::string KeyName(int slot) {
    const std::string key = "F" + std::to_string(slot % 8 + 1);
    return slot < 8 ? key : "S" + key;
}

}  // namespace

void ArtWindows::StatusStrip(ArtCanvas& c, int x, int y, int w, int h) {
    c.Fill(x, y, w, h, kStripField);
    c.Frame(x, y, w, h, kStripRim);
    c.Fill(x + 1, y + 1, w - 2, 1, 0xF4ECD0);
}

void ArtWindows::KeyLabels(ArtCanvas& c) {
    for (int n = 0; n < 16; ++n) {
        const int x = 18 * n + 148, y = 91;
        // A key cap in the cell's corner; the second row's keys are held
        // with Shift (or Alt), which the S before them says.
        c.Fill(x, y, 18, 13, art::kSlate.dark);
        c.Fill(x + 1, y + 1, 16, 11, art::kParchment.light);
        c.Fill(x + 1, y + 11, 16, 1, art::kParchment.dark);
        const std::string name = KeyName(n);
        c.Text(x + 1 + (16 - TextWidth(name)) / 2 + 1, y + 4, name, art::kIdInk);
    }
}

void ArtWindows::HotkeyWindow(ArtCanvas& c, int file, int id) {
    const int w = c.Width(), h = c.Height();
    ArtUi::Panel(c, 0, 0, w, h, kWindowField);
    c.Text(18, 8, "HOTKEYS", art::kGold.light, 2);
    c.Text(150, 6, "TOP ROW: F1 TO F8", art::kLabel);
    c.Text(150, 14, "LOWER ROW: SHIFT OR ALT WITH F1 TO F8", art::kLabel);
    for (int block = 0; block < 2; ++block)
        c.Frame(SlotX(4 * block) - 2, SlotY(0) - 2, 4 * 51 + 3, 2 * 46 + 3, art::kGold.dark);
    for (int slot = 0; slot < 16; ++slot) {
        const int x = SlotX(slot % 8), y = SlotY(slot / 8);
        ArtUi::Well(c, x + 1, y + 1, 49, 44, kSlotField);
    }
    c.Text(18, 126, "DRAG AN ITEM OR A SPELL", art::kLabel);
    c.Text(18, 135, "ONTO A SLOT, RIGHT CLICK", art::kLabel);
    c.Text(18, 144, "A SLOT TO EMPTY IT", art::kLabel);
    c.Text(284, 126, "THE KEYS WORK ONCE", art::kLabel);
    c.Text(284, 135, "THIS WINDOW IS CLOSED", art::kLabel);
    c.Stamp(w - 30, h - 9, file, id, art::kIdPaper);
}

void ArtWindows::NoteGrid(ArtCanvas& c, int file, int id, bool lit) {
    // Twelve notes a row as a keyboard lays them out, sharps dark; three
    // rows, an octave each, lowest on top.
    static constexpr bool kSharp[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
    static constexpr const char* kNames[12] = {"C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B"};
    const int x0 = lit ? 0 : 15, y0 = lit ? 0 : 15;
    if (!lit) {
        ArtUi::Panel(c, 0, 0, c.Width(), c.Height(), ArtWriter::BaseColour(file, id));
        c.Fill(x0 - 2, y0 - 2, 12 * 20 + 4, 3 * 20 + 4, art::kSlate.dark);
    }
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 12; ++column) {
            const int x = x0 + 20 * column, y = y0 + 20 * row;
            const bool sharp = kSharp[column];
            const std::uint32_t field =
                lit ? (sharp ? art::kLit.dark : art::kLit.light) : (sharp ? 0x30343C : 0xEAE4D4);
            c.Fill(x, y, 20, 20, art::kSlate.dark);
            ArtUi::Well(c, x + 1, y + 1, 18, 18, field);
            if (lit) c.Frame(x + 1, y + 1, 18, 18, art::kLit.light);
            const std::uint32_t ink = sharp && !lit ? art::kLabel : art::kIdInk;
            c.Text(x + 8, y + 12, kNames[column], ink);
            if (sharp) c.Text(x + 12, y + 4, "+", ink);
        }
    if (!lit) c.Stamp(c.Width() - 30, c.Height() - 9, file, id, art::kIdPaper);
}

void ArtWindows::InventoryButtons(ArtCanvas& c) {
    // Page, sort, drop and destroy, each plain and lit; the page button's
    // number is written over its middle, so it keeps a plain face.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column) {
            const int x = 23 * column, y = 27 * row;
            ArtUi::Button(c, x, y, 23, 26, column == 1 ? art::kLit.mid : art::kButton.dark, nullptr);
            const std::uint32_t ink = column == 1 ? art::kIdInk : art::kLabel;
            switch (row) {
                case 0:  // a page with a folded corner, its number written on it
                    c.Frame(x + 8, y + 4, 13, 19, ink);
                    c.Line(x + 17, y + 4, x + 20, y + 7, ink);
                    break;
                case 1:  // bars from the longest down: a sorted page
                    for (int i = 0; i < 4; ++i) c.Fill(x + 5, y + 5 + 4 * i, 13 - 3 * i, 2, ink);
                    c.Line(x + 18, y + 6, x + 18, y + 19, ink);
                    c.Line(x + 16, y + 17, x + 18, y + 19, ink);
                    c.Line(x + 20, y + 17, x + 18, y + 19, ink);
                    break;
                case 2:  // an arrow down onto the ground
                    c.Fill(x + 10, y + 4, 3, 10, ink);
                    for (int i = 0; i < 5; ++i) c.Fill(x + 7 + i, y + 14 + i, 9 - 2 * i, 1, ink);
                    c.Fill(x + 5, y + 21, 13, 1, ink);
                    break;
                default:  // a cross
                    c.Line(x + 6, y + 6, x + 16, y + 19, 0xD84030, 2);
                    c.Line(x + 16, y + 6, x + 6, y + 19, 0xD84030, 2);
                    break;
            }
        }
}

void ArtWindows::HudIcons(ArtCanvas& c) {
    // The use notice's plate, blended over the view: a plain dark back
    // with a rim, nothing written on it, as the item and its amounts go
    // there. Then the badge plate, badges 1 to 3 and the separator.
    c.Fill(0, 0, 50, 50, 0x1E2230);
    c.Frame(0, 0, 50, 50, art::kGold.dark);
    c.Fill(52, 0, 16, 11, 0x2A2E3C);
    constexpr std::uint32_t kBadges[3] = {0xC08040, 0xC8CCD4, art::kGold.light};
    for (int n = 1; n <= 3; ++n) {
        const int y = 12 * n;
        c.Fill(54, y, 12, 11, kBadges[n - 1]);
        c.Frame(54, y, 12, 11, art::kOutline);
        c.Text(58, y + 3, std::to_string(n), art::kIdInk);
    }
    c.Fill(52, 49, 16, 1, art::kGold.mid);
}

void ArtWindows::DocumentFrame(ArtCanvas& c, int file, int id) {
    // The window (its first 405 columns): a frame round the dark view the
    // picture is shown in, (26, 26)-(378, 242). Beyond it the four pan
    // arrows, up and down at (407, 2) and (407, 14), left and right at
    // (406, 26) and (413, 26), and their greyed looks 40 rows lower.
    ArtUi::Panel(c, 0, 0, 405, c.Height(), ArtWriter::BaseColour(file, id));
    c.Frame(23, 23, 358, 222, art::kGold.dark);
    ArtUi::Well(c, 24, 24, 356, 220, 0x141820);
    c.Stamp(405 - 30, c.Height() - 9, file, id, art::kIdPaper);
    for (int greyed = 0; greyed < 2; ++greyed) {
        const std::uint32_t ink = greyed != 0 ? 0x8C8C8C : art::kGold.light;
        const int dy = 40 * greyed;
        for (int i = 0; i < 6; ++i) {
            c.Fill(412 - i, 2 + dy + i, 1 + 2 * i, 1, ink);   // up
            c.Fill(412 - i, 20 + dy - i, 1 + 2 * i, 1, ink);  // down
            c.Fill(406 + i, 32 + dy - i, 1, 1 + 2 * i, ink);  // left
            c.Fill(418 - i, 32 + dy - i, 1, 1 + 2 * i, ink);  // right
        }
    }
}

void ArtWindows::InputBox(ArtCanvas& c, int file, int id) {
    // The question's two lines on the window's field, and the sunken well
    // the typed name shows in (the edit box lies at 43, 73, 178 wide), dark
    // as the boxes' typed text is light.
    const int w = c.Width(), h = c.Height();
    ArtUi::Panel(c, 0, 0, w, h, kWindowField);
    c.Frame(39, 68, 188, 22, art::kGold.dark);
    ArtUi::Well(c, 40, 69, 186, 20, 0x161A24);
    c.Stamp(w - 30, h - 9, file, id, art::kIdPaper);
}

namespace {

// The town map's cells, as the town's own map file lays them.
// The square where a newcomer arrives lies in what the window shows first:
// the picture's left edge, halfway down.
constexpr int kMapCell = 22, kMapCells = 20, kMapLeft = 10, kMapTop = 20;

void MapCell(ArtCanvas& c, int x, int y, std::uint32_t colour) {
    c.Fill(kMapLeft + kMapCell * x, kMapTop + kMapCell * y, kMapCell, kMapCell, colour);
}

void MapMark(ArtCanvas& c, int x, int y, std::uint32_t colour) {
    c.Fill(kMapLeft + kMapCell * x + 4, kMapTop + kMapCell * y + 4, kMapCell - 8, kMapCell - 8, colour);
    c.Frame(kMapLeft + kMapCell * x + 4, kMapTop + kMapCell * y + 4, kMapCell - 8, kMapCell - 8, art::kOutline);
}

// A name beside its cell, on a slip of paper so that it reads on grass.
void MapNote(ArtCanvas& c, int x, int y, const char* text) {
    const int left = kMapLeft + kMapCell * x + 2, top = kMapTop + kMapCell * y + 4;
    c.Fill(left, top, ArtCanvas::TextWidth(text, 2) + 4, 14, art::kParchment.light);
    c.Frame(left, top, ArtCanvas::TextWidth(text, 2) + 4, 14, art::kDarkWood.mid);
    c.Text(left + 3, top + 2, text, art::kIdInk, 2);
}

}  // namespace

void ArtWindows::TownMap(ArtCanvas& c, int file, int id) {
    using W = SyntheticWorld;
    const int w = c.Width(), h = c.Height();
    c.Fill(0, 0, w, h, art::kParchment.mid);
    c.Speckle(0, 0, w, h, art::kParchment.mid, art::kParchment.dark, 17, 5);
    c.Frame(4, 4, w - 8, h - 8, art::kDarkWood.mid);
    c.Frame(8, 8, w - 16, h - 16, art::kDarkWood.light);
    // Grass inside the walls, the walls, the square and the road north.
    for (int y = 0; y < kMapCells; ++y)
        for (int x = 0; x < kMapCells; ++x) {
            const bool wall = x == 0 || y == 0 || x == kMapCells - 1 || y == kMapCells - 1;
            MapCell(c, x, y, wall ? art::kBrick.dark : art::kGrass.light);
        }
    for (int y = 7; y <= 13; ++y)
        for (int x = 7; x <= 13; ++x) MapCell(c, x, y, art::kCobble.light);
    for (int y = 1; y < 7; ++y) MapCell(c, W::kTownWarp.x, y, art::kRoad.light);
    MapCell(c, 0, 10, art::kWood.mid);
    MapCell(c, W::kTownWarp.x, 0, art::kRoad.light);
    c.Ellipse(kMapLeft + kMapCell * W::kTownWarp.x + 11, kMapTop + kMapCell * W::kTownWarp.y + 11, 9, 9,
              art::kRune.mid);
    for (int x = W::kTownSouthWall.left; x <= W::kTownSouthWall.right; ++x)
        MapCell(c, x, W::kTownSouthWall.y, art::kBrick.mid);
    for (int x = W::kTownHouses.left; x <= W::kTownHouses.right; ++x) MapMark(c, x, W::kTownHouses.y, art::kRoof.mid);
    MapMark(c, W::kTownHut.x, W::kTownHut.y, art::kDarkWood.light);
    MapMark(c, W::kTownBoard.x, W::kTownBoard.y, art::kWood.light);
    MapMark(c, W::kTownJukebox.x, W::kTownJukebox.y, art::kGold.mid);
    MapMark(c, W::kTownChest.x, W::kTownChest.y, art::kDarkWood.mid);
    MapMark(c, W::kTownLocker.x, W::kTownLocker.y, art::kIron.mid);
    // Where a newcomer arrives: a red cross on the square.
    const int sx = kMapLeft + kMapCell * W::kTownStart.x + 11, sy = kMapTop + kMapCell * W::kTownStart.y + 11;
    c.Line(sx - 7, sy - 7, sx + 7, sy + 7, art::kCloth.mid, 3);
    c.Line(sx + 7, sy - 7, sx - 7, sy + 7, art::kCloth.mid, 3);
    // The names.
    c.Text(480, 40, "BRINDLE", art::kDarkWood.dark, 4);
    c.Text(480, 70, "THE TOWN", art::kDarkWood.dark, 2);
    c.Text(480, 100, "DRAG THE MAP TO SEE MORE", art::kDarkWood.dark);
    MapNote(c, W::kTownWarp.x + 1, W::kTownWarp.y, "TO THE WOOD");
    MapNote(c, W::kTownStart.x + 1, W::kTownStart.y, "YOU ARRIVE");
    MapNote(c, W::kTownHouses.left, W::kTownHouses.y - 1, "HOUSES");
    MapNote(c, W::kTownHut.x - 2, W::kTownHut.y, "HUT");
    MapNote(c, W::kTownBoard.x + 1, W::kTownBoard.y, "BOARD");
    MapNote(c, W::kTownJukebox.x + 1, W::kTownJukebox.y, "JUKEBOX");
    MapNote(c, 8, 12, "SQUARE");
    // A compass in the free corner.
    const int cx = 600, cy = 200;
    c.Ellipse(cx, cy, 30, 30, art::kParchment.light);
    c.Line(cx, cy - 26, cx, cy + 26, art::kDarkWood.dark, 2);
    c.Line(cx - 26, cy, cx + 26, cy, art::kDarkWood.dark, 2);
    c.Text(cx - 4, cy - 44, "N", art::kDarkWood.dark, 2);
    c.Stamp(w - 40, h - 18, file, id, art::kIdInk);
}

namespace {

// A mark of the minimap sheet: (left, top)-(right, bottom), right and bottom
// exclusive, in one colour, as a diamond when it is a cell of the full map.
void Mark(ArtCanvas& c, int left, int top, int right, int bottom, std::uint32_t colour) {
    c.Fill(left, top, right - left, bottom - top, colour);
}

void Diamond(ArtCanvas& c, int left, int top, int right, int bottom, std::uint32_t colour) {
    const int w = right - left, h = bottom - top, cy = top + h / 2;
    for (int y = top; y < bottom; ++y) {
        const int d = y < cy ? cy - y : y - cy;
        const int half = w / 2 - d * w / h;
        if (half > 0) c.Fill(left + w / 2 - half, y, 2 * half, 1, colour);
    }
}

// A figure's mark on the full map: a dot in a dark ring with a nose the way
// it faces (0 south, 1 west, 2 north, 3 east as the map's directions run);
// the ring keeps it apart from the ground it is blended over.
void Facing(ArtCanvas& c, int left, int top, int d, std::uint32_t colour) {
    const int cx = left + 11, cy = top + 5;
    static constexpr int kNose[4][2] = {{5, 3}, {-5, 3}, {-5, -3}, {5, -3}};
    c.Line(cx, cy, cx + 2 * kNose[d][0], cy + kNose[d][1], art::kOutline, 4);
    c.Ellipse(cx, cy, 6, 5, art::kOutline);
    c.Line(cx, cy, cx + 2 * kNose[d][0], cy + kNose[d][1], colour, 2);
    c.Ellipse(cx, cy, 4, 3, colour);
}

// An NPC's or a place's mark on the full map: a diamond in a dark rim.
void Marked(ArtCanvas& c, int left, int top, int right, int bottom, std::uint32_t colour) {
    Diamond(c, left, top, right, bottom, art::kOutline);
    Diamond(c, left + 3, top + 2, right - 3, bottom - 2, colour);
}

}  // namespace

void ArtWindows::MinimapTiles(ArtCanvas& c) {
    // The full map's outline pieces, each an edge of a 26 by 14 cell where
    // the walkable ground meets a wall: north (0, 0) the upper right edge,
    // west (27, 0) the upper left, south (0, 16) the lower left, east
    // (27, 16) the lower right; with the grid on, (54, 0) a plain cell.
    constexpr std::uint32_t kEdge = 0xF0E8C8;
    c.Line(13, 0, 25, 6, kEdge, 2);
    c.Line(27, 6, 39, 0, kEdge, 2);
    c.Line(0, 23, 12, 29, kEdge, 2);
    c.Line(40, 29, 52, 23, kEdge, 2);
    Diamond(c, 54, 0, 80, 14, 0x506048);
    Diamond(c, 81, 0, 107, 14, 0x8A7C6C);  // blocked: a wall or an object
    // Exits on the border: 1 and 2.
    Marked(c, 56, 18, 79, 29, 0x50C0F0);
    Marked(c, 83, 18, 106, 29, 0xF0A030);
    // The full map's NPC marks: others' figures, quest folk and the rest.
    Marked(c, 110, 2, 133, 13, 0xF0D040);   // a quest giver
    Marked(c, 137, 2, 160, 13, 0x60C0A0);   // a banker
    Marked(c, 191, 2, 214, 13, 0xB0A0D0);   // anyone else
    Marked(c, 218, 2, 241, 13, 0xE07040);   // a fighter that ignores you, or a high wall
    Marked(c, 245, 2, 268, 13, 0x40B0F0);   // a shopkeeper
    Marked(c, 245, 18, 268, 29, 0x80E0E0);  // cells of kinds 34 and 35
    Marked(c, 272, 18, 295, 29, 0x70A0F0);  // cells of kind 30
    for (int d = 0; d < 4; ++d) {
        Facing(c, 27 * d, 50, d, 0xFFFFFF);        // the own character: white
        Facing(c, 27 * d + 108, 50, d, 0x60B0FF);  // others: blue
        Facing(c, 27 * d, 66, d, 0xF04838);        // fighters: red
        Facing(c, 27 * d + 108, 66, d, 0xF0A0F0);  // bosses: pink
    }
    // The second pass's icons, 10 by 14, on the full map.
    constexpr struct {
        int x, y;
        std::uint32_t colour;
    } kIcons[] = {
        {8, 32, 0xE0A040},   {35, 32, 0x80E080},  {62, 32, 0xC08060},  {89, 32, 0xA060F0},  {116, 32, 0x60B0FF},
        {143, 32, 0xF04838}, {170, 32, 0xF0D040}, {197, 32, 0xF08040}, {224, 32, 0xF04080}, {251, 32, 0xF0A0F0},
        {278, 32, 0x40D0FF}, {116, 16, 0xC0C0C0}, {143, 16, 0xA0A0A0}, {170, 16, 0xB09070}, {197, 16, 0x909090},
        {224, 16, 0x80A0C0}, {224, 48, 0xE07040},
    };
    for (const auto& i : kIcons) {
        c.Ellipse(i.x + 5, i.y + 7, 4, 6, art::kOutline);
        c.Ellipse(i.x + 5, i.y + 6, 3, 4, i.colour);
    }
    // The radar's 6 by 4 pieces from (216, 49) and the icons under them.
    Mark(c, 216, 49, 222, 53, kEdge);                                         // north outline
    Mark(c, 223, 49, 229, 53, kEdge);                                         // west outline
    Mark(c, 216, 56, 222, 60, kEdge);                                         // south outline and the lower sides
    Mark(c, 223, 56, 229, 60, kEdge);                                         // east outline
    Mark(c, 230, 56, 236, 60, 0x50C0F0);                                      // exit 1
    Mark(c, 237, 56, 243, 60, 0xF0A030);                                      // exit 2
    Mark(c, 237, 49, 243, 53, 0x8A7C6C);                                      // blocked
    Mark(c, 244, 49, 250, 53, 0xF0D040);                                      // quest folk
    Mark(c, 251, 49, 257, 53, 0x60B0FF);                                      // other players, bankers
    Mark(c, 258, 49, 264, 53, 0xF04838);                                      // fighters
    Mark(c, 265, 49, 271, 53, 0xB0A0D0);                                      // anyone else
    Mark(c, 272, 49, 278, 53, 0xE07040);                                      // high walls, and passive beasts
    Mark(c, 279, 49, 285, 53, 0x40B0F0);                                      // shopkeepers
    Mark(c, 286, 49, 292, 53, 0xF0A0F0);                                      // bosses
    Mark(c, 279, 56, 285, 60, 0x80E0E0);                                      // cells of kinds 34 and 35
    Mark(c, 286, 56, 292, 60, 0x70A0F0);                                      // cells of kind 30
    Mark(c, 216, 70, 222, 74, 0x202020);                                      // off the map, walls
    for (int x = 216; x <= 286; x += 7) Mark(c, x, 62, x + 6, 67, 0xC0C0C0);  // second-pass icons
    Mark(c, 244, 62, 250, 67, 0x60B0FF);
    Mark(c, 265, 62, 271, 67, 0xF04838);
    Mark(c, 272, 62, 278, 67, 0xF04838);
    Mark(c, 279, 62, 285, 67, 0xF0A0F0);
    Mark(c, 258, 62, 264, 67, 0xF0D040);
    Mark(c, 223, 69, 229, 74, 0xFFFFFF);  // the centre: you
    Mark(c, 272, 69, 278, 74, 0xE07040);
    // The radar's own facing under it, an arrow a direction, 10 by 8 from
    // (252, 69), 11 apart: south, west, north, east.
    for (int d = 0; d < 4; ++d) {
        const int x = 11 * d + 252, y = 69;
        c.Fill(x, y, 10, 8, 0x303848);
        static constexpr int kTip[4][2] = {{5, 7}, {0, 4}, {5, 0}, {9, 4}};
        c.Line(x + 5, y + 4, x + kTip[d][0], y + kTip[d][1], 0xFFFFFF, 2);
    }
}
