#pragma once
// The little figure every character and townsman is made of. A pose places
// its joints in the 68 by 84 frame of a character sheet, for each frame the
// composer builds (standing, four walking steps, the two attack steps, the
// cast, the two seats, the ranged shot), for the front view (facing down
// and left) and the back view, and each gender; a layer (the bare body,
// armour, boots, hair, hat, weapon, shield) draws its part of the figure in
// that pose. The composer stacks the layers at fixed places, so a layer's
// bitmap is the part drawn with its own place as the origin: they line up.

#include <cstdint>

#include "ArtCanvas.h"
#include "ArtPalette.h"

struct ArtPoint {
    int x, y;
};

struct ArtPose {
    ArtPoint head;                            // top-left of the 15 by 15 head
    ArtPoint shoulder[2], elbow[2], hand[2];  // [0] the viewer's left
    ArtPoint hip[2], knee[2], foot[2];
    int frame = 0;
    bool back = false;  // seen from behind
};

enum class ArtLayer : std::uint8_t {
    Body,
    Armour,
    Boots,
    HairRear,
    HairFront,
    Hat,
    Weapon,
    WeaponFront,
    Shield,
    Wings
};

// What one figure wears; 0 is nothing of that kind.
struct ArtLook {
    int gender = 0;
    int skin = 0;
    int hairStyle = 0;
    int hairColour = 0;
    int armour = 0;
    int boots = 0;
    int hat = 0;
    int weapon = 0;
    int shield = 0;
};

class ArtFigure {
public:
    // Frames as the character sheets number them (0 standing ... 10 ranged).
    static ArtPose Pose(int frame, bool back, int gender);
    // Draws the layer of the figure in the pose, with (originX, originY) of
    // the frame at the canvas's top-left.
    static void Draw(ArtCanvas& canvas, ArtLayer layer, const ArtPose& pose, const ArtLook& look, int originX,
                     int originY);
    // An emote face (0 to 10) of a skin in a 13 by 14 cell at (x, y).
    static void Face(ArtCanvas& canvas, int x, int y, int skin, int face);
    // The main colour of a hair style in a colour: each style its own shade,
    // so that a shot tells the styles apart.
    static std::uint32_t HairColour(int style, int colour);
};
