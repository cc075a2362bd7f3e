/*
 * Draws a small human figure one layer at a time from joint positions worked out per frame. Pose
 * places the head, hangs a standing body from it and then moves the limbs that differ in that
 * frame; Draw hands the pose and a look to the painter of one layer. The painters work in frame
 * coordinates and Pen subtracts the bitmap's origin, so layers made on separate canvases line up
 * when they share a pose. The painters finish with an outline over the whole canvas. Face needs no
 * pose: it draws a head alone, with one of eleven expressions.
 */
#include "ArtFigure.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using art::kOutline;

// The head's place in each frame: the hair and hats go at fixed places per
// frame, and the head lies at (6, 14) of a hair bitmap.
ArtPoint HeadOf(int frame, bool back, int g) {
    // Walking puts the head one pixel below standing, and the seats put it at 27. Frames without a
    // case, such as 5 and 7, use the standing place. The joints are offsets from this point, so a
    // change here moves the body too, except for the height of feet tied to kGround.
    switch (frame) {
        case 1:
        case 2:
        case 3:
        case 4:
            return {34, 22};
        case 6:
            return back ? ArtPoint{32 + 2 * g, 22} : ArtPoint{std::max(32, 33 + g), 26 - g};
        case 8:
            return {34, 27};
        case 9:
            return back ? ArtPoint{36 + g, 27} : ArtPoint{34, 27};
        case 10:
            return back ? ArtPoint{37 - 2 * g, 21} : ArtPoint{39 - 2 * g, 20 + g};
        default:
            return {34, 21};
    }
}

// The row that standing and striding feet rest on. It does not follow the head, so a lower head
// shortens the legs instead of sinking the feet.
constexpr int kGround = 75;

ArtPoint P(ArtPoint h, int dx, int dy) { return {h.x + dx, h.y + dy}; }

// Arms and legs of the standing figure, from its head.
void Stand(ArtPose& p) {
    // Fills in all the joints, so a frame in Pose need only change what differs, and Legs finds
    // the hips already set.
    const ArtPoint h = p.head;
    p.shoulder[0] = P(h, 2, 17);
    p.shoulder[1] = P(h, 12, 17);
    p.elbow[0] = P(h, 1, 24);
    p.elbow[1] = P(h, 13, 24);
    p.hand[0] = P(h, 1, 30);
    p.hand[1] = P(h, 13, 30);
    p.hip[0] = P(h, 4, 31);
    p.hip[1] = P(h, 10, 31);
    p.foot[0] = {h.x + 4, kGround};
    p.foot[1] = {h.x + 10, kGround};
    // Knees lie halfway: with the head at y 21 the hip is at 52 and the foot at 75, which puts the
    // knee at 63.
    for (int i = 0; i < 2; ++i) p.knee[i] = {(p.hip[i].x + p.foot[i].x) / 2, (p.hip[i].y + p.foot[i].y) / 2};
}

// Feet are offsets from the head's x, raised from the ground by the lift. The knees are worked out
// from the hips, so Stand must run first; they sit one pixel above the midpoint, for a slight
// bend.
void Legs(ArtPose& p, int left, int right, int liftLeft, int liftRight) {
    p.foot[0] = {p.head.x + left, kGround - liftLeft};
    p.foot[1] = {p.head.x + right, kGround - liftRight};
    for (int i = 0; i < 2; ++i) p.knee[i] = {(p.hip[i].x + p.foot[i].x) / 2, (p.hip[i].y + p.foot[i].y) / 2 - 1};
}

// A seated figure's knees, feet and hands, from its head.
using Pair = std::array<std::array<int, 2>, 2>;
void Seat(ArtPose& p, const Pair& knees, const Pair& feet, const Pair& hands) {
    // The feet hang from the head here and not from kGround, so the seated figure moves as a
    // whole. Hips and elbows stay as Stand left them.
    for (int i = 0; i < 2; ++i) {
        p.knee[i] = P(p.head, knees[i][0], knees[i][1]);
        p.foot[i] = P(p.head, feet[i][0], feet[i][1]);
        p.hand[i] = P(p.head, hands[i][0], hands[i][1]);
    }
}

// Mirrors the arms about the body's middle: seen from behind, the weapon
// hand is on the other side.
void MirrorArms(ArtPose& p) {
    // The standing shoulders lie at head x + 2 and + 12; their sum is the axis, and taking an x
    // from it gives the mirrored place.
    const int axis = 2 * p.head.x + 14;
    for (ArtPoint* joint : {p.shoulder, p.elbow, p.hand}) {
        // The swap keeps index 0 on the left for the standing arms, so shading by index still
        // holds. A raised hand 0 at head x + 1 comes out as hand 1 at + 13, which is why the
        // painters take the weapon from hand 1 in back views.
        std::swap(joint[0], joint[1]);
        joint[0].x = axis - joint[0].x;
        joint[1].x = axis - joint[1].x;
    }
}

// Makes a light and a dark tone at 122 and 74 percent of each channel. A channel of 100 gives 122
// and 74; one of 220 would reach 268 and is held at 255.
ArtTone ToneOf(std::uint32_t mid) {
    auto scale = [mid](int num) {
        std::uint32_t out = 0;
        for (int shift : {16, 8, 0}) {
            const int c = std::min(255, static_cast<int>((mid >> shift) & 0xFF) * num / 100);
            // The floor of 8 keeps a tone from turning into 0, which Set would skip, leaving a
            // hole in the shape.
            out |= static_cast<std::uint32_t>(std::max(c, 8)) << shift;
        }
        return out;
    };
    return {scale(122), mid, scale(74)};
}

// Canvas drawing in frame coordinates.
struct Pen {
    // A reference, so the const methods still paint; the canvas must outlive the pen.
    ArtCanvas& c;
    // The frame position of the canvas's top left pixel. With an origin of (20, 10), frame point
    // (34, 21) lands on pixel (14, 11).
    int ox, oy;
    void Dot(int x, int y, std::uint32_t colour) const { c.Set(x - ox, y - oy, colour); }
    void Box(int x, int y, int w, int h, std::uint32_t colour) const { c.Fill(x - ox, y - oy, w, h, colour); }
    void Seg(ArtPoint a, ArtPoint b, std::uint32_t colour, int t) const {
        c.Line(a.x - ox, a.y - oy, b.x - ox, b.y - oy, colour, t);
    }
    void Oval(int cx, int cy, int rx, int ry, std::uint32_t colour) const {
        c.Ellipse(cx - ox, cy - oy, rx, ry, colour);
    }
    // A shape from y0 to y1 whose edges run straight from (l0, r0) to (l1, r1).
    void Trapezoid(int y0, int y1, int l0, int r0, int l1, int r1, std::uint32_t colour) const {
        for (int y = y0; y <= y1; ++y) {
            // The way down in percent, with a single row handled apart to avoid dividing by zero.
            // The middle row of the pointed hat has t = 50: its left edge goes from 6 to 4 and its
            // right from 7 to 10, counted from the head.
            const int t = y1 == y0 ? 0 : (y - y0) * 100 / (y1 - y0);
            const int l = l0 + (l1 - l0) * t / 100, r = r0 + (r1 - r0) * t / 100;
            for (int x = l; x <= r; ++x) Dot(x, y, colour);
        }
    }
    // Covers the canvas in its own coordinates, so no origin is taken off and anything drawn there
    // earlier is outlined as well.
    void Outline() const { c.Outline(0, 0, c.Width(), c.Height(), kOutline); }
};

// Runs from the higher shoulder to the lower hip, and min and max make it independent of which
// joint is on the left. `grow` widens both sides and `below` lengthens it past the hips. Standing
// with grow 0, it narrows from head x + 2..12 to + 3..11.
void Torso(const Pen& pen, const ArtPose& p, const ArtTone& tone, int grow, int below) {
    const int top = std::min(p.shoulder[0].y, p.shoulder[1].y);
    const int bottom = std::max(p.hip[0].y, p.hip[1].y) + below;
    const int l0 = std::min(p.shoulder[0].x, p.shoulder[1].x) - grow,
              r0 = std::max(p.shoulder[0].x, p.shoulder[1].x) + grow;
    const int l1 = std::min(p.hip[0].x, p.hip[1].x) - 1 - grow, r1 = std::max(p.hip[0].x, p.hip[1].x) + 1 + grow;
    pen.Trapezoid(top, bottom, l0, r0, l1, r1, tone.mid);
    // Lit from the upper left: the right edge in shade.
    pen.Trapezoid(top + 1, bottom, r0 - 1, r0, r1 - 1, r1, tone.dark);
    pen.Box(l0 + 1, top, std::max(1, (r0 - l0) / 2), 1, tone.light);
}

// Later parts cover earlier ones: legs, shirt, arms, neck, head, then the face. A hand held before
// the chest shows only because the arms follow the shirt.
void Body(const Pen& pen, const ArtPose& p, const ArtLook& look) {
    // An index out of range takes the nearest end of the table.
    const ArtTone& skin = art::kSkins[std::clamp(look.skin, 0, 11)];
    for (int i = 0; i < 2; ++i) {
        pen.Seg(p.hip[i], p.knee[i], art::kTrousers.mid, 3);
        pen.Seg(p.knee[i], p.foot[i], art::kTrousers.dark, 3);
        // From the front the feet reach one pixel further left, the way the figure faces.
        pen.Box(p.foot[i].x - (p.back ? 1 : 2), p.foot[i].y, 4, 2, skin.dark);
    }
    Torso(pen, p, art::kShirt, 0, 1);
    for (int i = 0; i < 2; ++i) {
        pen.Seg(p.shoulder[i], p.elbow[i], i == 0 ? art::kShirt.light : art::kShirt.dark, 3);
        pen.Seg(p.elbow[i], p.hand[i], skin.mid, 2);
        pen.Box(p.hand[i].x - 1, p.hand[i].y - 1, 3, 3, skin.light);
    }
    const ArtPoint h = p.head;
    pen.Box(h.x + 5, h.y + 14, 5, 3, skin.dark);
    // Spans x + 1..13 and y + 0..14 from the head point; the eyes, mouth, hair and hats are placed
    // to fit this oval.
    pen.Oval(h.x + 7, h.y + 7, 6, 7, skin.mid);
    pen.Oval(h.x + 5, h.y + 5, 3, 3, skin.light);
    pen.Box(h.x + 11, h.y + 5, 2, 7, skin.dark);
    if (!p.back) {
        // Looking the way the figure faces: eyes and mouth to the left.
        pen.Box(h.x + 3, h.y + 7, 2, 2, art::kEye);
        pen.Box(h.x + 7, h.y + 7, 2, 2, art::kEye);
        pen.Box(h.x + 4, h.y + 11, 3, 1, art::kMouth);
        pen.Dot(h.x + 1, h.y + 9, skin.dark);
    }
    pen.Outline();
}

// Numbers without a case, 3 among them, get plate.
ArtTone ArmourTone(int armour) {
    switch (armour) {
        case 1:
            return art::kLeather;
        case 2:
            return art::kMail;
        case 4:
            return {0x7CC070, 0x4E9A48, 0x347434};  // the merchant's robe
        case 5:
            return {0x8AAAE0, 0x5C80C4, 0x40609C};  // townsfolk's tunic
        default:
            return art::kPlate;
    }
}

void Armour(const Pen& pen, const ArtPose& p, const ArtLook& look) {
    const ArtTone tone = ArmourTone(look.armour);
    const bool robe = look.armour == 4;
    // One pixel wider on each side than the shirt, so it covers it. The robe goes 16 rows below
    // the hips: with the head at y 21 it ends on row 68, above the feet.
    Torso(pen, p, tone, 1, robe ? 16 : 3);
    for (int i = 0; i < 2; ++i) pen.Seg(p.shoulder[i], p.elbow[i], i == 0 ? tone.light : tone.dark, 4);
    // The belt's first row, just above the lower hip. The mail pattern stops before it, and the
    // robe's gold trim is measured from it to end 14 rows below.
    const int belt = std::max(p.hip[0].y, p.hip[1].y) - 1;
    const int l = std::min(p.hip[0].x, p.hip[1].x) - 2, r = std::max(p.hip[0].x, p.hip[1].x) + 2;
    pen.Box(l, belt, r - l + 1, 2, look.armour == 3 ? art::kGold.mid : art::kDarkWood.dark);
    // Rings on every second row, with the start moved by one each time: y 40 begins at l, y 42 at
    // l + 1, which gives a staggered pattern.
    if (look.armour == 2)
        for (int y = p.shoulder[0].y + 2; y < belt; y += 2)
            for (int x = l + (y / 2) % 2; x <= r; x += 2) pen.Dot(x, y, tone.dark);
    if (look.armour == 3)
        for (int i = 0; i < 2; ++i) pen.Oval(p.shoulder[i].x, p.shoulder[i].y, 2, 2, tone.light);
    if (robe) pen.Box(p.head.x + 6, p.shoulder[0].y + 1, 2, belt - p.shoulder[0].y + 14, art::kGold.mid);
    pen.Outline();
}

void Boots(const Pen& pen, const ArtPose& p, const ArtLook& look) {
    const ArtTone tone = look.boots == 2   ? ArtTone{0x5C5C6C, 0x44444E, 0x30303A}
                         : look.boots == 3 ? ArtTone{0x6CA070, 0x4E8054, 0x36603C}
                                           : art::kBoot;
    for (int i = 0; i < 2; ++i) {
        // The boot begins two thirds of the way down the shin: with the knee at y 63 and the foot
        // at 75 that is row 71. As it is worked out from the pose, boots follow lifted and seated
        // legs.
        const ArtPoint top{(p.knee[i].x + p.foot[i].x) / 2, (p.knee[i].y + 2 * p.foot[i].y) / 3};
        pen.Seg(top, p.foot[i], tone.mid, 4);
        // Five pixels against the bare foot's four, placed to cover it in both views.
        pen.Box(p.foot[i].x - (p.back ? 2 : 3), p.foot[i].y, 5, 2, tone.dark);
        pen.Box(top.x - 1, top.y, 4, 1, tone.light);
    }
    pen.Outline();
}

// A hair style's shape, from its number.
struct HairShape {
    int length;  // how far below the ears it falls
    bool spiky, tail, fringe;
};
// Seven shapes repeat, two pixels longer each round: style 9 takes the second shape with length 9
// + 2 = 11. The style must be at least 1, since 0 would index before the table; Hair returns early
// for those.
HairShape ShapeOf(int style) {
    constexpr HairShape kShapes[] = {
        {0, false, false, true}, {9, false, false, true},   {2, false, true, false}, {0, true, false, false},
        {4, false, false, true}, {12, false, false, false}, {1, true, true, false},
    };
    HairShape s = kShapes[(style - 1) % 7];
    s.length += (style - 1) / 7 * 2;
    return s;
}

// Called once for each of two layers: the rear one holds what hangs behind the figure, the front
// one the crown and whatever covers the head.
void Hair(const Pen& pen, const ArtPose& p, const ArtLook& look, bool front) {
    if (look.hairStyle <= 0) return;
    const ArtTone tone = ToneOf(ArtFigure::HairColour(look.hairStyle, look.hairColour));
    const HairShape s = ShapeOf(look.hairStyle);
    const ArtPoint h = p.head;
    if (!front) {
        // What falls behind the head and shoulders.
        if (s.length > 0) pen.Box(h.x + 2, h.y + 6, 11, 8 + s.length, tone.dark);
        if (s.tail) pen.Seg({h.x + 12, h.y + 6}, {h.x + 14, h.y + 18}, tone.dark, 3);
        pen.Outline();
        return;
    }
    // The crown, then the face's side: fringe over the brow, locks by the ear.
    pen.Oval(h.x + 7, h.y + 1, 7, 4, tone.mid);
    pen.Oval(h.x + 5, h.y + 1, 3, 1, tone.light);
    // From behind, hair covers the whole head and the tail hangs down the middle. From the front
    // it keeps to the right side, clear of the face. The length is capped in both, so long styles
    // do not hide the body; the rear layer draws the full length.
    if (p.back) {
        pen.Box(h.x + 1, h.y + 4, 13, 7 + std::min(s.length, 8), tone.mid);
        pen.Box(h.x + 9, h.y + 5, 4, 6 + std::min(s.length, 8), tone.dark);
        if (s.tail) pen.Seg({h.x + 7, h.y + 8}, {h.x + 7, h.y + 20}, tone.dark, 3);
    } else {
        pen.Box(h.x + 10, h.y + 3, 4, 5 + std::min(s.length, 6), tone.mid);
        pen.Box(h.x + 12, h.y + 4, 2, 4 + std::min(s.length, 6), tone.dark);
        if (s.fringe) pen.Box(h.x + 1, h.y + 3, 9, 2, tone.mid);
    }
    // Four strokes three pixels apart, each rising four rows and leaning one pixel to the left.
    if (s.spiky)
        for (int i = 0; i < 4; ++i) pen.Seg({h.x + 2 + 3 * i, h.y + 1}, {h.x + 1 + 3 * i, h.y - 3}, tone.light, 1);
    pen.Outline();
}

void Hat(const Pen& pen, const ArtPose& p, const ArtLook& look) {
    if (look.hat <= 0) return;
    constexpr ArtTone kHatTones[] = {
        art::kCloth, art::kLeather, art::kIron, {0x9C7CE0, 0x7C5CC4, 0x5C409C}, art::kGold};
    // The shape changes with each number and the tone with every fifth: hat 7 gives shape 6 % 5 =
    // 1, the cap, and tone 6 / 5 = 1, leather. Helmets and crowns keep their metal whatever the
    // number.
    const int kind = (look.hat - 1) % 5;
    const ArtTone tone = kind == 2 ? art::kIron : kind == 4 ? art::kGold : kHatTones[(look.hat - 1) / 5 % 5];
    const ArtPoint h = p.head;
    switch (kind) {
        case 0:  // hood
            pen.Oval(h.x + 7, h.y + 5, 8, 7, tone.mid);
            if (!p.back) pen.Oval(h.x + 6, h.y + 8, 5, 5, ArtCanvas::kNone);
            pen.Box(h.x + 12, h.y + 3, 2, 8, tone.dark);
            break;
        case 1:  // cap with a brim towards the face
            pen.Oval(h.x + 7, h.y + 2, 6, 4, tone.mid);
            pen.Box(h.x + (p.back ? 4 : -1), h.y + 4, 10, 2, tone.dark);
            pen.Dot(h.x + 5, h.y, tone.light);
            break;
        case 2:  // helmet
            pen.Oval(h.x + 7, h.y + 4, 7, 5, tone.mid);
            pen.Box(h.x, h.y + 6, 15, 2, tone.dark);
            if (!p.back) pen.Box(h.x + 5, h.y + 7, 2, 5, tone.dark);
            pen.Oval(h.x + 5, h.y + 2, 2, 1, tone.light);
            break;
        case 3:  // pointed hat
            pen.Trapezoid(h.y - 9, h.y + 3, h.x + 6, h.x + 7, h.x + 1, h.x + 13, tone.mid);
            pen.Box(h.x - 1, h.y + 3, 17, 2, tone.dark);
            pen.Dot(h.x + 6, h.y - 5, art::kGold.light);
            break;
        default:  // crown
            pen.Box(h.x + 2, h.y + 1, 11, 3, tone.mid);
            for (int i = 0; i < 4; ++i) pen.Box(h.x + 2 + 3 * i, h.y - 1, 2, 2, tone.light);
            pen.Dot(h.x + 7, h.y + 2, art::kCloth.mid);
            break;
    }
    pen.Outline();
}

// Where the weapon's point lies from the hand, by frame.
ArtPoint BladeEnd(const ArtPose& p, int frame, int length) {
    // Has to be the hand that Weapon draws from. Frame 10 differs there, but it never gets here
    // because the bow returns first.
    const ArtPoint hand = p.hand[p.back ? 1 : 0];
    switch (frame) {
        case 5:
            return {hand.x + (p.back ? -4 : 6), hand.y - length};
        case 6:
            return {hand.x - length, hand.y + 4};
        case 7:
            return {hand.x - 2, hand.y - length};
        default:
            // At rest the weapon points up with a slight lean: a length of 15 ends 3 to the left
            // of the hand and 11 above it.
            return {hand.x - 3, hand.y - length + 4};
    }
}

void Weapon(const Pen& pen, const ArtPose& p, const ArtLook& look, bool front) {
    if (look.weapon <= 0) return;
    const int frame = p.frame;
    // The swing, seen from the front, holds only the grip under the figure;
    // the blade comes over all.
    const bool gripOnly = frame == 6 && !p.back && !front;
    // Pose does not mirror the arms in frame 10, so hand 0 holds the bow in both views.
    const ArtPoint hand = p.hand[frame == 10 ? 0 : (p.back ? 1 : 0)];
    // Weapon 42 is a bow in all frames, and frame 10 shows a bow whatever the weapon number.
    if (look.weapon == 42 || frame == 10) {
        // A bow held out towards the facing.
        pen.Seg({hand.x, hand.y - 10}, {hand.x - 3, hand.y}, art::kWood.mid, 2);
        pen.Seg({hand.x - 3, hand.y}, {hand.x, hand.y + 10}, art::kWood.mid, 2);
        pen.Seg({hand.x, hand.y - 10}, {hand.x, hand.y + 10}, art::kShirt.light, 1);
        pen.Outline();
        return;
    }
    const bool spear = look.weapon == 2, staff = look.weapon == 3;
    const int length = spear ? 26 : staff ? 22 : 15;
    const ArtPoint end = BladeEnd(p, frame, length);
    // The shaft runs on behind the hand for a quarter of its reach. A spear in frame 5 from the
    // front ends at (+6, -26), so its butt lies at (-1, +6).
    const ArtPoint butt{hand.x - (end.x - hand.x) / 4, hand.y - (end.y - hand.y) / 4};
    // Tested before gripOnly, so a spear or staff is drawn whole in both weapon layers.
    if (spear || staff) {
        pen.Seg(butt, end, art::kWood.mid, 2);
        if (spear) pen.Oval(end.x, end.y, 1, 2, art::kBlade.light);
        if (staff) pen.Oval(end.x, end.y, 2, 2, {0x60C0F0});
    } else if (gripOnly) {
        pen.Box(hand.x - 2, hand.y - 1, 5, 2, art::kGold.mid);
    } else {
        pen.Seg(hand, end, art::kBlade.mid, 2);
        // A thinner line over the same path lights one side of the blade and leaves the middle
        // tone on the other.
        pen.Seg(hand, end, art::kBlade.light, 1);
        pen.Box(hand.x - 2, hand.y - 1, 5, 2, art::kGold.mid);
    }
    pen.Outline();
}

// Goes on the hand opposite the one BladeEnd uses. From behind only the dark tone shows and the
// boss is left out, as that is the inner side.
void Shield(const Pen& pen, const ArtPose& p, const ArtLook& look) {
    if (look.shield <= 0) return;
    const ArtPoint hand = p.hand[p.back ? 0 : 1];
    const ArtTone face = look.shield == 2 ? art::kIron : art::kWood;
    pen.Oval(hand.x + (p.back ? -1 : 1), hand.y - 2, 5, 7, p.back ? face.dark : face.mid);
    pen.Oval(hand.x + (p.back ? -1 : 1), hand.y - 2, 3, 5, p.back ? face.dark : face.light);
    if (!p.back) pen.Oval(hand.x + 1, hand.y - 2, 1, 1, art::kIron.light);
    pen.Outline();
}

void Wings(const Pen& pen, const ArtPose& p, const ArtLook& look) {
    // Shoulder 1 is the right one, so the wing spreads behind a figure that faces left.
    const ArtPoint s = p.shoulder[1];
    // This skin gets a single stroke out from the right hip in place of a wing.
    if (look.skin == 11) {
        pen.Seg({p.hip[1].x, p.hip[1].y}, {p.hip[1].x + 8, p.hip[1].y - 6}, {0x5C7CB0}, 3);
        pen.Outline();
        return;
    }
    const ArtTone tone = look.skin == 9 ? ArtTone{0x8C8494, 0x6C6478, 0x4C4658} : ArtTone{0xFCF8F0, 0xE4DCD0, 0xC4B8A8};
    pen.Trapezoid(s.y - 8, s.y + 10, s.x + 2, s.x + 4, s.x + 1, s.x + 13, tone.mid);
    pen.Trapezoid(s.y - 6, s.y + 6, s.x + 3, s.x + 4, s.x + 3, s.x + 10, tone.light);
    pen.Outline();
}

}  // namespace

// Shifts a base colour by a multiple of 6 that depends on the style, so styles sharing a colour
// still differ. Style 7 gives 35 % 9 - 4 = 4, which adds 24 to each channel; style 9 gives -4 and
// takes 24 away.
std::uint32_t ArtFigure::HairColour(int style, int colour) {
    const std::uint32_t base = art::kHair[std::clamp(colour, 0, 9)].mid;
    // Up to eight steps lighter or darker per style, on every channel.
    const int step = ((style * 5) % 9) - 4;
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        // The lower bound keeps dark hair from reaching 0, which the canvas would treat as
        // undrawn.
        const int c = std::clamp(static_cast<int>((base >> shift) & 0xFF) + 6 * step, 24, 250);
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

// Works in a fixed order: head, standing joints, the frame's changes, then mirroring for the back
// view. The cases can therefore be written for the front alone, apart from frames 6 and 10, which
// treat the back separately.
ArtPose ArtFigure::Pose(int frame, bool back, int g) {
    ArtPose p;
    p.frame = frame;
    p.back = back;
    p.head = HeadOf(frame, back, g);
    Stand(p);
    const ArtPoint h = p.head;
    switch (frame) {
        case 1:
        case 2:
        case 3:
        case 4: {
            // Strides and swinging arms, one step a frame.
            constexpr int kLeft[] = {0, 4, 7, 4}, kRight[] = {13, 10, 8, 10}, kLift[] = {0, 2, 0, 2};
            // Counts the stride from 0. The right foot is raised 2 pixels at s 1 and the left at s
            // 3; at 0 and 2 both are on the ground and the legs are furthest apart or nearly
            // together.
            const int s = frame - 1;
            Legs(p, kLeft[s], kRight[s], s == 3 ? kLift[s] : 0, s == 1 ? kLift[s] : 0);
            // The hands move in opposite directions, 2 pixels at the ends of the stride, and the
            // elbows half as far.
            const int swing = s == 0 ? 2 : s == 2 ? -2 : 0;
            p.hand[0] = P(h, 1 + swing, 30);
            p.hand[1] = P(h, 13 - swing, 30);
            p.elbow[0] = P(h, 1 + swing / 2, 24);
            p.elbow[1] = P(h, 13 - swing / 2, 24);
            break;
        }
        case 5:
            p.elbow[0] = P(h, -1, 18);
            p.hand[0] = P(h, 1, 12);
            break;
        case 6:
            // Hand 0 reaches out to the left over a wide stance; BladeEnd then lays the blade
            // almost flat.
            p.elbow[0] = P(h, -1, 22);
            p.hand[0] = P(h, -3, 26);
            Legs(p, -1, 14, 0, 0);
            break;
        case 7:
            p.elbow[0] = P(h, -1, 10);
            p.hand[0] = P(h, 0, 1);
            p.elbow[1] = P(h, 15, 10);
            p.hand[1] = P(h, 14, 1);
            break;
        case 8:  // on a chair: knees forward, feet down, hands on the lap
            Seat(p, {{{1, 34}, {7, 35}}}, {{{1, 43}, {7, 44}}}, {{{3, 29}, {11, 29}}});
            break;
        case 9:  // on the floor, legs crossed
            Seat(p, {{{-1, 33}, {15, 33}}}, {{{5, 35}, {9, 35}}}, {{{1, 29}, {13, 29}}});
            break;
        case 10:
            // Both hands are brought to the same height on the left, hand 0 further out with the
            // bow and hand 1 behind it.
            p.elbow[0] = P(h, -3, 19);
            p.hand[0] = P(h, -6, 20);
            p.elbow[1] = P(h, 9, 21);
            p.hand[1] = P(h, 4, 20);
            // The swing's boots serve here too, one pixel on (four back for
            // gender 1 from behind): the feet stand where they go.
            if (back)
                Legs(p, -5, 10, 0, 0);
            else
                Legs(p, -7, 8, 0, 0);
            break;
        default:
            break;
    }
    // Mirrors the arms alone; legs and head stay. Frame 10 is left out because its hands already
    // point left in both views.
    if (back && frame != 10) MirrorArms(p);
    // Seen from behind the swing still reaches the way the figure faces.
    if (back && frame == 6) {
        // Must follow the mirroring, which has put this hand at head x + 17; here it returns to
        // the front view's place.
        p.hand[1] = P(h, -3, 26);
        p.elbow[1] = P(h, 4, 22);
    }
    return p;
}

// The origin is the frame position of the canvas's top left corner. One call paints one layer, so
// stacking the layers in the right order is left to the caller.
void ArtFigure::Draw(ArtCanvas& canvas, ArtLayer layer, const ArtPose& pose, const ArtLook& look, int originX,
                     int originY) {
    const Pen pen{canvas, originX, originY};
    switch (layer) {
        case ArtLayer::Body:
            Body(pen, pose, look);
            break;
        case ArtLayer::Armour:
            // Armour and boots are tested here because their painters do not check for 0 or less.
            // Hair, hat, weapon and shield return by themselves; body and wings have no such
            // number.
            if (look.armour > 0) Armour(pen, pose, look);
            break;
        case ArtLayer::Boots:
            if (look.boots > 0) Boots(pen, pose, look);
            break;
        case ArtLayer::HairRear:
            Hair(pen, pose, look, false);
            break;
        case ArtLayer::HairFront:
            Hair(pen, pose, look, true);
            break;
        case ArtLayer::Hat:
            Hat(pen, pose, look);
            break;
        case ArtLayer::Weapon:
            Weapon(pen, pose, look, false);
            break;
        case ArtLayer::WeaponFront:
            Weapon(pen, pose, look, true);
            break;
        case ArtLayer::Shield:
            Shield(pen, pose, look);
            break;
        case ArtLayer::Wings:
            Wings(pen, pose, look);
            break;
    }
}

// Uses the head shapes from Body moved two pixels left, so (x, y) is the corner of the face area
// and not the head point; the oval starts at x - 1. Features are painted last, over the skin.
void ArtFigure::Face(ArtCanvas& canvas, int x, int y, int skinIndex, int face) {
    const ArtTone& skin = art::kSkins[std::clamp(skinIndex, 0, 11)];
    // The head of the standing front frame, as the 13 by 14 face area sees it.
    canvas.Ellipse(x + 5, y + 7, 6, 7, skin.mid);
    canvas.Ellipse(x + 3, y + 5, 3, 3, skin.light);
    canvas.Fill(x + 9, y + 5, 2, 7, skin.dark);
    const int ex = x + 1, ey = y + 6;
    // Two eyes, each two pixels wide with two between them; the height makes them narrow at 1 and
    // wide open at 3.
    auto eyes = [&](std::uint32_t c, int h) {
        canvas.Fill(ex, ey, 2, h, c);
        canvas.Fill(ex + 4, ey, 2, h, c);
    };
    // Larger numbers wrap round, so 11 looks like 0.
    switch (face % 11) {
        case 0:
            eyes(art::kEye, 2);
            canvas.Fill(ex + 1, ey + 4, 4, 1, art::kMouth);
            canvas.Set(ex, ey + 3, art::kMouth);
            break;
        case 1:
            eyes(art::kEye, 1);
            canvas.Fill(ex + 1, ey + 4, 4, 2, art::kMouth);
            break;
        case 2:
            eyes(art::kEye, 2);
            canvas.Fill(ex + 1, ey + 5, 4, 1, art::kMouth);
            canvas.Set(ex, ey + 6, art::kMouth);
            break;
        case 3:
            eyes(art::kEye, 2);
            canvas.Line(ex, ey - 2, ex + 2, ey - 1, art::kEye);
            canvas.Fill(ex + 1, ey + 5, 4, 1, art::kMouth);
            break;
        case 4:
            eyes(art::kEye, 3);
            canvas.Ellipse(ex + 3, ey + 5, 1, 1, art::kMouth);
            break;
        case 5:
            // A wink: the left eye is a single row while the right keeps its full height.
            canvas.Fill(ex, ey + 1, 2, 1, art::kEye);
            canvas.Fill(ex + 4, ey, 2, 2, art::kEye);
            canvas.Fill(ex + 1, ey + 4, 4, 1, art::kMouth);
            break;
        case 6:
            eyes(art::kEye, 2);
            canvas.Fill(ex + 1, ey + 4, 4, 1, art::kMouth);
            canvas.Fill(ex + 2, ey + 5, 2, 2, 0xE06080);
            break;
        case 7:
            eyes(0xE03050, 2);
            canvas.Fill(ex + 1, ey + 4, 4, 1, art::kMouth);
            break;
        case 8:
            eyes(art::kEye, 1);
            canvas.Fill(ex + 2, ey + 4, 2, 1, art::kMouth);
            canvas.Text(x + 9, y, "Z", 0x6080C0);
            break;
        case 9:
            eyes(art::kEye, 1);
            canvas.Fill(ex, ey + 2, 1, 3, 0x60A0E0);
            canvas.Fill(ex + 1, ey + 5, 4, 1, art::kMouth);
            break;
        // Takes remainder 10, and negative remainders too.
        default:
            eyes(art::kEye, 2);
            canvas.Ellipse(ex + 3, ey + 5, 2, 1, art::kMouth);
            break;
    }
}
