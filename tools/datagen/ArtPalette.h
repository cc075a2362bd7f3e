#pragma once
// The colours the synthetic art is drawn with, as data: a tone is a light,
// a middle and a dark shade of one material, lit from the upper left. No
// colour is black (the key of most pictures), none is near the 0x101010 ink
// the client draws balloons with, and none is the pure white of the intro.

#include <cstdint>

struct ArtTone {
    std::uint32_t light, mid, dark;
};

namespace art {

// Outlines and the small ids.
constexpr std::uint32_t kOutline = 0x2A2118;
constexpr std::uint32_t kIdInk = 0x3A3026;
constexpr std::uint32_t kIdPaper = 0xE8DDB8;

// Ground.
constexpr ArtTone kGrass{0x78B04A, 0x5C9438, 0x447828};
constexpr ArtTone kMeadow{0x8CBC58, 0x6CA044, 0x508430};
constexpr ArtTone kCobble{0xB8B2A4, 0x989284, 0x6E685C};
constexpr ArtTone kRoad{0xC8A878, 0xAC8C5C, 0x8A6C44};
constexpr ArtTone kSand{0xE8D49C, 0xD4BC80, 0xB49C64};
constexpr ArtTone kForest{0x4E7C38, 0x3C6A2C, 0x2E5422};
constexpr ArtTone kPath{0xA8885C, 0x8C6E46, 0x6C5234};
constexpr ArtTone kWater{0x78B8E0, 0x4C90C8, 0x3470A8};
constexpr ArtTone kFlagstone{0xA4A8B4, 0x868A98, 0x646878};
constexpr ArtTone kRune{0xD8B8FF, 0xA080E0, 0x7050B0};

// Building.
constexpr ArtTone kBrick{0xC46A48, 0xA04E34, 0x7A3626};
constexpr ArtTone kMortar{0xD8CCB4, 0xB8AC94, 0x948870};
constexpr ArtTone kStone{0xB4B0A8, 0x8E8A82, 0x66625C};
constexpr ArtTone kWood{0xB8844C, 0x946436, 0x6E4626};
constexpr ArtTone kDarkWood{0x8A5C34, 0x6A4426, 0x4A2E1A};
constexpr ArtTone kRoof{0x5A6EA8, 0x465888, 0x34426A};
constexpr ArtTone kPlaster{0xF0E6CC, 0xD8CCAC, 0xB4A888};
constexpr ArtTone kLeaf{0x5CA040, 0x43842E, 0x2E6422};
constexpr ArtTone kBark{0x8A6440, 0x6E4C30, 0x523622};
constexpr ArtTone kIron{0xC8CCD4, 0x9CA0AC, 0x6C707C};
constexpr ArtTone kGold{0xFFE070, 0xE8B830, 0xB08418};
constexpr ArtTone kCloth{0xE05A48, 0xB83E34, 0x8A2A26};
constexpr ArtTone kHedge{0x4C8E3A, 0x3A742C, 0x2A5A20};

// Figures.
constexpr ArtTone kSkins[12] = {
    {0xF8D8B8, 0xE8BC98, 0xC89A78},  // 0 fair
    {0xE8C090, 0xD4A474, 0xB0845A},  // 1 tan
    {0xC89060, 0xA87448, 0x865834},  // 2 brown
    {0x946448, 0x784C34, 0x5C3826},  // 3 dark
    {0xFCE8DC, 0xECD0C0, 0xD0B0A0},  // 4 pale
    {0xD8B884, 0xBC9C68, 0x98804C},  // 5 olive
    {0xF0B4A0, 0xDC9884, 0xB87864},  // 6 ruddy
    {0x7C5440, 0x644030, 0x4A2E22},  // 7 deep
    {0xF4ECE0, 0xE0D4C4, 0xBCB0A0},  // 8 winged
    {0xB8B8C4, 0x9898A8, 0x747488},  // 9 grey, bat-winged
    {0x9CC884, 0x80AC6C, 0x609050},  // 10 green
    {0x9CB8E8, 0x7C9CD0, 0x5C7CB0},  // 11 blue, tailed
};
constexpr ArtTone kShirt{0xE8E0C8, 0xC8C0A8, 0xA09880};
constexpr ArtTone kTrousers{0x6C7CA0, 0x546284, 0x3E4A66};
constexpr std::uint32_t kEye = 0x2C3448;
constexpr std::uint32_t kMouth = 0xA04840;

// Hair colours 0 to 9.
constexpr ArtTone kHair[10] = {
    {0x6A4A30, 0x4E3420, 0x382414},  // 0 brown
    {0xF0D070, 0xD8B050, 0xB08C38},  // 1 blond
    {0xE07038, 0xC05428, 0x903C1C},  // 2 red
    {0xC8D0E0, 0xA0A8BC, 0x788098},  // 3 silver, a little blue: no neutral grey of the balloons
    {0x3C3C48, 0x2C2C36, 0x222228},  // 4 black
    {0xF0E8D8, 0xD8CCB8, 0xB0A490},  // 5 white
    {0x8CB8E8, 0x6898D0, 0x4C78B0},  // 6 blue
    {0xE890C0, 0xD070A4, 0xA85084},  // 7 pink
    {0x90D070, 0x70B050, 0x50903C},  // 8 green
    {0xA87CD8, 0x8C5CC0, 0x6C4098},  // 9 violet
};

// Equipment.
constexpr ArtTone kLeather{0xA87450, 0x8A5A3A, 0x6A4228};
constexpr ArtTone kMail{0xB8C0C8, 0x949CA8, 0x6C7480};
constexpr ArtTone kPlate{0x98B4D8, 0x7494BC, 0x58749A};
constexpr ArtTone kBoot{0x7A5434, 0x5E3E24, 0x442C18};
constexpr ArtTone kBlade{0xE8F0F8, 0xC0CCD8, 0x8C98A8};
// Items keep tones of their own, which nothing on the map uses.
constexpr ArtTone kCoin{0xFFF4A8, 0xF4C838, 0xC89018};
constexpr ArtTone kCrust{0xF4C880, 0xD8944C, 0xA86430};

// The interface: a dark slate frame round warm parchment, gold trim.
constexpr ArtTone kSlate{0x6C7488, 0x4C5468, 0x343A4A};
constexpr ArtTone kPanel{0x8C7C64, 0x6E604C, 0x524634};
constexpr ArtTone kParchment{0xECDCB4, 0xD8C498, 0xB8A478};
constexpr ArtTone kButton{0x9CA4BC, 0x7C849C, 0x5C6478};
constexpr ArtTone kLit{0xF0D890, 0xD8B860, 0xB08C3C};
constexpr std::uint32_t kLabel = 0xF4ECD4;
constexpr std::uint32_t kLabelShadow = 0x2E2822;

// Bars.
constexpr std::uint32_t kHealth = 0x48C038;
constexpr std::uint32_t kHealthMid = 0xE0C030;
constexpr std::uint32_t kHealthLow = 0xD84030;
constexpr std::uint32_t kMana = 0x3C78E0;
constexpr std::uint32_t kStamina = 0xE0A030;
constexpr std::uint32_t kExperience = 0xB060D8;

}  // namespace art
