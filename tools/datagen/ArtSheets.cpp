#include "ArtSheets.h"

#include <algorithm>

#include "ArtFigure.h"
#include "ArtPalette.h"

namespace {

// Where a body cell lands in its frame: the frame and the cell's place.
struct BodyCell {
    int frame, x, y;
};

BodyCell BodyCellOf(int sheet, int g, bool back, int step) {
    switch (sheet) {
        case 102:
            return {step + 1, back ? 30 : 30 - g, 19 + g};
        case 103:
            return step == 0 ? BodyCell{5, 30 - g, 19 + g} : BodyCell{6, 32 + g, 19 + g};
        case 104:
            return {7, 34, 15 + g};
        case 105:
            return {8, back ? 28 : 29 - g, 27 - g};
        case 106:
            return {9, back ? 29 : 29 - g, 27 - g};
        case 107:
            return {10, 30 - g, 19 + g};
        default:
            return {0, 34, 19 + g};
    }
}

// One equipment bitmap's frame, view and place in the frame.
struct Placing {
    int frame;
    bool back;
    int x, y;
};

// Ids offsets of the weapon, boots, armour and shield bitmaps as the
// composer draws them, frame by frame.
Placing WeaponPlacing(int o) {
    constexpr Placing kWeapon[19] = {
        {0, false, 0, 0}, {0, true, 0, 0},  {1, false, 0, 0},  {2, false, 0, 0}, {3, false, 0, 0},
        {4, false, 0, 0}, {1, true, 0, 0},  {2, true, 0, 0},   {3, true, 0, 0},  {4, true, 0, 0},
        {7, false, 0, 0}, {7, true, 0, 0},  {5, false, 0, 0},  {6, false, 0, 0}, {5, true, 0, 0},
        {6, true, 0, 0},  {6, false, 0, 0}, {10, false, 0, 0}, {10, true, 0, 0},
    };
    return kWeapon[o % 19];
}

Placing BootsPlacing(int o, int g) {
    switch (o % 16) {
        case 0:
            return {0, false, 26, 56};
        case 1:
            return {0, true, 26, 56};
        case 10:
            return {6, false, 26, 56};
        case 11:
            return {6, true, 26, 56};
        case 12:
            return {8, false, 26, 55};
        case 13:
            return {8, true, 26, 48};
        case 14:
            return {9, false, 25 + g, 48 + g};
        case 15:
            return {9, true, 27, 41};
        default: {
            const int k = o % 16;
            return {k <= 5 ? k - 1 : k - 5, k > 5, 26, 56};
        }
    }
}

Placing ArmourPlacing(int o, int g) {
    constexpr Placing kArmour[22] = {
        {0, false, 26, 7},  {0, true, 26, 7},  {1, false, 26, 7}, {2, false, 26, 7}, {3, false, 26, 7},
        {4, false, 26, 7},  {1, true, 26, 7},  {2, true, 26, 7},  {3, true, 26, 7},  {4, true, 26, 7},
        {7, false, 26, 7},  {7, true, 26, 7},  {5, false, 26, 7}, {6, false, 26, 7}, {5, true, 26, 7},
        {6, true, 26, 7},   {8, false, 26, 7}, {8, true, 26, 7},  {9, false, 25, 7}, {9, true, 27, 7},
        {10, false, 26, 7}, {10, true, 26, 7},
    };
    Placing p = kArmour[o % 22];
    if (o % 22 == 18) p.x += g;
    return p;
}

Placing ShieldPlacing(int o) {
    constexpr Placing kShield[16] = {
        {0, false, 19, 34}, {0, true, 19, 34},  {1, false, 19, 34}, {2, false, 19, 34},
        {3, false, 19, 34}, {4, false, 19, 34}, {1, true, 19, 34},  {2, true, 19, 34},
        {3, true, 19, 34},  {4, true, 19, 34},  {7, false, 19, 34}, {7, true, 19, 34},
        {5, false, 19, 34}, {6, false, 19, 34}, {5, true, 19, 34},  {6, true, 19, 34},
    };
    return kShield[o % 16];
}

// The people of the town, by NPC graphic.
ArtLook NpcLook(int graphic) {
    ArtLook look;
    switch (graphic) {
        case 1:
            look = {0, 1, 1, 0, 3, 2, 3, 2, 2};
            break;  // the guard: plate, helmet, spear, shield
        case 2:
            look = {0, 0, 5, 3, 4, 1, 2, 0, 0};
            break;  // the merchant: robe and cap
        default:
            look = {1, 2, 2, 2, 5, 1, 0, 0, 0};
            break;  // a townsman
    }
    return look;
}

// The layers stacked as the composer stacks them, each outlined on its own.
void Figure(ArtCanvas& c, const ArtPose& pose, const ArtLook& look, int ox, int oy) {
    for (ArtLayer layer : {ArtLayer::HairRear, ArtLayer::Body, ArtLayer::Boots, ArtLayer::Armour, ArtLayer::HairFront,
                           ArtLayer::Hat, ArtLayer::Weapon, ArtLayer::Shield, ArtLayer::WeaponFront}) {
        ArtCanvas part(c.Width(), c.Height());
        ArtFigure::Draw(part, layer, pose, look, ox, oy);
        c.Draw(part, 0, 0);
    }
}

// How far an NPC's ground shadow reaches past its figure: the game tests a
// press on an NPC against the bounds of its picture placed nine pixels left
// of and eight above where it draws them, so a shadow that wide either side
// and that deep below the feet lets a press anywhere on the figure find it.
constexpr int kPressBeside = 9;
constexpr int kPressBelow = 8;

// A figure's extent in its cell: the columns and the lowest row it covers.
struct Extent {
    int left = 1 << 20, right = -1, bottom = -1;
    void Take(const ArtCanvas& c) {
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                if (c.At(x, y) != ArtCanvas::kNone) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
    }
};

// The shadow round the feet, the same in every frame of a graphic so that
// it does not flicker as the figure moves, darker under the feet.
void GroundShadow(ArtCanvas& c, const Extent& e) {
    const int l = e.left - kPressBeside, r = e.right + kPressBeside;
    const int cx = (l + r + 1) / 2, rx = (r - l + 1) / 2;
    const int cy = e.bottom + kPressBelow / 2;
    c.Ellipse(cx, cy, rx, kPressBelow / 2, 0x5A6450);
    c.Ellipse(cx, cy, rx * 2 / 3, kPressBelow / 2 - 1, 0x38402E);
}

// The wolf, side on: its head the way it faces, four legs that step.
void Wolf(ArtCanvas& c, int frame, bool back) {
    const int w = c.Width(), h = c.Height();
    const ArtTone fur{0xA8A098, 0x847C74, 0x605A54};
    const bool walking = frame >= 2 && frame <= 5;
    const bool bite = frame == 7, lunge = frame == 6 || bite;
    const int bx = w / 2 + (lunge ? -3 : 0), by = h - 20;
    constexpr int kSwing[4] = {-3, -1, 3, 1};
    for (int i = 0; i < 4; ++i) {
        const int lx = bx - 14 + i * 9, swing = walking ? (i % 2 == 0 ? 1 : -1) * kSwing[frame - 2] : 0;
        c.Line(lx, by + 2, lx + swing, h - 3, i < 2 ? fur.dark : fur.mid, 3);
    }
    c.Ellipse(bx, by, 19, 8, fur.mid);
    c.Ellipse(bx - 2, by - 3, 14, 4, fur.light);
    // The tail up in the second idle frame; the head thrown back in the ninth.
    c.Line(bx + 17, by - 2, bx + 29, by - (back ? 12 : 8) - (frame == 1 ? 6 : 0), fur.dark, 3);
    // Seen from the front the head comes low and near; from behind, up and away.
    const int hx = bx - 20 - (lunge ? 4 : 0) - (bite ? 2 : 0), hy = (back ? by - 10 : by - 5) - (frame == 8 ? 6 : 0);
    c.Ellipse(hx, hy, 8, 6, fur.mid);
    c.Fill(hx - 5, hy - 9, 3, 5, fur.dark);
    c.Fill(hx + 1, hy - 9, 3, 5, fur.dark);
    if (!back) {
        c.Fill(hx - 13, hy, 8, bite ? 2 : 4, fur.light);
        if (bite) c.Fill(hx - 13, hy + 4, 8, 2, fur.light);
        c.Set(hx - 14, hy, 0x302828);
        c.Fill(hx - 4, hy - 2, 2, 2, 0xF0D040);
    }
    c.Outline(0, 0, w, h, art::kOutline);
}

// The training dummy: a straw body on a post with a target painted on it.
void Dummy(ArtCanvas& c, int frame, bool back) {
    const int w = c.Width(), h = c.Height(), cx = w / 2;
    // It never walks: each frame a lean of its own, the blows' the widest.
    constexpr int kTilts[9] = {0, 1, -1, 2, -2, 1, -3, 4, 6};
    const int tilt = kTilts[frame % 9];
    c.Fill(cx - 2, h - 30, 5, 28, art::kDarkWood.mid);
    c.Ellipse(cx, h - 3, 9, 3, art::kDarkWood.dark);
    c.Line(cx - 16 + tilt, h - 42, cx + 16 + tilt, h - 44, art::kWood.mid, 3);
    c.Ellipse(cx + tilt / 2, h - 36, 10, 13, art::kSand.mid);
    c.Speckle(0, 0, w, h, art::kSand.mid, art::kSand.dark, 5, 7);
    if (!back) {
        c.Ellipse(cx + tilt / 2, h - 36, 6, 7, art::kPlaster.light);
        c.Ellipse(cx + tilt / 2, h - 36, 4, 5, art::kCloth.mid);
        c.Ellipse(cx + tilt / 2, h - 36, 1, 2, art::kPlaster.light);
    }
    c.Ellipse(cx + tilt, h - 54, 7, 7, art::kSand.light);
    c.Line(cx - 4 + tilt, h - 59, cx + 4 + tilt, h - 60, art::kDarkWood.mid);
    if (!back) {
        c.Line(cx - 4 + tilt, h - 56, cx - 2 + tilt, h - 54, art::kOutline);
        c.Line(cx - 2 + tilt, h - 56, cx - 4 + tilt, h - 54, art::kOutline);
        c.Line(cx + 1 + tilt, h - 56, cx + 3 + tilt, h - 54, art::kOutline);
        c.Line(cx + 3 + tilt, h - 56, cx + 1 + tilt, h - 54, art::kOutline);
    }
    c.Outline(0, 0, w, h, art::kOutline);
}

}  // namespace

void ArtSheets::Body(ArtCanvas& c, const ArtRow& row, int id) {
    const int columns = row.width / row.cellWidth;
    // Every sheet holds, in each row (a skin), a block of columns per gender
    // and in it the front cells before the back ones; the walk and attack
    // cells one per step.
    const int steps = id == 102 ? 4 : id == 103 ? 2 : 1;
    for (int skin = 0; skin * row.cellHeight < row.height; ++skin)
        for (int col = 0; col < columns; ++col) {
            const int g = col / (2 * steps), back = (col / steps) % 2, step = col % steps;
            const BodyCell cell = BodyCellOf(id, g, back != 0, step);
            ArtCanvas piece(row.cellWidth, row.cellHeight);
            ArtLook look;
            look.gender = g;
            look.skin = std::min(skin, 11);
            ArtFigure::Draw(piece, ArtLayer::Body, ArtFigure::Pose(cell.frame, back != 0, g), look, cell.x, cell.y);
            c.Draw(piece, col * row.cellWidth, skin * row.cellHeight);
        }
}

void ArtSheets::Faces(ArtCanvas& c, const ArtRow& row) {
    for (int strip = 0; strip * row.cellHeight < row.height; ++strip)
        for (int face = 0; face < 11; ++face) {
            ArtCanvas cell(row.cellWidth, row.cellHeight);
            ArtFigure::Face(cell, 0, 0, strip % 12, face);
            c.Draw(cell, face * row.cellWidth, strip * row.cellHeight);
        }
}

void ArtSheets::Kinds(ArtCanvas& c, const ArtRow& row) {
    constexpr int kSkins[3] = {8, 9, 11};
    for (int r = 0; r < 3; ++r)
        for (int pose = 0; pose < 4; ++pose) {
            ArtCanvas cell(row.cellWidth, row.cellHeight);
            ArtLook look;
            look.skin = kSkins[r];
            const int frame = pose >= 2 ? 5 : 0;
            ArtFigure::Draw(cell, ArtLayer::Wings, ArtFigure::Pose(frame, pose % 2 != 0, 0), look, 39, 17);
            c.Draw(cell, pose * row.cellWidth, r * row.cellHeight);
        }
}

void ArtSheets::Piece(ArtCanvas& c, int file, int id) {
    const int kind = (file - 9) / 2, g = file % 2 != 0 ? 1 : 0;
    ArtLook look;
    look.gender = g;
    switch (kind) {
        case 0: {  // hair: rear and front part, front and back view
            look.hairStyle = (id - 61) / 40;
            look.hairColour = (id - 61) % 40 / 4;
            const int part = (id - 61) % 4;
            ArtFigure::Draw(c, part % 2 == 0 ? ArtLayer::HairRear : ArtLayer::HairFront,
                            ArtFigure::Pose(0, part >= 2, g), look, 28, 7);
            // A short style has nothing behind the head: one pixel there, where
            // the head covers it, keeps the bitmap from being empty.
            if (part % 2 == 0) c.Set(13, 20, ArtFigure::HairColour(look.hairStyle, look.hairColour));
            break;
        }
        case 1: {
            look.boots = (id - 61) / 40;
            const Placing p = BootsPlacing((id - 61) % 40, g);
            ArtFigure::Draw(c, ArtLayer::Boots, ArtFigure::Pose(p.frame, p.back, g), look, p.x, p.y);
            break;
        }
        case 2: {
            look.armour = (id - 51) / 50;
            const Placing p = ArmourPlacing((id - 51) % 50, g);
            ArtFigure::Draw(c, ArtLayer::Armour, ArtFigure::Pose(p.frame, p.back, g), look, p.x, p.y);
            break;
        }
        case 3: {
            look.hat = (id - 91) / 10;
            ArtFigure::Draw(c, ArtLayer::Hat, ArtFigure::Pose(0, (id - 91) % 10 >= 2, g), look, 28, 4);
            break;
        }
        case 4: {
            look.weapon = (id - 1) / 100;
            const int o = (id - 1) % 100;
            const Placing p = WeaponPlacing(o);
            ArtFigure::Draw(c, o == 16 ? ArtLayer::WeaponFront : ArtLayer::Weapon, ArtFigure::Pose(p.frame, p.back, g),
                            look, p.x, p.y);
            break;
        }
        default: {
            look.shield = (id - 51) / 50;
            const Placing p = ShieldPlacing((id - 51) % 50);
            ArtFigure::Draw(c, ArtLayer::Shield, ArtFigure::Pose(p.frame, p.back, g), look, p.x, p.y);
            break;
        }
    }
}

namespace {

// One frame of an NPC graphic, its lowest pixels on the cell's bottom row.
void NpcFrame(ArtCanvas& c, int graphic, int frame, bool back) {
    if (graphic == 3) return Wolf(c, frame, back);
    if (graphic == 4) return Dummy(c, frame, back);
    // A townsman's frames from the figure's: idle, a second idle (a wave),
    // walking, the attack's two steps and the cast.
    constexpr int kFigureFrames[9] = {0, 0, 1, 2, 3, 4, 5, 6, 7};
    ArtPose pose = ArtFigure::Pose(kFigureFrames[frame], back, 0);
    if (frame == 1) {
        pose.elbow[1] = {pose.head.x + 16, pose.head.y + 20};
        pose.hand[1] = {pose.head.x + 16, pose.head.y + 13};
    }
    Figure(c, pose, NpcLook(graphic), 41 - c.Width() / 2, 76 - (c.Height() - 1));
}

}  // namespace

void ArtSheets::Npc(ArtCanvas& c, int id) {
    const int graphic = (id - 61) / 40, o = (id - 61) % 40;
    // Bitmaps 0 to 17 of an NPC: idle front and its second frame, the same
    // from behind, four walking frames each way, two attack frames each way,
    // and a ninth frame each way.
    constexpr int kFrames[18] = {0, 1, 0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 6, 7, 6, 7, 8, 8};
    constexpr bool kBack[18] = {false, false, true, true,  false, false, false, false, true,
                                true,  true,  true, false, false, true,  true,  false, true};
    // The figure stands the shadow's depth above the cell's bottom.
    const int w = c.Width(), h = c.Height() - kPressBelow;
    Extent all;
    for (int i = 0; i < 18; ++i) {
        ArtCanvas frame(w, h);
        NpcFrame(frame, graphic, kFrames[i], kBack[i]);
        all.Take(frame);
    }
    GroundShadow(c, all);
    ArtCanvas figure(w, h);
    NpcFrame(figure, graphic, kFrames[o % 18], kBack[o % 18]);
    c.Draw(figure, 0, 0);
}

void ArtSheets::Artwork(ArtCanvas& c, int file, int id) {
    const int w = c.Width(), h = c.Height();
    c.Ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, art::kGold.dark);
    c.Ellipse(w / 2, h / 2, w / 2 - 5, h / 2 - 5, art::kParchment.mid);
    c.Ellipse(w / 2, h / 2 - 10, w / 2 - 20, h / 2 - 40, art::kParchment.light);
    // A figure of the game at twice its size: each portrait someone else.
    ArtCanvas figure(68, 84);
    const int n = id % 8;
    ArtLook look{n % 2, n % 8, 1 + n % 7, n % 10, 1 + n % 3, 1 + n % 3, n % 3 == 0 ? 0 : 3 + n, 1 + n % 3, n % 2 + 1};
    Figure(figure, ArtFigure::Pose(n % 3 == 0 ? 7 : 0, false, look.gender), look, 0, 0);
    for (int y = 0; y < 84; ++y)
        for (int x = 0; x < 68; ++x)
            if (figure.At(x, y) != ArtCanvas::kNone)
                c.Fill(w / 2 - 82 + 2 * x, h / 2 - 94 + 2 * y, 2, 2, figure.At(x, y));
    c.Stamp(w / 2 - 12, h - 20, file, id, art::kIdInk);
}
